/*
 * Drives a headless stage by hand and compares what its listeners wrote to a shared log, so both
 * the events and their order are checked. Frames, size, focus, full screen and closing are each
 * triggered by a direct call, and the log is complete as soon as the call returns. The last test
 * needs no stage object: it checks the arithmetic that fits a window to a screen.
 */
#include "platform/headless/HeadlessStage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/MainQueue.h"

namespace {

using core::types::Function;
using core::types::Ref;
using core::types::Value;
using platform::Stage;
using platform::headless::HeadlessStage;

// The log is held by reference and must outlive the listener, while the tag is copied. The at(0)
// throws if an event arrives without an argument.
Ref<Function> recorder(std::vector<std::string>& log, std::string tag) {
    return Function::of([&log, tag](const std::vector<Value>& a) {
        log.push_back(tag + ":" + a.at(0).toText());
        return Value();
    });
}

TEST(HeadlessStage, ReportsItsEventsToListenersInOrder) {
    HeadlessStage stage(640, 1136);
    std::vector<std::string> log;
    auto a = recorder(log, "a"), b = recorder(log, "b");
    for (const char* t : {Stage::ENTER_FRAME, Stage::RESIZE, Stage::ACTIVATE, Stage::DEACTIVATE, Stage::FULL_SCREEN,
                          Stage::UNLOAD}) {
        stage.addEventListener(t, a);
        stage.addEventListener(t, b);
        stage.addEventListener(t, a);  // once per name
    }
    stage.frame();
    stage.setSize(640, 1136);  // no change: no event
    stage.setSize(750, 1334);
    stage.setFocus(false);
    stage.setFocus(true);
    stage.setFullScreen(true);
    stage.setFullScreen(true);
    stage.close();
    stage.frame();  // after unload nothing more arrives
    stage.setFocus(false);
    // Listeners are heard in the order they were added, a before b. The second setFullScreen(true)
    // leaves no entry, as the state was already set.
    EXPECT_EQ(log, (std::vector<std::string>{"a:enterFrame", "b:enterFrame", "a:resize", "b:resize",
                                             "a:deactivate", "b:deactivate", "a:activate", "b:activate",
                                             "a:fullScreen", "b:fullScreen", "a:unload", "b:unload"}));
    EXPECT_EQ(stage.stageWidth(), 750);
    EXPECT_TRUE(stage.unloaded());
}

TEST(HeadlessStage, ListenersChangedDuringADispatch) {
    HeadlessStage stage(10, 10);
    std::vector<std::string> log;
    Ref<Function> late = recorder(log, "late");
    Ref<Function> second = recorder(log, "second");
    Ref<Function> first = Function::of([&](const std::vector<Value>&) {
        log.push_back("first");
        stage.removeEventListener(Stage::ENTER_FRAME, second);  // not called in this dispatch
        stage.addEventListener(Stage::ENTER_FRAME, late);       // called from the next one
        return Value();
    });
    stage.addEventListener(Stage::ENTER_FRAME, first);
    stage.addEventListener(Stage::ENTER_FRAME, second);
    stage.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    stage.frame();
    // The second frame runs the first listener again, so it removes and adds once more; neither
    // repeat changes the list, which stays at two.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first", "late:enterFrame"}));
    EXPECT_EQ(stage.listenerCount(Stage::ENTER_FRAME), 2);
}

TEST(HeadlessStage, DisplayFrameHandsOverQueuedWorkBeforeEnterFrame) {
    HeadlessStage stage(10, 10);
    std::vector<std::string> log;
    stage.addEventListener(Stage::ENTER_FRAME, recorder(log, "frame"));
    // The queue is shared by the whole process and the task refers to a local log, so it has to
    // run before this test ends.
    platform::MainQueue::instance().post([&] { log.push_back("task"); });
    EXPECT_TRUE(log.empty());
    stage.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"task", "frame:enterFrame"}));
}

TEST(Stage, FitsThePortraitWindowToTheScreen) {
    struct Case {
        int sw, sh;
        int w, h;
    } cases[] = {
        {1920, 1080, 560, 994},    // a landscape monitor: height decides
        {2560, 1440, 746, 1325},
        {640, 4000, 640, 1136},    // a tall screen: width decides
        {0, 0, 1, 1},              // no screen size known: still a window
    };
    for (const auto& c : cases) {
        // The window keeps the 640:1136 shape, rounded to whole pixels: a height of 994 gives 994
        // * 640 / 1136 = 560.
        auto s = Stage::fitToScreen(c.sw, c.sh, 640, 1136);
        EXPECT_EQ(s.width, c.w) << c.sw << "x" << c.sh;
        EXPECT_EQ(s.height, c.h) << c.sw << "x" << c.sh;
    }
}

}  // namespace
