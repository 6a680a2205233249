#pragma once
// A list shared by reference, like the runtime's arrays: copies of the handle
// see the same elements.

#include <initializer_list>
#include <vector>

#include "core/types/Value.h"

namespace core::types {

class Array : public RefCounted {
public:
    Array() = default;
    Array(std::initializer_list<Value> init) : items(init) {}
    explicit Array(std::vector<Value> v) : items(std::move(v)) {}

    static Ref<Array> of(std::initializer_list<Value> init) { return make<Array>(init); }

    size_t length() const { return items.size(); }
    Value at(size_t i) const { return i < items.size() ? items[i] : Value(); }
    void push(Value v) { items.push_back(std::move(v)); }
    // Elements' texts joined by ",".
    std::string toString() const override;

    std::vector<Value> items;
};

}  // namespace core::types
