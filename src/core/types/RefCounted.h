#pragma once
// Shared ownership for every object that the game treats as living "as long
// as somebody holds it": nodes, dispatchers, profiles, lists, maps. The count
// is intrusive, so a raw `this` can always be turned back into a strong
// handle (a handler that may remove its own node holds it for the call).
// The game runs on one thread; the count is not atomic.
//
// A `WeakRef` names an object without keeping it: a late callback (a
// download, a bridge reply, a timer, a device event) holds its target
// weakly and `lock()`s it for the call, which gives null once the object is
// gone or on its way out (its count at 0). The object and its weak handles
// share a small cell, made on the first weak handle, which the object
// clears when it dies and the last handle frees.

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace core::types {

class RefCounted;

namespace detail {
// What an object and its weak handles share.
struct WeakCell {
    const RefCounted* target;
    int handles = 0;
};
}  // namespace detail

class RefCounted {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) : refs_(0) {}
    RefCounted& operator=(const RefCounted&) { return *this; }
    virtual ~RefCounted() {
        if (!cell_) return;
        cell_->target = nullptr;
        if (cell_->handles == 0) delete cell_;
    }

    void retain() const noexcept { ++refs_; }
    void release() const noexcept {
        if (--refs_ == 0) delete this;
    }
    int refCount() const noexcept { return refs_; }

    // The object's text form, as a record writer or a text conversion shows
    // it; "[object]" for an object that gives none of its own.
    virtual std::string toString() const { return "[object]"; }

private:
    template <class T>
    friend class WeakRef;
    detail::WeakCell* weakCell() const {
        if (!cell_) cell_ = new detail::WeakCell{this};
        return cell_;
    }

    mutable int refs_ = 0;
    mutable detail::WeakCell* cell_ = nullptr;
};

// Strong handle. Null by default; compares by identity.
template <class T>
class Ref {
public:
    using element_type = T;

    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* p) noexcept : p_(p) {
        if (p_) p_->retain();
    }
    Ref(const Ref& o) noexcept : Ref(o.p_) {}
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) noexcept : Ref(o.get()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& o) noexcept : p_(o.detach()) {}
    ~Ref() {
        if (p_) p_->release();
    }

    Ref& operator=(Ref o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }

    // Gives up ownership without releasing; for converting moves.
    T* detach() noexcept { return std::exchange(p_, nullptr); }
    void reset() noexcept { Ref().swap(*this); }
    void swap(Ref& o) noexcept { std::swap(p_, o.p_); }

    template <class U>
    bool operator==(const Ref<U>& o) const noexcept {
        return static_cast<const void*>(p_) == static_cast<const void*>(o.get());
    }
    bool operator==(std::nullptr_t) const noexcept { return p_ == nullptr; }
    bool operator==(const T* o) const noexcept { return p_ == o; }

private:
    T* p_ = nullptr;
};

// Weak handle: see RefCounted. Null by default; `lock()` gives a strong
// handle while the object lives and is held, null afterwards.
template <class T>
class WeakRef {
public:
    WeakRef() noexcept = default;
    WeakRef(std::nullptr_t) noexcept {}
    WeakRef(const T* p) : cell_(p ? static_cast<const RefCounted*>(p)->weakCell() : nullptr), p_(const_cast<T*>(p)) {
        if (cell_) ++cell_->handles;
    }
    WeakRef(const Ref<T>& r) : WeakRef(r.get()) {}
    WeakRef(const WeakRef& o) noexcept : cell_(o.cell_), p_(o.p_) {
        if (cell_) ++cell_->handles;
    }
    WeakRef(WeakRef&& o) noexcept : cell_(std::exchange(o.cell_, nullptr)), p_(std::exchange(o.p_, nullptr)) {}
    WeakRef& operator=(WeakRef o) noexcept {
        std::swap(cell_, o.cell_);
        std::swap(p_, o.p_);
        return *this;
    }
    ~WeakRef() {
        if (cell_ && --cell_->handles == 0 && !cell_->target) delete cell_;
    }

    Ref<T> lock() const noexcept { return alive() ? Ref<T>(p_) : Ref<T>(); }
    // The object lives and is held by somebody.
    bool alive() const noexcept { return cell_ && cell_->target && cell_->target->refCount() > 0; }
    // Whether both name the same object (alive or not).
    bool operator==(const WeakRef& o) const noexcept { return cell_ == o.cell_; }

private:
    detail::WeakCell* cell_ = nullptr;
    T* p_ = nullptr;
};

// Allocates a plain ref-counted object. Node classes use their own factory,
// which also runs their two-step construction.
template <class T, class... A>
Ref<T> make(A&&... args) {
    return Ref<T>(new T(std::forward<A>(args)...));
}

// Checked downcast of a handle; null when the object is not a T.
template <class T, class U>
Ref<T> ref_cast(const Ref<U>& r) noexcept {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace core::types

template <class T>
struct std::hash<core::types::Ref<T>> {
    std::size_t operator()(const core::types::Ref<T>& r) const noexcept {
        return std::hash<const void*>()(r.get());
    }
};
