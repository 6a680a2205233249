#pragma once
// Encodes a signal as a RIFF/WAVE file: 16-bit PCM, little-endian, at
// Voice::RATE, one or two channels.

#include <cstdint>
#include <vector>

#include "tools/sound/Signal.h"

namespace tools::sound {

class WavFile {
public:
    static std::vector<std::uint8_t> encode(const Signal& s);
};

}  // namespace tools::sound
