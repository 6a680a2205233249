/*
 * Turns the bytes of a WAV file into one vector of doubles per channel. The length check has to
 * come first, because the reading lambdas index the span without a bounds check. Each failed check
 * returns at once with error set and samples empty, though channels and rate may be filled by
 * then, so callers look at error first. Only one layout passes: a 16-byte fmt chunk, then data
 * from byte 44 to the end.
 */
#pragma once
// Test helper: decodes a 16-bit PCM RIFF/WAVE file into samples in -1..1,
// checking every header field on the way. `error` says what was wrong.

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace tests::tools::sound {

struct WavData {
    int channels = 0;
    int rate = 0;
    std::vector<std::vector<double>> samples;  // per channel
    std::string error;

    std::size_t frames() const { return samples.empty() ? 0 : samples[0].size(); }
    double seconds() const { return rate ? double(frames()) / rate : 0; }
};

inline WavData readWav(std::span<const unsigned char> b) {
    WavData w;
    auto u16 = [&](std::size_t at) { return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8; };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    auto tag = [&](std::size_t at, const char* t) { return std::memcmp(&b[at], t, 4) == 0; };
    if (b.size() < 44) return w.error = "shorter than a header", w;
    if (!tag(0, "RIFF") || !tag(8, "WAVE")) return w.error = "not RIFF/WAVE", w;
    if (u32(4) != b.size() - 8) return w.error = "RIFF size does not match the file", w;
    if (!tag(12, "fmt ") || u32(16) != 16) return w.error = "no plain fmt chunk", w;
    if (u16(20) != 1) return w.error = "not PCM", w;
    w.channels = int(u16(22));
    w.rate = int(u32(24));
    const std::uint32_t bits = u16(34);
    if (bits != 16) return w.error = "not 16-bit", w;
    if (w.channels < 1 || w.channels > 2) return w.error = "bad channel count", w;
    // For stereo at 44100 this wants a block align of 4 and a byte rate of 176400.
    if (u16(32) != 2u * w.channels || u32(28) != std::uint32_t(w.rate) * 2 * w.channels)
        return w.error = "inconsistent block align or byte rate", w;
    if (!tag(36, "data") || u32(40) != b.size() - 44) return w.error = "data chunk size wrong", w;
    const std::size_t frames = (b.size() - 44) / (2 * w.channels);
    w.samples.assign(w.channels, std::vector<double>(frames));
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < w.channels; ++c) {
            // Samples are interleaved: in stereo, frame 1 of channel 1 starts at byte 44 + 3 * 2 =
            // 50. The cast brings back the sign, so 0xFFFF becomes -1.
            const auto v = static_cast<std::int16_t>(u16(44 + (i * w.channels + c) * 2));
            // Gives exactly -1 for -32768, but at most 32767/32768 upwards.
            w.samples[c][i] = v / 32768.0;
        }
    return w;
}

}  // namespace tests::tools::sound
