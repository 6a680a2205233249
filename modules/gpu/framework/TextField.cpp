/*
 * Lays a string out through the text service, rasterises it for its scale on screen and hands the
 * picture to the draw list. `setText` raises a version number; the layout and the raster each
 * remember the version they were made from and are renewed only when next needed. `draw` just
 * enters the node in the list, while `paint` does the rasterising.
 */
#include "modules/gpu/framework/TextField.h"

#include <cmath>

#include "platform/TextService.h"

namespace modules::gpu::framework {

using core::types::Ref;
using platform::TextService;

namespace {

// A picture made at one scale serves up to this much off it.
constexpr double SCALE_SLACK = 0.01;

}  // namespace

TextField::TextField(Ref<RenderDevice> device, double width, double height, std::string text,
                     platform::TextFormat format)
    : device_(std::move(device)), width_(width), height_(height), text_(std::move(text)), format_(std::move(format)) {}

void TextField::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    ++version_;
    touch();
}

const platform::TextLayout& TextField::layout() {
    // Versions start at 1 and the remembered one at 0, so the first call lays out. Without a
    // service it goes back to 0, and the next call tries again.
    if (layout_version_ != version_) {
        TextService* service = TextService::current();
        layout_ = service ? service->layout(text_, format_, width_) : platform::TextLayout{};
        layout_version_ = service ? version_ : 0;
    }
    return layout_;
}

TextField::Bounds TextField::textBounds() {
    const platform::TextLayout& l = layout();
    if (l.lines.empty()) return {};
    double x = TextService::GUTTER;
    // In a box 200 wide, a text 80 wide starts at 60 when centred.
    if (format_.align == platform::TextAlign::Center)
        x = (width_ - l.textWidth) / 2;
    else if (format_.align == platform::TextAlign::Right)
        x = width_ - TextService::GUTTER - l.textWidth;
    return {x, TextService::GUTTER, l.textWidth, l.textHeight};
}

void TextField::draw(DrawList& list, const DrawState& parent) {
    if (!listed()) return;
    take();
    list.add(*this, Placement::OTHER, parent);
}

void TextField::paint(DrawList& list, DrawItem& item, const DrawState& s) {
    item.clear();
    if (text_.empty() || !s.shows) return;
    const double scale = s.m.scale();
    // Written as a negation so that NaN is turned away too; the scale is a divisor further down.
    if (!(scale > 0) || !std::isfinite(scale)) return;
    TextService* service = TextService::current();
    if (!service) return;
    // A lost texture (a device reset) is made again as well.
    const bool stale = raster_version_ != version_ || std::fabs(raster_scale_ - scale) > SCALE_SLACK * scale ||
                       (raster_ && !raster_->sdl());
    // The slack is relative: a raster made at scale 2 serves from about 1.98 to 2.02.
    if (stale) {
        Ref<platform::BitmapData> picture = service->render(layout(), format_, width_, height_, scale);
        raster_ = picture && !picture->empty() ? core::types::make<Texture>(device_, *picture) : nullptr;
        raster_scale_ = scale;
        // Noted even when no picture came, so an empty result is not rendered again on every
        // paint.
        raster_version_ = version_;
        ++rasters_;
    }
    if (!raster_ || !raster_->sdl()) return;
    // Divided by the scale the raster was made at, not the present one: 202 pixels made at 2 cover
    // 101 units.
    const double w = raster_->width() / raster_scale_, h = raster_->height() / raster_scale_;
    list.picture(item, *raster_, 0, 0, raster_->width(), raster_->height(), w, h, s.m, s.alpha, s.blend, s.clip);
}

}  // namespace modules::gpu::framework
