#pragma once
// The whole program on the headless platform, driven tick by tick: a window
// of the size the test sets, a manual clock that never moves (so each
// display frame runs exactly one logic tick), scripted pointer input, an
// in-memory store, a sound recorder and a native display list that can
// draw. `boot()` starts the program as the desktop does; the application
// root is then `root()`.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/profile/GameConfig.h"
#include "core/Boot.h"
#include "core/SoundData.h"
#include "core/Stage.h"
#include "core/display/common/Button.h"
#include "core/events/Event.h"
#include "core/events/EventDispatcher.h"
#include "core/events/Listener.h"
#include "platform/MainQueue.h"
#include "platform/headless/HeadlessBitmapDecoder.h"
#include "platform/headless/HeadlessInput.h"
#include "platform/headless/HeadlessModuleLoader.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/headless/ManualClock.h"
#include "platform/headless/MemoryStore.h"
#include "platform/headless/RecordingDisplayList.h"
#include "platform/headless/RecordingMixer.h"

namespace support {

// Every start value the program's statics take at a fresh start, but for
// the display: the program starts on the GPU layer, these runs draw on the
// native display list, as the headless start-up tests do.
inline void freshStatics() {
    platform::MainQueue::instance().drain();
    core::Stage::resetStatics();
    core::Boot::resetStatics();
    core::SoundData::resetStatics();
    core::SoundData::set_enabledBackground(true);
    core::SoundData::set_enabledSound(true);
    app::profile::GameConfig::init_params();
    app::profile::GameConfig::LOBBY_INDEX = 0;
    core::Stage::usingGpu = false;
}

class RootRun : public ::testing::Test {
protected:
    using Root = core::Root;

    RootRun(int width = 640, int height = 1136) : stage(width, height), display(width, height) {}

    void SetUp() override {
        freshStatics();
        old_.stage = platform::Stage::install(&stage);
        old_.clock = platform::Clock::install(&clock);
        old_.loader = platform::ModuleLoader::install(&loader);
        old_.decoder = platform::BitmapDecoder::install(&decoder);
        old_.store = platform::Store::install(&store);
        old_.mixer = platform::SoundMixer::install(&mixer);
        old_.input = platform::Input::install(&input);
        old_.display = platform::DisplayList::install(&display);
        // Well past the sound player's repeat guard, as a real clock is.
        clock.set(10000);
    }
    void TearDown() override {
        freshStatics();
        platform::DisplayList::install(old_.display);
        platform::Input::install(old_.input);
        platform::SoundMixer::install(old_.mixer);
        platform::Store::install(old_.store);
        platform::BitmapDecoder::install(old_.decoder);
        platform::ModuleLoader::install(old_.loader);
        platform::Clock::install(old_.clock);
        platform::Stage::install(old_.stage);
    }

    // The boot, then the program's main; nothing has ticked yet.
    void boot() {
        core::Boot::run([] { core::Stage::start(); });
        ASSERT_TRUE(core::Stage::root);
    }
    Root& root() { return *core::Stage::root; }

    // One display frame, one logic tick.
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) stage.frame();
    }
    // Ticks until the root stands still (at most `limit`); the ticks it took.
    int tickUntilStopped(int limit = 100) {
        int n = 0;
        while (root().get_play_state() != core::display::Clip::STATE_STOP && n < limit) {
            tick();
            ++n;
        }
        return n;
    }
    // A tap: press and release at one point of the window.
    void tap(double x, double y) {
        input.press(x, y);
        input.release(x, y);
    }
    // Counts "event_stop" on the root.
    int& countStops() {
        root().get_eventDispatcher()->addEventListener(
            "event_stop", core::events::Listener::of(nullptr, "stop counter", [this](core::events::Event&) { ++stops; }));
        return stops;
    }

    platform::headless::HeadlessStage stage;
    platform::headless::ManualClock clock;
    platform::headless::HeadlessModuleLoader loader;
    platform::headless::HeadlessBitmapDecoder decoder;
    platform::headless::MemoryStore store;
    platform::headless::RecordingMixer mixer;
    platform::headless::HeadlessInput input{stage};
    platform::headless::RecordingDisplayList display;
    int stops = 0;

private:
    struct {
        platform::Stage* stage;
        platform::Clock* clock;
        platform::ModuleLoader* loader;
        platform::BitmapDecoder* decoder;
        platform::Store* store;
        platform::SoundMixer* mixer;
        platform::Input* input;
        platform::DisplayList* display;
    } old_{};
};

}  // namespace support
