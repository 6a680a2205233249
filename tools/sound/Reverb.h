#pragma once
// A small stereo room: eight damped comb filters and four all-passes per
// side (the classic Schroeder-Moorer layout), the right side slightly longer
// than the left for width.

#include <array>
#include <vector>

namespace tools::sound {

class Reverb {
public:
    // room 0..1 (longer tail), damp 0..1 (darker tail)
    Reverb(double room, double damp);

    // One stereo sample of input in, the wet signal out.
    void process(double inLeft, double inRight, double& outLeft, double& outRight);

private:
    struct Comb {
        std::vector<double> line;
        std::size_t pos = 0;
        double store = 0;
    };
    struct AllPass {
        std::vector<double> line;
        std::size_t pos = 0;
    };
    struct Side {
        std::array<Comb, 8> combs;
        std::array<AllPass, 4> allPasses;
        double run(double in, double feedback, double damp);
    };

    Side left_, right_;
    double feedback_;
    double damp_;
};

}  // namespace tools::sound
