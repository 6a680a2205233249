// The scripted input's typed events: their fields, their order when a
// listener scripts more input while one is handed over, and listeners that
// come and go during a delivery; the stage's subscriptions outliving it.

#include "platform/headless/HeadlessInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/types/Value.h"
#include "platform/headless/HeadlessStage.h"

namespace {

using platform::Input;
using platform::InputEvent;
using platform::Subscription;
using platform::headless::HeadlessInput;
using platform::headless::HeadlessStage;

std::string text(const InputEvent& e) {
    std::string s = e.name();
    s += " " + std::to_string(int(e.x)) + "," + std::to_string(int(e.y));
    if (e.isTouch()) s += " #" + std::to_string(e.touchId);
    if (e.isKey()) s += " k" + std::to_string(e.keyCode) + "/" + std::to_string(e.charCode);
    if (e.kind == InputEvent::Kind::MouseWheel) s += " d" + std::to_string(int(e.delta));
    return s;
}

TEST(HeadlessInput, EachCallPushesTypedEventsInOrder) {
    HeadlessStage stage(100, 100);
    HeadlessInput input(stage);
    std::vector<std::string> log;
    Subscription s = Input::listen([&](const InputEvent& e) { log.push_back(text(e)); });
    input.press(10, 20);
    input.moveTo(15, 25);
    input.release();
    input.wheel(-3);
    input.touchBegin(7, 40, 50, true);
    input.touchEnd(7, 41, 51);
    input.keyDown(65, 97);
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown 10,20", "mouseMove 15,25", "mouseUp 15,25",
                                             "mouseWheel 0,0 d-3", "touchBegin 40,50 #7", "mouseDown 40,50",
                                             "touchEnd 41,51 #7", "keyDown 0,0 k65/97"}));
    EXPECT_EQ(stage.listenerCount(), 0);  // input never goes through the window
}

// A listener that scripts more input, or adds and removes listeners, while
// an event is handed over: every listener hears each event before any hears
// the next, new listeners from the next event on, removed ones no more.
TEST(HeadlessInput, InputMadeDuringADeliveryWaitsItsTurn) {
    HeadlessStage stage(100, 100);
    HeadlessInput input(stage);
    std::vector<std::string> log;
    Subscription late;
    Subscription second;
    Subscription first = Input::listen([&](const InputEvent& e) {
        log.push_back("1 " + std::string(e.name()));
        if (e.kind == InputEvent::Kind::MouseDown) {
            input.keyDown(13);
            late = Input::listen([&](const InputEvent& k) { log.push_back("3 " + std::string(k.name())); });
        }
        if (e.kind == InputEvent::Kind::KeyDown) second.cancel();
    });
    second = Input::listen([&](const InputEvent& e) { log.push_back("2 " + std::string(e.name())); });
    input.press(1, 1);
    input.release();
    EXPECT_EQ(log, (std::vector<std::string>{"1 mouseDown", "2 mouseDown", "1 keyDown", "3 keyDown", "1 mouseUp",
                                             "3 mouseUp"}));
}

TEST(HeadlessStage, ASubscriptionThatOutlivesItsStageEndsQuietly) {
    Subscription s;
    int heard = 0;
    {
        HeadlessStage stage(10, 10);
        s = stage.listen(platform::Stage::RESIZE, [&](const core::types::Value&) { ++heard; });
        stage.setSize(20, 20);
        EXPECT_EQ(heard, 1);
        Subscription other = stage.listen(platform::Stage::RESIZE, [&](const core::types::Value&) { ++heard; });
        EXPECT_EQ(stage.listenerCount(), 2);
        other.cancel();
        EXPECT_EQ(stage.listenerCount(), 1);
    }
    s.cancel();  // the stage is gone: nothing to touch
    EXPECT_FALSE(s.active());
}

}  // namespace
