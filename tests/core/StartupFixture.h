#pragma once
// Runs the program's start-up on the headless platform: a window of a size
// the test sets, a manual clock and a scripted module loader.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/Options.h"
#include "core/Boot.h"
#include "core/Stage.h"
#include "core/events/Event.h"
#include "core/events/EventDispatcher.h"
#include "core/events/Listener.h"
#include "platform/MainQueue.h"
#include "platform/headless/HeadlessBitmapDecoder.h"
#include "platform/headless/HeadlessModuleLoader.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/headless/ManualClock.h"
#include "platform/headless/MemoryStore.h"

namespace test_core {

class StartupFixture : public ::testing::Test {
protected:
    // What a started program listens to on the window: the frame loop's six
    // events, the image store's "DISPOSE_ATLAS", and the unload of the sound
    // player, the pointer and the keys (input comes typed, not through the
    // window).
    static constexpr int kWindowListeners = 6 + 1 + 1 + 1 + 1;

    void SetUp() override {
        platform::MainQueue::instance().drain();
        core::Stage::resetStatics();
        // The GPU layer is on from the start; these starts go to the native
        // display list unless a test turns it on again.
        core::Stage::usingGpu = false;
    }
    void TearDown() override {
        platform::MainQueue::instance().drain();
        core::Stage::resetStatics();
    }

    // The boot, then the program's main.
    void boot() {
        core::Boot::run([] { core::Stage::start(); });
        countTicks();
    }

    // Counts the "update" ticks on the global tick dispatcher.
    void countTicks() {
        core::events::Event::event_dispatcher()->addEventListener(
            core::events::Event::UPDATE,
            core::events::Listener::of(nullptr, "tick counter", [this](core::events::Event&) { ++ticks; }));
    }

    // One display frame at the clock time `ms`; returns the ticks it ran.
    int frameAt(double ms) {
        clock.set(ms);
        const int before = ticks;
        stage.frame();
        return ticks - before;
    }

    platform::headless::HeadlessStage stage{640, 1136};
    platform::headless::ManualClock clock;
    platform::headless::HeadlessModuleLoader loader;
    platform::headless::HeadlessBitmapDecoder decoder;
    // The program reads its records at start.
    platform::headless::MemoryStore store;
    // In force for the test's life; the previous services come back after.
    platform::Stage::Scope stage_scope{&stage};
    platform::Clock::Scope clock_scope{&clock};
    platform::ModuleLoader::Scope loader_scope{&loader};
    platform::BitmapDecoder::Scope decoder_scope{&decoder};
    platform::Store::Scope store_scope{&store};
    int ticks = 0;
};

}  // namespace test_core
