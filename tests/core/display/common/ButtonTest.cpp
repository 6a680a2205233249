// Buttons driven by the pointer through the running program: faces,
// toggles, toggle groups, the click hook and the cursor.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/InputFixture.h"
#include "core/SoundData.h"
#include "core/display/clip/clip_frame/FrameItemClip.h"
#include "core/display/clip/clip_frame/Position.h"
#include "core/display/common/Button.h"

namespace {

using core::Stage;
using core::display::Clip;
using core::display::common::Button;
using core::events::MouseEvent;
using core::types::Ref;
using Strings = std::vector<std::string>;

// Face frames as a builder makes them: a picture of its own on each frame
// ("face0", "face1", ...) and, on all of them, a corner piece at (100, 100)
// that gives the button its 100 x 100 box.
void buildFaces(Clip* node, int count) {
    // A node that already has frames keeps them, so running the builder twice on one node does not
    // stack a second set of faces on the first.
    if (node->get_frames()) return;
    using core::display::clip::clip_frame::FrameItemClip;
    using core::display::clip::clip_frame::Position;
    using core::types::make;
    auto corner = make<FrameItemClip>("corner", Clip::BLEND_MODE_NORMAL);
    // One keyframe serves the corner's whole span of frames 0 to count - 1, so the button's box
    // stays the same whichever face is shown.
    corner->addPosition(0, make<Position>(100, 100, 0, 1, 1, 1, 0));
    node->addInFrames(0, count - 1, corner);
    for (int k = 0; k < count; ++k) {
        auto face = make<FrameItemClip>("face" + std::to_string(k), Clip::BLEND_MODE_NORMAL);
        // Keyframes are given in the node's own frame numbers, not counted from where the item
        // starts: face 3 has its keyframe at 3 and lives on frame 3 alone.
        face->addPosition(k, make<Position>(0, 0, 0, 1, 1, 1, 1));
        node->addInFrames(k, k, face);
    }
}

// A button with the five faces, which logs its hooks.
class TestButton : public Button {
    TOL_NODE(TestButton, Button, [](TestButton* b) { buildFaces(b, 5); })

public:
    // Borrowed from the fixture and null until button() sets it; hooks that run before that are
    // not logged.
    Strings* log = nullptr;
    // The face shown: the frame, checked against the picture on it.
    int face() {
        // When the frame number has moved but its picture is not among the children, the result is
        // -1, which no test expects, so a half-done frame change fails.
        const std::string picture = "face" + std::to_string(get_currentFrame());
        return getChildByName(picture) ? get_currentFrame() : -1;
    }
    void onClick(MouseEvent&) override { note("onClick"); }
    void playSoundClick() override {
        // The base still runs, so the request to the sound player is really made and its trace can
        // be checked; the log line comes after it.
        Button::playSoundClick();
        note(SOUND_CLICK);
    }

protected:
    TestButton() = default;

private:
    void note(const char* s) {
        if (log) log->push_back((get_name() ? *get_name() : "?") + ":" + s);
    }
};

// A button drawn with three faces only.
class ThreeFaceButton : public Button {
    TOL_NODE(ThreeFaceButton, Button, [](ThreeFaceButton* b) { buildFaces(b, 3); })

protected:
    ThreeFaceButton() = default;
};

class ButtonTest : public test_core::InputFixture {
protected:
    // A button of 100 x 100 at (x, y) on the root.
    Ref<TestButton> button(double x, double y, const std::string& n = "b") {
        // Position, name and log are set before the button joins the root, so whatever runs on
        // attach already finds them in place.
        auto b = Clip::create<TestButton>();
        b->set_x(x);
        b->set_y(y);
        b->set_name(n);
        b->log = &log;
        Stage::root->addChild(b);
        return b;
    }
    // No frame runs here, so what a test reads after a tap is the work of the press and the
    // release alone.
    void tap(double x, double y) {
        input.press(x, y);
        input.release();
    }
};

// One row of a scenario played on a single button. State carries over from row to row, so rows
// cannot be reordered or dropped without changing what the later ones expect.
struct Step {
    const char* what;
    std::function<void(test_core::InputFixture&, TestButton&)> run;
    int face;
    const char* cursor;
    int clicks;  // "onClick" lines so far
};

// Read from the table, face 0 is rest, 1 hover, 3 pressed, 2 held but dragged off, and 4 disabled,
// which wins over every pointer step until the button is enabled again.
TEST_F(ButtonTest, APlainButtonShowsItsFaceThroughHoverPressReleaseAndDisable) {
    auto b = button(100, 100);
    // A move is followed by a frame before the face is read, while the press and release steps are
    // read at once.
    auto hover = [this](double x, double y) {
        input.moveTo(x, y);
        frame();
    };
    const Step steps[] = {
        {"made", [](auto&, auto&) {}, 0, "auto", 0},
        {"pointer over", [&](auto&, auto&) { hover(150, 150); }, 1, "button", 0},
        {"pressed", [&](auto&, auto&) { input.press(150, 150); }, 3, "button", 0},
        {"dragged off", [&](auto&, auto&) { hover(400, 400); }, 2, "auto", 0},
        {"released elsewhere", [&](auto&, auto&) { input.release(); }, 0, "auto", 0},
        {"over again", [&](auto&, auto&) { hover(150, 150); }, 1, "button", 0},
        {"clicked", [&](auto&, auto&) { tap(150, 150); }, 1, "button", 1},
        {"disabled", [](auto&, TestButton& t) { t.set_enabled(false); }, 4, "button", 1},
        {"disabled, pointer out", [&](auto&, auto&) { hover(400, 400); }, 4, "button", 1},
        {"disabled, pointer over", [&](auto&, auto&) { hover(150, 150); }, 4, "button", 1},
        {"disabled, clicked", [&](auto&, auto&) { tap(150, 150); }, 4, "button", 1},
        {"enabled under the pointer", [](auto&, TestButton& t) { t.set_enabled(true); }, 1, "button", 1},
        {"pressed and let go just outside",
         [&](auto&, auto&) {
             // The button spans 100 to 200, so 195 is on it and 205 is off it. Letting go there is
             // no click, and the total stays at 1.
             input.press(195, 150);
             hover(205, 150);  // 10 units: no drag, but off the button
             input.release();
         },
         0, "auto", 1},
    };
    for (const auto& s : steps) {
        s.run(*this, *b);
        EXPECT_EQ(b->face(), s.face) << s.what;
        EXPECT_EQ(input.cursor(), s.cursor) << s.what;
        EXPECT_EQ(std::count(log.begin(), log.end(), "b:onClick"), s.clicks) << s.what;
    }
    // The last release happened off the button, and the pressed state must still have been
    // dropped.
    EXPECT_FALSE(b->is_down);
}

// Three faces are frames 0 to 2. The press asks for 3 and disabling asks for 4, and both end on
// frame 2.
TEST_F(ButtonTest, AButtonWithFewerFacesShowsItsLastForTheHigherOnes) {
    auto b = Clip::create<ThreeFaceButton>();
    Stage::root->addChild(b);
    input.moveTo(50, 50);
    frame();
    input.press(50, 50);
    EXPECT_EQ(b->get_currentFrame(), 2);  // face 3
    b->set_enabled(false);
    EXPECT_EQ(b->get_currentFrame(), 2);  // face 4
    // The frame number alone does not show which picture is up, so the child is looked up as well.
    EXPECT_TRUE(b->getChildByName("face2"));
}

TEST_F(ButtonTest, AClickRunsTheHookThenAsksTheSoundPlayerForTheClick) {
    auto b = button(100, 100);
    // With the clock set by hand, the time stored for the click sound is known beforehand: 5000.
    clock.set(5000);
    input.press(150, 150);
    // The press alone must store nothing, as the click belongs to the release. This also needs the
    // map to hold no entry from an earlier test.
    EXPECT_FALSE(core::SoundData::sounds_interval->hasOwnProperty(Button::SOUND_CLICK));
    input.release();
    EXPECT_EQ(log, (Strings{"b:onClick", "b:click.mp3"}));
    EXPECT_EQ(core::SoundData::sounds_interval->get(Button::SOUND_CLICK).toNumber(), 5000);
}

// A toggle shows 0 or 2 by its state even with the pointer on it: the press leaves face 0 and the
// release flips it to 2. Disabling shows 4 but keeps is_toggled, so enabling brings 2 back.
TEST_F(ButtonTest, AToggleFlipsOnEachClickAndPressingLeavesItsFace) {
    auto b = button(100, 100);
    b->setToggleable(true);
    b->setToggled(true);
    EXPECT_EQ(b->face(), 2);
    b->setToggled(false);
    struct Case {
        std::function<void()> run;
        bool on;
        int face;
    } cases[] = {
        {[&] { input.press(150, 150); }, false, 0},
        {[&] { input.release(); }, true, 2},
        {[&] { tap(150, 150); }, false, 0},
        {[&] { tap(150, 150); }, true, 2},
        {[&] { b->set_enabled(false); }, true, 4},
        {[&] { tap(150, 150); }, true, 4},
        {[&] { b->set_enabled(true); }, true, 2},
    };
    int i = 0;
    for (const auto& c : cases) {
        c.run();
        EXPECT_EQ(b->is_toggled, c.on) << "step " << i;
        EXPECT_EQ(b->face(), c.face) << "step " << i;
        ++i;
    }
    // A toggle outside a group can be clicked off; only enabled clicks count.
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:onClick"), 3);
}

TEST_F(ButtonTest, AToggleGroupKeepsOneMemberOn) {
    std::vector<Ref<TestButton>> group;
    for (int i = 0; i < 3; ++i) {
        // The members lie at x 0, 200 and 400, each 100 wide, so a tap at 250 hits only the second
        // and one at 50 only the first.
        group.push_back(button(i * 200, 0, "g" + std::to_string(i)));
        group.back()->setToggleable(true);
        group.back()->setToggledGroup(0);
    }
    auto states = [&] {
        std::string s;
        // One character per member: '1' is on with face 2, '0' is off with face 0, and '?' means
        // that flag and face disagree.
        for (const auto& b : group) s += b->is_toggled ? (b->face() == 2 ? '1' : '?') : (b->face() == 0 ? '0' : '?');
        return s;
    };
    // ASSERT rather than EXPECT, because the next line indexes the first group.
    ASSERT_EQ(Button::buttons_groups.size(), 1u);
    EXPECT_EQ(Button::buttons_groups[0].size(), 3u);

    tap(250, 50);  // the second one
    EXPECT_EQ(states(), "010");
    tap(50, 50);
    EXPECT_EQ(states(), "100");
    log.clear();
    tap(50, 50);  // on already: no click
    EXPECT_EQ(states(), "100");
    EXPECT_EQ(log, Strings{});
    group[0]->always_click = true;
    tap(50, 50);  // stays on, and the click counts
    EXPECT_EQ(states(), "100");
    EXPECT_EQ(log, (Strings{"g0:onClick", "g0:click.mp3"}));

    group[2]->setToggled(false);  // with the group switch: on anyway, alone
    EXPECT_EQ(states(), "001");
    group[2]->setToggled(false, false);
    EXPECT_EQ(states(), "000");
    // Passing false goes round the group switch, so two members can be on at once and
    // clearTogledGroup has more than one to turn off.
    group[1]->setToggled(true, false);
    group[2]->setToggled(true, false);
    Button::clearTogledGroup(0);
    EXPECT_EQ(states(), "000");

    // A member leaves the list when it leaves the root, keeping its number.
    group[1]->remove();
    EXPECT_EQ(Button::buttons_groups[0].size(), 2u);
    EXPECT_EQ(group[1]->getToggledGroup(), 0);
    group[0]->setToggled(true);
    EXPECT_EQ(states(), "100");
}

TEST_F(ButtonTest, LeavingTheRootUnderThePointerDropsTheHover) {
    struct Case {
        const char* what;
        bool enabled;
        int face;
        const char* cursor;
    };
    const Case cases[] = {
        {"enabled", true, 0, "auto"},
        {"disabled", false, 4, "button"},
    };
    for (const auto& c : cases) {
        auto b = button(100, 100);
        input.moveTo(150, 150);
        frame();
        // Without a hover to drop, the checks after remove() would prove nothing, so the test
        // stops here if there is none.
        ASSERT_TRUE(b->is_select) << c.what;
        b->set_enabled(c.enabled);
        b->remove();
        EXPECT_FALSE(b->is_select) << c.what;
        EXPECT_EQ(b->face(), c.face) << c.what;
        EXPECT_EQ(input.cursor(), c.cursor) << c.what;
        // It hears nothing of the hover any more.
        input.moveTo(400, 400);
        frame();
        EXPECT_EQ(b->face(), c.face) << c.what;
        // The disabled row leaves the cursor at "button", so it is put back for whatever row
        // follows.
        input.setCursor("auto");
    }
}

}  // namespace
