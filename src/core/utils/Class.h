#pragma once
// A class handle for reflection: the class's name, a test whether a value is
// an instance of it, and a factory that makes a new instance from a list of
// arguments. Handles are registered with `ClassUtils::registerClass`.

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/types/Value.h"

namespace core::utils {

class Class : public core::types::RefCounted {
public:
    using Factory = std::function<core::types::Value(const std::vector<core::types::Value>& args)>;
    using Test = bool (*)(const core::types::Value& value);

    Class(std::string name, const std::type_info& type, Test test, Factory factory)
        : name(std::move(name)), type(&type), test(test), factory(std::move(factory)) {}

    std::string name;
    // The C++ type whose objects are of this class (their most derived type).
    const std::type_info* type;
    Test test;
    Factory factory;

    bool isInstance(const core::types::Value& value) const { return test && test(value); }
};

}  // namespace core::utils
