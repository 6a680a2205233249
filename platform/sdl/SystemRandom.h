#pragma once
// Unseeded random numbers on the desktop: a Mersenne twister seeded once from
// the system's entropy source.

#include <random>

#include "platform/RandomSource.h"

namespace platform::sdl {

class SystemRandom : public RandomSource {
public:
    SystemRandom();
    double next() override;

private:
    std::mt19937 gen_;
};

}  // namespace platform::sdl
