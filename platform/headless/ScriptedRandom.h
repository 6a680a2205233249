#pragma once
// Unseeded random numbers for tests: the values a test queued, in order, and
// once they run out a fixed sequence that is the same on every run.

#include <cstddef>
#include <deque>
#include <initializer_list>

#include "core/types/RandomGenerator.h"
#include "platform/RandomSource.h"

namespace platform::headless {

class ScriptedRandom : public RandomSource {
public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<double> values) : queued_(values) {}

    double next() override;

    // Appends values to hand out before the fixed sequence.
    void push(std::initializer_list<double> values) { queued_.insert(queued_.end(), values); }
    // Forgets the queued values and restarts the fixed sequence.
    void reset();

    // How many draws were made.
    size_t draws() const { return draws_; }
    // How many queued values are still to come.
    size_t pending() const { return queued_.size(); }

private:
    std::deque<double> queued_;
    core::types::RandomGenerator fixed_{1};
    size_t draws_ = 0;
};

}  // namespace platform::headless
