/*
 * Queued values go out first; the fixed generator advances only while the queue is empty, and both
 * count as draws.
 */
#include "platform/headless/ScriptedRandom.h"

namespace platform::headless {

double ScriptedRandom::next() {
    ++draws_;
    if (queued_.empty()) return fixed_.nextFloat();
    double v = queued_.front();
    queued_.pop_front();
    return v;
}

void ScriptedRandom::reset() {
    queued_.clear();
    fixed_ = core::types::RandomGenerator(1);
    draws_ = 0;
}

}  // namespace platform::headless
