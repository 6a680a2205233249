#pragma once
// One play of a sound: its volume, its position, and the notice of its end.
// A channel lives while it plays (the mixer holds it until the end) and as
// long as somebody holds it afterwards.
//
// The volume is kept between 0 and 1 in steps of a billionth, and reads
// back as it was kept: a fade made of equal steps then lands on its end
// value instead of a rounding error short of it.

#include <functional>

#include "core/types/RefCounted.h"

namespace platform {

class Sound;
class SoundMixer;

class SoundChannel : public core::types::RefCounted {
public:
    // Called once when the sound has played to its end; never after `stop`.
    // The owner sets and clears it.
    std::function<void()> onComplete;

    double volume() const { return volume_; }
    void setVolume(double volume);
    // Milliseconds played; the sound's length once it has ended, and where
    // it was when stopped.
    double position() const;
    // Ends the play; no completion follows. Stopping again does nothing.
    void stop();
    void pause();
    void resume();

    bool ended() const { return ended_; }
    bool stopped() const { return stopped_; }
    const core::types::Ref<Sound>& sound() const { return sound_; }

    // The volume as the channel keeps it.
    static double keptVolume(double volume);

private:
    friend class Sound;
    SoundChannel(core::types::Ref<Sound> sound, SoundMixer* mixer, double volume);
    // The mixer's notice of the end.
    void complete();
    // The mixer that plays the channel, while it still plays it and is still
    // the one in force.
    SoundMixer* live() const;

    core::types::Ref<Sound> sound_;
    SoundMixer* mixer_;
    int id_ = -1;
    double volume_;
    double stoppedAt_ = 0;
    bool ended_ = false;
    bool stopped_ = false;
};

}  // namespace platform
