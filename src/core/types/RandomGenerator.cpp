#include "core/types/RandomGenerator.h"

namespace core::types {

int32_t RandomGenerator::nextInt() {
    // The product wraps to 32 bits before the remainder is taken; this is
    // what gives the sequence its values, not the textbook reduction.
    int32_t p = Numbers::wrap(int64_t(seed) * 16807);
    int32_t q = p % 2147483647;
    seed = q < 0 ? -q : q;
    return seed;
}

}  // namespace core::types
