#pragma once
// The platform's unseeded random numbers: the match seed, the idle hint, the
// portrait choice and other chance that need not replay.

#include "platform/Service.h"

namespace platform {

class RandomSource : public Service<RandomSource> {
public:
    // A uniform draw in [0, 1).
    virtual double next() = 0;
};

}  // namespace platform
