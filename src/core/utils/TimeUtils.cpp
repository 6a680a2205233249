/*
 * Reads the installed clock and formats seconds as text. The clock is looked up at each call, so
 * one installed later takes effect.
 */
#include "core/utils/TimeUtils.h"

#include <cmath>

#include "core/utils/Trace.h"
#include "platform/Clock.h"

namespace core::utils {

namespace {

std::string twoDigits(long long v) {
    std::string s = std::to_string(v);
    if (s.size() < 2) s.insert(0, 2 - s.size(), '0');
    return s;
}

}  // namespace

double TimeUtils::getTime() {
    if (auto* clock = platform::Clock::current()) return clock->getTime();
    static bool told = false;
    if (!told) {
        told = true;
        TRACE("no clock installed");
    }
    return 0;
}

std::string TimeUtils::getTextTimeMinSec(int seconds) {
    long long s = seconds;
    // Rounding down keeps the seconds within 0 to 59 for negative input too: -5 gives minute -1
    // and second 55.
    long long m = static_cast<long long>(std::floor(static_cast<double>(s) / 60.0));
    return twoDigits(m) + ":" + twoDigits(s - 60 * m);
}

}  // namespace core::utils
