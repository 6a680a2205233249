#pragma once
// The millisecond clock and the match clock's text.

#include <string>

namespace core::utils {

class TimeUtils {
public:
    // Milliseconds since the program started, from the platform clock; 0
    // (traced once) when no clock is installed.
    static double getTime();
    // "m:ss"-style minutes and seconds, each at least two digits: 65 gives
    // "01:05", 6000 gives "100:00".
    static std::string getTextTimeMinSec(int seconds);
};

}  // namespace core::utils
