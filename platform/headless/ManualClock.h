#pragma once
// A clock that tests move by hand.

#include "platform/Clock.h"

namespace platform::headless {

class ManualClock : public Clock {
public:
    double getTime() override { return now_; }
    void set(double ms) { now_ = ms; }
    void advance(double ms) { now_ += ms; }

private:
    double now_ = 0;
};

}  // namespace platform::headless
