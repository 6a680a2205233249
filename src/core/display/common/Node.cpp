/*
 * Keeps a node's event subscriptions in a book grouped by type, so that they can be ended one by
 * one, by type or all at once. addEvent picks a handler, wraps it with its target in an
 * EventParams and files that under its type; both removeEvent forms take the entry out of the book
 * before they tell it to end. The node starts with one subscription to itself, which addToRoot
 * exchanges for the one that later triggers clearEvents.
 */
#include "core/display/common/Node.h"

namespace core::display::common {

using core::events::Event;
using core::events::KeyboardEvent;
using core::events::Listener;
using core::events::MouseEvent;
using core::types::make;
using core::types::Ref;

void Node::constructor() { addEvent(this, Event::ADDED_TO_ROOT); }

// The pointer leads into the events_listener vector, so it holds only until a row is added or
// erased there.
Node::Subscriptions* Node::find(const std::string& type) {
    for (auto& s : events_listener)
        if (s.type == type) return &s;
    return nullptr;
}

// The table stores plain function pointers and no node, so one static copy serves all nodes and
// `this` is supplied at the lookup. The bound methods are virtual, so a call through them reaches
// a subclass's override.
Listener Node::handlerOf(const std::string& type) {
    struct Row {
        const char* type;
        Listener (*bind)(Node*);
    };
    // The handler table: one method per type.
    static const Row rows[] = {
        {Event::ADDED_TO_ROOT, [](Node* n) { return Listener::bind(n, &Node::addToRoot); }},
        {Event::REMOVED_FROM_ROOT, [](Node* n) { return Listener::bind(n, &Node::removeFromRoot); }},
        {Event::UPDATE, [](Node* n) { return Listener::bind(n, &Node::enterFrame); }},
        {MouseEvent::MOUSE_OUT, [](Node* n) { return Listener::bind(n, &Node::mouseOut); }},
        {MouseEvent::MOUSE_OVER, [](Node* n) { return Listener::bind(n, &Node::mouseOver); }},
        {KeyboardEvent::KEY_DOWN, [](Node* n) { return Listener::bind(n, &Node::keyDown); }},
        {KeyboardEvent::KEY_UP, [](Node* n) { return Listener::bind(n, &Node::keyUp); }},
        {MouseEvent::CLICK, [](Node* n) { return Listener::bind(n, &Node::mouseClick); }},
        {MouseEvent::MOUSE_DOWN, [](Node* n) { return Listener::bind(n, &Node::mouseDown); }},
        {MouseEvent::MOUSE_UP, [](Node* n) { return Listener::bind(n, &Node::mouseUp); }},
        {MouseEvent::MOUSE_WHELL, [](Node* n) { return Listener::bind(n, &Node::mouseWhell); }},
        {MouseEvent::SCROLLING_X, [](Node* n) { return Listener::bind(n, &Node::scrollingX); }},
        {MouseEvent::SCROLLING_Y, [](Node* n) { return Listener::bind(n, &Node::scrollingY); }},
        {MouseEvent::TOUCH_BEGIN, [](Node* n) { return Listener::bind(n, &Node::touchBegin); }},
        {MouseEvent::TOUCH_END, [](Node* n) { return Listener::bind(n, &Node::touchEnd); }},
        {MouseEvent::TOUCH_MOVE, [](Node* n) { return Listener::bind(n, &Node::touchMove); }},
        {Event::ADDED, [](Node* n) { return Listener::bind(n, &Node::added); }},
        {Event::REMOVED, [](Node* n) { return Listener::bind(n, &Node::removed); }},
        {Event::RESIZE, [](Node* n) { return Listener::bind(n, &Node::resize); }},
        {Event::TRANSLATION, [](Node* n) { return Listener::bind(n, &Node::translation); }},
    };
    for (const Row& r : rows)
        if (type == r.type) return r.bind(this);
    return {};
}

bool Node::addEvent(Clip* target, const std::string& type) { return addEvent(target, type, Listener()); }

bool Node::addEvent(Clip* target, const std::string& type, const Listener& handler) {
    if (!target) return false;
    // The one type accepted without a root is the type that announces the root; otherwise a new
    // node could not subscribe to it.
    if (!get_root() && type != Event::ADDED_TO_ROOT) return false;
    Subscriptions* s = find(type);
    if (s)
        for (const auto& p : s->list)
            if (p->fun == handler && p->get_parent() == target) return false;
    Listener fun = handler.empty() ? handlerOf(type) : handler;
    // Registering runs no handler, so the book can be extended in place.
    Ref<EventParams> entry = make<EventParams>(type, this, target, fun);
    // A row is made only when find saw none, so a type has at most one row. push_back may move the
    // rows, which is why `s` is taken afresh from the new one.
    if (!s) {
        events_listener.push_back(Subscriptions{type, {}});
        s = &events_listener.back();
    }
    s->list.push_back(entry);
    return true;
}

void Node::removeEvent(const std::string& type) {
    for (auto it = events_listener.begin(); it != events_listener.end(); ++it) {
        if (it->type != type) continue;
        // The entries move to a local list and the row goes first, so the book no longer shows the
        // type while the entries are being ended. The local handles keep them alive until then.
        std::vector<Ref<EventParams>> list = std::move(it->list);
        events_listener.erase(it);
        for (const auto& p : list) p->removeEvent();
        return;
    }
}

void Node::removeEvent(const std::string& type, const Listener& handler) {
    for (auto it = events_listener.begin(); it != events_listener.end(); ++it) {
        if (it->type != type) continue;
        auto& list = it->list;
        for (auto p = list.begin(); p != list.end(); ++p) {
            if (!((*p)->fun == handler)) continue;
            // This handle keeps the entry alive once the list has let go of it.
            Ref<EventParams> entry = *p;
            list.erase(p);
            // An emptied row is erased, so a later addEvent for the type starts a new row at the
            // end of the book.
            if (list.empty()) events_listener.erase(it);
            entry->removeEvent();
            return;
        }
        return;
    }
}

// Reads the front row afresh on each round, since removeEvent erases it. The type is passed as a
// copy because the original string lives in that row.
void Node::clearEvents() {
    while (!events_listener.empty()) removeEvent(std::string(events_listener.front().type));
}

void Node::addToRoot(Event&) {
    // Its removal waits for the end of this dispatch.
    removeEvent(Event::ADDED_TO_ROOT);
    // addEvent refuses this type while get_root() is null, so the root has to be set before the
    // handler runs.
    addEvent(this, Event::REMOVED_FROM_ROOT);
}

void Node::removeFromRoot(Event&) { clearEvents(); }

}  // namespace core::display::common
