#pragma once
// A node's text on the GPU layer, made by the bridge's `createTextField`
// from the drawable's box (each side floored to whole pixels), text, font,
// size, colour (a decimal text such as "16777215" for white) and alignment.
// Input, multiline and the character limit do not reach the GPU layer: a
// GPU text field only shows its text.
//
// As the node's text field (IDisplayText) it takes the node's new texts and
// measures the laid-out text by its bounds.

#include <string>

#include "core/display/IDisplayText.h"
#include "core/display/clip/Graphics.h"
#include "core/gpu/classes/GpuDisplayObject.h"
#include "core/types/Rectangle.h"

namespace core::gpu::classes {

class GpuTextField : public GpuDisplayObject, public core::display::IDisplayText {
public:
    GpuTextField(core::types::Ref<GpuBridge> bridge, core::display::Clip* clip,
                 const core::display::clip::Graphics& text);

    void set_text(const std::string& text);
    // The rectangle its laid-out text covers.
    core::types::Ref<core::types::Rectangle> get_textBounds() const;

    // ---- IDisplayText ------------------------------------------------------
    void setText(const std::string& text) override { set_text(text); }
    double textWidth() override { return get_textBounds()->width; }
    double textHeight() override { return get_textBounds()->height; }
};

}  // namespace core::gpu::classes
