#pragma once
// A timeline item: the template of one child node. It stands in every frame
// of one consecutive range of its node's timeline (one item object is shared
// by all of them), creates its node when a frame of the range is shown after
// a frame without it, and carries its keyframes, stored sparsely by frame
// number. On its own it creates a plain node; FrameItemSprite, FrameItemText
// and FrameItemDynamic create pictures, texts and instances of a class.
//
// Links: the item holds its live node (`clip`) and the node holds the item
// (`___frame_item`). The node's removal from its parent, by a frame or by any
// other code, clears `clip`; the node keeps `___frame_item`. Both links are
// strong: the loop ends when the node leaves its parent or the parent goes
// (it clears the links of its timeline's items). Only frame applications
// call `createClip`, and they add the node at once.
//
//   auto item = make<FrameItemSprite>("icon", Clip::BLEND_MODE_NORMAL, 12);
//   item->addPosition(0, make<Position>(0, 0, 0, 1, 1, 1, 0));
//   item->addPosition(5, make<Position>(40, 0, 0, 1, 1, 1, 0));
//   node->addInFrames(0, 9, item);

#include <string>
#include <vector>

#include "core/display/clip/clip_frame/Position.h"
#include "core/types/RefCounted.h"

namespace core::display {
class Clip;
}

namespace core::display::clip::clip_frame {

class FrameItemClip : public core::types::RefCounted {
public:
    FrameItemClip(std::string name, std::string blend_mode);
    // Out of line: the node class is only declared here.
    ~FrameItemClip() override;

    // Stores the keyframe for the frame, replacing an earlier one. A
    // negative frame or a null keyframe is ignored (traced).
    void addPosition(int frame, const core::types::Ref<Position>& position);

    // Gives the node this item as its `___frame_item`, the item's name when
    // the node has none (a class that names itself keeps its name) and the
    // item's blend mode.
    virtual void set_params();
    // Creates the node of the item's kind, stores it in `clip`, runs
    // `set_params` and returns the node.
    virtual core::types::Ref<Clip> createClip();

    // The keyframe stored at the frame or, failing that, the nearest one
    // before it, down to frame 0; it becomes `current_position` (null when
    // there is none) and, when found, is applied to the live node.
    void updateNearestPosition(int frame);
    // Applies the keyframe stored exactly at the frame to the live node;
    // nothing without a node or without such a keyframe.
    void updatePosition(int frame);
    // Whether a keyframe is stored exactly at the frame.
    bool isPosition(int frame) const;

    // The instance name given to the node.
    std::string name;
    std::string blend_mode;
    // Indexed by frame number; null where the item has no keyframe.
    std::vector<core::types::Ref<Position>> position;
    // The keyframe chosen at the last application of a frame holding the
    // item, or null.
    core::types::Ref<Position> current_position;
    // The live node, or null.
    core::types::Ref<Clip> clip;

protected:
    // The node of this kind, freshly made (its construction runs here).
    virtual core::types::Ref<Clip> newNode();
};

}  // namespace core::display::clip::clip_frame
