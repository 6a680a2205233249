/*
 * Builds the whole file in memory: a 44-byte header, then the samples frame by frame, left before
 * right. The byte helpers fix the little-endian order whatever the host's own order is.
 */
#include "tools/sound/WavFile.h"

#include <algorithm>
#include <cmath>

#include "tools/sound/Voice.h"

namespace tools::sound {

namespace {

void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xff));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
void putTag(std::vector<std::uint8_t>& b, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Full scale is 32767 on both sides, so 1.0 gives 32767 and -1.0 gives -32767. Louder samples are
// clipped before the cast, which would otherwise wrap them round.
std::int16_t quantise(float v) {
    const long q = std::lround(static_cast<double>(v) * 32767.0);
    return static_cast<std::int16_t>(std::clamp(q, -32767L, 32767L));
}

}  // namespace

std::vector<std::uint8_t> WavFile::encode(const Signal& s) {
    // Any channel count other than 2 is written as mono, from the left channel.
    const std::uint32_t channels = s.channels == 2 ? 2 : 1;
    const std::uint32_t rate = static_cast<std::uint32_t>(Voice::RATE);
    const std::uint32_t frame = 2 * channels;
    const std::uint32_t data = static_cast<std::uint32_t>(s.frames()) * frame;

    std::vector<std::uint8_t> b;
    b.reserve(44 + data);
    putTag(b, "RIFF");
    // This size leaves out the first 8 bytes: 100 stereo frames make 400 data bytes, 436 here and
    // a file of 444.
    put32(b, 36 + data);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, channels);
    put32(b, rate);
    put32(b, rate * frame);
    put16(b, frame);
    put16(b, 16);
    putTag(b, "data");
    put32(b, data);
    for (std::size_t i = 0; i < s.frames(); ++i) {
        put16(b, static_cast<std::uint16_t>(quantise(s.left[i])));
        if (channels == 2) put16(b, static_cast<std::uint16_t>(quantise(s.right[i])));
    }
    return b;
}

}  // namespace tools::sound
