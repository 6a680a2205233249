#include "modules/gpu/framework/DisplayNode.h"

#include "modules/gpu/framework/Sprite.h"

namespace modules::gpu::framework {

const Affine& DisplayNode::localMatrix() {
    if (local_dirty_) {
        local_ = Affine::place(x_, y_, scale_x_, scale_y_, rotation_);
        local_dirty_ = false;
    }
    return local_;
}

void DisplayNode::setProperty(Property property, double v) {
    switch (property) {
        case Property::X: setX(v); break;
        case Property::Y: setY(v); break;
        case Property::ScaleX: setScaleX(v); break;
        case Property::ScaleY: setScaleY(v); break;
        case Property::Rotation: setRotation(v); break;
        case Property::Alpha: setAlpha(v); break;
        case Property::Visible: setVisible(v != 0); break;
    }
}

void DisplayNode::mark(uint8_t kind) {
    own_ |= kind;
    DisplayNode* top = this;
    for (DisplayNode* p = parent_; p; top = p, p = p->parent_) {
        // Marked so already: so is everything above it that the next frame
        // walks, and the top has counted it.
        if ((p->below_ & kind) == kind) return;
        p->below_ |= kind;
    }
    ++top->revision_;
}

void DisplayNode::setOnStage(bool on) {
    if (on_stage_ == on) return;
    on_stage_ = on;
    if (stageListener) {
        // Held for the call: the listener may drop the last other handle.
        core::types::Ref<DisplayNode> keep(this);
        stageListener(on);
    }
}

DrawState DisplayNode::drawState(const DrawState& parent) {
    DrawState s;
    s.alpha = parent.alpha * (alpha_ < 0 ? 0 : (alpha_ > 1 ? 1 : alpha_));
    s.m = parent.m * localMatrix();
    s.blend = blend_ ? *blend_ : parent.blend;
    s.clip = parent.clip;
    s.shows = parent.shows && visible_ && s.alpha > 0;
    return s;
}

}  // namespace modules::gpu::framework
