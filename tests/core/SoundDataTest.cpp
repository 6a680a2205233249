#include "core/SoundData.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "StartupFixture.h"
#include "platform/headless/ManualClock.h"
#include "platform/headless/RecordingMixer.h"

namespace {

using core::SoundData;
using core::types::Function;
using core::types::Ref;
using core::types::Value;
using platform::headless::RecordingMixer;

constexpr const char* THEME = "tolvane_theme_02.mp3";
constexpr const char* WIN = "level_complete_01.mp3";
constexpr const char* FAIL = "level_fail_02.mp3";

// The sound player on a recording mixer and a clock that tests move.
class SoundDataTest : public testing::Test {
protected:
    void SetUp() override {
        clock.set(1000);
        SoundData::resetStatics();
        SoundData::init();
    }
    void TearDown() override { SoundData::resetStatics(); }

    void ticks(int n) {
        for (int i = 0; i < n; ++i) SoundData::update();
    }
    // The volumes of the music channels, oldest first.
    std::vector<double> volumes() const {
        std::vector<double> v;
        for (const auto& c : SoundData::backgrounds_channel) v.push_back(c->volume());
        return v;
    }
    // The mixer channel that was played last.
    int lastPlayed() const { return mixer.played().back(); }
    // A callback that counts its calls and runs `then`.
    Ref<Function> counter(int& calls, std::function<void()> then = {}) {
        return Function::of([&calls, then](const std::vector<Value>&) {
            ++calls;
            if (then) then();
            return Value();
        });
    }

    RecordingMixer mixer;
    platform::headless::ManualClock clock;

private:
    platform::SoundMixer::Scope mixer_scope_{&mixer};
    platform::Clock::Scope clock_scope_{&clock};
};

// --- effects -------------------------------------------------------------

TEST_F(SoundDataTest, RepeatGuardPerName) {
    struct Step {
        double afterMs;  // clock advance before the call
        const char* name;
        double interval;
        bool result;
        int plays;  // mixer plays after the call
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"50 ms apart: the second is refused",
         {{0, "match_3_01.mp3", 0.1, true, 1}, {50, "match_3_01.mp3", 0.1, false, 1}}},
        {"100 ms apart: both play",
         {{0, "match_3_01.mp3", 0.1, true, 1}, {100, "match_3_01.mp3", 0.1, true, 2}}},
        {"a refused call does not move the guard",
         {{0, "match_3_01.mp3", 0.1, true, 1}, {60, "match_3_01.mp3", 0.1, false, 1},
          {40, "match_3_01.mp3", 0.1, true, 2}}},
        {"two names at one moment both play",
         {{0, "match_3_01.mp3", 0.1, true, 1}, {0, "flying_item_01.mp3", 0.1, true, 2}}},
        {"a longer interval",
         {{0, "button_03.mp3", 1, true, 1}, {999, "button_03.mp3", 1, false, 1}, {1, "button_03.mp3", 1, true, 2}}},
        {"interval 0 repeats at once",
         {{0, "button_03.mp3", 0, true, 1}, {0, "button_03.mp3", 0, true, 2}}},
        {"a name without a row plays nothing but is guarded",
         {{0, "click.mp3", 0.1, true, 0}, {50, "click.mp3", 0.1, false, 0}, {50, "click.mp3", 0.1, true, 0}}},
        {"a track is no effect",
         {{0, THEME, 0.1, true, 0}, {0, WIN, 0.1, true, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundData::resetStatics();
        SoundData::init();
        mixer.calls.clear();
        for (const Step& s : c.steps) {
            clock.advance(s.afterMs);
            EXPECT_EQ(SoundData::playSound(s.name, s.interval), s.result) << s.name << " at " << clock.getTime();
            EXPECT_EQ(mixer.count("play"), s.plays);
        }
    }
}

TEST_F(SoundDataTest, EffectsOverlapAtTheirVolumeAndNeverStop) {
    ASSERT_TRUE(SoundData::playSound("match_4_01.mp3", 0.1, 0.5));
    clock.advance(100);
    ASSERT_TRUE(SoundData::playSound("match_4_01.mp3"));
    ASSERT_EQ(mixer.playing().size(), 2u);
    EXPECT_EQ(mixer.channel(mixer.playing()[0])->volume, 0.5);
    EXPECT_EQ(mixer.channel(mixer.playing()[1])->volume, 1);
    // Both are plays of one decoded sound.
    EXPECT_EQ(mixer.channel(mixer.playing()[0])->sound, mixer.channel(mixer.playing()[1])->sound);
    EXPECT_EQ(mixer.count("load"), 1);
    ticks(120);
    SoundData::clearBackground();
    EXPECT_EQ(mixer.playing().size(), 2u);
    EXPECT_EQ(mixer.count("volume"), 0);
}

TEST_F(SoundDataTest, EffectsOffPlayNothingAndNoteNoTime) {
    EXPECT_FALSE(SoundData::set_enabledSound(false));
    EXPECT_FALSE(SoundData::playSound("match_3_01.mp3"));
    EXPECT_EQ(SoundData::sounds_interval->length(), 0u);
    EXPECT_TRUE(SoundData::set_enabledSound(true));
    EXPECT_TRUE(SoundData::get_enabledSound());
    // Nothing was noted while off, so the first call now plays.
    EXPECT_TRUE(SoundData::playSound("match_3_01.mp3"));
    EXPECT_EQ(mixer.count("play"), 1);
    clock.advance(250);
    EXPECT_DOUBLE_EQ(SoundData::getSoundInterval("match_3_01.mp3"), 0.25);
    EXPECT_DOUBLE_EQ(SoundData::getSoundInterval("never_played.mp3"), 1.25);
}

// --- music: fades ----------------------------------------------------------

// One music scenario: a first track at full volume (or none), then a second
// track started with the fade time and target given; the volumes of the
// channels (oldest first) at the listed ticks after the second start.
struct FadeCase {
    const char* what;
    bool first;  // a first track playing at 1 when the case starts
    double timeChange;
    double target;  // backgroundValue from the second start on
    bool second;    // start a second track
    struct At {
        int tick;
        std::vector<double> volumes;
    };
    std::vector<At> expect;
};

TEST_F(SoundDataTest, CrossFadesTickByTick) {
    const double s = 1.0 / 60;
    const FadeCase cases[] = {
        {"a new track rises by 1/60 a tick", false, 1, 1, true,
         {{1, {s}}, {2, {2 * s}}, {30, {0.5}}, {59, {59 * s}}, {60, {1}}, {90, {1}}}},
        {"a jingle over the theme with TIME_CHANGE 0.25", true, 0.25, 1, true,
         {{1, {14.0 / 15, 1.0 / 15}}, {14, {1.0 / 15, 14.0 / 15}}, {15, {0, 1}}, {16, {1}}}},
        {"one track after another with TIME_CHANGE 1", true, 1, 1, true,
         {{1, {59 * s, s}}, {59, {s, 59 * s}}, {60, {0, 1}}, {61, {1}}}},
        {"backgroundValue lowered to 0.7 takes 18 ticks", true, 1, 0.7, false,
         {{1, {59 * s}}, {17, {0.7 + s}}, {18, {0.7}}, {40, {0.7}}}},
        {"an older channel louder than the target drops to it at once", true, 1, 0.3, true,
         {{1, {0.3, s}}, {2, {0.3 - s, 2 * s}}, {18, {0.3 - 17 * s, 0.3}}, {19, {0.3 - 18 * s, 0.3}}}},
        {"a target below 0 holds older channels at 0", true, 1, -1, true,
         {{1, {0, 0}}, {2, {0}}}},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.what);
        SoundData::resetStatics();
        SoundData::init();
        if (c.first) {
            SoundData::playBackground(THEME);
            ticks(60);
            ASSERT_EQ(volumes(), std::vector<double>{1});
        }
        SoundData::TIME_CHANGE = c.timeChange;
        SoundData::backgroundValue = c.target;
        if (c.second) SoundData::playBackground(WIN);
        int done = 0;
        for (const auto& at : c.expect) {
            ticks(at.tick - done);
            done = at.tick;
            const auto got = volumes();
            ASSERT_EQ(got.size(), at.volumes.size()) << "tick " << at.tick;
            for (std::size_t i = 0; i < got.size(); ++i)
                EXPECT_NEAR(got[i], at.volumes[i], 1e-6) << "tick " << at.tick << ", channel " << i;
        }
        // The mixer plays exactly the channels of the list, at their volumes.
        ASSERT_EQ(mixer.playing().size(), SoundData::backgrounds_channel.size());
        for (std::size_t i = 0; i < mixer.playing().size(); ++i)
            EXPECT_EQ(mixer.channel(mixer.playing()[i])->volume, SoundData::backgrounds_channel[i]->volume());
    }
}

TEST_F(SoundDataTest, FadesLandExactlyAndSetOnlyChanges) {
    SoundData::playBackground(THEME);
    const int theme = lastPlayed();
    ticks(59);
    EXPECT_LT(volumes()[0], 1);
    ticks(1);
    EXPECT_EQ(volumes()[0], 1);  // exactly, not a rounding error short
    EXPECT_EQ(mixer.count("volume", theme), 60);
    ticks(100);
    EXPECT_EQ(mixer.count("volume", theme), 60);

    // Jingle over the theme at 0.25 s: both ends are exact on tick 15, and
    // the theme is stopped and dropped on tick 16.
    SoundData::TIME_CHANGE = 0.25;
    SoundData::playBackground(WIN);
    ticks(15);
    EXPECT_EQ(volumes(), (std::vector<double>{0, 1}));
    EXPECT_TRUE(mixer.channel(theme)->playing);
    ticks(1);
    EXPECT_EQ(volumes(), std::vector<double>{1});
    EXPECT_TRUE(mixer.channel(theme)->stopped);
}

TEST_F(SoundDataTest, MusicSwitchFadesTheTrackAndLetsItPlay) {
    SoundData::playBackground(THEME);
    ticks(60);
    EXPECT_FALSE(SoundData::set_enabledBackground(false));
    EXPECT_FALSE(SoundData::get_enabledBackground());
    ticks(30);
    EXPECT_NEAR(volumes()[0], 0.5, 1e-6);
    ticks(30);
    EXPECT_EQ(volumes(), std::vector<double>{0});
    ticks(30);
    EXPECT_EQ(mixer.playing().size(), 1u);  // silent, still playing
    EXPECT_TRUE(SoundData::set_enabledBackground(true));
    ticks(60);
    EXPECT_EQ(volumes(), std::vector<double>{1});
    EXPECT_EQ(mixer.count("play"), 1);
}

// --- music: requests, ends and callbacks ------------------------------------

TEST_F(SoundDataTest, TrackRequests) {
    int first = 0, second = 0;
    SoundData::playBackground(THEME, counter(first));
    EXPECT_EQ(SoundData::current_background, THEME);
    ASSERT_EQ(mixer.count("play"), 1);
    EXPECT_EQ(mixer.calls.back().value, 0);  // starts silent

    // The current name again does nothing, even with another callback.
    SoundData::playBackground(THEME, counter(second));
    EXPECT_EQ(mixer.count("play"), 1);
    mixer.finish(lastPlayed());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(SoundData::current_background, "");

    // A name in neither table: the music goes on, the name becomes current,
    // and asking for it again does nothing.
    SoundData::playBackground(FAIL, counter(first));
    ticks(60);
    SoundData::playBackground("missing.mp3", counter(second));
    EXPECT_EQ(SoundData::current_background, "missing.mp3");
    SoundData::playBackground("missing.mp3");
    ticks(10);
    EXPECT_EQ(volumes(), (std::vector<double>{1}));
    EXPECT_EQ(mixer.count("play"), 2);
    // The callback was not replaced: the ending track still calls the first.
    mixer.finish(lastPlayed());
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0);

    // An effect's name is found as a track too.
    SoundData::playBackground("button_03.mp3");
    EXPECT_EQ(mixer.count("play"), 3);
    EXPECT_EQ(SoundData::backgrounds_channel.size(), 2u);
}

TEST_F(SoundDataTest, JingleEndsAndTheThemeComesBackFromItsStart) {
    // The root's theme function: fade time 1, theme again.
    Ref<Function> theme = Function::of([](const std::vector<Value>&) {
        SoundData::TIME_CHANGE = 1;
        SoundData::playBackground(THEME, nullptr);
        return Value();
    });
    theme->call();
    ticks(60);
    const int themeChannel = lastPlayed();
    SoundData::TIME_CHANGE = 0.25;
    SoundData::playBackground(WIN, theme);
    const int jingle = lastPlayed();
    ticks(16);
    EXPECT_TRUE(mixer.channel(themeChannel)->stopped);
    ASSERT_TRUE(mixer.finish(jingle));
    EXPECT_EQ(SoundData::current_background, THEME);
    EXPECT_EQ(SoundData::TIME_CHANGE, 1);
    const int again = lastPlayed();
    EXPECT_NE(again, themeChannel);
    EXPECT_EQ(mixer.channel(again)->position, 0);
    ticks(1);
    // The ended jingle sinks from 1, the new theme rises from 0.
    EXPECT_NEAR(volumes()[0], 59.0 / 60, 1e-6);
    EXPECT_NEAR(volumes()[1], 1.0 / 60, 1e-6);
    ticks(60);
    EXPECT_EQ(volumes(), std::vector<double>{1});
}

TEST_F(SoundDataTest, EveryChannelThatEndsCallsTheCallbackButNoStoppedOne) {
    int calls = 0;
    SoundData::playBackground(THEME, counter(calls));
    const int theme = lastPlayed();
    ticks(60);
    // A track asked for without a callback leaves none kept.
    SoundData::playBackground(WIN);
    EXPECT_EQ(SoundData::background_on_complete, nullptr);
    SoundData::background_on_complete = counter(calls);
    const int jingle = lastPlayed();
    ticks(10);
    // The older channel ends during the cross-fade: it counts.
    ASSERT_TRUE(mixer.finish(theme));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(SoundData::current_background, "");
    ASSERT_TRUE(mixer.finish(jingle));
    EXPECT_EQ(calls, 2);

    // Channels stopped by the fades, the pause or the clear never end.
    struct Case {
        const char* what;
        std::function<void()> stop;
    } cases[] = {
        {"fades", [&] { ticks(61); }},
        {"pause", [&] { SoundData::soundPause(true); }},
        {"clear", [&] { SoundData::clearBackground(); }},
        {"unload", [&] { SoundData::unload(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundData::soundPause(false);
        SoundData::clearBackground();
        calls = 0;
        SoundData::playBackground(THEME, counter(calls));
        const int older = lastPlayed();
        ticks(60);
        SoundData::playBackground(FAIL, counter(calls));
        c.stop();
        EXPECT_TRUE(mixer.channel(older)->stopped);
        EXPECT_FALSE(mixer.finish(older));
        EXPECT_EQ(calls, 0);
    }
}

TEST_F(SoundDataTest, PauseSilencesTheMusic) {
    SoundData::playBackground(THEME);
    const int theme = lastPlayed();
    ticks(60);
    SoundData::playBackground(WIN);
    const int jingle = lastPlayed();
    ticks(30);
    SoundData::soundPause(true);
    // The older channel stops at once, the newer is silent and plays on.
    EXPECT_TRUE(mixer.channel(theme)->stopped);
    EXPECT_EQ(volumes(), std::vector<double>{0});
    EXPECT_EQ(mixer.channel(jingle)->volume, 0);
    EXPECT_TRUE(mixer.channel(jingle)->playing);
    ticks(30);
    EXPECT_EQ(volumes(), std::vector<double>{0});
    // Effects still play; pausing again changes nothing.
    EXPECT_TRUE(SoundData::playSound("match_3_01.mp3"));
    const int volumeCalls = mixer.count("volume");
    SoundData::soundPause(true);
    EXPECT_EQ(mixer.count("volume"), volumeCalls);
    // After the pause the track rises from 0.
    SoundData::soundPause(false);
    ticks(1);
    EXPECT_NEAR(volumes()[0], 1.0 / 60, 1e-6);
    ticks(59);
    EXPECT_EQ(volumes(), std::vector<double>{1});
}

TEST_F(SoundDataTest, PauseWithTheMusicOffKeepsTheChannels) {
    SoundData::playBackground(THEME);
    ticks(60);
    SoundData::playBackground(WIN);
    ticks(10);
    SoundData::set_enabledBackground(false);
    const auto before = volumes();
    SoundData::soundPause(true);
    EXPECT_EQ(volumes(), before);
    EXPECT_EQ(mixer.playing().size(), 2u);
    ticks(10);
    EXPECT_EQ(volumes(), before);
}

TEST_F(SoundDataTest, ClearStopsEveryChannel) {
    SoundData::playBackground(THEME);
    ticks(60);
    SoundData::playBackground(WIN);
    ticks(5);
    SoundData::unload();
    EXPECT_TRUE(SoundData::backgrounds_channel.empty());
    EXPECT_TRUE(mixer.playing().empty());
    EXPECT_EQ(SoundData::current_background, "");
    EXPECT_FALSE(SoundData::isBackgroundPlay());
    // The same track can start again.
    SoundData::playBackground(WIN);
    EXPECT_TRUE(SoundData::isBackgroundPlay());
}

TEST_F(SoundDataTest, ProgressOfTheNewestChannel) {
    EXPECT_EQ(SoundData::getBackgrounProgress(), 0);
    EXPECT_EQ(SoundData::getBackgroundCurrentTime(), 0);
    SoundData::playBackground(THEME);
    SoundData::playBackground(WIN);
    const double length = SoundData::current_sound->length();
    ASSERT_GT(length, 0);
    mixer.setPosition(lastPlayed(), length / 4);
    EXPECT_DOUBLE_EQ(SoundData::getBackgrounProgress(), 0.25);
    EXPECT_DOUBLE_EQ(SoundData::getBackgroundCurrentTime(), length / 4000);
    // An ended channel stands at its end.
    mixer.finish(lastPlayed());
    EXPECT_DOUBLE_EQ(SoundData::getBackgrounProgress(), 1);
}

TEST_F(SoundDataTest, WithoutOutputNothingPlaysAndNothingBreaks) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
    } cases[] = {
        {"no mixer", [] { platform::SoundMixer::install(nullptr); }},
        {"a mixer that refuses", [this] { mixer.refusePlay = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundData::resetStatics();
        SoundData::init();
        c.arrange();
        EXPECT_TRUE(SoundData::playSound("match_3_01.mp3"));
        SoundData::playBackground(THEME);
        EXPECT_EQ(SoundData::current_background, THEME);
        ticks(5);
        SoundData::soundPause(true);
        SoundData::soundPause(false);
        EXPECT_FALSE(SoundData::isBackgroundPlay());
        EXPECT_EQ(SoundData::getBackgrounProgress(), 0);
        SoundData::preloadSounds();
        platform::SoundMixer::install(&mixer);
        mixer.refusePlay = false;
    }
}

// --- in the running program -------------------------------------------------

class SoundInTheFrameLoop : public test_core::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        SoundData::resetStatics();
        boot();
    }
    void TearDown() override {
        SoundData::resetStatics();
        StartupFixture::TearDown();
    }
    double newest() const { return SoundData::backgrounds_channel.back()->volume(); }

    RecordingMixer mixer;

private:
    platform::SoundMixer::Scope mixer_scope_{&mixer};
};

TEST_F(SoundInTheFrameLoop, FadesEveryTickPausesWithFocusAndStopsOnClose) {
    SoundData::playBackground(THEME);
    // The theme's channel (the intro plays its effect later).
    const int channel = mixer.played().back();
    frameAt(1000);
    frameAt(1050);
    ASSERT_GT(ticks, 1);
    EXPECT_NEAR(newest(), ticks / 60.0, 1e-6);

    stage.setFocus(false);
    EXPECT_TRUE(SoundData::pause_background);
    EXPECT_EQ(newest(), 0);
    frameAt(2000);
    EXPECT_EQ(newest(), 0);
    stage.setFocus(true);
    EXPECT_FALSE(SoundData::pause_background);
    // The track rises from 0 again, one step a tick.
    const int resumed = frameAt(2017);
    ASSERT_GT(resumed, 0);
    EXPECT_NEAR(newest(), resumed / 60.0, 1e-6);

    stage.close();
    EXPECT_TRUE(mixer.channel(channel)->stopped);
    EXPECT_FALSE(SoundData::isBackgroundPlay());
}

}  // namespace
