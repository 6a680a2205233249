#pragma once
// Renders one note of an instrument as a mono signal at full level (the
// caller applies velocity, pan and gain). The signal starts at the note's
// start and runs until its release has died away (below -70 dB).

#include <cstdint>
#include <vector>

#include "tools/sound/Instrument.h"

namespace tools::sound {

class Voice {
public:
    static constexpr double RATE = 44100;

    // `seconds`: how long the note is held before its release.
    static std::vector<float> render(const Instrument& in, double pitch, double pitchTo,
                                     double seconds, std::uint64_t seed);

    static double hertz(double midi);
};

}  // namespace tools::sound
