#pragma once
// A node's text on the GPU layer, made by the bridge's `createTextField`
// from the drawable's box (each side floored to whole pixels), text, font,
// size, colour (a decimal text such as "16777215" for white) and alignment.
// Input, multiline and the character limit do not reach the GPU layer: a
// GPU text field only shows its text.

#include <string>

#include "core/gpu/classes/GpuDisplayObject.h"
#include "core/types/Rectangle.h"

namespace core::gpu::classes {

class GpuTextField : public GpuDisplayObject {
public:
    struct Format {
        double width = 0, height = 0;
        std::string text;
        std::string font;
        int size = 12;
        std::string color = "0";
        std::string align = "left";
    };

    GpuTextField(core::types::Ref<GpuBridge> bridge, core::display::Clip* clip, const Format& format);

    void set_text(const std::string& text);
    // The rectangle its laid-out text covers.
    core::types::Ref<core::types::Rectangle> get_textBounds() const;
};

}  // namespace core::gpu::classes
