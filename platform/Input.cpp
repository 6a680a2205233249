#include "platform/Input.h"

#include "core/types/Value.h"
#include "core/utils/Trace.h"
#include "platform/Stage.h"

namespace platform {

using core::types::make;
using core::types::Value;

bool Input::knownCursor(const std::string& name) {
    if (name == CURSOR_AUTO || name == CURSOR_BUTTON) return true;
    TRACE("unknown cursor \"", name, "\" ignored");
    return false;
}

void Input::send(Stage* stage, const char* type) {
    if (stage) stage->dispatchEvent(type);
}

void Input::sendWheel(Stage* stage, double delta) {
    if (stage) stage->dispatchEvent(MOUSE_WHEEL, delta);
}

void Input::sendTouch(Stage* stage, const char* type, const Touch& touch) {
    if (!stage) return;
    // Each event gets its own copy: a listener may keep it.
    auto t = make<Touch>(touch);
    stage->dispatchEvent(type, Value(t));
}

void Input::sendKey(Stage* stage, const char* type, int keyCode, int charCode) {
    if (!stage) return;
    auto k = make<Key>();
    k->keyCode = keyCode;
    k->charCode = charCode;
    stage->dispatchEvent(type, Value(k));
}

}  // namespace platform
