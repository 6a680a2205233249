#pragma once
// The sound output: decoded sounds played on mixer channels, each with a
// volume of its own that can change at any time, so that music can
// cross-fade by per-channel volume. Everything here is called on the main
// thread; the end of a channel is handed to the main thread too.
//
// Channel ids are never reused within one mixer, so a late notification can
// not be mistaken for a later channel.

#include <functional>
#include <span>

#include "platform/Service.h"

namespace platform {

class SoundMixer : public Service<SoundMixer> {
public:
    // Runs on the main thread when a channel has played to its end.
    using Finished = std::function<void()>;

    // A sound decoded from a WAV file held in memory. The bytes are embedded
    // assets that stay put for the whole run: loading the same bytes again
    // gives the same sound. -1 when they hold nothing the mixer can play.
    virtual int load(std::span<const unsigned char> wav) = 0;
    // The length of a loaded sound in milliseconds; 0 for an unknown one.
    virtual double length(int sound) = 0;

    // Plays a loaded sound once from its start at the volume (0 to 1), on a
    // channel of its own. `finished` runs once if the channel plays to its
    // end, never after `stop`. Returns the channel, or -1 when nothing could
    // be played (the notification is dropped then).
    virtual int play(int sound, double volume, Finished finished) = 0;
    // The channel's volume from now on, 0 to 1.
    virtual void setVolume(int channel, double volume) = 0;
    // Ends the channel at once. This is no end of the sound: its finished
    // notification is dropped, also when it was already on its way.
    virtual void stop(int channel) = 0;
    // Holds the channel where it is, and lets it go on from there.
    virtual void pause(int channel) = 0;
    virtual void resume(int channel) = 0;
    // Milliseconds of the sound played on the channel so far; the sound's
    // length once it has ended, 0 for a stopped or unknown channel.
    virtual double position(int channel) = 0;
};

}  // namespace platform
