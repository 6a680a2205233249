#pragma once
// A listener: what a dispatcher calls with the event, together with the
// identity that decides whether two registrations are the same one.
//
// Identity is (owner, handler). The owner is the object the handler belongs
// to (null for a free function); the handler is the method, the function or
// an explicit id. So binding the same method of the same object twice gives
// two equal listeners: a dispatcher registers it once, and removing it with a
// fresh `bind` finds it.
//
// The record keeps its owner alive (a listener keeps its object), except
// when it was made `unretained()`, or when it is registered on the owner's
// own dispatcher: there the dispatcher never holds its owner, which would
// close a loop node -> dispatcher -> node.
//
//   d->addEventListener("click", Listener::bind(this, &Button::mouseClick));
//   d->addEventListener("update", Listener::of(owner, "tick", [](Event& e) { ... }));
//   d->addEventListener("resize", Listener::function(&onResize));
//
// A bound method may take any event class (`void mouseClick(MouseEvent&)`);
// an event of another class reaching it is traced and not delivered.
//
// A retaining listener takes a strong handle of its owner: bind only objects
// already held by a `Ref` (not from inside a C++ constructor, where the count
// is still 0 and the listener's release would free the object).

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "core/events/Event.h"
#include "core/types/Function.h"
#include "core/types/RefCounted.h"

namespace core::events {

class Listener {
public:
    using Body = std::function<void(Event&)>;

    // The empty listener: calls nothing; registering it does nothing.
    Listener() = default;

    // A method of a ref-counted object. `obj` may be of a class derived
    // from the method's class.
    template <class O, class C, class E>
    static Listener bind(O* obj, void (C::*method)(E&)) {
        return bindMember<O, C, E>(obj, method);
    }
    template <class O, class C, class E>
    static Listener bind(O* obj, void (C::*method)(E&) const) {
        return bindMember<O, C, E>(obj, method);
    }
    template <class O, class M>
    static Listener bind(const core::types::Ref<O>& obj, M method) {
        return bind(obj.get(), method);
    }

    // A free function; identity is the function.
    static Listener function(void (*fn)(Event&));

    // A closure with an explicit identity: two listeners with the same owner
    // (may be null) and the same id are the same listener, whatever bodies
    // they carry; the body of the first registration is the one called.
    static Listener of(const core::types::Ref<core::types::RefCounted>& owner, std::string id, Body body);

    // A function value of the runtime, called with the event as its one
    // argument; identity is the function object.
    static Listener of(const core::types::Ref<core::types::Function>& fn);

    // The same listener (equal to this one) that does not keep its owner
    // alive. Whoever registers it removes it before the owner goes.
    Listener unretained() const {
        Listener l = *this;
        l.hold_.reset();
        return l;
    }

    // The owner that makes part of the identity, or null.
    core::types::RefCounted* owner() const { return owner_; }
    bool retainsOwner() const { return hold_.get() != nullptr; }
    bool empty() const { return thunk_ == nullptr; }

    // Calls the handler with the event.
    void operator()(Event& event) const {
        if (thunk_) thunk_(*this, event);
    }

    // Same owner and same handler.
    bool operator==(const Listener& o) const {
        return owner_ == o.owner_ && sameKind(kind_, o.kind_) && bits_ == o.bits_ && id_ == o.id_;
    }

private:
    using Thunk = void (*)(const Listener&, Event&);
    using Bits = std::array<unsigned char, 2 * sizeof(void*)>;

    template <class O, class C, class E, class M>
    static Listener bindMember(O* obj, M method) {
        static_assert(std::is_base_of_v<C, O>, "the object must be of the method's class");
        static_assert(std::is_base_of_v<core::types::RefCounted, C>, "bound objects must be ref-counted");
        static_assert(std::is_base_of_v<Event, E>, "a listener method takes an event");
        static_assert(sizeof(M) <= sizeof(Bits), "unexpected member pointer size");
        Listener l;
        if (!obj || !method) return l;
        C* self = obj;
        l.owner_ = static_cast<core::types::RefCounted*>(self);
        l.hold_ = core::types::Ref<core::types::RefCounted>(l.owner_);
        l.self_ = const_cast<void*>(static_cast<const void*>(self));
        l.kind_ = &typeid(M);
        std::memcpy(l.bits_.data(), &method, sizeof(M));
        l.thunk_ = &callMember<C, E, M>;
        return l;
    }

    template <class C, class E, class M>
    static void callMember(const Listener& l, Event& event) {
        M method;
        std::memcpy(&method, l.bits_.data(), sizeof(M));
        C* self = static_cast<C*>(l.self_);
        if constexpr (std::is_same_v<E, Event>) {
            (self->*method)(event);
        } else {
            E* e = dynamic_cast<E*>(&event);
            if (!e) {
                wrongEventClass(event);
                return;
            }
            (self->*method)(*e);
        }
    }

    static bool sameKind(const std::type_info* a, const std::type_info* b) {
        return a == b || (a && b && *a == *b);
    }
    static void wrongEventClass(const Event& event);
    static void callBody(const Listener& l, Event& event);
    static void callFree(const Listener& l, Event& event);
    static void callFunctionValue(const Listener& l, Event& event);

    core::types::RefCounted* owner_ = nullptr;
    core::types::Ref<core::types::RefCounted> hold_;
    void* self_ = nullptr;
    const std::type_info* kind_ = nullptr;
    Bits bits_{};
    std::string id_;
    Thunk thunk_ = nullptr;
    std::shared_ptr<const Body> body_;
};

}  // namespace core::events
