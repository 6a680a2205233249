#include "core/events/KeyboardEvent.h"

#include <algorithm>

#include "core/display/Clip.h"
#include "core/events/InputHost.h"
#include "core/events/EventDispatcher.h"
#include "core/types/Function.h"
#include "core/types/Value.h"
#include "platform/Input.h"
#include "platform/Stage.h"
#include "core/utils/Static.h"

namespace core::events {

using core::types::Function;
using core::types::make;
using core::types::Ref;
using core::types::Value;
using platform::Input;

namespace {

// What `init` listens to (the input's key events, the window's unload) and
// `unload` lets go of.
core::utils::Static<std::vector<platform::Subscription>> subscriptions;

void removeListeners() { subscriptions.clear(); }

void broadcast(const char* type, int keyCode, int charCode) {
    const InputHost* host = InputHost::current();
    Ref<core::display::Clip> root(host ? host->root() : nullptr);
    if (root) root->get_eventDispatcher()->invoke(make<KeyboardEvent>(type, keyCode, charCode), EventDispatcher::INVOKE_TYPE_UP);
}

bool paused() {
    const InputHost* host = InputHost::current();
    return host && host->paused();
}

}  // namespace

void KeyboardEvent::init() {
    removeListeners();
    const InputHost* host = InputHost::current();
    platform::Stage* stage = host ? host->window() : nullptr;
    if (!stage) return;
    subscriptions.push_back(Input::listen([](const platform::InputEvent& e) {
        if (e.kind == platform::InputEvent::Kind::KeyDown) keyboard_down(e.keyCode, e.charCode);
        if (e.kind == platform::InputEvent::Kind::KeyUp) keyboard_up(e.keyCode, e.charCode);
    }));
    subscriptions.push_back(stage->listen(platform::Stage::UNLOAD, [](const Value&) { unload(); }));
}

void KeyboardEvent::unload() { removeListeners(); }

void KeyboardEvent::keyboard_down(int keyCode, int charCode) {
    if (paused()) return;
    if (!isDownKey(keyCode)) keys_down.push_back(keyCode);
    broadcast(KEY_DOWN, keyCode, charCode);
}

void KeyboardEvent::keyboard_up(int keyCode, int charCode) {
    // Released while paused: no event, but the key is no longer held (the
    // window gives all keys up when it loses focus, which is what pauses).
    std::erase(keys_down, keyCode);
    if (paused()) return;
    broadcast(KEY_UP, keyCode, charCode);
}

bool KeyboardEvent::isDownKey(int keyCode) {
    return std::find(keys_down.begin(), keys_down.end(), keyCode) != keys_down.end();
}

void KeyboardEvent::resetStatics() {
    removeListeners();
}

}  // namespace core::events
