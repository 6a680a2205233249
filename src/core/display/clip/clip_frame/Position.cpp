/*
 * Copies a keyframe's placement onto a node, leaving out depth, which ClipFrame::apply reads to
 * order the children.
 */
#include "core/display/clip/clip_frame/Position.h"

#include "core/display/Clip.h"

namespace core::display::clip::clip_frame {

void Position::setParams(Clip& node) const {
    node.set_x(x);
    node.set_y(y);
    node.set_rotation(rotation);
    node.set_scaleX(scale_x);
    node.set_scaleY(scale_y);
    node.set_alpha(alpha);
}

}  // namespace core::display::clip::clip_frame
