#pragma once
// An event: an object with a text type, handed to every listener of that
// type. Subclasses carry more (`EventData`, the pointer and key events).
// Events are made with `make<Event>(type)` and passed by handle to
// `EventDispatcher::invoke`; a listener receives `Event&` and may keep it
// with `Ref<Event>(&event)`.

#include <string>

#include "core/events/IEventNode.h"
#include "core/types/RefCounted.h"

namespace core::events {

class EventDispatcher;

class Event : public core::types::RefCounted {
public:
    explicit Event(std::string type) : type(std::move(type)) {}

    // The event's name.
    std::string type;
    // The node on which the dispatch began: set by the first dispatcher with
    // an owner node that the event reaches, when it is still null. Stays
    // null on dispatchers without owner.
    core::types::Ref<IEventNode> target;

    // The global dispatcher of the per-tick events ("animation", "update",
    // "translation"). Made on first use, never replaced; `clear()` empties it.
    static const core::types::Ref<EventDispatcher>& event_dispatcher();

    static constexpr const char* UPDATE = "update";
    static constexpr const char* ANIMATION = "animation";
    static constexpr const char* ADDED = "added";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* ADDED_TO_ROOT = "added_TO_ROOT";
    static constexpr const char* REMOVED_FROM_ROOT = "removed_from_root";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* TRANSLATION = "translation";
    static constexpr const char* RENDER = "render";
    static constexpr const char* COMPLETE = "complete";
};

}  // namespace core::events
