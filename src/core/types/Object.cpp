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

bool Object::hasOwnProperty(const Value& key) const {
    return indexOfKey(key) >= 0;
}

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
    // Keys compare by their texts' character codes up to the shorter length.
    // Two keys where one begins with the other are left in any order by that
    // rule; the shorter goes first here, which keeps the comparison a strict
    // order for the sort.
    std::vector<std::string> texts;
    texts.reserve(keys.size());
    for (const Value& k : keys) texts.push_back(k.toText());
    std::vector<size_t> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto before = [&](size_t ia, size_t ib) {
        const std::string& ta = texts[ia];
        const std::string& tb = texts[ib];
        size_t n = std::min(ta.size(), tb.size());
        for (size_t i = 0; i < n; ++i) {
            unsigned char ca = ta[i], cb = tb[i];
            if (ca != cb) return invert ? ca > cb : ca < cb;
        }
        return ta.size() < tb.size();
    };
    std::stable_sort(order.begin(), order.end(), before);
    std::vector<Value> k2, i2;
    k2.reserve(order.size());
    i2.reserve(order.size());
    for (size_t i : order) {
        k2.push_back(std::move(keys[i]));
        i2.push_back(std::move(items[i]));
    }
    keys = std::move(k2);
    items = std::move(i2);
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
