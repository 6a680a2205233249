#pragma once
// The one dynamic value: record trees, registries, event payloads and untyped
// bridge calls all carry it. A value is null, a Boolean, a number (64-bit
// float), a text (UTF-8) or a handle to a ref-counted object (an `Object`,
// an `Array`, a `Function` or any other object such as a node).

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "core/types/RefCounted.h"

namespace core::types {

class Object;
class Array;
class Function;

class Value {
public:
    enum class Kind { Null, Boolean, Number, Text, Handle };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int v) : v_(static_cast<double>(v)) {}
    Value(unsigned v) : v_(static_cast<double>(v)) {}
    Value(long v) : v_(static_cast<double>(v)) {}
    Value(long long v) : v_(static_cast<double>(v)) {}
    Value(double v) : v_(v) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(char* s) : v_(std::string(s)) {}
    // A raw pointer makes no value (it would silently become a Boolean):
    // objects travel as handles (Ref), texts as text.
    template <class T>
    Value(T*) = delete;
    template <class T>
    Value(const Ref<T>& r) : v_(fromHandle(Ref<RefCounted>(r))) {}
    template <class T>
    Value(Ref<T>&& r) : v_(fromHandle(Ref<RefCounted>(std::move(r)))) {}

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Boolean; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isText() const { return kind() == Kind::Text; }
    bool isHandle() const { return kind() == Kind::Handle; }
    bool isObject() const;
    bool isArray() const;
    bool isFunction() const;

    // Conversions in the runtime's manner: null and false are 0 and "null" /
    // "false"; a text is read as a whole-text number; a handle's text is its
    // own text form.
    bool toBool() const;
    double toNumber() const;
    int32_t toInt() const;
    std::string toText() const;

    // Direct access; the caller has checked the kind.
    bool asBool() const { return std::get<bool>(v_); }
    double asNumber() const { return std::get<double>(v_); }
    const std::string& asText() const { return std::get<std::string>(v_); }
    const Ref<RefCounted>& asHandle() const { return std::get<Ref<RefCounted>>(v_); }

    // The handle as a T, or null when the value holds no T.
    template <class T>
    Ref<T> as() const {
        if (!isHandle()) return nullptr;
        return ref_cast<T>(asHandle());
    }
    Ref<Object> asObject() const;
    Ref<Array> asArray() const;
    Ref<Function> asFunction() const;

    // The program's equality of keys and list elements: texts by content,
    // numbers by value, a number and a text (or Boolean) as numbers, null only
    // null, handles by identity.
    static bool looseEquals(const Value& a, const Value& b);
    // Same kind and same value (handles by identity).
    bool operator==(const Value& o) const { return v_ == o.v_; }

private:
    using Storage = std::variant<std::monostate, bool, double, std::string, Ref<RefCounted>>;
    // A null handle is the null value.
    static Storage fromHandle(Ref<RefCounted>&& r) {
        if (!r) return Storage();
        return Storage(std::move(r));
    }

    Storage v_;
};

}  // namespace core::types
