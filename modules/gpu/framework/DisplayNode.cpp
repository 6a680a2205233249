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

void DisplayNode::touch() {
    if (!on_stage_) return;
    DisplayNode* top = this;
    while (top->parent_) top = top->parent_;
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

bool DisplayNode::drawState(const Affine& parent, double alpha, platform::BlendMode blend, Affine& m, double& a,
                            platform::BlendMode& b) {
    if (!visible_) return false;
    a = alpha * (alpha_ < 0 ? 0 : (alpha_ > 1 ? 1 : alpha_));
    if (!(a > 0)) return false;
    m = parent * localMatrix();
    b = blend_ ? *blend_ : blend;
    return true;
}

}  // namespace modules::gpu::framework
