// The real mixer on SDL's dummy audio driver (unless the environment names
// another): sounds of the registry play, and the end of a channel,
// which SDL_mixer reports on its audio thread, reaches the main thread
// through the main queue.

#include "platform/sdl/SdlMixer.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "config/SoundFiles.h"
#include "core/SoundData.h"
#include "core/utils/Class.h"
#include "platform/MainQueue.h"
#include "platform/Sound.h"
#include "platform/SoundChannel.h"
#include "platform/headless/ManualClock.h"
#include "support/MainLoop.h"

namespace {

using core::types::Ref;
using platform::Sound;
using platform::SoundChannel;
using platform::sdl::SdlMixer;

// The shortest of the game's sounds, about half a second.
constexpr const char* SHORT = "item_lands_on_board_09_03.mp3";

// A new sound of a registry row.
Ref<Sound> sound(const char* name) {
    auto row = config::SoundFiles::sound->get(name);
    if (row.isNull()) row = config::SoundFiles::background->get(name);
    return row.as<core::utils::Class>()->factory({}).as<Sound>();
}

// Whether the process holds SDL2_mixer.
bool mixerLibraryLoaded() {
    void* h = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
}

class SdlMixerTest : public testing::Test {
protected:
    void SetUp() override {
        platform::MainQueue::instance().drain();
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        mixer = std::make_unique<SdlMixer>();
        ASSERT_TRUE(mixer->ok());
        old_ = platform::SoundMixer::install(mixer.get());
    }
    void TearDown() override {
        core::SoundData::resetStatics();
        platform::SoundMixer::install(old_);
        mixer.reset();
        platform::MainQueue::instance().drain();
    }

    // Plays the sound and counts its ends, noting the thread they run on.
    struct Watched {
        Ref<SoundChannel> channel;
        std::shared_ptr<int> ends = std::make_shared<int>(0);
        std::shared_ptr<std::thread::id> thread = std::make_shared<std::thread::id>();
    };
    static Watched play(const Ref<Sound>& s, double volume = 1) {
        Watched w;
        w.channel = s->play(volume);
        if (w.channel) {
            w.channel->onComplete = [ends = w.ends, thread = w.thread] {
                ++*ends;
                *thread = std::this_thread::get_id();
            };
        }
        return w;
    }

    std::unique_ptr<SdlMixer> mixer;

private:
    platform::SoundMixer* old_ = nullptr;
};

// A mixer made loads and opens nothing: the library and the output come
// with the first sound (or `open`), and then a second mixer opens no output
// of its own.
TEST(SdlMixerStart, TheOutputWaitsForTheFirstSound) {
    platform::MainQueue::instance().drain();
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Run alone (as the test command runs each case), nothing came before.
    const bool libraryBefore = mixerLibraryLoaded();
    const bool audioBefore = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    {
        SdlMixer first, second;
        if (!libraryBefore) {
            EXPECT_FALSE(mixerLibraryLoaded());
        }
        if (!audioBefore) {
            EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        }
        auto* old = platform::SoundMixer::install(&first);
        Ref<Sound> s = sound(SHORT);
        EXPECT_TRUE(s->play(0.1));
        EXPECT_TRUE(mixerLibraryLoaded());
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        EXPECT_TRUE(first.ok());
        first.open();  // once is enough
        EXPECT_TRUE(first.ok());
        EXPECT_FALSE(second.ok());
        platform::SoundMixer::install(old);
    }
    if (!audioBefore) {
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
    platform::MainQueue::instance().drain();
}

TEST_F(SdlMixerTest, AChannelEndsOnTheMainThread) {
    Ref<Sound> s = sound(SHORT);
    EXPECT_GT(s->length(), 0);
    Watched w = play(s, 0.5);
    ASSERT_TRUE(w.channel);
    EXPECT_LT(w.channel->position(), s->length());
    ASSERT_TRUE(support::drainUntil([&] { return w.channel->ended(); }));
    EXPECT_EQ(*w.ends, 1);
    EXPECT_EQ(*w.thread, std::this_thread::get_id());
    EXPECT_DOUBLE_EQ(w.channel->position(), s->length());
    support::drainFor(std::chrono::milliseconds(50));
    EXPECT_EQ(*w.ends, 1);
}

TEST_F(SdlMixerTest, AStoppedChannelNeverCountsAsFinished) {
    auto& queue = platform::MainQueue::instance();
    struct Case {
        const char* what;
        bool waitForTheNotice;  // stop only once the end is on its way
    } cases[] = {{"stopped while playing", false}, {"stopped with its end on the way", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Watched w = play(sound(SHORT));
        ASSERT_TRUE(w.channel);
        if (c.waitForTheNotice) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (queue.size() == 0 && std::chrono::steady_clock::now() < deadline)
                queue.wait(std::chrono::milliseconds(10));
            ASSERT_EQ(queue.size(), 1u);
        }
        w.channel->stop();
        support::drainFor(std::chrono::milliseconds(200));
        EXPECT_EQ(*w.ends, 0);
        EXPECT_TRUE(w.channel->stopped());
        EXPECT_FALSE(w.channel->ended());
    }
}

TEST_F(SdlMixerTest, PauseHoldsThePosition) {
    Ref<Sound> s = sound(SHORT);
    Watched w = play(s);
    ASSERT_TRUE(w.channel);
    ASSERT_TRUE(support::drainUntil([&] { return w.channel->position() > 0; }));
    w.channel->pause();
    const double held = w.channel->position();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(w.channel->position(), held);
    EXPECT_LT(held, s->length());
    w.channel->resume();
    ASSERT_TRUE(support::drainUntil([&] { return w.channel->ended(); }));
    EXPECT_EQ(*w.ends, 1);
}

TEST_F(SdlMixerTest, ManySoundsAtOnceEachGetAChannel) {
    Ref<Sound> s = sound(SHORT);
    std::vector<Watched> all;
    for (int i = 0; i < 70; ++i) all.push_back(play(s, 0.1));
    for (const auto& w : all) ASSERT_TRUE(w.channel);
    ASSERT_TRUE(support::drainUntil([&] {
        for (const auto& w : all)
            if (!w.channel->ended()) return false;
        return true;
    }));
    for (const auto& w : all) EXPECT_EQ(*w.ends, 1);
}

TEST_F(SdlMixerTest, BytesThatAreNoSoundPlayNothing) {
    static const unsigned char junk[] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'J', 'U', 'N', 'K'};
    EXPECT_EQ(mixer->load(junk), -1);
    auto s = core::types::make<Sound>(std::span<const unsigned char>(junk));
    EXPECT_FALSE(s->play());
    EXPECT_EQ(s->length(), 0);
}

TEST_F(SdlMixerTest, ThePlayerOnTheRealMixer) {
    using core::SoundData;
    platform::headless::ManualClock clock;
    auto* oldClock = platform::Clock::install(&clock);
    clock.set(1000);
    SoundData::init();
    EXPECT_TRUE(SoundData::playSound("countdown_tick_01.mp3"));
    int ends = 0;
    // A short sound as the track (an effect's name is found as a track too).
    SoundData::playBackground(SHORT, core::types::Function::of([&](const auto&) {
                                  ++ends;
                                  return core::types::Value();
                              }));
    for (int i = 0; i < 60; ++i) SoundData::update();
    ASSERT_EQ(SoundData::backgrounds_channel.size(), 1u);
    EXPECT_EQ(SoundData::backgrounds_channel[0]->volume(), 1);
    ASSERT_TRUE(support::drainUntil([&] { return ends > 0; }));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(SoundData::current_background, "");
    platform::Clock::install(oldClock);
}

}  // namespace
