#pragma once
// A pointer event. For now it carries only the pointer dispatcher, which
// listeners of "scrolling_x" and "scrolling_y" join whatever node they are
// given to; the pointer input fills in the rest of the class.

#include "core/events/Event.h"
#include "core/events/EventDispatcher.h"

namespace core::events {

class MouseEvent : public Event {
public:
    using Event::Event;

    static constexpr const char* SCROLLING_X = "scrolling_x";
    static constexpr const char* SCROLLING_Y = "scrolling_y";

    // The pointer dispatcher, without owner. Made on first use, never
    // replaced; `clear()` empties it.
    static const core::types::Ref<EventDispatcher>& event_dispatcher() {
        static const core::types::Ref<EventDispatcher> pointer = core::types::make<EventDispatcher>();
        return pointer;
    }
};

}  // namespace core::events
