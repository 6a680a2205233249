#pragma once
// A text of the GPU scene: a box of its own size from the field's origin,
// in which the text service in force lays the text out (the same lines and
// bounds as on the native display list: wrapped to the box, aligned left,
// centred or right, from the top). The glyphs are rasterised at the size
// they take on screen, again whenever that size or the text changes.

#include <cstdint>
#include <string>

#include "modules/gpu/framework/DisplayNode.h"
#include "modules/gpu/framework/RenderDevice.h"
#include "modules/gpu/framework/Texture.h"
#include "platform/TextFormat.h"
#include "platform/TextLayout.h"

namespace modules::gpu::framework {

class TextField : public DisplayNode {
public:
    TextField(core::types::Ref<RenderDevice> device, double width, double height, std::string text,
              platform::TextFormat format);

    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    const platform::TextFormat& format() const { return format_; }
    double width() const { return width_; }
    double height() const { return height_; }

    struct Bounds {
        double x = 0, y = 0, width = 0, height = 0;
    };
    // The rectangle its laid-out text covers, in its own space; empty
    // without a text or a text service.
    Bounds textBounds();

    void draw(DrawList& list, const DrawState& parent) override;

    // How many times its glyphs were rasterised.
    int rasterCount() const { return rasters_; }

protected:
    void paint(DrawList& list, DrawItem& item, const DrawState& s) override;

private:
    const platform::TextLayout& layout();

    core::types::Ref<RenderDevice> device_;
    double width_, height_;
    std::string text_;
    platform::TextFormat format_;
    uint32_t version_ = 1;
    platform::TextLayout layout_;
    uint32_t layout_version_ = 0;
    core::types::Ref<Texture> raster_;
    double raster_scale_ = 0;
    uint32_t raster_version_ = 0;
    int rasters_ = 0;
};

}  // namespace modules::gpu::framework
