/*
 * Sends each property change of a GPU object out by one of two routes: a direct call on the handle
 * when it is a ModuleNode, otherwise a GpuBridge operation with `item` as first argument. `hold`
 * picks the route, so a derived constructor calls it before any setter is used. Text and
 * rectangles go through the bridge on both kinds of handle.
 */
#include "core/gpu/classes/GpuDisplayObject.h"

#include "core/utils/MathUtils.h"

namespace core::gpu::classes {

using core::types::make;
using core::types::Rectangle;
using core::types::Ref;
using core::types::Value;
using core::utils::MathUtils;

Value GpuDisplayObject::call(GpuBridge::Op op, std::vector<Value> args) const {
    return bridge_ ? bridge_->call(op, args) : Value();
}

// Both links are cleared first, so a value that is no handle leaves the object on the bridge
// route. `node_of_` remembers which handle `node_` was found in; `direct` compares it with `item`
// and gives up the direct route if `item` has been replaced. Neither link owns anything: `item`
// keeps the handle.
void GpuDisplayObject::hold(Value handle) {
    item = std::move(handle);
    node_ = nullptr;
    node_of_ = nullptr;
    if (!item.isHandle()) return;
    node_of_ = item.asHandle().get();
    node_ = dynamic_cast<platform::ModuleNode*>(const_cast<core::types::RefCounted*>(node_of_));
}

using Property = platform::ModuleNode::Property;

double GpuDisplayObject::set_x(double v) { return write(GpuBridge::setX, Property::X, v); }
double GpuDisplayObject::set_y(double v) { return write(GpuBridge::setY, Property::Y, v); }
double GpuDisplayObject::set_scaleX(double v) { return write(GpuBridge::setScaleX, Property::ScaleX, v); }
double GpuDisplayObject::set_scaleY(double v) { return write(GpuBridge::setScaleY, Property::ScaleY, v); }
double GpuDisplayObject::set_alpha(double v) { return write(GpuBridge::setAlpha, Property::Alpha, v); }
bool GpuDisplayObject::set_visible(bool v) {
    // Not done through `write`, because the two routes want different types: the node takes 1 or
    // 0, the bridge a bool.
    if (platform::ModuleNode* n = direct()) {
        n->setProperty(Property::Visible, v ? 1 : 0);
        return v;
    }
    return pass(GpuBridge::setVisible, v);
}
const std::string& GpuDisplayObject::set_blendMode(const std::string& mode) {
    return pass(GpuBridge::setBlendMode, mode);
}

// The caller gets its degrees back, not the converted value: 90 sends about 1.5708 and returns 90.
double GpuDisplayObject::set_rotation(double degrees) {
    write(GpuBridge::setRotation, Property::Rotation, degrees * MathUtils::DEG2RAD);
    return degrees;
}

core::display::PlacementWriter GpuDisplayObject::placementWriter() {
    using core::display::PlacementWriter;
    // The writer below casts one enum to the other by number, so a reordering in either must stop
    // the build, not write the wrong property.
    static_assert(int(PlacementWriter::X) == int(Property::X) && int(PlacementWriter::Y) == int(Property::Y) &&
                  int(PlacementWriter::ScaleX) == int(Property::ScaleX) &&
                  int(PlacementWriter::ScaleY) == int(Property::ScaleY) &&
                  int(PlacementWriter::Rotation) == int(Property::Rotation) &&
                  int(PlacementWriter::Alpha) == int(Property::Alpha) &&
                  int(PlacementWriter::Visible) == int(Property::Visible));
    platform::ModuleNode* n = direct();
    if (!n) return PlacementWriter::of(*this);
    // What set_x and the others send the handle, without this object.
    return {n, [](void* target, PlacementWriter::Property property, double v) {
                if (property == PlacementWriter::Rotation)
                    v *= MathUtils::DEG2RAD;
                else if (property == PlacementWriter::Visible)
                    v = v != 0 ? 1 : 0;
                static_cast<platform::ModuleNode*>(target)->setProperty(Property(property), v);
            }};
}

void GpuDisplayObject::setMaskRect(const Ref<Rectangle>& rect) { call(GpuBridge::setClipRect, {item, rect}); }

void GpuDisplayObject::setMask(const Rectangle& box) {
    setMaskRect(make<Rectangle>(box.x, box.y, box.width, box.height));
}

}  // namespace core::gpu::classes
