#pragma once
// A rendered sound: one or two channels of samples in -1..1 at Voice::RATE.

#include <cstddef>
#include <vector>

namespace tools::sound {

struct Signal {
    int channels = 1;
    std::vector<float> left;
    std::vector<float> right;  // empty when mono

    std::size_t frames() const { return left.size(); }
};

}  // namespace tools::sound
