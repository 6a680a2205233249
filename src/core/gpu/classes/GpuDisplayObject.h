#pragma once
// The engine's side of one object of the GPU layer: it holds the layer's
// handle of the object (`item`, untyped, set once when the adapter is made)
// and forwards every property change to the GPU bridge at once, keeping no
// copy of the state. Placement, alpha and visibility go straight to the
// handle when it takes them by direct call (platform::ModuleNode). `clip` is the
// node it stands for, when its maker names one (a plain link: the node
// holds its adapters).
//
// As the node's display object (IDisplayObject) it takes the node's
// write-through; an image or a text field holds no children and no drawable
// of its own, so the container operations do nothing here and GpuSprite
// gives them.

#include <string>

#include "core/display/IDisplayObject.h"
#include "core/gpu/classes/GpuBridge.h"
#include "core/types/Rectangle.h"
#include "core/types/RefCounted.h"
#include "core/types/Value.h"
#include "platform/ModuleNode.h"

namespace core::display {
class Clip;
}

namespace core::gpu::classes {

class GpuDisplayObject : public core::display::IDisplayObject {
public:
    // The handle of the GPU layer's object.
    core::types::Value item;
    // The node, or null.
    core::display::Clip* clip = nullptr;

    // Each passes the value to the bridge for `item` and returns it.
    double set_x(double v);
    double set_y(double v);
    double set_scaleX(double v);
    double set_scaleY(double v);
    double set_alpha(double v);
    bool set_visible(bool v);
    const std::string& set_blendMode(const std::string& mode);
    // Degrees in, radians to the GPU layer.
    double set_rotation(double degrees);
    // The clip rectangle in the object's own space; null clears it.
    void setMaskRect(const core::types::Ref<core::types::Rectangle>& rect);

    // ---- IDisplayObject ---------------------------------------------------
    void setX(double v) override { set_x(v); }
    void setY(double v) override { set_y(v); }
    void setScaleX(double v) override { set_scaleX(v); }
    void setScaleY(double v) override { set_scaleY(v); }
    void setRotation(double degrees) override { set_rotation(degrees); }
    void setAlpha(double v) override { set_alpha(v); }
    void setVisible(bool v) override { set_visible(v); }
    void setBlendMode(const std::string& mode) override { set_blendMode(mode); }
    void setMask(const core::types::Rectangle& box) override;
    void clearMask() override { setMaskRect(nullptr); }
    void addChild(const core::types::Ref<core::display::IDisplayObject>&) override {}
    void removeChild(const core::types::Ref<core::display::IDisplayObject>&) override {}
    void setChildIndex(const core::types::Ref<core::display::IDisplayObject>&, int) override {}
    core::display::IDisplayObject* getChildAt(int) const override { return nullptr; }
    void addImage(const core::display::clip::Graphics&) override {}
    core::types::Ref<core::display::IDisplayText> addTextField(const core::display::clip::Graphics&) override {
        return nullptr;
    }
    void removeDrawable() override {}
    // Straight to the handle when it takes writes by direct call (the
    // handle is set once, when the adapter is made); else through the
    // setters.
    core::display::PlacementWriter placementWriter() override;

    const core::types::Ref<GpuBridge>& bridge() const { return bridge_; }

protected:
    GpuDisplayObject(core::types::Ref<GpuBridge> bridge, core::display::Clip* clip)
        : clip(clip), bridge_(std::move(bridge)) {}
    core::types::Value call(GpuBridge::Op op, std::vector<core::types::Value> args) const;
    // Takes the layer's handle of the object.
    void hold(core::types::Value handle);
    // Passes the value to the operation for `item` and returns it.
    template <class T>
    const T& pass(GpuBridge::Op op, const T& v) const {
        if (bridge_) bridge_->call(op, item, core::types::Value(v));
        return v;
    }
    // The same for a property the handle may take by direct call.
    double write(GpuBridge::Op op, platform::ModuleNode::Property property, double v) const {
        if (platform::ModuleNode* n = direct()) {
            n->setProperty(property, v);
            return v;
        }
        return pass(op, v);
    }

private:
    // The handle as one that takes writes by direct call, while `item` is
    // still the handle it was found in; null otherwise.
    platform::ModuleNode* direct() const {
        return node_ && item.isHandle() && item.asHandle().get() == node_of_ ? node_ : nullptr;
    }

    core::types::Ref<GpuBridge> bridge_;
    platform::ModuleNode* node_ = nullptr;
    const core::types::RefCounted* node_of_ = nullptr;
};

}  // namespace core::gpu::classes
