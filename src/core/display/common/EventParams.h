#pragma once
// One subscription of a `Node`: a handler registered for an event type
// through a target node, whose routing picks the dispatcher (the node's own,
// or a global one for the tick and scroll types).
//
// The entry keeps the handler only to find it again: the dispatcher's record
// is what keeps the handler's object alive. It holds its target while it
// lives, unless the target is the subscribing node itself (which would be a
// loop), so unregistering always reaches a live node.

#include <string>

#include "core/display/Clip.h"
#include "core/events/Listener.h"
#include "core/types/RefCounted.h"

namespace core::display::common {

class EventParams : public core::types::RefCounted {
public:
    // Records the subscription and registers the handler at once.
    EventParams(std::string type, Clip* subscriber, Clip* target, const core::events::Listener& handler);

    std::string type;
    core::events::Listener fun;
    // The handler is registered now.
    bool acting = false;

    // The node the handler is registered through.
    Clip* get_parent() const { return self_ ? self_ : held_.get(); }
    // Unregisters, once.
    void removeEvent();

private:
    Clip* self_ = nullptr;
    core::types::Ref<Clip> held_;
};

}  // namespace core::display::common
