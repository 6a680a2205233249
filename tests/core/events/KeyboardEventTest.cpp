// Keys through the running program: held keys, the broadcast from the root
// and the pause.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/InputFixture.h"
#include "core/events/KeyboardEvent.h"

namespace {

using core::Stage;
using core::events::Event;
using core::events::KeyboardEvent;
using core::events::Listener;
using Strings = std::vector<std::string>;
using Codes = std::vector<int>;

// Each node logs "name:type" into the fixture's log, which shows who heard a key and in which
// order. The codes member is filled by one extra listener on the root.
class KeyboardEventTest : public test_core::InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        // root > panel > a, and b beside the panel.
        panel = box(0, 0, 10, 10, "panel");
        auto a = box(0, 0, 10, 10, "a");
        auto b = box(0, 0, 10, 10, "b");
        panel->addChild(a);
        Stage::root->addChild(panel);
        Stage::root->addChild(b);
        for (Clip* n : {rootNode(), panel.get(), a.get(), b.get()})
            listen(*n, {KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP});
        // This listener has no owner, so its id "codes" is what sets it apart on the root. It
        // casts without a check, which holds because it is subscribed to KEY_DOWN alone.
        Stage::root->get_eventDispatcher()->addEventListener(
            KeyboardEvent::KEY_DOWN, Listener::of(nullptr, "codes", [this](Event& e) {
                auto& k = static_cast<KeyboardEvent&>(e);
                codes = {k.keyCode, k.charCode};
            }));
    }
    Ref<Clip> panel;
    Codes codes;
};

// The order is depth first with children before their parent: a, then panel, then the sibling b,
// then the root.
TEST_F(KeyboardEventTest, EveryNodeHearsAKeyAfterItsDescendantsTheRootLast) {
    input.keyDown(KeyboardEvent::KEY_CODE_A, 'a');
    EXPECT_EQ(log, (Strings{"a:key_down", "panel:key_down", "b:key_down", "root:key_down"}));
    EXPECT_EQ(codes, (Codes{65, 'a'}));
}

TEST_F(KeyboardEventTest, HeldKeysAreKeptOnceInTheOrderPressed) {
    struct Step {
        bool down;
        int code;
        Codes held;
    };
    // The steps build on one another. Left and W give {37, 87}, the repeated Left adds no second
    // 37, and releasing Left leaves {87}. Releasing Esc, which is not in the list, changes
    // nothing.
    const Step steps[] = {
        {true, KeyboardEvent::KEY_CODE_LEFT, {37}},
        {true, KeyboardEvent::KEY_CODE_W, {37, 87}},
        {true, KeyboardEvent::KEY_CODE_LEFT, {37, 87}},  // a repeat
        {false, KeyboardEvent::KEY_CODE_LEFT, {87}},
        {false, KeyboardEvent::KEY_CODE_ESC, {87}},  // never pressed
        {false, KeyboardEvent::KEY_CODE_W, {}},
    };
    for (const auto& s : steps) {
        if (s.down)
            input.keyDown(s.code);
        else
            input.keyUp(s.code);
        EXPECT_EQ(KeyboardEvent::keys_down, s.held) << s.code;
        // The list and the query must agree: after the first release the list is {87}, so
        // isDownKey is false for 37 and true for 87.
        for (int c : {37, 87}) EXPECT_EQ(KeyboardEvent::isDownKey(c), std::count(s.held.begin(), s.held.end(), c) == 1);
    }
}

TEST_F(KeyboardEventTest, KeysArePassedOverWhilePausedAndNoneStaysHeldAfterwards) {
    input.keyDown(KeyboardEvent::KEY_CODE_UP);
    stage.setFocus(false);
    // Clearing after the pause begins leaves only what the paused keys would add.
    log.clear();
    input.keyDown(KeyboardEvent::KEY_CODE_DOWN);  // ignored
    input.keyUp(KeyboardEvent::KEY_CODE_UP);      // let go during the pause
    EXPECT_EQ(log, Strings{});
    EXPECT_EQ(KeyboardEvent::keys_down, Codes{});
    stage.setFocus(true);
    EXPECT_FALSE(KeyboardEvent::isDownKey(KeyboardEvent::KEY_CODE_UP));
    input.keyUp(KeyboardEvent::KEY_CODE_DOWN);  // released after the pause: heard
    // The root hears a key last, so the final log entry is the root's.
    EXPECT_EQ(log.back(), "root:key_up");
}

// After the close a press neither reaches a listener nor enters the list of held keys.
TEST_F(KeyboardEventTest, UnloadTakesTheKeyListenersAway) {
    stage.close();
    input.keyDown(KeyboardEvent::KEY_CODE_A);
    EXPECT_EQ(log, Strings{});
    EXPECT_EQ(KeyboardEvent::keys_down, Codes{});
}

}  // namespace
