#pragma once
// The game's sounds, embedded in the executable as WAV files (16-bit PCM,
// 44100 Hz). Each asset keeps the file name its callers use (the ".mp3" names
// stay, whatever the encoding) and the name of its asset class. The table is
// generated at build time from content/sound/; the sound registry and the
// platform's mixer read the bytes from here.

#include <cstddef>
#include <span>
#include <string_view>

namespace config {

struct SoundAsset {
    enum class Table { effect, background };

    const char* className;  // "Sound_sounds_button_03"
    const char* fileName;   // "button_03.mp3"
    Table table;            // which registry table the sound belongs to
    const unsigned char* data;
    std::size_t size;

    std::span<const unsigned char> bytes() const { return {data, size}; }
};

class SoundAssets {
public:
    // Every sound, effects first, in registration order.
    static std::span<const SoundAsset> all();

    // The asset with this class name or file name; null when there is none.
    static const SoundAsset* find(std::string_view name) {
        for (const SoundAsset& a : all())
            if (name == a.className || name == a.fileName) return &a;
        return nullptr;
    }

    // The WAV bytes of a class name or file name; empty when there is none.
    static std::span<const unsigned char> bytes(std::string_view name) {
        const SoundAsset* a = find(name);
        return a ? a->bytes() : std::span<const unsigned char>{};
    }
};

}  // namespace config
