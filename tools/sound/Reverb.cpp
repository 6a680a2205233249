/*
 * Mixes both inputs to one mono signal and feeds it to each side, which sums eight parallel combs
 * and runs the sum through four all-passes in series. The delay lines start silent and carry the
 * tail from call to call, so samples must come in order, one call each.
 */
#include "tools/sound/Reverb.h"

namespace tools::sound {

namespace {

constexpr std::size_t kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::size_t kAllPasses[4] = {556, 441, 341, 225};
constexpr std::size_t kSpread = 23;
constexpr double kInputGain = 0.015;
constexpr double kAllPassFeedback = 0.5;

}  // namespace

// A room of 1 gives a feedback of 0.98, still below 1, so the combs die away.
Reverb::Reverb(double room, double damp) : feedback_(0.7 + 0.28 * room), damp_(0.4 * damp) {
    for (int i = 0; i < 8; ++i) {
        left_.combs[i].line.assign(kCombs[i], 0.0);
        right_.combs[i].line.assign(kCombs[i] + kSpread, 0.0);
    }
    for (int i = 0; i < 4; ++i) {
        left_.allPasses[i].line.assign(kAllPasses[i], 0.0);
        right_.allPasses[i].line.assign(kAllPasses[i] + kSpread, 0.0);
    }
}

double Reverb::Side::run(double in, double feedback, double damp) {
    double out = 0;
    for (Comb& c : combs) {
        const double y = c.line[c.pos];
        // Low-passes the feedback, so high notes fade faster than low ones.
        c.store = y * (1 - damp) + c.store * damp;
        c.line[c.pos] = in + c.store * feedback;
        if (++c.pos == c.line.size()) c.pos = 0;
        out += y;
    }
    for (AllPass& a : allPasses) {
        const double buffered = a.line[a.pos];
        a.line[a.pos] = out + buffered * kAllPassFeedback;
        if (++a.pos == a.line.size()) a.pos = 0;
        out = buffered - out;
    }
    return out;
}

void Reverb::process(double inLeft, double inRight, double& outLeft, double& outRight) {
    const double in = (inLeft + inRight) * kInputGain;
    outLeft = left_.run(in, feedback_, damp_);
    outRight = right_.run(in, feedback_, damp_);
}

}  // namespace tools::sound
