/*
 * Keeps one array of functions per event type inside a runtime object and calls them with the
 * event. Adding creates the array on first use, and invoke walks a copy of it while checking each
 * function against the live one.
 */
#include "core/events/Callback.h"

#include "core/utils/ArrayUtils.h"
#include "core/utils/ClassUtils.h"

namespace core::events {

using core::types::Array;
using core::types::Function;
using core::types::make;
using core::types::Ref;
using core::types::Value;
using core::utils::ArrayUtils;

void Callback::addCallback(std::string_view type, const Ref<Function>& fn) {
    if (!fn) return;
    const Value key{std::string(type)};
    Ref<Array> list = types->get(key).asArray();
    if (!list) {
        list = make<Array>();
        // The registry gets a handle to the same array, so the function added below through `list`
        // is registered too.
        types->set(key, Value(Ref<Array>(list)));
    }
    const Value item{Ref<Function>(fn)};
    ArrayUtils::addToArray(list, item);
}

void Callback::removeCallback(std::string_view type, const Ref<Function>& fn) {
    const Value key{std::string(type)};
    const Value item{Ref<Function>(fn)};
    ArrayUtils::removeFromArray(types->get(key).asArray(), item);
}

void Callback::invoke(const Ref<Event>& event) {
    if (!event) return;
    const Value key{event->type};
    Ref<Array> list = types->get(key).asArray();
    if (!list) return;
    // The copy keeps the walk steady when a function changes the list; one added meanwhile waits
    // for the next invoke.
    const std::vector<Value> snapshot = list->items;
    std::vector<Value> args;
    args.emplace_back(Ref<Event>(event));
    for (const Value& v : snapshot) {
        // Still registered? (an earlier function may have taken it out, or
        // cleared the registry)
        if (types->get(key).asArray() != list || !ArrayUtils::isArray(list, v)) continue;
        if (auto fn = v.asFunction()) fn->call(args);
    }
}

void Callback::clear() { types->clear(); }

Value Callback::runFunction(const Ref<Function>& fn, const Ref<Array>& args) {
    return core::utils::ClassUtils::callFunction(fn, args);
}

}  // namespace core::events
