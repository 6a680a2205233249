/*
 * Converts a dynamic value to a Boolean, number or text, compares two values across kinds, and
 * joins a list into text. Each conversion switches on the kind, so the direct accessors run only
 * on a kind already tested. Loose equality falls back on the number conversion for mixed kinds,
 * while list text and value text call each other, so nested lists are written out in depth.
 */
#include "core/types/Value.h"

#include <cmath>
#include <typeinfo>

#include "core/types/Array.h"
#include "core/types/Function.h"
#include "core/types/Numbers.h"
#include "core/types/Object.h"

namespace core::types {

bool Value::isObject() const { return static_cast<bool>(asObject()); }
bool Value::isArray() const { return static_cast<bool>(asArray()); }
bool Value::isFunction() const { return static_cast<bool>(asFunction()); }

Ref<Object> Value::asObject() const { return as<Object>(); }
Ref<Array> Value::asArray() const { return as<Array>(); }
Ref<Function> Value::asFunction() const { return as<Function>(); }

bool Value::toBool() const {
    switch (kind()) {
        case Kind::Null: return false;
        case Kind::Boolean: return asBool();
        // NaN needs its own test: it differs from 0, so the first comparison alone would make it
        // true.
        case Kind::Number: return asNumber() != 0 && !std::isnan(asNumber());
        case Kind::Text: return !asText().empty();
        case Kind::Handle: return true;
    }
    return false;
}

double Value::toNumber() const {
    switch (kind()) {
        case Kind::Null: return 0;
        case Kind::Boolean: return asBool() ? 1 : 0;
        case Kind::Number: return asNumber();
        case Kind::Text: return Numbers::textToNumber(asText());
        case Kind::Handle: return std::nan("");
    }
    return 0;
}

int32_t Value::toInt() const { return Numbers::toInt(toNumber()); }

std::string Value::toText() const {
    switch (kind()) {
        case Kind::Null: return "null";
        case Kind::Boolean: return asBool() ? "true" : "false";
        case Kind::Number: return Numbers::toText(asNumber());
        case Kind::Text: return asText();
        case Kind::Handle: {
            if (isFunction()) return "function Function() {}";
            return asHandle()->toString();
        }
    }
    return "";
}

bool Value::looseEquals(const Value& a, const Value& b) {
    Kind ka = a.kind(), kb = b.kind();
    // Null is settled before any conversion: toNumber turns it into 0, which would make it equal
    // to 0 and false.
    if (ka == Kind::Null || kb == Kind::Null) return ka == kb;
    if (ka == Kind::Handle || kb == Kind::Handle)
        return ka == kb && a.asHandle().get() == b.asHandle().get();
    if (ka == Kind::Text && kb == Kind::Text) return a.asText() == b.asText();
    if (ka == Kind::Boolean && kb == Kind::Boolean) return a.asBool() == b.asBool();
    return a.toNumber() == b.toNumber();
}

std::string Array::toString() const {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        // A null element leaves its place empty but keeps its comma: "a", null, "b" gives "a,,b".
        if (!items[i].isNull()) out += items[i].toText();
    }
    return out;
}

}  // namespace core::types
