// SDL2's input events as typed input events: the mouse, the wheel, the
// fingers of a touch screen (the primary one also as the pointer, SDL's own
// mouse copies of touches dropped) and the keys.

#include "platform/sdl/SdlInput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/types/Function.h"
#include "platform/sdl/SdlStage.h"

namespace {

using core::types::Function;
using core::types::Ref;
using core::types::Value;
using platform::Input;
using platform::sdl::SdlInput;
using platform::sdl::SdlStage;
using Strings = std::vector<std::string>;

// Feeds hand-built SDL events to an SdlInput and records each typed event as a line of text, so
// that tests compare whole sequences. Member order matters: destruction runs backwards, so the
// subscription goes before the log its callback writes to, and the input before the stage it was
// built on.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver already named in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        // The skip returns from here with input still null; the test body is then not run, so
        // tests use input without a check.
        if (!stage.open(error)) GTEST_SKIP() << "no SDL video: " << error;
        input = std::make_unique<SdlInput>(stage);
        heard = Input::listen([this](const platform::InputEvent& e) { log.push_back(describe(e)); });
    }
    // Turns an event into its name and the fields that matter for its kind: pressing A without
    // modifiers gives "keyDown 65 97", a wheel step of 2 gives "mouseWheel 2". Events that are
    // neither touch, key nor wheel are taken as pointer events and also checked against the
    // position the input reports.
    std::string describe(const platform::InputEvent& e) const {
        std::string s = e.name();
        if (e.isTouch())
            s += " " + std::to_string(e.touchId) + " " + num(e.x) + "," + num(e.y);
        else if (e.isKey())
            s += " " + std::to_string(e.keyCode) + " " + std::to_string(e.charCode);
        else if (e.kind == platform::InputEvent::Kind::MouseWheel)
            s += " " + num(e.delta);
        else {
            // The pointer's event carries where it happened; the service
            // answers the same position.
            EXPECT_EQ(e.x, input->mouseX());
            EXPECT_EQ(e.y, input->mouseY());
            s += " at " + num(e.x) + "," + num(e.y);
        }
        return s;
    }
    // Value's text writes whole numbers without decimals, as the expected "10,20" needs;
    // std::to_string would give "10.000000".
    static std::string num(double v) { return Value(v).toText(); }

    // SDL_Event is a union, so the coordinates must go into the member that belongs to the type:
    // motion for moves, button for presses and releases.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event wheel(int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.which = which;
        e.wheel.y = y;
        e.wheel.direction = direction;
        return e;
    }
    // SDL gives finger positions as fractions of the window, from 0 to 1. The default device only
    // has to differ from SDL_MOUSE_TOUCHID, which marks touches that SDL makes out of the mouse.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 77) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = 1;
        return e;
    }
    static SDL_Event key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint32 type = SDL_KEYDOWN) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        return e;
    }
    // Expected positions come from the stage's actual size, which may differ from the one asked
    // for. The fractions used here (0.25, 0.5, 0.75) are exact in float and double, so both sides
    // print the same text.
    std::string at(double fx, double fy) const {
        return num(fx * stage.stageWidth()) + "," + num(fy * stage.stageHeight());
    }

    SdlStage stage{"input test", 640, 1136};
    std::unique_ptr<SdlInput> input;
    Strings log;
    platform::Subscription heard;
};

TEST_F(SdlInputTest, TheMouseIsThePointerButNotItsCopiesOfTouches) {
    const SDL_Event events[] = {
        mouse(SDL_MOUSEMOTION, 10, 20),
        mouse(SDL_MOUSEMOTION, 30, 40, SDL_TOUCH_MOUSEID),
        mouse(SDL_MOUSEBUTTONDOWN, 11, 21),
        mouse(SDL_MOUSEBUTTONUP, 12, 22, SDL_TOUCH_MOUSEID),
        mouse(SDL_MOUSEBUTTONDOWN, 13, 23, 0, SDL_BUTTON_RIGHT),
        mouse(SDL_MOUSEBUTTONUP, 14, 24),
        wheel(2),
        wheel(2, SDL_MOUSEWHEEL_FLIPPED),
        wheel(0),
        wheel(1, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID),
    };
    // Ten events go in and five lines come out: the three marked SDL_TOUCH_MOUSEID, the right
    // button and the wheel step of 0 leave no trace, and the flipped wheel changes its sign.
    for (const auto& e : events) input->handle(e);
    EXPECT_EQ(log, (Strings{"mouseMove at 10,20", "mouseDown at 11,21", "mouseUp at 14,24", "mouseWheel 2",
                            "mouseWheel -2"}));
}

TEST_F(SdlInputTest, EveryFingerTouchesAndTheFirstDownIsAlsoThePointer) {
    // One event and everything it must cause, the touch before its pointer event.
    struct Step {
        SDL_Event e;
        Strings heard;
    };
    // The steps build on each other. Finger 1 is the pointer until it lifts; 2 and 3 go down while
    // another finger is held and never become it. Finger 4 comes from the mouse and is ignored. By
    // finger 5 no touch is left, so it is the pointer again.
    const Step steps[] = {
        {finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f), {"touchBegin 1 " + at(0.5, 0.25), "mouseDown at " + at(0.5, 0.25)}},
        {finger(SDL_FINGERDOWN, 2, 0.75f, 0.5f), {"touchBegin 2 " + at(0.75, 0.5)}},
        {finger(SDL_FINGERMOTION, 2, 0.75f, 0.75f), {"touchMove 2 " + at(0.75, 0.75)}},
        {finger(SDL_FINGERMOTION, 1, 0.25f, 0.25f), {"touchMove 1 " + at(0.25, 0.25), "mouseMove at " + at(0.25, 0.25)}},
        {finger(SDL_FINGERUP, 1, 0.25f, 0.25f), {"touchEnd 1 " + at(0.25, 0.25), "mouseUp at " + at(0.25, 0.25)}},
        // Down while another finger is: not the pointer, even with the first gone.
        {finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), {"touchBegin 3 " + at(0.5, 0.5)}},
        {finger(SDL_FINGERUP, 2, 0.5f, 0.5f), {"touchEnd 2 " + at(0.5, 0.5)}},
        {finger(SDL_FINGERUP, 3, 0.5f, 0.5f), {"touchEnd 3 " + at(0.5, 0.5)}},
        {finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), {}},
        {finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), {"touchBegin 5 " + at(0.5, 0.5), "mouseDown at " + at(0.5, 0.5)}},
    };
    int i = 0;
    for (const auto& s : steps) {
        // Cleared for each step, so an event that should cause nothing is compared with an empty
        // list.
        log.clear();
        input->handle(s.e);
        EXPECT_EQ(log, s.heard) << "step " << i++;
    }
}

TEST_F(SdlInputTest, KeysGetTheDesktopKeyCodes) {
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        int keyCode, charCode;
    };
    // The key code ignores the modifiers while the character follows them: A gives 65 with 'a', or
    // with 'A' under Shift. Keys that type nothing have character 0, and Print Screen, without a
    // code here, is still reported, as 0 and 0.
    const Case cases[] = {
        {SDLK_a, KMOD_NONE, 65, 'a'},       {SDLK_a, KMOD_LSHIFT, 65, 'A'},  {SDLK_w, KMOD_CAPS, 87, 'W'},
        {SDLK_LEFT, KMOD_NONE, 37, 0},      {SDLK_DOWN, KMOD_NONE, 40, 0},   {SDLK_ESCAPE, KMOD_NONE, 27, 27},
        {SDLK_5, KMOD_NONE, 53, '5'},       {SDLK_SPACE, KMOD_NONE, 32, 32}, {SDLK_RETURN, KMOD_NONE, 13, 13},
        {SDLK_F12, KMOD_NONE, 123, 0},      {SDLK_PRINTSCREEN, KMOD_NONE, 0, 0},
    };
    for (const auto& c : cases) {
        log.clear();
        input->handle(key(c.sym, c.mod));
        // The release must carry the same two codes as the press.
        input->handle(key(c.sym, c.mod, SDL_KEYUP));
        const std::string codes = std::to_string(c.keyCode) + " " + std::to_string(c.charCode);
        EXPECT_EQ(log, (Strings{"keyDown " + codes, "keyUp " + codes})) << SDL_GetKeyName(c.sym);
    }
}

TEST_F(SdlInputTest, ReadsTheStagesQueueUntilItGoes) {
    SDL_Event e = mouse(SDL_MOUSEBUTTONDOWN, 5, 6);
    // SDL copies the event into its queue, so the same variable can be pushed again below.
    SDL_PushEvent(&e);
    stage.runFrames(1);
    EXPECT_EQ(log, Strings{"mouseDown at 5,6"});
    // The listener stays subscribed, so the empty log at the end shows that the stage no longer
    // passes events to the destroyed input.
    input.reset();
    log.clear();
    SDL_PushEvent(&e);
    stage.runFrames(1);
    EXPECT_EQ(log, Strings{});
}

TEST_F(SdlInputTest, SetsTheTwoCursorShapesOnly) {
    input->setCursor(Input::CURSOR_BUTTON);
    EXPECT_EQ(input->cursor(), "button");
    // An unknown name is ignored and the shape set before stays.
    input->setCursor("wait");
    EXPECT_EQ(input->cursor(), "button");
    input->setCursor(Input::CURSOR_AUTO);
    EXPECT_EQ(input->cursor(), "auto");
}

}  // namespace
