#pragma once
// The key events, and the keys now held (all static). Keys are heard as the
// input's typed events (`init`) and sent from the root in mode UP, so every node of the
// tree hears them, each after its descendants, the root last. While the loop
// is paused a press is ignored; a release then only lets the key go, so a
// key released during the pause is not held when the game resumes.

#include <string>
#include <vector>

#include "core/events/Event.h"
#include "core/utils/Static.h"

namespace core::events {

class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "key_down";
    static constexpr const char* KEY_UP = "key_up";

    static constexpr int KEY_CODE_LEFT = 37;
    static constexpr int KEY_CODE_UP = 38;
    static constexpr int KEY_CODE_RIGHT = 39;
    static constexpr int KEY_CODE_DOWN = 40;
    static constexpr int KEY_CODE_A = 65;
    static constexpr int KEY_CODE_D = 68;
    static constexpr int KEY_CODE_S = 83;
    static constexpr int KEY_CODE_W = 87;
    static constexpr int KEY_CODE_ESC = 27;

    KeyboardEvent(std::string type, int keyCode = 0, int charCode = 0)
        : Event(std::move(type)), keyCode(keyCode), charCode(charCode) {}

    // As the platform reports them (platform/Input.h).
    int keyCode;
    int charCode;

    // The key codes now held, each once, in the order pressed.
    static inline core::utils::Static<std::vector<int>> keys_down;

    // Listens on the stage for key press, key release and unload.
    static void init();
    static void keyboard_down(int keyCode, int charCode);
    static void keyboard_up(int keyCode, int charCode);
    // Removes the stage listeners of `init`.
    static void unload();
    static bool isDownKey(int keyCode);

    // No key held, the stage listeners gone (for tests).
    static void resetStatics();
};

}  // namespace core::events
