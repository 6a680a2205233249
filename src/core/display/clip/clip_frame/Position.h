#pragma once
// One keyframe of a timeline item: where the item's node stands on one
// frame, and its stacking rank among the frame's items.
//
//   item->addPosition(0, make<Position>(10, 20, 0, 1, 1, 1, 3));

#include <cstdint>

#include "core/types/RefCounted.h"

namespace core::display {
class Clip;
}

namespace core::display::clip::clip_frame {

class Position : public core::types::RefCounted {
public:
    Position(double x, double y, double rotation, double scale_x, double scale_y, double alpha,
             int32_t depth)
        : x(x), y(y), rotation(rotation), scale_x(scale_x), scale_y(scale_y), alpha(alpha), depth(depth) {}

    // Sets x, y, rotation, scaleX, scaleY and alpha on the node, in this
    // order, each through the node's setter (overrides included). The depth
    // is not the node's: the frame sorts its items by it.
    void setParams(Clip& node) const;

    double x;
    double y;
    // Degrees.
    double rotation;
    double scale_x;
    double scale_y;
    double alpha;
    // A higher depth is drawn above a lower one.
    int32_t depth;
};

}  // namespace core::display::clip::clip_frame
