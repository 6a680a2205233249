#pragma once
// The program's dictionary: an insertion-ordered map on two parallel arrays.
// Keys compare with the loose equality of `Value` (the number 1 and the text
// "1" name one entry); a look-up finds the first entry, in insertion order,
// whose key equals the one asked for.
//
// A map of more than `INDEX_FROM` entries keeps an index beside its arrays,
// built on its first look-up past that size and kept up by `set`, so a
// look-up or an added entry costs constant time and filling a map of n keys
// costs O(n), whatever the keys. Operations that move entries (`remove`,
// `swap`, `sortKeys`, `clear`) drop the index; the next look-up builds it
// again. The arrays are read through `keys()` and `items()` and changed only
// through the operations below, so the index always agrees with them.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/types/Value.h"

namespace core::types {

class Object : public RefCounted {
public:
    // Maps up to this many entries are searched from the first entry.
    static constexpr size_t INDEX_FROM = 8;

    Object();
    // Pairs from a flat list: key 1, value 1, key 2, value 2, ...; an odd
    // length gives the last key the value null.
    explicit Object(const std::vector<Value>& flat);
    Object(std::initializer_list<Value> flat) : Object(std::vector<Value>(flat)) {}
    static Ref<Object> of(std::initializer_list<Value> flat) { return make<Object>(flat); }
    // A copy holds the same entries and builds its own index when needed.
    Object(const Object& other);
    Object& operator=(const Object& other);
    ~Object() override;

    void set(const Value& key, Value value);
    Value get(const Value& key, const Value& fallback = Value()) const;
    bool hasOwnProperty(const Value& key) const;
    void remove(const Value& key);
    Value searchKey(const Value& value) const;
    size_t length() const { return keys_.size(); }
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

    // The keys and the values, in insertion order, place by place.
    const std::vector<Value>& keys() const { return keys_; }
    const std::vector<Value>& items() const { return items_; }
    // The value at a place (below `length()`), to change in place.
    Value& itemAt(size_t i) { return items_[i]; }

private:
    struct Index;
    void dropIndex();
    void indexEntry(size_t i) const;

    std::vector<Value> keys_;
    std::vector<Value> items_;
    mutable std::unique_ptr<Index> index_;
};

}  // namespace core::types
