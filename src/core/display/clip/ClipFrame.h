#pragma once
// One frame of a node's timeline: the items shown in it, an optional label
// and an optional callback. Showing the frame (`apply`) rebuilds the node's
// children from the items:
//
//   1. every child that is not the live node of one of the frame's items is
//      removed, children that other code added included;
//   2. each item without a node gets one, unless other code removed the
//      item's node while a frame holding the item was shown (the item is
//      held back until a frame without it has been begun); every item
//      takes its keyframe at the frame or the nearest before it;
//   3. the items' nodes are added (new ones are positioned before they are
//      attached), and the children are ordered by the items' depths, lowest
//      first;
//   4. the callback runs last.
//
// Frame applications re-enter one another (removal and attach handlers may
// show frames of any node). A handler that shows a frame of the same node
// while one is applied (a removal handler calling gotoAndStop) begins an
// application of its own, and the running one stops at once: the node
// ends with exactly the items of the frame shown last, and only that
// frame's callback runs. Showing the frame being applied does nothing. A child that a handler adds to the node while the
// frame is applied stays a child, after the frame's own items.
//
// The callback is a plain function; one that captures its own node must do
// so by raw pointer (`[this] { remove(); }`): the frame is the node's, so a
// strong capture would keep the node alive for ever.

#include <functional>
#include <string>
#include <vector>

#include "core/display/clip/clip_frame/FrameItemClip.h"
#include "core/types/RefCounted.h"

namespace core::display {
class Clip;
}

namespace core::display::clip {

class ClipFrame : public core::types::RefCounted {
public:
    using Callback = std::function<void()>;

    explicit ClipFrame(std::string name = "") : name(std::move(name)) {}

    // Appends the item unless the frame holds it already.
    void addItem(const core::types::Ref<clip_frame::FrameItemClip>& item);
    void removeItem(const core::types::Ref<clip_frame::FrameItemClip>& item);
    bool holds(const clip_frame::FrameItemClip* item) const;

    // Shows this frame on the node, at the node's `currentFrame` (see the
    // top of this file). From the start of the application the node counts
    // as showing this frame (`___prev_frame`): a handler or callback that
    // shows the same frame again does nothing, and one that jumps elsewhere
    // leaves that other frame shown and recorded, this application
    // stopping at once.
    void apply(Clip& node);

    // The label; "" for none.
    std::string name;
    // In the order the builder added them; re-sorted by depth in place at
    // every application.
    std::vector<core::types::Ref<clip_frame::FrameItemClip>> items;
    // Null for none.
    Callback callback;
};

}  // namespace core::display::clip
