#include "core/gpu/classes/GpuTextField.h"

#include <cmath>

#include "core/types/Numbers.h"

namespace core::gpu::classes {

using core::types::Numbers;
using core::types::Rectangle;
using core::types::Ref;

GpuTextField::GpuTextField(Ref<GpuBridge> bridge, core::display::Clip* clip, const Format& f)
    : GpuDisplayObject(std::move(bridge), clip) {
    item = call(GpuBridge::createTextField,
                {Numbers::toInt(std::floor(f.width)), Numbers::toInt(std::floor(f.height)), f.text, f.font, f.size,
                 Numbers::parseInt(f.color), f.align});
}

void GpuTextField::set_text(const std::string& text) { call(GpuBridge::textFieldSetText, {item, text}); }

Ref<Rectangle> GpuTextField::get_textBounds() const {
    Ref<Rectangle> r = call(GpuBridge::textFieldtextBounds, {item}).as<Rectangle>();
    return r ? r : core::types::make<Rectangle>();
}

}  // namespace core::gpu::classes
