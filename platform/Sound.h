#pragma once
// The runtime's sound type: one embedded sound, decoded by the mixer in
// force. Every play gives a channel of its own, so plays of one sound
// overlap freely. The registry's asset classes make their sounds through
// this type.

#include <span>

#include "core/types/RefCounted.h"
#include "platform/SoundChannel.h"

namespace platform {

class SoundMixer;

class Sound : public core::types::RefCounted {
public:
    // The bytes of a WAV file that live for the whole run (an embedded
    // asset). Decoding happens here, in the mixer in force.
    explicit Sound(std::span<const unsigned char> wav);

    // Plays the sound once from its start at the volume; null (and nothing
    // plays) without a mixer, or when the mixer cannot play it.
    core::types::Ref<SoundChannel> play(double volume = 1);
    // Milliseconds; 0 when the sound cannot be decoded.
    double length();

    std::span<const unsigned char> bytes() const { return bytes_; }

private:
    // The sound's id in the mixer in force, loading it there first when it
    // was decoded by another one; -1 without a mixer.
    int loaded(SoundMixer* mixer);

    std::span<const unsigned char> bytes_;
    SoundMixer* mixer_ = nullptr;
    int id_ = -1;
};

}  // namespace platform
