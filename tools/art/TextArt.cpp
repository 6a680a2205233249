#include "tools/art/TextArt.h"

#include <algorithm>
#include <cmath>

#include "tools/art/ControlArt.h"

namespace tools::art {

namespace {
const Color WHITE{1, 1, 1, 1};
}

void TextArt::digit(cairo_t* cr, const Picture& p) {
    std::string style = p.param("style");
    std::string d = p.param("d", "0");
    double w = p.width, h = p.height;
    Color fill = WHITE, rim = Color::hex(0x3a2a6a);
    if (style == "gold" || style == "popup") fill = Color::hex(0xffd23a), rim = Color::hex(0x8a3a00);
    else if (style == "count") fill = Color::hex(0xffe35a), rim = Color::hex(0xc0400a);
    else if (style == "tile") fill = WHITE, rim = Color::hex(0x6a2a8a);
    else if (style == "clock") fill = Color::hex(0xfff6d0), rim = Color::hex(0x1a1040);
    double outline = std::max(1.0, h * 0.07);
    Drawing::text(cr, d, w / 2, h / 2, w - outline, h - outline * 1.5, h * 1.1, fill, rim, outline, true);
}

void TextArt::caption(cairo_t* cr, const Picture& p) {
    double w = p.width, h = p.height;
    Color fill = ControlArt::named(p.param("color", "white"));
    Color rim = p.param("color") == "white" ? Color::hex(0x2a1a4a) : fill.darker(0.6);
    double size = p.number("size", h * 0.8);
    double outline = std::max(1.0, size * 0.07);
    Drawing::text(cr, p.param("text"), w / 2, h / 2, w - outline * 2, h - outline * 2, size, fill, rim, outline);
}

void TextArt::message(cairo_t* cr, const Picture& p) {
    Drawing::paragraph(cr, p.param("text"), 8, 4, p.width - 16, p.height - 8, 26, Color::hex(0x5a2a10));
}

void TextArt::glyph(cairo_t* cr, const Picture& p) {
    std::string kind = p.param("kind");
    double w = p.width, h = p.height;
    if (kind == "colon") {
        for (int k = 0; k < 2; ++k) {
            Drawing::ellipse(cr, w / 2, h * (0.35 + 0.3 * k), w * 0.16, w * 0.16);
            Drawing::fillStroke(cr, 0, h, Color::hex(0xfff6d0), Color::hex(0xffd23a), Color::hex(0x1a1040), 1.5);
        }
    } else {
        Drawing::text(cr, ",", w / 2, h / 2, w, h, h, WHITE, Color::hex(0x3a2a6a), 1.5, false);
    }
}

void TextArt::progress(cairo_t* cr, const Picture& p) {
    // Strip k stands at x 250 - width of its bar and ends at 250; the bar
    // itself is the window from 0 to 250, filled to 250 * k / 24. Only that
    // window is drawn: the strip's part left of the bar's x 0 stays clear,
    // so each strip reads as the whole bar wherever it is placed, with no
    // mask around it.
    bool own = p.param("side") == "own";
    int k = static_cast<int>(p.number("step"));
    double w = p.width, h = p.height;
    double origin = w - 250;  // where the bar's x 0 lies in this picture
    double fillEnd = origin + 250.0 * k / 24.0;
    Color c = own ? Color::hex(0x3ab0ff) : Color::hex(0xff5a4a);
    const double left = origin + 1, width = 250 - 2, radius = (h - 6) / 2;
    cairo_save(cr);
    Drawing::roundRect(cr, left, 3, width, h - 6, radius);
    cairo_clip_preserve(cr);
    Drawing::vertical(cr, 3, h - 3, Color::hex(0x140c30, 0.85), Color::hex(0x2a1a50, 0.85));
    cairo_fill(cr);
    if (k > 0) {
        // At least a round cap's width, so the first step shows.
        const double end = std::max(fillEnd, origin + h - 8);
        Drawing::roundRect(cr, origin + 3, 5, end - origin - 4, h - 10, (h - 10) / 2);
        Drawing::vertical(cr, 5, h - 5, c.lighter(0.4), c.darker(0.1));
        cairo_fill(cr);
        if (end - origin > 16) {
            Drawing::roundRect(cr, origin + 8, 7, end - origin - 14, (h - 14) * 0.4, 4);
            Drawing::set(cr, Color{1, 1, 1, 0.35});
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
    Drawing::roundRect(cr, left, 3, width, h - 6, radius);
    Drawing::set(cr, Color::hex(0xffffff, 0.5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

}  // namespace tools::art
