/*
 * Mixes the input to mono and feeds it to the left delay line only; each line feeds the other, so
 * repeats alternate left, right, left.
 */
#include "tools/sound/Echo.h"

#include <algorithm>

namespace tools::sound {

Echo::Echo(std::size_t delaySamples, double feedback)
    : left_(std::max<std::size_t>(delaySamples, 1), 0.0),
      right_(std::max<std::size_t>(delaySamples, 1), 0.0),
      feedback_(feedback) {}

void Echo::process(double inLeft, double inRight, double& outLeft, double& outRight) {
    // Read before the write below replaces these samples.
    outLeft = left_[pos_];
    outRight = right_[pos_];
    left_[pos_] = 0.5 * (inLeft + inRight) + feedback_ * outRight;
    right_[pos_] = feedback_ * outLeft;
    if (++pos_ == left_.size()) pos_ = 0;
}

}  // namespace tools::sound
