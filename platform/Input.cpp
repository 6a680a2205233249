/*
 * Keeps one shared list of listeners and hands them events one at a time, in push order. A push
 * appends its event and then drains the queue, unless a delivery is already running further up the
 * stack, in which case it returns at once and the outer loop picks the event up. List and snapshot
 * share each entry, while a subscription holds only a weak reference to it. Nothing here locks, so
 * listening, pushing and unsubscribing belong on one thread.
 */
#include "platform/Input.h"

#include <deque>
#include <memory>

#include "core/utils/Trace.h"

namespace platform {

namespace {

struct Entry {
    Input::Listener fn;
    // Needed besides leaving the list, because a snapshot being walked may still hold the entry.
    bool removed = false;
};

// The listeners, and the events waiting while one is being handed over.
struct Queue {
    std::vector<std::shared_ptr<Entry>> listeners;
    std::deque<InputEvent> waiting;
    bool delivering = false;
};

Queue& queue() {
    static Queue q;
    return q;
}

}  // namespace

const char* InputEvent::name() const {
    switch (kind) {
        case Kind::MouseMove: return Input::MOUSE_MOVE;
        case Kind::MouseDown: return Input::MOUSE_DOWN;
        case Kind::MouseUp: return Input::MOUSE_UP;
        case Kind::MouseWheel: return Input::MOUSE_WHEEL;
        case Kind::TouchBegin: return Input::TOUCH_BEGIN;
        case Kind::TouchMove: return Input::TOUCH_MOVE;
        case Kind::TouchEnd: return Input::TOUCH_END;
        case Kind::KeyDown: return Input::KEY_DOWN;
        case Kind::KeyUp: return Input::KEY_UP;
    }
    return "";
}

bool Input::knownCursor(const std::string& name) {
    if (name == CURSOR_AUTO || name == CURSOR_BUTTON) return true;
    TRACE("unknown cursor \"", name, "\" ignored");
    return false;
}

Subscription Input::listen(Listener fn) {
    auto entry = std::make_shared<Entry>(Entry{std::move(fn)});
    queue().listeners.push_back(entry);
    return Subscription([weak = std::weak_ptr<Entry>(entry)] {
        auto e = weak.lock();
        if (!e) return;
        e->removed = true;
        std::erase(queue().listeners, e);
    });
}

Input::Touch Input::touchOf(const InputEvent& e) {
    Touch t;
    t.touchPointID = e.touchId;
    t.stageX = e.x;
    t.stageY = e.y;
    t.sizeX = e.sizeX;
    t.sizeY = e.sizeY;
    t.pressure = e.pressure;
    return t;
}

void Input::push(const InputEvent& event) {
    Queue& q = queue();
    q.waiting.push_back(event);
    // Delivering from here would show later listeners the nested event before the one that caused
    // it.
    if (q.delivering) return;
    q.delivering = true;
    while (!q.waiting.empty()) {
        // Copied, since the pop destroys the queued element.
        const InputEvent e = q.waiting.front();
        q.waiting.pop_front();
        // A snapshot: a listener removed meanwhile is skipped, one added
        // meanwhile hears the next event on.
        const auto snapshot = q.listeners;
        for (const auto& l : snapshot)
            if (!l->removed) l->fn(e);
    }
    q.delivering = false;
}

}  // namespace platform
