#include "modules/gpu/framework/DisplayNode.h"

#include "modules/gpu/framework/Sprite.h"

namespace modules::gpu::framework {

DisplayNode::~DisplayNode() {
    if (list_) list_->forget(record_);
}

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

void DisplayNode::describe(Placement& r) const {
    r.x = x_, r.y = y_, r.scale_x = scale_x_, r.scale_y = scale_y_, r.rotation = rotation_;
    r.alpha = alpha_;
    r.local_dirty = true;
    r.has_blend = blend_.has_value();
    r.blend = blend_.value_or(platform::BlendMode::Normal);
}

}  // namespace modules::gpu::framework
