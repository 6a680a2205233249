/*
 * Makes a text object on the GPU layer from a Graphics record, then changes its text and reads its
 * bounds through the bridge, by the handle taken in the constructor.
 */
#include "core/gpu/classes/GpuTextField.h"

#include <cmath>

#include "core/types/Numbers.h"

namespace core::gpu::classes {

using core::display::clip::Graphics;
using core::types::Numbers;
using core::types::Rectangle;
using core::types::Ref;

GpuTextField::GpuTextField(Ref<GpuBridge> bridge, core::display::Clip* clip, const Graphics& g)
    : GpuDisplayObject(std::move(bridge), clip) {
    // A box 120.7 wide is sent as 120, and the colour text "16777215" as that number.
    hold(call(GpuBridge::createTextField,
              {Numbers::toInt(std::floor(g.width)), Numbers::toInt(std::floor(g.height)), g.text, g.font, g.size,
               Numbers::parseInt(g.color), g.align}));
}

void GpuTextField::set_text(const std::string& text) { call(GpuBridge::textFieldSetText, {item, text}); }

Ref<Rectangle> GpuTextField::get_textBounds() const {
    Ref<Rectangle> r = call(GpuBridge::textFieldtextBounds, {item}).as<Rectangle>();
    // Never null, because `textWidth` and `textHeight` read through the result unchecked.
    return r ? r : core::types::make<Rectangle>();
}

}  // namespace core::gpu::classes
