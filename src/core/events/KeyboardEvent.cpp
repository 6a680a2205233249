#include "core/events/KeyboardEvent.h"

#include <algorithm>

#include "core/Stage.h"
#include "core/events/EventDispatcher.h"
#include "core/types/Function.h"
#include "core/types/Value.h"
#include "platform/Input.h"
#include "platform/Stage.h"

namespace core::events {

using core::types::Function;
using core::types::make;
using core::types::Ref;
using core::types::Value;
using platform::Input;

namespace {

struct Listeners {
    Ref<Function> down, up, unload;
    platform::Stage* stage = nullptr;
};
Listeners listeners;

Ref<Function> withKey(void (*fn)(int, int)) {
    return Function::of([fn](const std::vector<Value>& args) {
        Ref<Input::Key> k = args.size() > 1 ? args[1].as<Input::Key>() : nullptr;
        if (k) fn(k->keyCode, k->charCode);
        return Value();
    });
}

void removeListeners() {
    if (platform::Stage* s = listeners.stage) {
        s->removeEventListener(Input::KEY_DOWN, listeners.down);
        s->removeEventListener(Input::KEY_UP, listeners.up);
        s->removeEventListener(platform::Stage::UNLOAD, listeners.unload);
    }
    listeners = Listeners();
}

void broadcast(const char* type, int keyCode, int charCode) {
    Ref<core::display::Clip> root = core::Stage::root;
    if (root) root->get_eventDispatcher()->invoke(make<KeyboardEvent>(type, keyCode, charCode), EventDispatcher::INVOKE_TYPE_UP);
}

}  // namespace

void KeyboardEvent::init() {
    removeListeners();
    platform::Stage* stage = core::Stage::stage;
    if (!stage) return;
    listeners.stage = stage;
    listeners.down = withKey(&keyboard_down);
    listeners.up = withKey(&keyboard_up);
    listeners.unload = Function::of([](const std::vector<Value>&) {
        unload();
        return Value();
    });
    stage->addEventListener(Input::KEY_DOWN, listeners.down);
    stage->addEventListener(Input::KEY_UP, listeners.up);
    stage->addEventListener(platform::Stage::UNLOAD, listeners.unload);
}

void KeyboardEvent::unload() { removeListeners(); }

void KeyboardEvent::keyboard_down(int keyCode, int charCode) {
    if (core::Stage::pause) return;
    if (!isDownKey(keyCode)) keys_down.push_back(keyCode);
    broadcast(KEY_DOWN, keyCode, charCode);
}

void KeyboardEvent::keyboard_up(int keyCode, int charCode) {
    // Released while paused: no event, but the key is no longer held (the
    // window gives all keys up when it loses focus, which is what pauses).
    std::erase(keys_down, keyCode);
    if (core::Stage::pause) return;
    broadcast(KEY_UP, keyCode, charCode);
}

bool KeyboardEvent::isDownKey(int keyCode) {
    return std::find(keys_down.begin(), keys_down.end(), keyCode) != keys_down.end();
}

void KeyboardEvent::___reset() {
    removeListeners();
}

}  // namespace core::events
