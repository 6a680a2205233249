#pragma once
// The node that handles events: the base of every screen and of every
// widget that reacts to something. Each event type has a handler method of
// its own (empty here, overridden by subclasses), and the node keeps a book
// of the subscriptions it makes (`events_listener`), so that all of them end
// when it leaves the root.
//
// Life of a node's subscriptions:
// - made: the book holds "added_TO_ROOT" with `addToRoot`;
// - joining the root: `addToRoot` ends that subscription and subscribes
//   "removed_from_root" with `removeFromRoot`; overrides call the base first
//   and then subscribe what they need with `addEvent`;
// - leaving the root: `removeFromRoot` ends every subscription. Nothing
//   subscribes "added_TO_ROOT" again, so a later attach is not heard: the
//   program makes new nodes instead.
//
// `addEvent` is refused while the node is detached (except for
// "added_TO_ROOT"). Without a handler it takes the node's own method for
// the type:
//
//   addEvent(this, MouseEvent::CLICK);                 // mouseClick
//   addEvent(root, Event::RESIZE);                     // resize, heard on the root
//   addEvent(board, "game_update", &Piece::enterFrame); // an explicit handler
//
// A node that subscribes the pointer types on a child without handler makes
// that child a hit target running its own methods: the child swallows those
// events for everything beneath it.

#include <string>
#include <utility>
#include <vector>

#include "core/display/Clip.h"
#include "core/display/common/EventParams.h"
#include "core/events/Event.h"
#include "core/events/EventData.h"
#include "core/events/KeyboardEvent.h"
#include "core/events/Listener.h"
#include "core/events/MouseEvent.h"
#include "core/utils/Trace.h"

namespace core::display::common {

class Node : public Clip {
    TOL_NODE(Node, Clip)

public:
    // The subscriptions of one type, in the order they were made.
    struct Subscriptions {
        std::string type;
        std::vector<core::types::Ref<EventParams>> list;
    };
    // The book, types in the order they were first subscribed.
    std::vector<Subscriptions> events_listener;

    // Subscribes the handler (the node's own method for the type when none
    // is given) through the target. False, subscribing nothing, when the
    // node is detached (other than for "added_TO_ROOT") or the type already
    // has an entry with this target and the handler given.
    bool addEvent(Clip* target, const std::string& type);
    bool addEvent(Clip* target, const std::string& type, const core::events::Listener& handler);
    template <class C, class E>
    bool addEvent(Clip* target, const std::string& type, void (C::*method)(E&));

    // Without a handler: ends every subscription of the type. With one: the
    // first subscription of the type with that handler, whatever its target.
    void removeEvent(const std::string& type);
    void removeEvent(const std::string& type, const core::events::Listener& handler);
    template <class C, class E>
    void removeEvent(const std::string& type, void (C::*method)(E&));

    // Ends every subscription, types in the order first subscribed.
    void clearEvents();

    // The node's own method for the type, bound to it; empty for a type
    // outside the table of handlers.
    core::events::Listener handlerOf(const std::string& type);

    // ---- Handlers ------------------------------------------------------
    virtual void addToRoot(core::events::Event& e);
    virtual void removeFromRoot(core::events::Event& e);
    virtual void enterFrame(core::events::Event&) {}
    virtual void mouseOut(core::events::MouseEvent&) {}
    virtual void mouseOver(core::events::MouseEvent&) {}
    virtual void keyDown(core::events::KeyboardEvent&) {}
    virtual void keyUp(core::events::KeyboardEvent&) {}
    virtual void mouseClick(core::events::MouseEvent&) {}
    virtual void mouseDown(core::events::MouseEvent&) {}
    virtual void mouseUp(core::events::MouseEvent&) {}
    virtual void mouseWhell(core::events::MouseEvent&) {}
    virtual void scrollingX(core::events::EventData&) {}
    virtual void scrollingY(core::events::EventData&) {}
    virtual void touchBegin(core::events::MouseEvent&) {}
    virtual void touchEnd(core::events::MouseEvent&) {}
    virtual void touchMove(core::events::MouseEvent&) {}
    virtual void added(core::events::Event&) {}
    virtual void removed(core::events::Event&) {}
    virtual void resize(core::events::Event&) {}
    virtual void translation(core::events::Event&) {}

protected:
    Node() = default;
    void constructor();

private:
    template <class C, class E>
    core::events::Listener bound(void (C::*method)(E&));
    Subscriptions* find(const std::string& type);
};

template <class C, class E>
core::events::Listener Node::bound(void (C::*method)(E&)) {
    C* self = dynamic_cast<C*>(this);
    if (!self) {
        TRACE("handler of another class left out");
        return {};
    }
    return core::events::Listener::bind(self, method);
}

template <class C, class E>
bool Node::addEvent(Clip* target, const std::string& type, void (C::*method)(E&)) {
    core::events::Listener l = bound(method);
    if (l.empty()) return false;
    return addEvent(target, type, l);
}

template <class C, class E>
void Node::removeEvent(const std::string& type, void (C::*method)(E&)) {
    core::events::Listener l = bound(method);
    if (!l.empty()) removeEvent(type, l);
}

}  // namespace core::display::common
