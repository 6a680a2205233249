/*
 * Builds the node of a timeline item and moves it along the item's keyframes. createClip lets
 * newNode, the part subclasses replace, make the node and then runs set_params; the update methods
 * later copy a chosen keyframe onto it.
 */
#include "core/display/clip/clip_frame/FrameItemClip.h"

#include "core/display/Clip.h"
#include "core/utils/Trace.h"

namespace core::display::clip::clip_frame {

using core::types::Ref;

FrameItemClip::FrameItemClip(std::string name, std::string blend_mode)
    : name(std::move(name)), blend_mode(std::move(blend_mode)) {}

FrameItemClip::~FrameItemClip() = default;

void FrameItemClip::addPosition(int frame, const Ref<Position>& p) {
    if (frame < 0 || !p) {
        TRACE("addPosition: no keyframe for frame ", frame);
        return;
    }
    // Grows only as far as needed: frame 5 on an empty list makes six slots, 0 to 4 null.
    if (static_cast<int>(position.size()) <= frame) position.resize(frame + 1);
    position[frame] = p;
}

void FrameItemClip::set_params() {
    if (!clip) return;
    clip->set_frame_item(Ref<FrameItemClip>(this));
    if (!clip->get_name()) clip->set_name(name);
    clip->set_blendMode(blend_mode);
}

Ref<Clip> FrameItemClip::createClip() {
    // Building the node can run other code, so this reference keeps the item alive until
    // set_params has finished.
    Ref<FrameItemClip> self(this);
    clip = newNode();
    set_params();
    return clip;
}

Ref<Clip> FrameItemClip::newNode() {
    return Clip::create<Clip>();
}

void FrameItemClip::updateNearestPosition(int frame) {
    // Frames past the last keyframe are clamped: with keyframes at 0 and 5, frame 9 uses 5 and
    // frame 3 walks back to 0. An empty list gives -1 and so a null position.
    int f = std::min(frame, static_cast<int>(position.size()) - 1);
    while (f > 0 && !position[f]) --f;
    current_position = f >= 0 ? position[f] : nullptr;
    if (current_position && clip) current_position->setParams(*clip);
}

void FrameItemClip::updatePosition(int frame) {
    if (clip && isPosition(frame)) position[frame]->setParams(*clip);
}

bool FrameItemClip::isPosition(int frame) const {
    return frame >= 0 && frame < static_cast<int>(position.size()) && position[frame];
}

}  // namespace core::display::clip::clip_frame
