#pragma once
// What a dispatcher needs from the node that owns it, so that an event can
// travel through the node tree (modes UP and DOWN of `EventDispatcher`).
// The scene-graph node derives from this class; nothing else has to.
//
// Contract for the implementing node:
// - it owns its dispatcher (`make<EventDispatcher>(this)`) and answers it
//   from `eventNodeDispatcher()`;
// - its parent link is plain (the parent holds the child, not the reverse);
// - children are counted and indexed in paint order; an index that is out of
//   range answers null;
// - its destructor calls `detachOwner()` on its dispatcher, so that a
//   dispatcher that outlives the node forgets it;
// - it is held by a `Ref` before anything dispatches on it (a dispatch holds
//   the owner for its duration).

#include <cstddef>

#include "core/types/RefCounted.h"

namespace core::events {

class EventDispatcher;

class IEventNode : public core::types::RefCounted {
public:
    // The node this one is a child of, or null.
    virtual IEventNode* eventNodeParent() const = 0;
    // The number of children now.
    virtual std::size_t eventNodeChildCount() const = 0;
    // The child at that place, or null when there is none.
    virtual IEventNode* eventNodeChildAt(std::size_t index) const = 0;
    // The node's own dispatcher (never null for a live node).
    virtual EventDispatcher* eventNodeDispatcher() const = 0;
};

}  // namespace core::events
