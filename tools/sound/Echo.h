#pragma once
// A ping-pong echo: each repeat crosses to the other side, `feedback` times
// quieter than the one before.

#include <vector>

namespace tools::sound {

class Echo {
public:
    Echo(std::size_t delaySamples, double feedback);

    void process(double inLeft, double inRight, double& outLeft, double& outRight);

private:
    std::vector<double> left_, right_;
    std::size_t pos_ = 0;
    double feedback_;
};

}  // namespace tools::sound
