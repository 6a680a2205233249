#include "core/types/Object.h"

#include <algorithm>

namespace core::types {

Object::Object(const std::vector<Value>& flat) {
    for (size_t i = 0; i < flat.size(); i += 2)
        set(flat[i], i + 1 < flat.size() ? flat[i + 1] : Value());
}

int Object::indexOfKey(const Value& key) const {
    for (size_t i = 0; i < keys.size(); ++i)
        if (Value::looseEquals(keys[i], key)) return static_cast<int>(i);
    return -1;
}

void Object::set(const Value& key, Value value) {
    int i = indexOfKey(key);
    if (i >= 0) {
        items[i] = std::move(value);
    } else {
        keys.push_back(key);
        items.push_back(std::move(value));
    }
}

Value Object::get(const Value& key, const Value& fallback) const {
    int i = indexOfKey(key);
    return i >= 0 ? items[i] : fallback;
}

bool Object::hasOwnProperty(const Value& key) const { return indexOfKey(key) >= 0; }

void Object::remove(const Value& key) {
    int i = indexOfKey(key);
    if (i < 0) return;
    keys.erase(keys.begin() + i);
    items.erase(items.begin() + i);
}

Value Object::searchKey(const Value& value) const {
    for (size_t i = 0; i < items.size(); ++i)
        if (Value::looseEquals(items[i], value)) return keys[i];
    return Value();
}

void Object::clear() {
    keys.clear();
    items.clear();
}

void Object::swap(size_t i, size_t j) {
    if (i == j || i >= keys.size() || j >= keys.size()) return;
    std::swap(keys[i], keys[j]);
    std::swap(items[i], items[j]);
}

void Object::sortKeys(bool invert) {
    std::vector<Value> sorted = keys;
    auto cmp = [invert](const Value& a, const Value& b) {
        std::string ta = a.toText(), tb = b.toText();
        size_t n = std::min(ta.size(), tb.size());
        for (size_t i = 0; i < n; ++i) {
            unsigned char ca = ta[i], cb = tb[i];
            if (ca != cb) return invert ? ca > cb : ca < cb;
        }
        return false;
    };
    std::stable_sort(sorted.begin(), sorted.end(), cmp);
    for (size_t i = 0; i < sorted.size(); ++i) {
        for (size_t j = i; j < keys.size(); ++j) {
            if (keys[j] == sorted[i]) {
                swap(i, j);
                break;
            }
        }
    }
}

std::string Object::toString() const {
    std::string out;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i) out += ',';
        out += keys[i].toText();
        out += '=';
        out += items[i].toText();
    }
    return out;
}

}  // namespace core::types
