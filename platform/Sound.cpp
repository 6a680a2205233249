/*
 * Keeps a sound's id for the mixer in force and gives each play its own channel; playing and
 * measuring both go through loaded(), as an id belongs to one mixer.
 */
#include "platform/Sound.h"

#include "platform/SoundChannel.h"
#include "platform/SoundMixer.h"

namespace platform {

using core::types::Ref;

Sound::Sound(std::span<const unsigned char> wav) : bytes_(wav) { loaded(SoundMixer::current()); }

int Sound::loaded(SoundMixer* mixer) {
    if (!mixer) return -1;
    // A failed load is remembered too: the -1 stays until a different mixer is in force.
    if (mixer != mixer_) {
        mixer_ = mixer;
        id_ = mixer->load(bytes_);
    }
    return id_;
}

Ref<SoundChannel> Sound::play(double volume) {
    SoundMixer* mixer = SoundMixer::current();
    const int id = loaded(mixer);
    if (id < 0) return nullptr;
    Ref<SoundChannel> channel(new SoundChannel(Ref<Sound>(this), mixer, volume));
    // The mixer keeps the channel alive until its end or its stop.
    channel->id_ = mixer->play(id, channel->volume(), [channel] { channel->complete(); });
    if (channel->id_ < 0) return nullptr;
    return channel;
}

double Sound::length() {
    SoundMixer* mixer = SoundMixer::current();
    const int id = loaded(mixer);
    return id < 0 ? 0 : mixer->length(id);
}

}  // namespace platform
