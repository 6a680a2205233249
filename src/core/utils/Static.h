#pragma once
// One home for a class's static state. A static field is declared once, with
// its start value, as a `Static<T>`:
//
//   static inline core::utils::Static<bool> usingGpu{false};
//   static inline core::utils::Static<core::types::Ref<Root>> root;
//   static inline core::utils::Static<std::vector<int>> keys_down;
//
// and reads and writes as a plain T: it converts to T&, takes assignments,
// arithmetic updates, `->` and `*`; a class-type T is a base of its Static,
// so its members are reached with `.` as before. Every Static registers
// itself, at its construction, with `Statics`; `Statics::resetAll()` gives
// every registered field its start value again, which is what lets a test
// boot the program twice in one process. Nothing else resets a field by
// hand, and a new static is one declaration.
//
// A start value is kept as given (a copy) when T can be copied; otherwise
// (a unique owner) the start value is T's default. Reset runs in two
// passes: every field is first given its start value, then the old values
// are destroyed, so a destructor that reads another static finds it at its
// start value, never half reset.
//
// Main thread only, like the rest of the engine.

#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <typeinfo>
#include <type_traits>
#include <utility>
#include <vector>

namespace core::utils {

class Statics {
public:
    // A registered field: gives itself its start value and hands its old
    // value back to be destroyed later.
    class Entry {
    public:
        virtual std::shared_ptr<void> takeAndRestart() = 0;
        // Whether the value equals its start value, where that can be told
        // (a value without a comparison counts as at its start when it is
        // empty, or else always).
        virtual bool atStart() const = 0;
        virtual const char* typeName() const = 0;

    protected:
        // Registers now.
        Entry();
        // Registers at the first use that may write (`enlist`): a value of
        // scalar type is then initialised at compile time, as a plain
        // static would be, so code running before the program's own
        // initialisers already reads its start value. A field never written
        // needs no reset.
        struct Deferred {};
        constexpr explicit Entry(Deferred) {}
        ~Entry();
        void enlist() {
            if (!listed_) listIn();
        }

    private:
        void listIn();
        bool listed_ = false;
    };

    // Every registered field back to its start value (see above).
    static void resetAll();
    // The fields given back to their start values, the same two passes; for
    // a class whose tests restart it alone.
    template <class... F>
    static void reset(F&... fields) {
        std::shared_ptr<void> old[] = {static_cast<Entry&>(fields).takeAndRestart()...};
        (void)old;
    }
    // How many fields are registered (a scalar one from its first use), and
    // the type names of those not at
    // their start values, in registration order (for tests).
    static std::size_t count();
    static std::vector<std::string> notAtStart();

private:
    friend class Entry;
    static std::vector<Entry*>& entries();
};

namespace static_detail {

// Copyable and comparable as far as can be told: a container answers for
// its elements too (std::vector of a move-only type claims to be copyable).
template <class T>
constexpr bool copyable() {
    if constexpr (requires { typename T::value_type; })
        return std::is_copy_constructible_v<T> && std::is_copy_constructible_v<typename T::value_type>;
    else
        return std::is_copy_constructible_v<T>;
}
template <class T>
constexpr bool comparable() {
    if constexpr (requires { typename T::value_type; })
        return std::equality_comparable<T> && std::equality_comparable<typename T::value_type>;
    else
        return std::equality_comparable<T>;
}

template <class T>
std::shared_ptr<void> keepOld(T&& old) {
    return std::make_shared<std::decay_t<T>>(std::forward<T>(old));
}

// Whether `value` is at its start value (see Statics::Entry::atStart).
template <class T, class S>
bool sameAsStart(const T& value, const S& start) {
    if constexpr (copyable<T>() && comparable<T>())
        return value == start;
    else if constexpr (comparable<T>() && std::default_initializable<T>)
        return value == T{};
    else if constexpr (std::is_constructible_v<bool, const T&>)
        return !static_cast<bool>(value);
    else if constexpr (requires { value.empty(); })
        return value.empty();
    else
        return true;
}

// A value of scalar type (number, flag, raw pointer): held as a member,
// converted implicitly.
template <class T>
class ScalarStatic : public Statics::Entry {
public:
    constexpr ScalarStatic() : Statics::Entry(Deferred{}), value_{}, start_{} {}
    constexpr ScalarStatic(T start) : Statics::Entry(Deferred{}), value_(start), start_(start) {}
    ScalarStatic(const ScalarStatic&) = delete;

    operator T&() noexcept { return mut(); }
    operator const T&() const noexcept { return value_; }
    T& get() noexcept { return mut(); }
    const T& get() const noexcept { return value_; }
    const T& startValue() const noexcept { return start_; }

    ScalarStatic& operator=(const ScalarStatic& o) {
        mut() = o.value_;
        return *this;
    }
    template <class U>
        requires std::is_assignable_v<T&, U&&>
    ScalarStatic& operator=(U&& v) {
        mut() = std::forward<U>(v);
        return *this;
    }

    // Arithmetic updates: the built-in ones take no converted left operand.
    template <class U>
    T& operator+=(const U& v) {
        return mut() += v;
    }
    template <class U>
    T& operator-=(const U& v) {
        return mut() -= v;
    }
    template <class U>
    T& operator*=(const U& v) {
        return mut() *= v;
    }
    template <class U>
    T& operator/=(const U& v) {
        return mut() /= v;
    }
    T& operator++() { return ++mut(); }
    T operator++(int) { return mut()++; }
    T& operator--() { return --mut(); }
    T operator--(int) { return mut()--; }

    // A raw pointer is used through the Static as through the pointer.
    T operator->() const noexcept
        requires std::is_pointer_v<T>
    {
        return value_;
    }

    std::shared_ptr<void> takeAndRestart() override {
        value_ = start_;
        return nullptr;
    }
    bool atStart() const override {
        if constexpr (std::is_floating_point_v<T>)
            return value_ == start_ || (value_ != value_ && start_ != start_);
        else
            return value_ == start_;
    }
    const char* typeName() const override { return typeid(T).name(); }

private:
    T& mut() noexcept {
        enlist();
        return value_;
    }

    T value_;
    T start_;
};

// A value of class type: the Static is a T, so every member and every
// function taking a T works on it unchanged. It adds no member of its own
// that a T could have (`get`, `reset`, ... stay T's).
template <class T>
class ClassStatic : public T, public Statics::Entry {
public:
    ClassStatic() : T(), start_() {}
    template <class... A>
        requires std::constructible_from<T, A&&...> && (sizeof...(A) > 0) && (copyable<T>())
    ClassStatic(A&&... start) : T(start...), start_(std::forward<A>(start)...) {}
    ClassStatic(const ClassStatic&) = delete;

    ClassStatic& operator=(const ClassStatic& o) {
        T::operator=(static_cast<const T&>(o));
        return *this;
    }
    template <class U>
        requires std::is_assignable_v<T&, U&&>
    ClassStatic& operator=(U&& v) {
        T::operator=(std::forward<U>(v));
        return *this;
    }

    std::shared_ptr<void> takeAndRestart() override {
        std::shared_ptr<void> old = keepOld(std::move(static_cast<T&>(*this)));
        if constexpr (copyable<T>())
            T::operator=(start_);
        else
            T::operator=(T{});
        return old;
    }
    bool atStart() const override { return sameAsStart(static_cast<const T&>(*this), start_); }
    const char* typeName() const override { return typeid(T).name(); }

private:
    // Not used for a T that cannot be copied: its start value is T{}.
    std::conditional_t<copyable<T>(), T, std::nullptr_t> start_;
};

template <class T>
using StaticBase = std::conditional_t<std::is_class_v<T>, ClassStatic<T>, ScalarStatic<T>>;

}  // namespace static_detail

template <class T>
class Static : public static_detail::StaticBase<T> {
    using Base = static_detail::StaticBase<T>;

public:
    using Base::Base;
    using Base::operator=;
    Static(const Static&) = delete;
};

}  // namespace core::utils
