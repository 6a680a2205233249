#pragma once
// Type tests and construction by class. Classes are registered once, each
// with one line at start-up (or by the factory that makes the class's
// objects):
//
//   ClassUtils::registerClass<Bitmap>("Bitmap", [](const std::vector<Value>& a) {
//       return make<Bitmap>(a.at(0).toInt(), ...);
//   });
//   ClassUtils::registerClass<Sound>("Sound");   // default-constructed
//
// An object's class is found from its most derived C++ type. Texts, `Object`,
// `Array` and `Function` values have built-in classes; null, numbers and
// Booleans have none.

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/types/Array.h"
#include "core/types/Function.h"
#include "core/types/Value.h"
#include "core/utils/Class.h"

namespace core::utils {

class ClassUtils {
public:
    // Registers T under the name, with the factory (by default T's default
    // constructor); registering T again replaces its name and factory in the
    // same handle. Returns the handle.
    template <class T>
    static core::types::Ref<Class> registerClass(std::string name, Class::Factory factory = defaultFactory<T>()) {
        static_assert(std::is_base_of_v<core::types::RefCounted, T>, "classes are ref-counted");
        return add(std::move(name), typeid(T), &isA<T>, std::move(factory));
    }

    // The class registered for T, or null.
    template <class T>
    static core::types::Ref<Class> classOf() {
        return lookup(typeid(T));
    }
    // The class registered under the name, or null.
    static core::types::Ref<Class> forName(std::string_view name);

    // The value when it is an instance of the class, else null.
    static core::types::Value as(const core::types::Value& value, const core::types::Ref<Class>& cls);
    template <class T>
    static core::types::Ref<T> as(const core::types::Value& value) {
        return value.as<T>();
    }
    // The value itself.
    static const core::types::Value& get(const core::types::Value& value) { return value; }
    // The class of the value's own type; null for null, numbers, Booleans
    // and objects of a class never registered.
    static core::types::Ref<Class> getClass(const core::types::Value& value);
    // A new instance of the class made from the arguments in order; null
    // (traced) without a class or a factory.
    static core::types::Value createInstance(const core::types::Ref<Class>& cls,
                                             const std::vector<core::types::Value>& args = {});
    // Calls the function with the listed arguments: a null list calls it
    // without; a list of more than six calls nothing; a null function does
    // nothing. Returns the function's result (null when not called).
    static core::types::Value callFunction(const core::types::Ref<core::types::Function>& fn,
                                           const core::types::Ref<core::types::Array>& args);

    static constexpr std::size_t MAX_CALL_ARGUMENTS = 6;

private:
    template <class T>
    static bool isA(const core::types::Value& v) {
        return v.isHandle() && dynamic_cast<const T*>(v.asHandle().get()) != nullptr;
    }
    template <class T>
    static Class::Factory defaultFactory() {
        if constexpr (std::is_default_constructible_v<T>)
            return [](const std::vector<core::types::Value>&) { return core::types::Value(core::types::make<T>()); };
        else
            return nullptr;
    }
    static core::types::Ref<Class> add(std::string name, const std::type_info& type, Class::Test test,
                                       Class::Factory factory);
    static core::types::Ref<Class> lookup(const std::type_info& type);
};

}  // namespace core::utils
