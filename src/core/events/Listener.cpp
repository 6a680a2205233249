/*
 * Builds the listeners that are not bound methods and holds the thunks that call them. Each
 * factory fills in the identity (owner, kind, and bits or id) and picks the thunk that reads the
 * same fields back, so a factory and its thunk must change together. A null handler gives the
 * empty listener.
 */
#include "core/events/Listener.h"

#include "core/utils/Trace.h"

namespace core::events {

using core::types::Function;
using core::types::Ref;
using core::types::RefCounted;
using core::types::Value;

Listener Listener::function(void (*fn)(Event&)) {
    Listener l;
    if (!fn) return l;
    l.kind_ = &typeid(fn);
    static_assert(sizeof(fn) <= sizeof(Bits));
    // Copied into zeroed bits, so two listeners of one function compare equal byte for byte.
    std::memcpy(l.bits_.data(), &fn, sizeof(fn));
    l.thunk_ = &callFree;
    return l;
}

Listener Listener::of(const Ref<RefCounted>& owner, std::string id, Body body) {
    Listener l;
    if (!body) return l;
    l.owner_ = owner.get();
    l.hold_ = owner;
    // The kind keeps an id listener apart from a function value with the same owner, even when the
    // id is empty.
    l.kind_ = &typeid(std::string);
    l.id_ = std::move(id);
    l.body_ = std::make_shared<const Body>(std::move(body));
    l.thunk_ = &callBody;
    return l;
}

Listener Listener::of(const Ref<Function>& fn) {
    Listener l;
    if (!fn) return l;
    l.owner_ = fn.get();
    l.hold_ = fn;
    l.kind_ = &typeid(Function);
    l.thunk_ = &callFunctionValue;
    return l;
}

void Listener::wrongEventClass(const Event& event) {
    TRACE("listener of another event class left out for \"", event.type, "\"");
}

void Listener::callBody(const Listener& l, Event& event) { (*l.body_)(event); }

void Listener::callFree(const Listener& l, Event& event) {
    void (*fn)(Event&);
    std::memcpy(&fn, l.bits_.data(), sizeof(fn));
    fn(event);
}

void Listener::callFunctionValue(const Listener& l, Event& event) {
    // The owner is the function itself; an unretained copy still names it.
    auto* fn = static_cast<const Function*>(l.owner_);
    fn->call({Value(Ref<Event>(&event))});
}

}  // namespace core::events
