#pragma once
// A second, simpler registry of functions by event type: function values of
// the runtime, each registered at most once per type, called in order with
// the event as their one argument.

#include <string_view>

#include "core/events/Event.h"
#include "core/types/Array.h"
#include "core/types/Function.h"
#include "core/types/Object.h"

namespace core::events {

class Callback : public core::types::RefCounted {
public:
    Callback() : types(core::types::make<core::types::Object>()) {}

    // Type -> `Array` of `Function`s, in the order added.
    core::types::Ref<core::types::Object> types;

    // Adds the function for the type unless it is there.
    void addCallback(std::string_view type, const core::types::Ref<core::types::Function>& fn);
    // Takes it out.
    void removeCallback(std::string_view type, const core::types::Ref<core::types::Function>& fn);
    // Calls the functions of the event's type that are registered when it
    // starts, skipping those taken out meanwhile.
    void invoke(const core::types::Ref<Event>& event);
    void clear();

    // Calls the function with the list's elements as its arguments (0 to 6;
    // with more it calls nothing).
    static core::types::Value runFunction(const core::types::Ref<core::types::Function>& fn,
                                          const core::types::Ref<core::types::Array>& args);
};

}  // namespace core::events
