#pragma once
// Sound output through SDL2_mixer. Every sound is a chunk decoded once and
// kept for the run; every play takes a free mixer channel of its own (more
// are allocated when all are busy), so music cross-fades on ordinary
// channels by their volumes. The mixer reports a channel's end on its
// audio thread; the notice is handed to the main thread through MainQueue.
// The position of a channel is counted from the bytes the mixer has taken
// from it.
//
// One SdlMixer may be open at a time: a second one opens no output.

#include <memory>

#include "platform/SoundMixer.h"

namespace platform::sdl {

class SdlMixer : public SoundMixer {
public:
    // The output opens at `open`, or at the first sound loaded, whichever
    // comes first: the default output (44100 Hz, 16-bit stereo, or what the
    // device offers instead), through SDL2_mixer loaded then. Without output
    // every play fails and the game runs on silently.
    SdlMixer();
    // Closes the output; uninstalls the mixer when it is the one in force.
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    // Opens the output now, unless that was tried already.
    void open();
    // Whether the output is open (opening it first, as `open` does).
    bool ok();

    int load(std::span<const unsigned char> wav) override;
    double length(int sound) override;
    int play(int sound, double volume, Finished finished) override;
    void setVolume(int channel, double volume) override;
    void stop(int channel) override;
    void pause(int channel) override;
    void resume(int channel) override;
    double position(int channel) override;

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform::sdl
