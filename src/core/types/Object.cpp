#include "core/types/Object.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace core::types {

// Where the first key of each kind of equality stands. Loose equality is
// not transitive (the texts "1" and "1.0" differ, yet both equal the number
// 1), so texts are found two ways: by their exact text (against text keys)
// and by their number (against number and Boolean keys); a number or a
// Boolean is found by its number against keys of both groups. The first
// place wins: a place once recorded is never overwritten.
struct Object::Index {
    std::unordered_map<std::string, size_t> text;      // text keys by text
    std::unordered_map<double, size_t> textByNumber;   // text keys by number (NaN left out)
    std::unordered_map<double, size_t> number;         // number and Boolean keys by number
    std::unordered_map<const void*, size_t> handle;    // handle keys by identity
    size_t null = SIZE_MAX;                            // the first null key
    size_t covered = 0;                                // keys_[0, covered) are recorded
};

namespace {

size_t earliest(const std::unordered_map<double, size_t>& m, double n) {
    if (std::isnan(n)) return SIZE_MAX;
    auto it = m.find(n);
    return it == m.end() ? SIZE_MAX : it->second;
}

}  // namespace

Object::Object(const std::vector<Value>& flat) {
    for (size_t i = 0; i < flat.size(); i += 2)
        set(flat[i], i + 1 < flat.size() ? flat[i + 1] : Value());
}

Object::Object(const Object& other) : RefCounted(other), keys_(other.keys_), items_(other.items_) {}

Object& Object::operator=(const Object& other) {
    if (this != &other) {
        keys_ = other.keys_;
        items_ = other.items_;
        dropIndex();
    }
    return *this;
}

Object::Object() = default;
Object::~Object() = default;

void Object::dropIndex() {
    index_.reset();
}

void Object::indexEntry(size_t i) const {
    Index& x = *index_;
    const Value& k = keys_[i];
    switch (k.kind()) {
        case Value::Kind::Null:
            if (x.null == SIZE_MAX) x.null = i;
            break;
        case Value::Kind::Handle:
            x.handle.emplace(k.asHandle().get(), i);
            break;
        case Value::Kind::Text: {
            x.text.emplace(k.asText(), i);
            const double n = k.toNumber();
            if (!std::isnan(n)) x.textByNumber.emplace(n, i);
            break;
        }
        case Value::Kind::Boolean:
        case Value::Kind::Number: {
            const double n = k.toNumber();
            if (!std::isnan(n)) x.number.emplace(n, i);
            break;
        }
    }
}

int Object::indexOfKey(const Value& key) const {
    if (keys_.size() <= INDEX_FROM) {
        for (size_t i = 0; i < keys_.size(); ++i)
            if (Value::looseEquals(keys_[i], key)) return static_cast<int>(i);
        return -1;
    }
    if (!index_) index_ = std::make_unique<Index>();
    Index& x = *index_;
    for (; x.covered < keys_.size(); ++x.covered) indexEntry(x.covered);
    size_t at = SIZE_MAX;
    switch (key.kind()) {
        case Value::Kind::Null:
            at = x.null;
            break;
        case Value::Kind::Handle: {
            auto it = x.handle.find(key.asHandle().get());
            if (it != x.handle.end()) at = it->second;
            break;
        }
        case Value::Kind::Text: {
            auto it = x.text.find(key.asText());
            if (it != x.text.end()) at = it->second;
            at = std::min(at, earliest(x.number, key.toNumber()));
            break;
        }
        case Value::Kind::Boolean:
        case Value::Kind::Number: {
            const double n = key.toNumber();
            at = std::min(earliest(x.number, n), earliest(x.textByNumber, n));
            break;
        }
    }
    return at == SIZE_MAX ? -1 : static_cast<int>(at);
}

void Object::set(const Value& key, Value value) {
    int i = indexOfKey(key);
    if (i >= 0) {
        items_[i] = std::move(value);
    } else {
        keys_.push_back(key);
        items_.push_back(std::move(value));
        // A recorded map records the new key on its next look-up.
    }
}

Value Object::get(const Value& key, const Value& fallback) const {
    int i = indexOfKey(key);
    return i >= 0 ? items_[i] : fallback;
}

bool Object::hasOwnProperty(const Value& key) const {
    return indexOfKey(key) >= 0;
}

void Object::remove(const Value& key) {
    int i = indexOfKey(key);
    if (i < 0) return;
    keys_.erase(keys_.begin() + i);
    items_.erase(items_.begin() + i);
    dropIndex();
}

Value Object::searchKey(const Value& value) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (Value::looseEquals(items_[i], value)) return keys_[i];
    return Value();
}

void Object::clear() {
    keys_.clear();
    items_.clear();
    dropIndex();
}

void Object::swap(size_t i, size_t j) {
    if (i == j || i >= keys_.size() || j >= keys_.size()) return;
    std::swap(keys_[i], keys_[j]);
    std::swap(items_[i], items_[j]);
    dropIndex();
}

void Object::sortKeys(bool invert) {
    // Keys compare by their texts' character codes up to the shorter length.
    // Two keys where one begins with the other are left in any order by that
    // rule; the shorter goes first here, which keeps the comparison a strict
    // order for the sort.
    std::vector<std::string> texts;
    texts.reserve(keys_.size());
    for (const Value& k : keys_) texts.push_back(k.toText());
    std::vector<size_t> order(keys_.size());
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
        k2.push_back(std::move(keys_[i]));
        i2.push_back(std::move(items_[i]));
    }
    keys_ = std::move(k2);
    items_ = std::move(i2);
    dropIndex();
}

std::string Object::toString() const {
    std::string out;
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (i) out += ',';
        out += keys_[i].toText();
        out += '=';
        out += items_[i].toText();
    }
    return out;
}

}  // namespace core::types
