#pragma once
// A mixer that plays nothing: it keeps every call and the state of every
// channel for a test to read, and a test says when a channel has played to
// its end. WAV bytes are checked for their header and their length is read
// from it, so a test sees which bytes a mixer would refuse.

#include <map>
#include <string>
#include <vector>

#include "platform/SoundMixer.h"

namespace platform::headless {

class RecordingMixer : public SoundMixer {
public:
    struct Call {
        std::string what;  // "load", "play", "volume", "stop", "pause", "resume"
        int id;            // the sound for "load" and "play", else the channel
        double value;      // the volume of "play" and "volume", else 0
    };
    struct Channel {
        int sound = -1;
        double volume = 0;
        double position = 0;
        bool playing = true;  // neither stopped nor at its end
        bool paused = false;
        bool stopped = false;
        Finished finished;
    };

    // Uninstalls the mixer when it is the one in force.
    ~RecordingMixer() override;

    int load(std::span<const unsigned char> wav) override;
    double length(int sound) override;
    int play(int sound, double volume, Finished finished) override;
    void setVolume(int channel, double volume) override;
    void stop(int channel) override;
    void pause(int channel) override;
    void resume(int channel) override;
    double position(int channel) override;

    // Plays the channel to its end: its finished notification runs now.
    // False when the channel no longer plays.
    bool finish(int channel);
    // Moves a playing channel to a position in milliseconds.
    void setPosition(int channel, double ms);

    // The channel, or null when it was never played.
    const Channel* channel(int id) const;
    // The channels that still play, oldest first.
    std::vector<int> playing() const;
    // The channels played so far, in order.
    std::vector<int> played() const;
    // How many calls of that kind were made (on that channel or sound, when
    // given).
    int count(const std::string& what, int id = -1) const;

    std::vector<Call> calls;
    // Makes every later play fail, as a mixer without free output would.
    bool refusePlay = false;

private:
    Channel* find(int id);

    struct Loaded {
        const unsigned char* data;
        std::size_t size;
        double length;
    };
    std::vector<Loaded> sounds_;
    std::map<int, Channel> channels_;
    int nextChannel_ = 1;
};

}  // namespace platform::headless
