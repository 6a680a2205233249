#include "core/display/clip/ClipFrame.h"

#include <algorithm>

#include "core/display/Clip.h"

namespace core::display::clip {

using clip_frame::FrameItemClip;
using core::types::Ref;

namespace {

// Whether the node is the live node of one of the items.
bool madeByOneOf(const std::vector<Ref<FrameItemClip>>& list, const Clip* node) {
    for (const auto& i : list)
        if (i->clip.get() == node) return true;
    return false;
}

}  // namespace

void ClipFrame::addItem(const Ref<FrameItemClip>& item) {
    if (item && !holds(item.get())) items.push_back(item);
}

void ClipFrame::removeItem(const Ref<FrameItemClip>& item) {
    auto it = std::find(items.begin(), items.end(), item);
    if (it != items.end()) items.erase(it);
}

bool ClipFrame::holds(const FrameItemClip* item) const {
    for (const auto& i : items)
        if (i.get() == item) return true;
    return false;
}

void ClipFrame::apply(Clip& node) {
    Ref<Clip> self(&node);
    Ref<ClipFrame> keep(this);
    // The node counts as showing this frame from here on: a handler that
    // shows it again meanwhile does nothing, and one that shows another
    // frame begins an application of its own, which leaves exactly that
    // frame's items; this one then stops at once.
    const uint32_t seq = node.beginFrameApplication(keep);
    auto superseded = [&] { return !node.isLatestFrameApplication(seq); };
    const int f = node.get_currentFrame();
    // This application's own view of the items: handlers that run inside it
    // may re-sort the list.
    const std::vector<Ref<FrameItemClip>> list = items;

    // 1-2. Every child that no item of this frame made goes, in child
    // order. The item that made one lets go of it first, so the removal
    // does not hold the item back.
    std::vector<Ref<Clip>> gone;
    for (const auto& c : node.get_children())
        if (!madeByOneOf(list, c.get())) gone.push_back(c);
    for (const auto& c : gone) {
        if (const Ref<FrameItemClip>& it = c->get_frame_item(); it && it->clip == c) it->clip = nullptr;
        node.removeChild(c);
        if (superseded()) return;
    }

    // 3. Nodes for the items that lack one, unless other code removed the
    // item's node (the item is held back); then the keyframes.
    for (const auto& item : list) {
        if (!item->clip && !node.isItemHeldBack(item.get())) {
            item->createClip();
            if (superseded()) return;
        }
        item->updateNearestPosition(f);
    }

    // 4. New nodes are positioned before they are added (and attached).
    for (const auto& item : list) {
        if (Ref<Clip> c = item->clip) node.addChild(c);
        if (superseded()) return;
    }

    // 5-7. Children ordered by the items' depths, lowest first. A child
    // that no item made but that a handler added meanwhile stays, after
    // the frame's own items.
    std::stable_sort(items.begin(), items.end(), [](const Ref<FrameItemClip>& a, const Ref<FrameItemClip>& b) {
        const int da = a->current_position ? a->current_position->depth : 0;
        const int db = b->current_position ? b->current_position->depth : 0;
        return da < db;
    });
    // One list for every application: nothing runs between filling it and
    // its use, so a nested application cannot find it in use.
    static std::vector<Ref<Clip>> order;
    for (const auto& item : items)
        if (item->clip) order.push_back(item->clip);
    node.orderChildren(order);
    order.clear();

    // 9.
    if (callback) {
        Callback fn = callback;  // the callback may replace itself
        fn();
    }
}

}  // namespace core::display::clip
