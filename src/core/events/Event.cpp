/*
 * Creates the shared dispatcher, which has no owner node, on the first call.
 */
#include "core/events/Event.h"

#include "core/events/EventDispatcher.h"

namespace core::events {

const core::types::Ref<EventDispatcher>& Event::event_dispatcher() {
    static const core::types::Ref<EventDispatcher> global = core::types::make<EventDispatcher>();
    return global;
}

}  // namespace core::events
