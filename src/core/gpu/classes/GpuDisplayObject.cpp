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

double GpuDisplayObject::set_x(double v) { return pass(GpuBridge::setX, v); }
double GpuDisplayObject::set_y(double v) { return pass(GpuBridge::setY, v); }
double GpuDisplayObject::set_scaleX(double v) { return pass(GpuBridge::setScaleX, v); }
double GpuDisplayObject::set_scaleY(double v) { return pass(GpuBridge::setScaleY, v); }
double GpuDisplayObject::set_alpha(double v) { return pass(GpuBridge::setAlpha, v); }
bool GpuDisplayObject::set_visible(bool v) { return pass(GpuBridge::setVisible, v); }
const std::string& GpuDisplayObject::set_blendMode(const std::string& mode) {
    return pass(GpuBridge::setBlendMode, mode);
}

double GpuDisplayObject::set_rotation(double degrees) {
    if (bridge_) bridge_->call(GpuBridge::setRotation, item, degrees * MathUtils::DEG2RAD);
    return degrees;
}

void GpuDisplayObject::setMaskRect(const Ref<Rectangle>& rect) { call(GpuBridge::setClipRect, {item, rect}); }

void GpuDisplayObject::setMask(const Rectangle& box) {
    setMaskRect(make<Rectangle>(box.x, box.y, box.width, box.height));
}

}  // namespace core::gpu::classes
