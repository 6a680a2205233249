/*
 * Keeps a registry of class handles for type tests and construction, and calls functions with a
 * list of arguments. Registration and class lookup key on the exact C++ type, while the handle
 * tests accept derived types too. An object can therefore pass the test of a class that getClass
 * does not return for it. Lookups scan the registry from the front, built-in classes first.
 */
#include "core/utils/ClassUtils.h"

#include "core/types/Object.h"
#include "core/utils/Trace.h"

namespace core::utils {

using core::types::Array;
using core::types::Function;
using core::types::make;
using core::types::Object;
using core::types::Ref;
using core::types::Value;

namespace {

template <class T>
bool isHandleOf(const Value& v) {
    return v.isHandle() && dynamic_cast<const T*>(v.asHandle().get()) != nullptr;
}

std::vector<Ref<Class>>& registry() {
    // Built on first use, so a registration during static initialization finds the vector ready,
    // with the built-in classes in front.
    static std::vector<Ref<Class>> classes = [] {
        std::vector<Ref<Class>> c;
        c.push_back(make<Class>("String", typeid(std::string), [](const Value& v) { return v.isText(); },
                                [](const std::vector<Value>& a) { return Value(a.empty() ? std::string() : a[0].toText()); }));
        c.push_back(make<Class>("Object", typeid(Object), &isHandleOf<Object>,
                                [](const std::vector<Value>&) { return Value(make<Object>()); }));
        c.push_back(make<Class>("Array", typeid(Array), &isHandleOf<Array>,
                                [](const std::vector<Value>& a) { return Value(make<Array>(a)); }));
        c.push_back(make<Class>("Function", typeid(Function), &isHandleOf<Function>,
                                [](const std::vector<Value>&) { return Value(make<Function>(nullptr)); }));
        return c;
    }();
    return classes;
}

}  // namespace

Ref<Class> ClassUtils::add(std::string name, const std::type_info& type, Class::Test test, Class::Factory factory) {
    // The type decides whether this is a new class, not the name. Updating the known handle in
    // place lets its holders see the new name and factory.
    if (Ref<Class> known = lookup(type)) {
        known->name = std::move(name);
        known->test = test;
        known->factory = std::move(factory);
        return known;
    }
    registry().push_back(make<Class>(std::move(name), type, test, std::move(factory)));
    return registry().back();
}

Ref<Class> ClassUtils::lookup(const std::type_info& type) {
    for (const auto& c : registry())
        if (*c->type == type) return c;
    return nullptr;
}

Ref<Class> ClassUtils::forName(std::string_view name) {
    // Names are not kept unique: when two types share one, the earlier registration wins.
    for (const auto& c : registry())
        if (c->name == name) return c;
    return nullptr;
}

Value ClassUtils::as(const Value& value, const Ref<Class>& cls) {
    if (!cls || !cls->isInstance(value)) return Value();
    return value;
}

Ref<Class> ClassUtils::getClass(const Value& value) {
    if (value.isText()) return lookup(typeid(std::string));
    if (!value.isHandle()) return nullptr;
    // RefCounted is polymorphic, so typeid on this reference gives the object's most derived type.
    const auto& obj = *value.asHandle();
    Ref<Class> c = lookup(typeid(obj));
    if (!c) TRACE("no class registered for ", typeid(obj).name());
    return c;
}

Value ClassUtils::createInstance(const Ref<Class>& cls, const std::vector<Value>& args) {
    if (!cls) {
        TRACE("createInstance without a class");
        return Value();
    }
    if (!cls->factory) {
        TRACE("class ", cls->name, " has no factory");
        return Value();
    }
    return cls->factory(args);
}

Value ClassUtils::callFunction(const Ref<Function>& fn, const Ref<Array>& args) {
    if (!fn) return Value();
    if (!args) return fn->call({});
    // Six arguments still go through; seven return null without a call, which looks the same as a
    // function that returned null.
    if (args->length() > MAX_CALL_ARGUMENTS) return Value();
    return fn->call(args->items);
}

}  // namespace core::utils
