#pragma once
// Runs the main-thread side of a transport test: drains the main queue until
// the condition holds or the time is up.

#include <chrono>
#include <functional>

#include "platform/MainQueue.h"

namespace support {

inline bool drainUntil(const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    auto& q = platform::MainQueue::instance();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        q.drain();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        q.wait(std::chrono::milliseconds(10));
    }
}

// Drains for a while and lets through whatever arrives.
inline void drainFor(std::chrono::milliseconds d) {
    drainUntil([] { return false; }, d);
}

}  // namespace support
