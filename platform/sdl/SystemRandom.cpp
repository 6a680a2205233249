#include "platform/sdl/SystemRandom.h"

#include <cstdint>

namespace platform::sdl {

SystemRandom::SystemRandom() {
    std::random_device rd;
    std::seed_seq seq{rd(), rd(), rd(), rd(), rd(), rd(), rd(), rd()};
    gen_.seed(seq);
}

double SystemRandom::next() {
    // 53 random bits over 2^53: every value a double can hold in [0, 1) on a
    // uniform grid, and never 1 itself.
    uint64_t hi = gen_() >> 5;  // 27 bits
    uint64_t lo = gen_() >> 6;  // 26 bits
    return static_cast<double>((hi << 26) | lo) / 9007199254740992.0;
}

}  // namespace platform::sdl
