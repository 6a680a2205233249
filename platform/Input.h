#pragma once
// Pointer, touch and key input of the window. The input itself arrives as
// named events on the application stage (`platform::Stage`), one at a time,
// between display frames, in the order the user made it:
//
//   "mouseMove", "mouseDown", "mouseUp"   the pointer, left button only;
//                    payload null. The pointer's position in window pixels
//                    is `mouseX()`, `mouseY()`, already moved to where the
//                    event happened.
//   "mouseWheel"     payload: the wheel's delta as a number, positive when
//                    turned away from the user.
//   "touchBegin", "touchMove", "touchEnd"
//                    payload: a `Touch`. Every touch point of a touch
//                    screen, one by one (there are no gesture events).
//   "keyDown", "keyUp"
//                    payload: a `Key`. Held keys repeat "keyDown".
//
// On a touch screen the primary touch point (the one that goes down while no
// other is down, until it goes up) is also the pointer: it arrives as its
// touch event followed by "mouseDown", "mouseMove" or "mouseUp". The pointer
// events a platform makes up from touches of its own never arrive in
// addition.
//
// The service in force answers the pointer position and sets the cursor.

#include <string>

#include "core/types/RefCounted.h"
#include "platform/Service.h"

namespace platform {

class Stage;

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

protected:
    static bool knownCursor(const std::string& name);
    // Sends one input event on the stage (no stage: nothing).
    static void send(Stage* stage, const char* type);
    static void sendWheel(Stage* stage, double delta);
    static void sendTouch(Stage* stage, const char* type, const Touch& touch);
    static void sendKey(Stage* stage, const char* type, int keyCode, int charCode);
};

}  // namespace platform
