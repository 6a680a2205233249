#pragma once
// Pointer, touch and key input of the window, as typed events (`InputEvent`)
// that the input service in force pushes, one at a time, between display
// frames, in the order the user made them. The engine takes them on the main
// loop through `Input::listen`; a push made while one is being taken (a
// listener that scripts more input) waits for it, so order holds. The kinds,
// by their names:
//
//   "mouseMove", "mouseDown", "mouseUp"   the pointer, left button only, at
//                    (x, y) in window pixels.
//   "mouseWheel"     `delta`, positive when turned away from the user.
//   "touchBegin", "touchMove", "touchEnd"
//                    one touch point (`touchId`) at (x, y), with its contact
//                    size and pressure. Every point of a touch screen, one
//                    by one (there are no gesture events).
//   "keyDown", "keyUp"
//                    `keyCode` and `charCode` (see Key). Held keys repeat
//                    "keyDown".
//
// On a touch screen the primary touch point (the one that goes down while no
// other is down, until it goes up) is also the pointer: its touch event is
// followed by "mouseDown", "mouseMove" or "mouseUp". The pointer events a
// platform makes up from touches of its own never arrive in addition.
//
// The service in force also answers the pointer position and sets the
// cursor.

#include <string>

#include <functional>
#include <vector>

#include "core/types/RefCounted.h"
#include "platform/Service.h"
#include "platform/Subscription.h"

namespace platform {

class Stage;

struct InputEvent {
    enum class Kind { MouseMove, MouseDown, MouseUp, MouseWheel, TouchBegin, TouchMove, TouchEnd, KeyDown, KeyUp };
    Kind kind = Kind::MouseMove;
    // Window pixels: the pointer (mouse kinds) or the touch point.
    double x = 0;
    double y = 0;
    // The wheel's turn.
    double delta = 0;
    // Touch kinds: the point, its contact area in window pixels (0 where the
    // device does not say) and its pressure, 0 to 1 (1 where it does not).
    int touchId = 0;
    double sizeX = 0;
    double sizeY = 0;
    double pressure = 1;
    // Key kinds.
    int keyCode = 0;
    int charCode = 0;

    // The kind's name ("mouseMove", ...).
    const char* name() const;
    bool isPointer() const { return kind <= Kind::MouseWheel; }
    bool isTouch() const { return kind >= Kind::TouchBegin && kind <= Kind::TouchEnd; }
    bool isKey() const { return kind >= Kind::KeyDown; }
};

class Input : public Service<Input> {
public:
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";
    static constexpr const char* TOUCH_BEGIN = "touchBegin";
    static constexpr const char* TOUCH_MOVE = "touchMove";
    static constexpr const char* TOUCH_END = "touchEnd";
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    // The cursor shapes: the platform's arrow, and the hand shown over
    // something that can be pressed.
    static constexpr const char* CURSOR_AUTO = "auto";
    static constexpr const char* CURSOR_BUTTON = "button";

    // One touch point at the time of its event.
    class Touch : public core::types::RefCounted {
    public:
        int touchPointID = 0;
        // Position in window pixels.
        double stageX = 0;
        double stageY = 0;
        // Contact area in window pixels; 0 where the device does not say.
        double sizeX = 0;
        double sizeY = 0;
        // 0 to 1; 1 where the device does not say.
        double pressure = 1;
    };

    // A key. Codes follow the common numbering of desktop key codes: Esc 27,
    // space 32, arrows 37 to 40, digits 48 to 57, letters 65 to 90 (upper
    // case), F1 to F12 112 to 123; 0 for a key outside it. The character
    // code is the character the key types (shift counted for letters), 0
    // for a key that types none.
    class Key : public core::types::RefCounted {
    public:
        int keyCode = 0;
        int charCode = 0;
    };

    // The pointer's position in window pixels.
    virtual double mouseX() const = 0;
    virtual double mouseY() const = 0;

    // Sets the pointer cursor to CURSOR_AUTO or CURSOR_BUTTON; another name
    // is traced and changes nothing.
    virtual void setCursor(const std::string& name) = 0;

    // Calls `fn` with every input event pushed from now on, by any input
    // service, until the subscription ends. Listeners are called in the
    // order they were added.
    using Listener = std::function<void(const InputEvent&)>;
    [[nodiscard]] static Subscription listen(Listener fn);

    // The touch point of a touch event.
    static Touch touchOf(const InputEvent& e);

protected:
    static bool knownCursor(const std::string& name);
    // Hands one event to the listeners, after any still being handed over.
    static void push(const InputEvent& event);
};

}  // namespace platform
