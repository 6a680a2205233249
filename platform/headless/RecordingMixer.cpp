/*
 * Stands in for a sound mixer without playing anything. `load` measures WAV bytes and returns an
 * index into `sounds_`; `play` opens a channel on such an index, and the test then moves it with
 * `setPosition` and ends it with `finish`. Ended channels stay in `channels_`, so they can still
 * be inspected. Requests are logged in `calls`, even those that have no effect.
 */
#include "platform/headless/RecordingMixer.h"

#include <cstdint>
#include <cstring>

namespace platform::headless {

namespace {

// Reads `n` bytes, at most 4, lowest byte first: 0x44 0xAC gives 0xAC44, which is 44100.
uint32_t le(const unsigned char* p, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// The length in milliseconds of a PCM WAV file; negative when the bytes are
// none.
double wavLength(std::span<const unsigned char> b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return -1;
    uint32_t channels = 0, rate = 0, bits = 0;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const unsigned char* c = b.data() + at;
        const uint32_t size = le(c + 4, 4);
        // The loop condition leaves at least 8 bytes from `at`, so this subtraction cannot wrap.
        if (size > b.size() - at - 8) return -1;
        if (std::memcmp(c, "fmt ", 4) == 0 && size >= 16) {
            if (le(c + 8, 2) != 1) return -1;  // PCM only
            channels = le(c + 10, 2);
            rate = le(c + 12, 4);
            bits = le(c + 22, 2);
        } else if (std::memcmp(c, "data", 4) == 0) {
            // Still 0 when no "fmt " chunk came before the data, which then counts as no usable
            // file.
            const uint32_t frameBytes = channels * (bits / 8);
            if (frameBytes == 0 || rate == 0) return -1;
            // For 2 channels of 16 bits a frame is 4 bytes, so 176400 bytes at 44100 Hz are 44100
            // frames, or 1000 ms.
            return double(size / frameBytes) * 1000 / rate;
        }
        // Chunks are padded to an even length: one of 5 bytes advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return -1;
}

}  // namespace

RecordingMixer::~RecordingMixer() {
    // Uninstalls only itself, leaving another mixer installed since then in place.
    if (SoundMixer::current() == this) SoundMixer::install(nullptr);
}

int RecordingMixer::load(std::span<const unsigned char> wav) {
    // The same address and size give the same index again, with no second "load" logged.
    // Unreadable bytes are kept as well, with a negative length, and answer -1 each time.
    for (std::size_t i = 0; i < sounds_.size(); ++i)
        if (sounds_[i].data == wav.data() && sounds_[i].size == wav.size()) return sounds_[i].length < 0 ? -1 : int(i);
    const int id = int(sounds_.size());
    sounds_.push_back({wav.data(), wav.size(), wavLength(wav)});
    calls.push_back({"load", id, 0});
    return sounds_.back().length < 0 ? -1 : id;
}

double RecordingMixer::length(int sound) {
    if (sound < 0 || sound >= int(sounds_.size()) || sounds_[sound].length < 0) return 0;
    return sounds_[sound].length;
}

int RecordingMixer::play(int sound, double volume, Finished finished) {
    calls.push_back({"play", sound, volume});
    // The request is already logged, but a refused one uses up no channel number.
    if (refusePlay || sound < 0 || sound >= int(sounds_.size()) || sounds_[sound].length < 0) return -1;
    const int id = nextChannel_++;
    Channel& c = channels_[id];
    c.sound = sound;
    c.volume = volume;
    c.finished = std::move(finished);
    return id;
}

RecordingMixer::Channel* RecordingMixer::find(int id) {
    auto it = channels_.find(id);
    return it == channels_.end() ? nullptr : &it->second;
}

void RecordingMixer::setVolume(int channel, double volume) {
    calls.push_back({"volume", channel, volume});
    if (Channel* c = find(channel); c && c->playing) c->volume = volume;
}

void RecordingMixer::stop(int channel) {
    calls.push_back({"stop", channel, 0});
    Channel* c = find(channel);
    if (!c || !c->playing) return;
    c->playing = false;
    c->stopped = true;
    c->position = 0;
    // Stopping drops the callback without calling it; only `finish` runs it.
    c->finished = nullptr;
}

void RecordingMixer::pause(int channel) {
    calls.push_back({"pause", channel, 0});
    if (Channel* c = find(channel); c && c->playing) c->paused = true;
}

void RecordingMixer::resume(int channel) {
    calls.push_back({"resume", channel, 0});
    if (Channel* c = find(channel); c && c->playing) c->paused = false;
}

double RecordingMixer::position(int channel) {
    const Channel* c = find(channel);
    // An unknown or stopped channel is at 0, while one that finished reports the full length of
    // its sound.
    if (!c || c->stopped) return 0;
    return c->playing ? c->position : length(c->sound);
}

bool RecordingMixer::finish(int channel) {
    Channel* c = find(channel);
    if (!c || !c->playing) return false;
    c->playing = false;
    c->position = length(c->sound);
    // The callback is moved out and the channel marked ended before it runs, so it may call the
    // mixer again, and a nested `finish` on this channel returns false.
    Finished f = std::move(c->finished);
    c->finished = nullptr;
    if (f) f();
    return true;
}

void RecordingMixer::setPosition(int channel, double ms) {
    if (Channel* c = find(channel); c && c->playing) c->position = ms;
}

const RecordingMixer::Channel* RecordingMixer::channel(int id) const {
    auto it = channels_.find(id);
    return it == channels_.end() ? nullptr : &it->second;
}

std::vector<int> RecordingMixer::playing() const {
    std::vector<int> out;
    for (const auto& [id, c] : channels_)
        if (c.playing) out.push_back(id);
    return out;
}

std::vector<int> RecordingMixer::played() const {
    std::vector<int> out;
    for (const auto& [id, c] : channels_) out.push_back(id);
    return out;
}

int RecordingMixer::count(const std::string& what, int id) const {
    int n = 0;
    // A negative `id` counts the calls of that name whatever their id.
    for (const Call& c : calls)
        if (c.what == what && (id < 0 || c.id == id)) ++n;
    return n;
}

}  // namespace platform::headless
