// Pointer, wheel, touch and hover input through the running program: the
// headless input makes the window's events, the handlers hit-test the tree
// and send the node events.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/InputFixture.h"
#include "core/display/common/Node.h"
#include "core/events/EventData.h"

namespace {

using core::Stage;
using core::display::common::Node;
using core::events::Event;
using core::events::EventData;
using core::events::Listener;
using core::events::MouseEvent;
using core::types::Ref;
using Strings = std::vector<std::string>;

// Adds the scroll events to the fixture's log, so that node events and scrolling appear in one
// sequence.
class MouseEventTest : public test_core::InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        // Scrolling is sent through MouseEvent's own dispatcher and not through a node, so these
        // entries carry no node name. The payload is the distance, logged for example as
        // "scrolling_x 20".
        MouseEvent::event_dispatcher()->addEventListener(
            MouseEvent::SCROLLING_X, Listener::of(nullptr, "scroll x", [this](Event& e) {
                log.push_back("scrolling_x " + static_cast<EventData&>(e).data.toText());
            }));
        MouseEvent::event_dispatcher()->addEventListener(
            MouseEvent::SCROLLING_Y, Listener::of(nullptr, "scroll y", [this](Event& e) {
                log.push_back("scrolling_y " + static_cast<EventData&>(e).data.toText());
            }));
    }
};

// ---- Presses, drags and clicks -------------------------------------------------

struct DragCase {
    const char* name;
    std::function<void(platform::headless::HeadlessInput&)> run;
    Strings heard;
};

// A release makes a click only if no axis was chosen since the press. The scroll value is the
// press position minus the current one, so moving left or up gives positive numbers.
TEST_F(MouseEventTest, APressBecomesADragOnlyPastTheThresholdAndADragMakesNoClick) {
    const DragCase cases[] = {
        {"across",
         [](auto& in) {
             in.press(100, 500);
             in.moveTo(90, 505);  // 10 across, 5 down: no axis yet
             // The distance sent is 100 - 80 = 20. The pointer is also 40 down by now, which would
             // be enough for y, yet x is chosen.
             in.moveTo(80, 540);  // 20 across chooses x
             in.release();
         },
         {"pad:mouse_down", "scrolling_x 20", "pad:mouse_up"}},
        {"up",
         [](auto& in) {
             in.press(100, 500);
             in.moveTo(110, 470);  // 10 across, 30 up chooses y
             // The value is measured from the press point, not from the previous move: 500 - 460 =
             // 40.
             in.moveTo(200, 460);  // the axis holds: 100 across does not switch it
             in.release();
         },
         {"pad:mouse_down", "scrolling_y 30", "scrolling_y 40", "pad:mouse_up"}},
        {"exactly on the thresholds",
         [](auto& in) {
             in.press(100, 500);
             // 16 across and 28.4 down are the limits themselves. A drag has to go beyond them, so
             // this still ends in a click.
             in.moveTo(116, 528.4);
             in.release();
         },
         {"pad:mouse_down", "pad:mouse_up", "pad:click"}},
        {"still",
         [](auto& in) {
             in.press(100, 500);
             in.release();
         },
         {"pad:mouse_down", "pad:mouse_up", "pad:click"}},
        {"the next press starts without an axis",
         [](auto& in) {
             in.press(100, 500);
             // Moving down gives a negative distance, 500 - 600 = -100.
             in.moveTo(100, 600);
             in.release();
             in.press(100, 500);
             in.release();
         },
         {"pad:mouse_down", "scrolling_y -100", "pad:mouse_up", "pad:mouse_down", "pad:mouse_up", "pad:click"}},
        {"moves without a press scroll nothing",
         [](auto& in) {
             in.moveTo(100, 500);
             in.moveTo(300, 900);
         },
         {}},
    };
    // The pad covers every point used in the cases, so a missing entry cannot come from missing
    // the target.
    auto pad = box(0, 0, 640, 1136, "pad");
    Stage::root->addChild(pad);
    listenPointer(*pad);
    for (const auto& c : cases) {
        log.clear();
        c.run(input);
        EXPECT_EQ(log, c.heard) << c.name;
        // The press and drag state is static and carries over from case to case, so each case must
        // leave it cleared.
        EXPECT_FALSE(MouseEvent::is_down) << c.name;
        EXPECT_FALSE(MouseEvent::is_scrolling_x || MouseEvent::is_scrolling_y) << c.name;
    }
}

TEST_F(MouseEventTest, EachEventGoesToTheTargetFoundForItsOwnType) {
    // Pressed on one node, released over another: the press, the release
    // and the click each find their own target under the point.
    auto left = box(0, 0, 300, 300, "left");
    auto right = box(300, 0, 300, 300, "right");
    Stage::root->addChild(left);
    Stage::root->addChild(right);
    listen(*left, {MouseEvent::MOUSE_DOWN});
    // This node does not listen for MOUSE_DOWN, so the second press below adds nothing to the log
    // although it lands here.
    listen(*right, {MouseEvent::MOUSE_UP, MouseEvent::CLICK, MouseEvent::MOUSE_WHELL});
    Ref<MouseEvent> wheel;
    right->get_eventDispatcher()->addEventListener(MouseEvent::MOUSE_WHELL,
                                             Listener::of(nullptr, "wheel", [&](Event& e) {
                                                 // Keeps a counted reference so that the event can be
                                                 // examined after its dispatch has ended.
                                                 wheel = Ref<MouseEvent>(&static_cast<MouseEvent&>(e));
                                             }));
    input.press(100, 100);
    input.moveTo(310, 100);  // 210 across: a drag, so no click on this release
    input.release();
    input.press(310, 100);
    input.release();
    // The wheel call takes no position; the target is the node under the pointer's last place,
    // (310, 100).
    input.wheel(-3);
    EXPECT_EQ(log, (Strings{"left:mouse_down", "scrolling_x -210", "right:mouse_up", "right:mouse_up",
                            "right:click", "right:mouse_whell"}));
    ASSERT_TRUE(wheel);
    // For a wheel event x and y hold the scroll amounts, not the pointer position.
    EXPECT_EQ(wheel->x, 0);
    EXPECT_EQ(wheel->y, -3);
    EXPECT_EQ(wheel->target.get(), right.get());
}

// The event runs down the target's chain from the root. With no pad under the point the root is
// itself the target and hears the press once.
TEST_F(MouseEventTest, TheRootHearsEveryPressFirst) {
    auto pad = box(100, 100, 100, 100, "pad");
    Stage::root->addChild(pad);
    Stage::root->set_name("root");
    listen(*Stage::root, {MouseEvent::MOUSE_DOWN});
    listen(*pad, {MouseEvent::MOUSE_DOWN});
    input.press(150, 150);  // on the pad
    input.release();
    input.press(500, 900);  // on nothing but the root
    input.release();
    EXPECT_EQ(log, (Strings{"root:mouse_down", "pad:mouse_down", "root:mouse_down"}));
}

// A screen that blocks input beneath a full-screen child of its own: the
// pointer types are subscribed on the child without handler, so they run
// the screen's own methods.
class Shade : public Node {
    TOL_NODE(Shade, Node)

public:
    Ref<Clip> cover;
    int clicks = 0;
    // Runs when the node comes under the root and reads cover, which must therefore be set before
    // the shade is added.
    void addToRoot(Event& e) override {
        Node::addToRoot(e);
        for (const char* t : {MouseEvent::CLICK, MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP,
                              MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT})
            addEvent(cover.get(), t);
    }
    // Reached through the handlerless CLICK subscription on the cover, which makes the counter
    // proof that the shade received the click.
    void mouseClick(MouseEvent&) override { ++clicks; }

protected:
    Shade() = default;
};

TEST_F(MouseEventTest, AHandlerlessBlockerSwallowsThePressesMeantForWhatLiesBeneath) {
    auto under = box(100, 100, 100, 100, "under");
    Stage::root->addChild(under);
    listenPointer(*under);
    auto shade = Clip::create<Shade>();
    shade->cover = box(0, 0, 640, 1136);
    shade->addChild(shade->cover);
    // Drawing and hit-testing are separate: the transparent cover still takes the press at (150,
    // 150) away from the box below it.
    shade->cover->set_alpha(0);  // not drawn, still hit
    Stage::root->addChild(shade);

    input.press(150, 150);
    input.release();
    EXPECT_EQ(log, Strings{});
    EXPECT_EQ(shade->clicks, 1);

    // Gone, the shade blocks nothing any more.
    shade->remove();
    input.press(150, 150);
    input.release();
    EXPECT_EQ(log, (Strings{"under:mouse_down", "under:mouse_up", "under:click"}));
    // The count stays at 1, so the second click reached only the box underneath.
    EXPECT_EQ(shade->clicks, 1);
}

// All cases press at (50, 50), which lies inside a, b and inner. The change made to the tree or
// the listeners alone decides who is hit.
TEST_F(MouseEventTest, TheHitTestTakesTheLastQualifyingNodeInPaintOrder) {
    struct Case {
        const char* name;
        std::function<void(Clip& a, Clip& b, Clip& inner)> change;
        Strings heard;  // the target's chain, root first
    };
    const Case cases[] = {
        {"the later sibling, drawn on top, wins", [](Clip&, Clip&, Clip&) {}, {"b:click"}},
        {"a deeper node wins over its listening ancestor",
         [](Clip&, Clip& b, Clip& inner) { b.addChild(Ref<Clip>(&inner)); },
         {"b:click", "inner:click"}},
        {"a node whose own flag is off is skipped", [](Clip&, Clip& b, Clip&) { b.set_visible(false); }, {"a:click"}},
        {"a node inside an invisible parent is skipped",
         [](Clip&, Clip& b, Clip& inner) {
             // inner's own flag stays on. It is skipped because its parent is invisible, and the
             // hit falls through to a.
             b.addChild(Ref<Clip>(&inner));
             b.set_visible(false);
         },
         {"a:click"}},
        {"alpha 0 does not matter", [](Clip&, Clip& b, Clip&) { b.set_alpha(0); }, {"b:click"}},
        {"a mask that leaves the point out skips the subtree",
         [](Clip&, Clip& b, Clip& inner) {
             b.addChild(Ref<Clip>(&inner));
             // The mask covers 0 to 10 on both axes and the point is at 50, so neither b nor inner
             // can be hit.
             b.setMaskRect(0, 0, 10, 10);
         },
         {"a:click"}},
        {"a mask that holds the point changes nothing",
         [](Clip&, Clip& b, Clip&) { b.setMaskRect(0, 0, 200, 200); }, {"b:click"}},
        {"an emptied list still captures",
         [](Clip&, Clip& b, Clip&) {
             // The removal finds the logging listener by its missing owner and its id, so the
             // empty closure passed here does not matter. The type stays known to the dispatcher
             // with no listeners left, and b still takes the click from a without anyone hearing
             // it.
             b.get_eventDispatcher()->removeEventListener(MouseEvent::CLICK,
                                                    Listener::of(nullptr, "log bclick", [](Event&) {}));
         },
         {}},
        {"a cleared list no longer does",
         [](Clip&, Clip& b, Clip&) { b.get_eventDispatcher()->clearEvent(MouseEvent::CLICK); }, {"a:click"}},
        {"the box's edge counts",
         [](Clip&, Clip& b, Clip&) { b.set_x(50 - 100); },  // b's right edge runs through the point
         {"b:click"}},
    };
    for (const auto& c : cases) {
        auto a = box(0, 0, 100, 100, "a");
        auto b = box(0, 0, 100, 100, "b");
        auto inner = box(40, 40, 20, 20, "inner");
        Stage::root->addChild(a);
        Stage::root->addChild(b);
        for (Clip* n : {a.get(), b.get(), inner.get()}) listen(*n, {MouseEvent::CLICK});
        // The change comes after the listeners are attached, because some cases take them away
        // again.
        c.change(*a, *b, *inner);
        log.clear();
        input.press(50, 50);
        input.release();
        EXPECT_EQ(log, c.heard) << c.name;
        // Both boxes leave the root so that the next case finds only its own. inner is either
        // outside the tree or goes with b.
        a->remove();
        b->remove();
    }
}

// Pausing stops the hit test, so the pad hears neither press nor release, while the press state
// and the drag are still tracked. Moving from 500 to 400 scrolls by 100.
TEST_F(MouseEventTest, WhilePausedNothingIsHitButTheDragStillScrolls) {
    auto pad = box(0, 0, 640, 1136, "pad");
    Stage::root->addChild(pad);
    listenPointer(*pad);
    stage.setFocus(false);
    ASSERT_TRUE(Stage::pause);
    input.press(100, 500);
    EXPECT_TRUE(MouseEvent::is_down);
    input.moveTo(100, 400);
    input.release();
    EXPECT_EQ(log, Strings{"scrolling_y 100"});
    stage.setFocus(true);
    // The drag made during the pause leaves no axis behind, so this press ends in a normal click.
    input.press(100, 500);
    input.release();
    EXPECT_EQ(log, (Strings{"scrolling_y 100", "pad:mouse_down", "pad:mouse_up", "pad:click"}));
}

// ---- Design units ----------------------------------------------------------------

TEST_F(MouseEventTest, WindowPixelsBecomeDesignUnits) {
    struct Case {
        const char* name;
        bool stretch;
        int w, h;
        double px, py, gx, gy;
    };
    // In the first case 640 units fill the middle of 1280 pixels at scale 1, leaving bars of 320,
    // so 960 becomes 960 - 320 = 640. When stretched, each axis has its own scale: 320 x 568 is
    // half the design size, so (160, 142) becomes (320, 284).
    const Case cases[] = {
        {"letterboxed 1280 x 1136", false, 1280, 1136, 960, 568, 640, 568},
        {"letterboxed, left bar", false, 1280, 1136, 320, 0, 0, 0},
        {"stretched 750 x 1334", true, 750, 1334, 375, 667, 320, 568},
        {"stretched 320 x 568", true, 320, 568, 160, 142, 320, 284},
    };
    for (const auto& c : cases) {
        config::Options::STRETCHABLE = c.stretch;
        stage.setSize(c.w, c.h);
        input.moveTo(c.px, c.py);
        EXPECT_DOUBLE_EQ(MouseEvent::global_x, c.gx) << c.name;
        EXPECT_DOUBLE_EQ(MouseEvent::global_y, c.gy) << c.name;
    }
}

// Without a usable scale a pixel position cannot be turned into design units, so the last valid
// position has to stand.
TEST_F(MouseEventTest, AWindowWithoutAreaKeepsTheLastPosition) {
    input.moveTo(100, 200);
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"zero width", [this] { stage.setSize(0, 1136); }},
        {"zero height", [this] { stage.setSize(640, 0); }},
        {"not measured yet", [] { Stage::root_scale = core::types::Point(0, 0); }},
    };
    for (const auto& c : cases) {
        // Every case starts again from a measured window and a known position, because the one
        // before it left the stage unusable.
        stage.setSize(640, 1136);
        Stage::resize();
        input.moveTo(100, 200);
        c.make();
        input.moveTo(300, 400);
        // A touch also carries a position, so it is tried as well as the plain move; neither may
        // replace (100, 200).
        input.touchBegin(1, 300, 400);
        EXPECT_EQ(MouseEvent::global_x, 100) << c.name;
        EXPECT_EQ(MouseEvent::global_y, 200) << c.name;
    }
}

// ---- Touches ---------------------------------------------------------------------

TEST_F(MouseEventTest, TouchesReachTheirTargetButChangeNeitherThePressNorTheDrag) {
    auto pad = box(0, 0, 640, 1136, "pad");
    Stage::root->addChild(pad);
    listen(*pad, {MouseEvent::TOUCH_BEGIN, MouseEvent::TOUCH_MOVE, MouseEvent::TOUCH_END});
    std::vector<Ref<MouseEvent>> touches;
    pad->get_eventDispatcher()->addEventListener(MouseEvent::TOUCH_BEGIN, Listener::of(nullptr, "keep", [&](Event& e) {
                                               touches.emplace_back(&static_cast<MouseEvent&>(e));
                                           }));

    input.touchBegin(7, 100, 500);
    // The last argument marks the touch as not primary, which keeps it from acting as the pointer.
    input.touchMove(7, 300, 900, false);
    input.touchEnd(7, 300, 900);
    EXPECT_FALSE(MouseEvent::is_down);
    EXPECT_FALSE(MouseEvent::update_start);

    input.press(100, 500);
    input.touchBegin(8, 100, 500, false, 4, 5, 0.5);
    // 300 across and 500 down would start a drag if the pointer had moved that far. The held press
    // must not notice it.
    input.touchMove(8, 400, 1000);  // far from the press point
    EXPECT_TRUE(MouseEvent::is_down);
    EXPECT_FALSE(MouseEvent::is_scrolling_x || MouseEvent::is_scrolling_y);
    input.touchEnd(8, 400, 1000);
    // The end of the touch does not release the pointer, which is still down from the press above.
    EXPECT_TRUE(MouseEvent::is_down);

    EXPECT_EQ(log, (Strings{"pad:touch_begin", "pad:touch_move", "pad:touch_end", "pad:touch_begin",
                            "pad:touch_move", "pad:touch_end"}));
    ASSERT_EQ(touches.size(), 2u);
    // Index 1 is the begin of touch 8, sent with size 4 by 5 and pressure 0.5; index 0 belongs to
    // touch 7.
    const MouseEvent& t = *touches[1];
    EXPECT_EQ(t.touchPointID, 8);
    EXPECT_EQ(t.x, 100);
    EXPECT_EQ(t.y, 500);
    EXPECT_EQ(t.sizeX, 4);
    EXPECT_EQ(t.sizeY, 5);
    EXPECT_EQ(t.pressure, 0.5);
    EXPECT_EQ(t.button, MouseEvent::BUTTON_LEFT);
}

// Each primary touch event is sent first and is then followed by its pointer counterpart. The
// finger moves 500 - 400 = 100 up, which is a drag, so no click follows the release.
TEST_F(MouseEventTest, APrimaryTouchIsAlsoThePointer) {
    auto pad = box(0, 0, 640, 1136, "pad");
    Stage::root->addChild(pad);
    listen(*pad, {MouseEvent::TOUCH_BEGIN, MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK,
                  MouseEvent::TOUCH_END});
    input.touchBegin(1, 100, 500, true);
    input.touchMove(1, 100, 400, true);
    input.touchEnd(1, 100, 400, true);
    EXPECT_EQ(log, (Strings{"pad:touch_begin", "pad:mouse_down", "scrolling_y 100", "pad:touch_end",
                            "pad:mouse_up"}));
}

// ---- Hover -----------------------------------------------------------------------

TEST_F(MouseEventTest, HoverSendsOutsBeforeOversOncePerFrame) {
    // panel holds a and b; only the nodes that enter or leave the chain hear.
    auto panel = box(0, 0, 400, 400, "panel");
    auto a = box(0, 0, 100, 100, "a");
    auto b = box(200, 0, 100, 100, "b");
    panel->addChild(a);
    panel->addChild(b);
    Stage::root->addChild(panel);
    Stage::root->set_name("root");
    // All four nodes listen to both types, so a node that stays in the chain and wrongly hears
    // something would show up in the log.
    for (Clip* n : {panel.get(), a.get(), b.get(), rootNode()})
        listen(*n, {MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT});

    frame();
    EXPECT_EQ(log, Strings{}) << "no hover before the pointer has done anything";

    struct Step {
        double x, y;
        Strings heard;
    };
    // Each step compares the new chain with the one before. From a at (50, 50) to b at (250, 50)
    // the panel and the root stay in the chain, so only a goes out and b comes in. Overs run from
    // the deepest node up to the root.
    const Step steps[] = {
        {50, 50, {"a:mouse_over", "panel:mouse_over", "root:mouse_over"}},
        {60, 60, {}},
        {250, 50, {"a:mouse_out", "b:mouse_over"}},
        {350, 350, {"b:mouse_out"}},  // on the panel itself
        {500, 900, {"panel:mouse_out"}},
    };
    for (const auto& s : steps) {
        log.clear();
        input.moveTo(s.x, s.y);
        // A move only records the position; the comparison of chains happens in the frame that
        // follows.
        EXPECT_EQ(log, Strings{}) << "hover waits for the frame";
        frame();
        EXPECT_EQ(log, s.heard) << s.x << "," << s.y;
    }
    // Paused, hover stands still; it catches up on the first frame after.
    log.clear();
    stage.setFocus(false);
    // Before the pause the pointer was over the root alone. The root therefore hears nothing on
    // resuming, and only a and panel count as entered.
    input.moveTo(50, 50);
    frame();
    EXPECT_EQ(log, Strings{});
    stage.setFocus(true);
    frame();
    EXPECT_EQ(log, (Strings{"a:mouse_over", "panel:mouse_over"}));

    // Leaving the tree counts as leaving the chain; nothing qualifies there.
    log.clear();
    // The pointer has not moved. The nodes that left the tree still get their outs on the next
    // frame, while the root remains in the chain.
    panel->remove();
    frame();
    EXPECT_EQ(log, (Strings{"a:mouse_out", "panel:mouse_out"}));
}

// The pointer stays at (50, 50) throughout. Once the flag is off, the next frame finds a there
// without a new move.
TEST_F(MouseEventTest, AnInstalledApplicationHasNoHover) {
    auto a = box(0, 0, 100, 100, "a");
    Stage::root->addChild(a);
    listen(*a, {MouseEvent::MOUSE_OVER});
    Stage::isApp = true;
    input.moveTo(50, 50);
    frame();
    EXPECT_EQ(log, Strings{});
    // The flag is static, so switching it back also keeps it from reaching later tests.
    Stage::isApp = false;
    frame();
    EXPECT_EQ(log, Strings{"a:mouse_over"});
}

TEST_F(MouseEventTest, UnloadTakesThePointerListenersAway) {
    auto pad = box(0, 0, 640, 1136, "pad");
    Stage::root->addChild(pad);
    listenPointer(*pad);
    // With the listeners gone a press does not even set is_down, unlike during a pause, where the
    // press is still tracked.
    MouseEvent::unload();
    input.press(10, 10);
    input.release();
    EXPECT_EQ(log, Strings{});
    EXPECT_FALSE(MouseEvent::is_down);
}

}  // namespace
