/*
 * Wraps cairo in small helpers that build shapes, set colours or gradients, and paint. Shape
 * helpers only append to the context's current path and colour helpers only replace its source, so
 * a caller builds a path, picks a source, then fills or strokes, which empties the path. Painting
 * helpers that build their own path expect none left over, because cairo_save does not put the
 * path aside; fillStroke instead paints the path it is given. Text is measured first and shrunk to
 * suit its box.
 */
#include "tools/art/Drawing.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace tools::art {

namespace {
constexpr double PI = 3.14159265358979323846;
const char* FONT = "Liberation Sans";
}  // namespace

// Takes 0xRRGGBB and scales each byte to 0..1, so 0xff8000 gives r = 1, g = 128/255 = 0.502, b =
// 0. Bits above the low 24 are ignored; opacity comes from alpha alone.
Color Color::hex(uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha};
}

// Interpolates all four channels, alpha included. That is why darker() and lighter() pass their
// own alpha in the target colour: the opacity then stays as it was.
Color Color::mix(const Color& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

// Squeezes the weighted brightness into 0.35..0.80, so black becomes 0.35 and white 0.80 and
// neither extreme survives. Blue gets 2% more for a slightly cool tint; alpha is kept.
Color Color::grey() const {
    double l = 0.3 * r + 0.59 * g + 0.11 * b;
    l = 0.35 + l * 0.45;
    return {l, l, l * 1.02, a};
}

// Xorshift step on 32 bits: the state is also the result, so a given seed repeats the same
// sequence. The order and sizes of the shifts define that sequence, and changing them changes
// whatever is drawn from it.
uint32_t Rng::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

void Drawing::set(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void Drawing::roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side, or the corner arcs would overlap: w = 100, h =
    // 20, r = 30 gives 10, a pill shape. A negative radius becomes 0.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    // Without a new sub-path, cairo_arc would draw a line from the previous current point to the
    // first corner. The straight sides come from that same joining behaviour between one arc and
    // the next.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, PI / 2, PI);
    cairo_arc(cr, x + r, y + r, r, PI, 1.5 * PI);
    cairo_close_path(cr);
}

void Drawing::polygon(cairo_t* cr, const std::vector<Point>& pts) {
    if (pts.empty()) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    cairo_close_path(cr);
}

void Drawing::star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Starts at the top, since y grows downwards, and steps half a point at a time: 5 points
        // give 10 vertices 36 degrees apart, alternating outer and inner radius.
        double a = -PI / 2 + turn + i * PI / points;
        double r = (i % 2 == 0) ? outer : inner;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void Drawing::heart(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    // Runs from the bottom tip up the left lobe to the notch, then back down the mirrored right
    // lobe. Keep the control points of both curves symmetrical about cx.
    cairo_move_to(cr, cx, cy + s * 0.95);
    cairo_curve_to(cr, cx - s * 1.25, cy + s * 0.1, cx - s * 1.0, cy - s * 0.95, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 1.0, cy - s * 0.95, cx + s * 1.25, cy + s * 0.1, cx, cy + s * 0.95);
    cairo_close_path(cr);
}

void Drawing::ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale would make the matrix singular and put the whole context into an error state,
    // so an empty ellipse adds nothing to the path.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
    // The path outlives the restore, but the scale does not, so a later stroke has an even pen
    // width instead of one stretched by rx and ry.
    cairo_restore(cr);
}

void Drawing::vertical(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    // The context holds its own reference after cairo_set_source, so this releases only the local
    // one.
    cairo_pattern_destroy(p);
}

void Drawing::radial(cairo_t* cr, double cx, double cy, double r, const Color& inner, const Color& outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void Drawing::fillStroke(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom, const Color& line,
                         double width) {
    vertical(cr, y0, y1, top, bottom);
    if (width > 0) {
        // Keeps the path for the stroke that follows. The line is centred on the edge, so half its
        // width covers the fill and half lies outside the shape.
        cairo_fill_preserve(cr);
        set(cr, line);
        cairo_set_line_width(cr, width);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

void Drawing::gloss(cairo_t* cr, double x, double y, double w, double h, double r, double strength) {
    cairo_save(cr);
    roundRect(cr, x, y, w, h, r);
    vertical(cr, y, y + h, Color{1, 1, 1, strength}, Color{1, 1, 1, 0.02});
    cairo_fill(cr);
    cairo_restore(cr);
}

void Drawing::text(cairo_t* cr, const std::string& s, double cx, double cy, double maxW, double maxH, double size,
                   const Color& fill, const Color& outline, double outlineWidth, bool shadow, bool bold) {
    cairo_save(cr);
    cairo_select_font_face(cr, FONT, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_font_extents_t fe;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_font_extents(cr, &fe);
    double w = e.x_advance + outlineWidth, h = fe.ascent * 0.78 + outlineWidth;
    // One factor for both directions, never above 1, so text is only shrunk. A measured width of
    // 140 in a box of 70 gives 0.5, which halves size and outline alike. The inner max avoids
    // dividing by zero for an empty string.
    double k = std::min({1.0, maxW / std::max(1.0, w), maxH / std::max(1.0, h)});
    if (k < 1) {
        size *= k;
        outlineWidth *= k;
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, s.c_str(), &e);
        cairo_font_extents(cr, &fe);
    }
    // Centre on the ink of capitals and digits, not on the full line height.
    double capH = fe.ascent * 0.72;
    double x = cx - e.x_advance / 2;
    double y = cy + capH / 2;
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, s.c_str());
    // Each fill or stroke consumes the path, so a copy is kept and appended again for shadow,
    // outline and face. It must be destroyed at the end.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_new_path(cr);
    if (shadow) {
        cairo_save(cr);
        cairo_translate(cr, 0, std::max(1.0, size * 0.06));
        cairo_append_path(cr, path);
        set(cr, Color{0, 0, 0, 0.30 * fill.a});
        if (outlineWidth > 0) {
            // Twice the outline width, because the inner half of the stroke ends up beneath the
            // letter's face, which is painted last.
            cairo_set_line_width(cr, outlineWidth * 2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
        cairo_restore(cr);
    }
    if (outlineWidth > 0) {
        cairo_append_path(cr, path);
        set(cr, outline);
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    cairo_append_path(cr, path);
    vertical(cr, y - capH, y, fill.lighter(0.25), fill);
    cairo_fill(cr);
    cairo_path_destroy(path);
    cairo_restore(cr);
}

// Lays the text out from scratch at each size, one unit smaller per round, until it fits. Three
// '|' lines at size 20 need 3 * 23.6 = 70.8; in a height of 60 the size drops to 16, which needs
// 56.64.
void Drawing::paragraph(cairo_t* cr, const std::string& s, double x, double y, double w, double h, double size,
                        const Color& fill, bool bold) {
    cairo_save(cr);
    cairo_select_font_face(cr, FONT, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    for (;;) {
        cairo_set_font_size(cr, size);
        std::vector<std::string> lines;
        std::stringstream parts(s);
        std::string part;
        while (std::getline(parts, part, '|')) {
            std::istringstream ws(part);
            std::string word, line;
            while (ws >> word) {
                std::string tryLine = line.empty() ? word : line + " " + word;
                cairo_text_extents_t e;
                cairo_text_extents(cr, tryLine.c_str(), &e);
                // A single word wider than the box still gets its own line; the width check below
                // then asks for a smaller size.
                if (e.x_advance > w && !line.empty()) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = tryLine;
                }
            }
            lines.push_back(line);
        }
        double lh = size * 1.18;
        double total = lh * lines.size();
        double widest = 0;
        for (auto& l : lines) {
            cairo_text_extents_t e;
            cairo_text_extents(cr, l.c_str(), &e);
            widest = std::max(widest, e.x_advance);
        }
        // Below 9 the text is drawn even if it overflows, which guarantees that the loop ends.
        if ((total <= h && widest <= w) || size < 9) {
            double top = y + (h - total) / 2;
            for (size_t i = 0; i < lines.size(); ++i) {
                cairo_text_extents_t e;
                cairo_text_extents(cr, lines[i].c_str(), &e);
                double bx = x + (w - e.x_advance) / 2;
                double by = top + lh * i + size * 0.9;
                set(cr, Color{1, 1, 1, 0.35 * fill.a});
                cairo_move_to(cr, bx, by + 1.2);
                cairo_show_text(cr, lines[i].c_str());
                set(cr, fill);
                cairo_move_to(cr, bx, by);
                cairo_show_text(cr, lines[i].c_str());
            }
            break;
        }
        size -= 1;
    }
    cairo_restore(cr);
}

void Drawing::sparkle(cairo_t* cr, double cx, double cy, double r, const Color& c) {
    cairo_save(cr);
    // The halo goes first so that the thin four-pointed star stays crisp on top of it.
    softCircle(cr, cx, cy, r * 0.9, c.alpha(c.a * 0.5));
    star(cr, cx, cy, r, r * 0.18, 4);
    set(cr, c);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Drawing::softCircle(cairo_t* cr, double cx, double cy, double r, const Color& c) {
    if (r <= 0) return;
    cairo_save(cr);
    // Fades to the same colour at zero alpha, so the rim does not shift towards another hue.
    radial(cr, cx, cy, r, c, c.alpha(0));
    cairo_arc(cr, cx, cy, r, 0, 2 * PI);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace tools::art
