/*
 * Turns SDL mouse, touch and key events into InputEvents and shows the cursor shape. Events come
 * in through a hook held on the stage from construction to destruction. The mouse and one chosen
 * finger share a single pointer position, so a touch yields a touch event and, for that finger, a
 * matching mouse event after it. To keep an action from counting twice, events that SDL makes from
 * the other kind of device are dropped.
 */
#include "platform/sdl/SdlInput.h"

#include <algorithm>

#include "core/utils/Trace.h"
#include "platform/sdl/SdlStage.h"

namespace platform::sdl {

SdlInput::SdlInput(SdlStage& stage) : stage_(stage) {
    // The mouse makes no touches: the pointer comes from the mouse itself.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    hook_ = stage_.addEventHook([this](const SDL_Event& e) { handle(e); });
}

SdlInput::~SdlInput() {
    // The hook holds `this`, so it goes first. The default cursor is set before the others are
    // freed, so none is freed while shown.
    stage_.removeEventHook(hook_);
    if (arrow_ || hand_) SDL_SetCursor(SDL_GetDefaultCursor());
    if (arrow_) SDL_FreeCursor(arrow_);
    if (hand_) SDL_FreeCursor(hand_);
}

void SdlInput::setCursor(const std::string& name) {
    if (!knownCursor(name)) return;
    cursor_ = name;
    const bool hand = name == CURSOR_BUTTON;
    // A reference to the member, so the cursor made on first use is kept and used again.
    SDL_Cursor*& c = hand ? hand_ : arrow_;
    if (!c) c = SDL_CreateSystemCursor(hand ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW);
    // Without cursors (no video, or a driver without them) the shape is
    // only remembered.
    if (c) SDL_SetCursor(c);
}

void SdlInput::pointer(InputEvent::Kind kind) {
    InputEvent ev;
    ev.kind = kind;
    ev.x = x_;
    ev.y = y_;
    push(ev);
}

void SdlInput::handle(const SDL_Event& e) {
    using Kind = InputEvent::Kind;
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // A mouse event SDL made from a touch; finger() already moves the pointer for those.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            x_ = e.motion.x;
            y_ = e.motion.y;
            pointer(Kind::MouseMove);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            x_ = e.button.x;
            y_ = e.button.y;
            pointer(e.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp);
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID || e.wheel.y == 0) break;
            InputEvent ev;
            ev.kind = Kind::MouseWheel;
            // With a flipped wheel SDL reports the opposite sign; negating undoes it, so 2 becomes
            // -2.
            ev.delta = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            push(ev);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            finger(e.tfinger);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            InputEvent ev;
            ev.kind = e.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
            ev.keyCode = keyCodeOf(e.key.keysym.sym);
            ev.charCode = charCodeOf(e.key.keysym.sym, e.key.keysym.mod);
            push(ev);
            break;
        }
        default:
            break;
    }
}

void SdlInput::finger(const SDL_TouchFingerEvent& f) {
    if (f.touchId == SDL_MOUSE_TOUCHID) return;
    const SDL_TouchDeviceType kind = SDL_GetTouchDeviceType(f.touchId);
    // Indirect devices, such as trackpads, give positions on their own surface, not on the window.
    if (kind == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || kind == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE) return;

    auto same = [&](const Finger& g) { return g.device == f.touchId && g.id == f.fingerId; };
    auto it = std::find_if(down_.begin(), down_.end(), same);
    using Kind = InputEvent::Kind;
    Kind type = Kind::TouchMove;
    Kind pointerKind = Kind::MouseMove;
    if (f.type == SDL_FINGERDOWN) {
        type = Kind::TouchBegin;
        pointerKind = Kind::MouseDown;
        // Only a finger that lands when no other is down becomes the pointer. If it lifts while a
        // second finger stays, the second does not take over, and a third landing then does not
        // either.
        if (down_.empty()) {
            has_primary_ = true;
            primary_ = Finger{f.touchId, f.fingerId};
        }
        if (it == down_.end()) down_.push_back(Finger{f.touchId, f.fingerId});
    } else if (f.type == SDL_FINGERUP) {
        type = Kind::TouchEnd;
        pointerKind = Kind::MouseUp;
        if (it != down_.end()) down_.erase(it);
    }
    // Worked out before the flag is cleared, so the lifting finger still sends its MouseUp.
    const bool primary = has_primary_ && same(primary_);
    if (primary && f.type == SDL_FINGERUP) has_primary_ = false;

    InputEvent t;
    t.kind = type;
    // The platform's finger ids are 64 bits wide; the id is kept to 32.
    t.touchId = static_cast<int>(static_cast<uint32_t>(f.fingerId));
    // SDL gives finger positions as fractions of the window: 0.25 on a stage 800 wide is 200.
    t.x = static_cast<double>(f.x) * stage_.stageWidth();
    t.y = static_cast<double>(f.y) * stage_.stageHeight();
    t.pressure = f.pressure;
    push(t);
    if (!primary) return;
    x_ = t.x;
    y_ = t.y;
    pointer(pointerKind);
}

// SDL's letter, digit and F-key codes each run without gaps, so an offset is enough: SDLK_c gives
// 67 and SDLK_F5 gives 116. A key not listed gives 0.
int SdlInput::keyCodeOf(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return 65 + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return 48 + (sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return 112 + (sym - SDLK_F1);
    switch (sym) {
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB: return 9;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return 13;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return 16;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return 17;
        case SDLK_LALT:
        case SDLK_RALT: return 18;
        case SDLK_ESCAPE: return 27;
        case SDLK_SPACE: return 32;
        case SDLK_PAGEUP: return 33;
        case SDLK_PAGEDOWN: return 34;
        case SDLK_END: return 35;
        case SDLK_HOME: return 36;
        case SDLK_LEFT: return 37;
        case SDLK_UP: return 38;
        case SDLK_RIGHT: return 39;
        case SDLK_DOWN: return 40;
        case SDLK_INSERT: return 45;
        case SDLK_DELETE: return 46;
        default: return 0;
    }
}

int SdlInput::charCodeOf(SDL_Keycode sym, Uint16 mod) {
    if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) return 13;
    if (sym == SDLK_BACKSPACE || sym == SDLK_TAB || sym == SDLK_ESCAPE) return sym;
    // SDL gives arrows and function keys codes far above 126, so they yield no character; Delete,
    // 127, yields none either.
    if (sym < 32 || sym > 126) return 0;
    if (sym >= SDLK_a && sym <= SDLK_z) {
        // Shift and Caps Lock cancel each other: with one of them `a` (97) becomes 65, with both
        // it stays 97.
        const bool upper = ((mod & KMOD_SHIFT) != 0) != ((mod & KMOD_CAPS) != 0);
        return upper ? sym - 32 : sym;
    }
    return sym;
}

}  // namespace platform::sdl
