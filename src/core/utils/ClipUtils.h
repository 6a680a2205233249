#pragma once
// Small chores on nodes: showing a progress value on a node's timeline, and
// the distance between two nodes.
//
// Kept in this header (inline) so that core_utils does not depend on the
// scene graph; users link core_display.

#include "core/display/Clip.h"
#include "core/types/Numbers.h"
#include "core/utils/MathUtils.h"

namespace core::utils {

class ClipUtils {
public:
    // Stops the node's timeline at the frame that shows the value (clamped
    // to [0, 1]; not a number counts as 0): round((frames - 1) * value).
    static void progress(core::display::Clip& clip, double value) {
        if (!(value > 0)) value = 0;  // NaN too
        if (value > 1) value = 1;
        const double last = clip.get_totalFrames() - 1;
        clip.gotoAndStop(
            core::types::Numbers::toInt(core::types::Numbers::roundHalfUp(last * value)));
    }

    // The distance between the two nodes' positions in their parents'
    // spaces.
    static double getLength(const core::display::Clip& a, const core::display::Clip& b) {
        return MathUtils::getLength(a.get_x(), a.get_y(), b.get_x(), b.get_y());
    }
};

}  // namespace core::utils
