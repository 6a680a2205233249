/*
 * Stores listeners in one list per type and delivers events to them, optionally through the
 * owner's node tree. invoke first passes the event to the children or the parent, then
 * callListeners walks the dispatcher's own list. Removal marks a record and leaves it in place
 * while its list is running; the last dispatch to finish purges it. That shared `removed`,
 * `running` and `waiting` state is what lets handlers change the lists they are called from.
 */
#include "core/events/EventDispatcher.h"

#include <algorithm>

namespace core::events {

using core::types::make;
using core::types::Ref;
using core::types::RefCounted;

// May be less than items.size(), since marked entries stay until the purge.
int EventDispatcher::List::count() const {
    int n = 0;
    for (const auto& r : items)
        if (!r->removed) ++n;
    return n;
}

EventDispatcher::Record* EventDispatcher::List::find(const Listener& l) const {
    for (const auto& r : items)
        if (!r->removed && r->listener == l) return r.get();
    return nullptr;
}

// Call it only while `running` is 0: it shifts the entries, and callListeners walks them by index.
void EventDispatcher::List::purge() {
    std::erase_if(items, [](const Ref<Record>& r) { return r->removed; });
    waiting = false;
}

EventDispatcher::List* EventDispatcher::findList(std::string_view type) const {
    for (const auto& l : types)
        if (l->type == type) return l.get();
    return nullptr;
}

void EventDispatcher::addEventListener(std::string_view type, const Listener& listener) {
    if (listener.empty()) return;
    List* list = findList(type);
    if (!list) {
        types.push_back(make<List>(std::string(type)));
        list = types.back().get();
    }
    // A removal made during a running dispatch is cancelled: the entry keeps
    // its place.
    for (const auto& r : list->items) {
        if (r->listener == listener) {
            r->removed = false;
            return;
        }
    }
    // The owner holds this dispatcher, so a record that held the owner in turn would form a cycle
    // and neither would be freed.
    bool ownOwner = parent && listener.owner() == static_cast<RefCounted*>(parent);
    list->items.push_back(make<Record>(ownOwner ? listener.unretained() : listener));
}

// The purge can free `record`, so it must not be used after this call.
void EventDispatcher::dropRecord(List& list, Record& record) {
    record.removed = true;
    if (list.running > 0)
        list.waiting = true;
    else
        list.purge();
}

void EventDispatcher::removeEventListener(std::string_view type, const Listener& listener) {
    List* list = findList(type);
    if (!list) return;
    if (Record* r = list->find(listener)) dropRecord(*list, *r);
}

bool EventDispatcher::hasEventListener(std::string_view type, const Listener& listener) const {
    List* list = findList(type);
    return list && list->find(listener);
}

void EventDispatcher::invoke(const Ref<Event>& event, int mode) {
    if (!event) return;
    // Checked once on entry, before the target is set and the tree is walked. A mute added by a
    // child's handler therefore does not stop the owner's own listeners in this dispatch.
    if (isEventDisable(event->type)) return;
    Ref<EventDispatcher> self(this);
    Ref<IEventNode> owner(parent);
    if (owner) {
        // Set before the event travels on, so a dispatch begun on a parent shows that parent as
        // target in its children's handlers too.
        if (!event->target) event->target = owner;
        if (mode == INVOKE_TYPE_UP) {
            // The children as they stand now: a child that a handler removes
            // (itself included) must not make its next sibling miss the event;
            // a child that has left the owner meanwhile is skipped.
            std::size_t n = owner->eventNodeChildCount();
            std::vector<Ref<IEventNode>> children;
            children.reserve(n);
            for (std::size_t i = 0; i < n; ++i) children.emplace_back(owner->eventNodeChildAt(i));
            for (const auto& child : children) {
                if (!child || child->eventNodeParent() != owner.get()) continue;
                Ref<EventDispatcher> d(child->eventNodeDispatcher());
                if (d) d->invoke(event, INVOKE_TYPE_UP);
            }
        } else if (mode == INVOKE_TYPE_DOWN) {
            // The parent's invoke climbs further before it calls its own listeners, so they run as
            // the recursion returns: root, middle node, then this one.
            Ref<IEventNode> up(owner->eventNodeParent());
            if (up) {
                Ref<EventDispatcher> d(up->eventNodeDispatcher());
                if (d) d->invoke(event, INVOKE_TYPE_DOWN);
            }
        }
    }
    // Looked up only after the tree walk, so listeners registered here by handlers of other nodes
    // are included. The handle keeps the list alive if a listener clears the type.
    Ref<List> list(findList(event->type));
    if (list) callListeners(*list, *event);
}

void EventDispatcher::callListeners(List& list, Event& event) {
    // Entries are only ever dropped while no dispatch of the type runs, so
    // the first n places stay the same for this whole walk; entries added
    // meanwhile come after them.
    struct Running {
        EventDispatcher& d;
        List& list;
        std::string outer;
        Running(EventDispatcher& d, List& l) : d(d), list(l), outer(std::move(d.current_event)) {
            ++list.running;
            d.current_event = list.type;
        }
        // Runs on an exception as well. With two nested dispatches of a type, the inner one lowers
        // `running` from 2 to 1 and purges nothing; the outer one reaches 0 and purges.
        ~Running() {
            d.current_event = std::move(outer);
            if (--list.running == 0 && list.waiting) list.purge();
        }
    } running(*this, list);

    // With three entries, one added by the second listener becomes the fourth and n stays 3.
    // Indexes are used because adding may reallocate the vector.
    const std::size_t n = list.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Record* r = list.items[i].get();
        if (!r->removed) r->listener(event);
    }
}

bool EventDispatcher::isEvents(std::initializer_list<std::string_view> list) const {
    for (auto t : list)
        if (findList(t)) return true;
    return false;
}

bool EventDispatcher::isEvents(const std::vector<std::string>& list) const {
    for (const auto& t : list)
        if (findList(t)) return true;
    return false;
}

int EventDispatcher::getCount(std::string_view type) const {
    List* list = findList(type);
    return list ? list->count() : 0;
}

void EventDispatcher::clearEvent(std::string_view type) {
    auto it = std::find_if(types.begin(), types.end(), [&](const Ref<List>& l) { return l->type == type; });
    if (it == types.end()) return;
    // Keeps the list alive past the erase. A listener registered for the type from here on goes
    // into a new list, which a dispatch still running on the old one does not see.
    Ref<List> list = *it;
    types.erase(it);
    dropAll(*list);
}

void EventDispatcher::clear() {
    // The registry is emptied before the records are dropped, so whatever their release sets off
    // finds no old lists in it.
    std::vector<Ref<List>> old;
    old.swap(types);
    disabled_events.clear();
    for (const auto& list : old) dropAll(*list);
}

void EventDispatcher::dropAll(List& list) {
    // A running dispatch of the list skips them all from now on.
    for (const auto& r : list.items) r->removed = true;
    if (list.running > 0)
        list.waiting = true;
    else
        list.purge();
}

void EventDispatcher::addEventDisable(std::string_view type) {
    if (!isEventDisable(type)) disabled_events.emplace_back(type);
}

void EventDispatcher::removeEventDisable(std::string_view type) {
    std::erase(disabled_events, type);
}

bool EventDispatcher::isEventDisable(std::string_view type) const {
    return std::find(disabled_events.begin(), disabled_events.end(), type) != disabled_events.end();
}

void EventDispatcher::detachOwner() {
    // Kept as RefCounted*, the type that owner() is compared with below. Clearing `parent` first
    // means later dispatches reach only the listeners here and no longer the tree.
    RefCounted* old = parent;
    parent = nullptr;
    if (!old) return;
    for (const auto& list : types) {
        bool any = false;
        for (const auto& r : list->items)
            if (r->listener.owner() == old && !r->removed) {
                r->removed = true;
                any = true;
            }
        if (!any) continue;
        if (list->running > 0)
            list->waiting = true;
        else
            list->purge();
    }
}

}  // namespace core::events
