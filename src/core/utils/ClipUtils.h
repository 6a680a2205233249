#pragma once
// Small chores on nodes: showing a progress value on a node's timeline, and
// the distance between two nodes.
//
// Written over any node type (the node, `core::display::Clip`, is the one
// used), so that the utilities do not include the scene graph: the caller
// has the node and links core_display.

#include "core/types/Numbers.h"
#include "core/utils/MathUtils.h"

namespace core::utils {

class ClipUtils {
public:
    // Stops the node's timeline at the frame that shows the value (clamped
    // to [0, 1]; not a number counts as 0): round((frames - 1) * value).
    template <class Node>
    static void progress(Node& clip, double value) {
        if (!(value > 0)) value = 0;  // NaN too
        if (value > 1) value = 1;
        const double last = clip.get_totalFrames() - 1;
        clip.gotoAndStop(
            core::types::Numbers::toInt(core::types::Numbers::roundHalfUp(last * value)));
    }

    // The distance between the two nodes' positions in their parents'
    // spaces.
    template <class Node>
    static double getLength(const Node& a, const Node& b) {
        return MathUtils::getLength(a.get_x(), a.get_y(), b.get_x(), b.get_y());
    }
};

}  // namespace core::utils
