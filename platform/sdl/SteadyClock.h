#pragma once
// The desktop clock: a monotonic clock, counted from the moment it is made.

#include <chrono>

#include "platform/Clock.h"

namespace platform::sdl {

class SteadyClock : public Clock {
public:
    SteadyClock();
    double getTime() override;

private:
    std::chrono::steady_clock::time_point start_;
};

}  // namespace platform::sdl
