#pragma once
// The program's dictionary: an insertion-ordered map on two parallel arrays,
// searched linearly from the first entry. Keys compare with the loose
// equality of `Value` (the number 1 and the text "1" name one entry).

#include <initializer_list>
#include <string>
#include <vector>

#include "core/types/Value.h"

namespace core::types {

class Object : public RefCounted {
public:
    Object() = default;
    // Pairs from a flat list: key 1, value 1, key 2, value 2, ...; an odd
    // length gives the last key the value null.
    explicit Object(const std::vector<Value>& flat);
    Object(std::initializer_list<Value> flat) : Object(std::vector<Value>(flat)) {}
    static Ref<Object> of(std::initializer_list<Value> flat) { return make<Object>(flat); }

    void set(const Value& key, Value value);
    Value get(const Value& key, const Value& fallback = Value()) const;
    bool hasOwnProperty(const Value& key) const;
    void remove(const Value& key);
    Value searchKey(const Value& value) const;
    size_t length() const { return keys.size(); }
    void clear();
    // Exchanges the entries at two places; equal or missing places do nothing.
    void swap(size_t i, size_t j);
    // Reorders the entries by their keys' texts, character code by character
    // code (largest first with invert).
    void sortKeys(bool invert = false);
    // "key=value" for each entry in order, joined by ",".
    std::string toString() const override;

    // The place of the key, or -1.
    int indexOfKey(const Value& key) const;

    std::vector<Value> keys;
    std::vector<Value> items;
};

}  // namespace core::types
