#include "platform/sdl/SdlMixer.h"

#include <SDL.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/utils/Trace.h"
#include "platform/MainQueue.h"
#include "platform/sdl/SdlLibraries.h"

namespace platform::sdl {

namespace {

constexpr int FIRST_CHANNELS = 32;
constexpr int MAX_CHANNELS = 256;

const MixerLibrary& mix() { return MixerLibrary::get(); }

int mixVolume(double v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return MIX_MAX_VOLUME;
    return int(std::lround(v * MIX_MAX_VOLUME));
}

}  // namespace

// Locking: the audio thread calls back with the mixer's own lock held, and
// the mixer's functions take that lock. So `g_lock` guards only the table
// that the audio thread reads and writes, and no mixer function is called
// while it is held.
struct SdlMixer::Impl : std::enable_shared_from_this<Impl> {
    struct Loaded {
        const unsigned char* data;
        std::size_t size;
        Mix_Chunk* chunk;  // null: the bytes could not be decoded
    };
    struct Voice {
        int channel;
        int sound;
        Finished finished;
    };

    bool tried = false;  // the output was asked for
    bool audio = false;  // the audio subsystem is up
    bool open = false;   // the output is open and this mixer drives it
    double bytesPerMs = 0;
    int channels = 0;

    // Main thread only.
    std::vector<Loaded> sounds;
    std::unordered_map<int, Voice> voices;
    int nextVoice = 1;

    // Under g_lock: which voice a mixer channel plays (0: none) and how many
    // bytes it has played.
    std::vector<int> channelVoice;
    std::vector<uint64_t> channelBytes;

    static inline std::mutex g_lock;
    static inline Impl* g_open = nullptr;

    static void channelDone(int channel);
    static void countBytes(int channel, void* stream, int len, void* udata);

    // Loads the mixer library and opens the output, once.
    void openOutput();
    int freeChannel();
    void deliver(int voice);
    // The mixer channel of a voice that still plays, or -1.
    int playingChannel(int voice);
    const Loaded* loaded(int sound) const {
        if (sound < 0 || sound >= int(sounds.size()) || !sounds[sound].chunk) return nullptr;
        return &sounds[sound];
    }
};

// Audio thread (or inside Mix_HaltChannel on the main thread).
void SdlMixer::Impl::channelDone(int channel) {
    std::lock_guard<std::mutex> lock(g_lock);
    Impl* m = g_open;
    if (!m || channel < 0 || channel >= int(m->channelVoice.size())) return;
    const int voice = std::exchange(m->channelVoice[channel], 0);
    if (voice == 0) return;  // stopped by the player, or not ours
    std::weak_ptr<Impl> weak = m->weak_from_this();
    MainQueue::instance().post([weak, voice] {
        if (auto impl = weak.lock()) impl->deliver(voice);
    });
}

// Audio thread: the bytes of one channel's share of a mixed buffer.
void SdlMixer::Impl::countBytes(int channel, void*, int len, void*) {
    std::lock_guard<std::mutex> lock(g_lock);
    Impl* m = g_open;
    if (m && channel >= 0 && channel < int(m->channelBytes.size()) && len > 0) m->channelBytes[channel] += len;
}

int SdlMixer::Impl::freeChannel() {
    for (;;) {
        std::vector<int> taken;
        {
            std::lock_guard<std::mutex> lock(g_lock);
            taken = channelVoice;
        }
        // Only the main thread gives a channel a voice, so a free one stays
        // free until it is given here.
        for (int ch = 0; ch < int(taken.size()); ++ch)
            if (taken[ch] == 0 && !mix().Playing(ch)) return ch;
        if (channels >= MAX_CHANNELS) return -1;
        const int more = mix().AllocateChannels(std::min(channels * 2, MAX_CHANNELS));
        if (more <= channels) return -1;
        channels = more;
        std::lock_guard<std::mutex> lock(g_lock);
        channelVoice.resize(channels, 0);
        channelBytes.resize(channels, 0);
    }
}

void SdlMixer::Impl::deliver(int voice) {
    auto it = voices.find(voice);
    if (it == voices.end()) return;  // stopped meanwhile
    Finished finished = std::move(it->second.finished);
    voices.erase(it);
    if (finished) finished();
}

int SdlMixer::Impl::playingChannel(int voice) {
    auto it = voices.find(voice);
    if (it == voices.end()) return -1;
    const int ch = it->second.channel;
    std::lock_guard<std::mutex> lock(g_lock);
    return channelVoice[ch] == voice ? ch : -1;
}

SdlMixer::SdlMixer() : impl_(std::make_shared<Impl>()) {}

void SdlMixer::open() { impl_->openOutput(); }

void SdlMixer::Impl::openOutput() {
    if (tried) return;
    tried = true;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        if (g_open) {
            TRACE("sound: another mixer holds the output");
            return;
        }
    }
    if (!mix().loaded) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        TRACE("sound: no audio: ", SDL_GetError());
        return;
    }
    audio = true;
    if (mix().OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        TRACE("sound: cannot open the output: ", SDL_GetError());
        return;
    }
    int rate = 0, outChannels = 0;
    Uint16 format = 0;
    if (!mix().QuerySpec(&rate, &format, &outChannels) || rate <= 0) {
        TRACE("sound: the output reports no format");
        mix().CloseAudio();
        return;
    }
    bytesPerMs = double(rate) * outChannels * (SDL_AUDIO_BITSIZE(format) / 8) / 1000;
    channels = mix().AllocateChannels(FIRST_CHANNELS);
    {
        std::lock_guard<std::mutex> lock(g_lock);
        channelVoice.assign(channels, 0);
        channelBytes.assign(channels, 0);
        g_open = this;
    }
    mix().ChannelFinished(&Impl::channelDone);
    open = true;
}

SdlMixer::~SdlMixer() {
    if (SoundMixer::current() == this) SoundMixer::install(nullptr);
    Impl& m = *impl_;
    if (m.open) {
        mix().ChannelFinished(nullptr);
        {
            std::lock_guard<std::mutex> lock(Impl::g_lock);
            Impl::g_open = nullptr;
        }
        mix().HaltChannel(-1);
        for (const auto& s : m.sounds)
            if (s.chunk) mix().FreeChunk(s.chunk);
        mix().CloseAudio();
    }
    m.sounds.clear();
    // Notices still on their way find the mixer gone; the channels held by
    // the voices are let go here.
    auto voices = std::move(m.voices);
    voices.clear();
    if (m.audio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixer::ok() {
    impl_->openOutput();
    return impl_->open;
}

int SdlMixer::load(std::span<const unsigned char> wav) {
    Impl& m = *impl_;
    m.openOutput();
    for (std::size_t i = 0; i < m.sounds.size(); ++i)
        if (m.sounds[i].data == wav.data() && m.sounds[i].size == wav.size()) return m.sounds[i].chunk ? int(i) : -1;
    Mix_Chunk* chunk = nullptr;
    if (m.open && wav.size() <= std::size_t(INT_MAX)) {
        SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), int(wav.size()));
        if (rw) chunk = mix().LoadWAV_RW(rw, 1);
        if (!chunk) TRACE("sound: cannot decode ", wav.size(), " bytes: ", SDL_GetError());
    }
    m.sounds.push_back({wav.data(), wav.size(), chunk});
    return chunk ? int(m.sounds.size() - 1) : -1;
}

double SdlMixer::length(int sound) {
    const Impl::Loaded* s = impl_->loaded(sound);
    return s ? s->chunk->alen / impl_->bytesPerMs : 0;
}

int SdlMixer::play(int sound, double volume, Finished finished) {
    Impl& m = *impl_;
    const Impl::Loaded* s = m.loaded(sound);
    if (!m.open || !s) return -1;
    const int ch = m.freeChannel();
    if (ch < 0) {
        TRACE("sound: every channel is busy");
        return -1;
    }
    const int voice = m.nextVoice++;
    {
        std::lock_guard<std::mutex> lock(Impl::g_lock);
        m.channelVoice[ch] = voice;
        m.channelBytes[ch] = 0;
    }
    // The channel is idle: its volume and counter are in place before the
    // first byte is mixed.
    mix().Volume(ch, mixVolume(volume));
    mix().RegisterEffect(ch, &Impl::countBytes, nullptr, nullptr);
    if (mix().PlayChannel(ch, s->chunk, 0) < 0) {
        TRACE("sound: cannot play: ", SDL_GetError());
        {
            std::lock_guard<std::mutex> lock(Impl::g_lock);
            m.channelVoice[ch] = 0;
        }
        mix().UnregisterAllEffects(ch);
        return -1;
    }
    m.voices[voice] = {ch, sound, std::move(finished)};
    return voice;
}

void SdlMixer::setVolume(int channel, double volume) {
    const int ch = impl_->playingChannel(channel);
    if (ch >= 0) mix().Volume(ch, mixVolume(volume));
}

void SdlMixer::stop(int channel) {
    Impl& m = *impl_;
    auto it = m.voices.find(channel);
    if (it == m.voices.end()) return;
    const int ch = it->second.channel;
    // Let go of the notification only when done here: it may hold the
    // channel that asks to stop.
    Finished dropped = std::move(it->second.finished);
    m.voices.erase(it);
    bool ours;
    {
        std::lock_guard<std::mutex> lock(Impl::g_lock);
        ours = m.channelVoice[ch] == channel;
        if (ours) m.channelVoice[ch] = 0;
    }
    if (ours) mix().HaltChannel(ch);
}

void SdlMixer::pause(int channel) {
    const int ch = impl_->playingChannel(channel);
    if (ch >= 0) mix().Pause(ch);
}

void SdlMixer::resume(int channel) {
    const int ch = impl_->playingChannel(channel);
    if (ch >= 0) mix().Resume(ch);
}

double SdlMixer::position(int channel) {
    Impl& m = *impl_;
    auto it = m.voices.find(channel);
    if (it == m.voices.end()) return 0;
    const int ch = it->second.channel;
    {
        std::lock_guard<std::mutex> lock(Impl::g_lock);
        if (m.channelVoice[ch] == channel) return m.channelBytes[ch] / m.bytesPerMs;
    }
    // Ended; the notice is on its way.
    return length(it->second.sound);
}

}  // namespace platform::sdl
