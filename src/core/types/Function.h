#pragma once
// A callable value with identity: two handles to one Function are the same
// function. Bridge calls and untyped callbacks carry it.

#include <functional>
#include <vector>

#include "core/types/Value.h"

namespace core::types {

class Function : public RefCounted {
public:
    using Body = std::function<Value(const std::vector<Value>&)>;
    explicit Function(Body b) : body(std::move(b)) {}
    static Ref<Function> of(Body b) { return make<Function>(std::move(b)); }

    Value call(const std::vector<Value>& args = {}) const { return body ? body(args) : Value(); }

    Body body;
};

}  // namespace core::types
