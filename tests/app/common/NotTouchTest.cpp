// The input blocker over the root's slides: its invisible "bg" takes every
// tap on the page, while listeners on the root still hear each press.

#include "app/common/NotTouch.h"

#include <gtest/gtest.h>

#include "config/BaseRoot.h"
#include "core/events/MouseEvent.h"
#include "support/RootRun.h"

namespace {

using app::common::NotTouch;
using config::BaseRoot;
using core::events::MouseEvent;
using core::types::Ref;

class NotTouchTest : public support::RootRun {};

TEST_F(NotTouchTest, DuringTheSlideTheBlockerTakesEveryTapAndTheRootHearsIt) {
    boot();
    tick();
    std::vector<std::string> pressed;
    root().get_eventDispatcher()->addEventListener(
        MouseEvent::MOUSE_DOWN, core::events::Listener::of(nullptr, "root press", [&](core::events::Event& e) {
            auto* target = dynamic_cast<core::display::Clip*>(e.target.get());
            pressed.push_back(target && target->get_name() ? *target->get_name() : "?");
        }));
    // On the intro, the start button takes the press.
    tap(163 + 157, 906.05 + 48);
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0], "button");
    tick(3);
    ASSERT_EQ(root().get_currentFrame(), 4);
    Ref<NotTouch> blocker = root().findChild<NotTouch>();
    ASSERT_TRUE(blocker);
    ASSERT_TRUE(blocker->get_bg());
    // Invisible, yet hit.
    EXPECT_EQ(blocker->get_bg()->get_alpha(), 0);
    for (auto [x, y] : {std::pair{320.0, 954.0}, {5.0, 5.0}, {635.0, 1130.0}}) {
        pressed.clear();
        tap(x, y);
        ASSERT_EQ(pressed.size(), 1u);
        EXPECT_EQ(pressed[0], "bg") << x << ", " << y;
        EXPECT_EQ(MouseEvent::get_target(x, y, {MouseEvent::CLICK}), blocker->get_bg());
    }
    // Frame 19 has no blocker.
    tick(15);
    ASSERT_EQ(root().get_currentFrame(), 19);
    EXPECT_FALSE(root().findChild<NotTouch>());
}

}  // namespace
