/*
 * Paints the puzzle pieces and the pictures around them, such as markers, bursts and stars, with
 * cairo. piece and collectItem both go through drawPiece, which picks the pastry, pet, gem or
 * super look from the room number. Gems and pastries take their silhouettes from outline and their
 * curves from smoothPath, while pets build their own shapes; slotColor gives all of them a common
 * palette. Piece details scale with the side s, and layers are painted back to front, so the order
 * of the drawing calls matters.
 */
#include "tools/art/PieceArt.h"

#include <cmath>

#include "tools/art/Icons.h"

namespace tools::art {

namespace {
constexpr double PI = 3.14159265358979323846;

// One outline per colour slot, shared by the three rooms so that a slot keeps
// its silhouette: round, square, triangle, star, heart, hexagon, drop, diamond.
std::vector<Point> outline(int slot, double cx, double cy, double r) {
    // Points run clockwise on screen, since y grows downwards. Their number and order depend on
    // the slot alone, not on the centre or radius, and gem relies on this to pair two outlines
    // point by point.
    std::vector<Point> pts;
    // Spreads n points evenly over an ellipse. A turn of -PI / 2 puts the first one at the top.
    auto ring = [&](int n, double turn, double rx, double ry) {
        for (int i = 0; i < n; ++i) {
            double a = turn + i * 2 * PI / n;
            pts.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
        }
    };
    switch (slot) {
        case 0: ring(12, -PI / 2, r, r); break;
        case 1: {
            // k is half the side and c the length cut from each corner. With r = 100 the top edge
            // runs from cx - 56 to cx + 56.
            double k = r * 0.86, c = r * 0.3;
            pts = {{cx - k + c, cy - k}, {cx + k - c, cy - k}, {cx + k, cy - k + c}, {cx + k, cy + k - c},
                   {cx + k - c, cy + k}, {cx - k + c, cy + k}, {cx - k, cy + k - c}, {cx - k, cy - k + c}};
            break;
        }
        // The three corners reach 1.1r above the centre but only 0.55r below it, so the shift down
        // by 0.16r balances the triangle: it then spans -0.94r to 0.71r.
        case 2: ring(3, -PI / 2, r * 1.1, r * 1.1); for (auto& p : pts) p.y += r * 0.16; break;
        case 3:
            for (int i = 0; i < 10; ++i) {
                // Even points are tips and odd ones are notches, 36 degrees apart.
                double a = -PI / 2 + i * PI / 5, rr = i % 2 ? r * 0.52 : r * 1.05;
                pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a) + r * 0.05});
            }
            break;
        case 4:
            for (int i = 0; i < 24; ++i) {
                double t = i * 2 * PI / 24;
                // A parametric heart curve whose x reaches 16 either way; dividing by 16.5 keeps
                // the half width at about 0.97r. The minus sign on y turns the curve upright for a
                // y axis that points down.
                double x = 16 * std::pow(std::sin(t), 3);
                double y = -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t));
                pts.push_back({cx + x * r / 16.5, cy + y * r / 16.5 + r * 0.06});
            }
            break;
        case 5: ring(6, 0, r, r * 0.95); break;
        case 6:
            for (int i = 0; i < 16; ++i) {
                double t = i * 2 * PI / 16;
                // The factor (1 - cos t) pinches the width to nothing at t = 0, the tip at the
                // top, and leaves the lower part broad, about 0.74r to each side. The height runs
                // from -0.9r to r.
                double x = std::sin(t) * (1 - std::cos(t)) * 0.55;
                double y = -std::cos(t);
                pts.push_back({cx + x * r * 1.05, cy + (y * 0.95 + 0.05) * r});
            }
            break;
        // The diamond serves slot 7 and also any number outside 0 to 7.
        default: pts = {{cx, cy - r * 1.05}, {cx + r * 0.85, cy}, {cx, cy + r * 1.05}, {cx - r * 0.85, cy}};
    }
    return pts;
}

// round is the share of each edge given up at both of its ends: 0.12 on an edge of 100 leaves 76
// straight. It must stay below 0.5, or neighbouring cuts would pass each other. The path is left
// current for the caller to fill, stroke or clip.
void smoothPath(cairo_t* cr, const std::vector<Point>& pts, double round) {
    // Corners rounded by cutting each one with a curve.
    size_t n = pts.size();
    cairo_new_sub_path(cr);
    for (size_t i = 0; i < n; ++i) {
        // Adding n before subtracting 1 keeps the unsigned index from wrapping at i = 0, where the
        // neighbour is the last point.
        const Point& a = pts[(i + n - 1) % n];
        const Point& b = pts[i];
        const Point& c = pts[(i + 1) % n];
        Point p{b.x + (a.x - b.x) * round, b.y + (a.y - b.y) * round};
        Point q{b.x + (c.x - b.x) * round, b.y + (c.y - b.y) * round};
        if (i == 0) cairo_move_to(cr, p.x, p.y);
        else cairo_line_to(cr, p.x, p.y);
        // With both control points on the corner itself, the curve leaves and meets the edges
        // along their own direction, so no kink shows.
        cairo_curve_to(cr, b.x, b.y, b.x, b.y, q.x, q.y);
    }
    cairo_close_path(cr);
}

const Color OUTLINE = Color::hex(0x2b1d2e, 0.85);

// The outline's shadow a little below it, then the outline as the current path.
void shadowedOutline(cairo_t* cr, const std::vector<Point>& outer, double round, double drop) {
    // The shift has to be active while the path is built, because cairo fixes path points when
    // they are added. The fill uses up that path, so it is built again after the restore, without
    // the shift.
    cairo_save(cr);
    cairo_translate(cr, 0, drop);
    smoothPath(cr, outer, round);
    Drawing::set(cr, Color{0, 0, 0, 0.28});
    cairo_fill(cr);
    cairo_restore(cr);
    smoothPath(cr, outer, round);
}
}  // namespace

Color PieceArt::slotColor(int slot) {
    static const uint32_t c[8] = {0xf2403a, 0x3a8cf2, 0x49c43c, 0xffcc22, 0xa557e8, 0xff8a1f, 0x27c9c0, 0xff6fb5};
    // The second modulo brings negative slots into range: -1 becomes 7, and 10 becomes 2.
    return Color::hex(c[((slot % 8) + 8) % 8]);
}

// Layers a cut stone: shaded body, rim, facets, then the flat table in the middle and a sparkle.
// The table comes after the facets so that it covers their inner ends cleanly.
void PieceArt::gem(cairo_t* cr, int slot, double cx, double cy, double s) {
    double r = s * 0.42;
    Color c = slotColor(slot);
    auto outer = outline(slot, cx, cy, r);
    // The same slot must be used for both outlines, since the facets join point i of one to point
    // i of the other. Raising the table by 0.06r makes the lower facets deeper than the upper
    // ones.
    auto inner = outline(slot, cx, cy - r * 0.06, r * 0.5);
    cairo_save(cr);
    shadowedOutline(cr, outer, 0.12, s * 0.04);
    Drawing::radial(cr, cx - r * 0.3, cy - r * 0.4, r * 1.7, c.lighter(0.35), c.darker(0.35));
    cairo_fill_preserve(cr);
    Drawing::set(cr, c.darker(0.6));
    cairo_set_line_width(cr, s * 0.03);
    cairo_stroke(cr);
    // facets: each band between the outline and the table has its own light
    size_t n = outer.size();
    for (size_t i = 0; i < n; ++i) {
        const Point& a = outer[i];
        const Point& b = outer[(i + 1) % n];
        const Point& d = inner[i];
        const Point& e = inner[(i + 1) % n];
        Drawing::polygon(cr, {a, b, e, d});
        // The angle from the centre to the middle of the outer edge tells which way the facet
        // faces.
        double ang = std::atan2((a.y + b.y) / 2 - cy, (a.x + b.x) / 2 - cx);
        // light is 1 for facets facing the upper left, at an angle of -2.3 radians, and 0 for
        // those opposite. Above 0.5 it becomes a white veil, below it a black one: 0.75 gives
        // white at alpha 0.175, and 0.5 leaves the body colour unchanged.
        double light = 0.5 + 0.5 * std::cos(ang + 2.3);
        Drawing::set(cr, light > 0.5 ? Color{1, 1, 1, 0.35 * (light - 0.5) * 2} : Color{0, 0, 0, 0.3 * (0.5 - light) * 2});
        cairo_fill(cr);
    }
    smoothPath(cr, inner, 0.1);
    Drawing::vertical(cr, cy - r * 0.5, cy + r * 0.4, c.lighter(0.55), c.lighter(0.1));
    cairo_fill(cr);
    Drawing::sparkle(cr, cx - r * 0.35, cy - r * 0.45, s * 0.13, Color{1, 1, 1, 0.95});
    cairo_restore(cr);
}

// Uses the slot's silhouette twice, as dough and as a smaller, slightly raised icing, so the slot
// stays readable by shape while only the icing carries its colour.
void PieceArt::pastry(cairo_t* cr, int slot, double cx, double cy, double s) {
    double r = s * 0.42;
    Color c = slotColor(slot);
    Color dough = Color::hex(0xe0a55a);
    auto outer = outline(slot, cx, cy, r);
    auto icing = outline(slot, cx, cy - r * 0.07, r * 0.8);
    cairo_save(cr);
    shadowedOutline(cr, outer, 0.3, s * 0.045);
    // Paints the outline that shadowedOutline left as the current path, so nothing may touch the
    // path between the two calls.
    Drawing::fillStroke(cr, cy - r, cy + r, dough.lighter(0.2), dough.darker(0.25), Color::hex(0x7a4418), s * 0.035);
    // icing with a wavy drip edge
    smoothPath(cr, icing, 0.35);
    Drawing::vertical(cr, cy - r, cy + r * 0.7, c.lighter(0.45), c);
    cairo_fill_preserve(cr);
    Drawing::set(cr, c.darker(0.35));
    cairo_set_line_width(cr, s * 0.02);
    cairo_stroke(cr);
    // sprinkles
    Rng rng(static_cast<uint32_t>(slot * 97 + 5));
    static const uint32_t sp[5] = {0xffffff, 0xfff27a, 0x7ad7ff, 0xff9ad5, 0x9dff8a};
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, s * 0.035);
    // The seed depends only on the slot, so the sprinkles do not depend on what was drawn before.
    // Adding or reordering a range call changes the whole layout.
    for (int i = 0; i < 9; ++i) {
        double a = rng.range(0, 2 * PI), d = rng.range(0.1, 0.5) * r;
        double x = cx + d * std::cos(a), y = cy - r * 0.07 + d * std::sin(a);
        // Half a turn covers every direction, since a stroke looks the same from both ends. At s =
        // 100 each sprinkle is 6 long, plus its round caps.
        double t = rng.range(0, PI);
        cairo_move_to(cr, x - std::cos(t) * s * 0.03, y - std::sin(t) * s * 0.03);
        cairo_line_to(cr, x + std::cos(t) * s * 0.03, y + std::sin(t) * s * 0.03);
        Drawing::set(cr, Color::hex(sp[i % 5]));
        // Stroked one by one because a path has a single colour and the sprinkles cycle through
        // five.
        cairo_stroke(cr);
    }
    // a cherry on top
    Drawing::ellipse(cr, cx + r * 0.05, cy - r * 0.2, s * 0.085, s * 0.085);
    Drawing::radial(cr, cx, cy - r * 0.26, s * 0.1, Color::hex(0xff6b6b), Color::hex(0xb0101a));
    cairo_fill(cr);
    Drawing::ellipse(cr, cx - s * 0.01, cy - r * 0.27, s * 0.025, s * 0.02);
    Drawing::set(cr, Color{1, 1, 1, 0.8});
    cairo_fill(cr);
    // The clip keeps the glossy highlight from spilling onto the dough. It stays in force until
    // the restore at the end, so anything drawn outside the icing must come earlier.
    smoothPath(cr, icing, 0.35);
    cairo_clip(cr);
    Drawing::ellipse(cr, cx - r * 0.25, cy - r * 0.55, r * 0.45, r * 0.22);
    Drawing::set(cr, Color{1, 1, 1, 0.35});
    cairo_fill(cr);
    cairo_restore(cr);
}

// Draws a pale round tag in the slot's colour, one of eight pet pictures on it, and a shine on
// top. The silhouettes do not come from outline, so a slot's shape here differs from its gem and
// pastry.
void PieceArt::pet(cairo_t* cr, int slot, double cx, double cy, double s) {
    Color c = slotColor(slot);
    double r = s * 0.4;
    // Paints the current path in the slot's colours with the common dark edge. y0 and y1 are where
    // the gradient starts and ends, so each part can be shaded over its own height.
    auto body = [&](double y0, double y1) {
        Drawing::fillStroke(cr, y0, y1, c.lighter(0.35), c.darker(0.15), OUTLINE, s * 0.035);
    };
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // a soft round tag behind every pet piece, in the slot's colour
    Drawing::ellipse(cr, cx, cy + s * 0.035, r * 1.1, r * 1.1);
    Drawing::set(cr, Color{0, 0, 0, 0.25});
    cairo_fill(cr);
    // The tag covers its shadow except for a thin crescent at the bottom, where the shadow was
    // shifted down by 0.035s.
    Drawing::ellipse(cr, cx, cy, r * 1.1, r * 1.1);
    Drawing::radial(cr, cx - r * 0.3, cy - r * 0.4, r * 1.6, c.lighter(0.85), c.lighter(0.55));
    cairo_fill_preserve(cr);
    Drawing::set(cr, c.darker(0.2).alpha(0.9));
    cairo_set_line_width(cr, s * 0.03);
    cairo_stroke(cr);
    switch (slot) {
        case 0: {  // ball
            Drawing::ellipse(cr, cx, cy, r, r);
            body(cy - r, cy + r);
            cairo_new_path(cr);
            cairo_move_to(cr, cx - r * 0.95, cy - r * 0.2);
            cairo_curve_to(cr, cx - r * 0.3, cy + r * 0.3, cx + r * 0.3, cy + r * 0.3, cx + r * 0.95, cy - r * 0.2);
            // Moving without drawing starts a second curve in the same path, so one stroke paints
            // both bands.
            cairo_move_to(cr, cx - r * 0.85, cy + r * 0.45);
            cairo_curve_to(cr, cx - r * 0.3, cy + r * 0.85, cx + r * 0.3, cy + r * 0.85, cx + r * 0.85, cy + r * 0.45);
            Drawing::set(cr, Color{1, 1, 1, 0.9});
            cairo_set_line_width(cr, s * 0.06);
            cairo_stroke(cr);
            break;
        }
        case 1: {  // fish
            cairo_new_path(cr);
            // The tail goes first so that the body hides the join: the tail starts at cx + 0.55r
            // and the body reaches cx + 0.7r.
            Drawing::polygon(cr, {{cx + r * 0.55, cy}, {cx + r * 1.05, cy - r * 0.55}, {cx + r * 1.0, cy + r * 0.55}});
            body(cy - r, cy + r);
            Drawing::ellipse(cr, cx - r * 0.15, cy, r * 0.85, r * 0.62);
            body(cy - r, cy + r);
            Drawing::ellipse(cr, cx - r * 0.55, cy - r * 0.12, s * 0.07, s * 0.07);
            Drawing::set(cr, Color{1, 1, 1, 1});
            cairo_fill(cr);
            Drawing::ellipse(cr, cx - r * 0.57, cy - r * 0.12, s * 0.035, s * 0.035);
            Drawing::set(cr, OUTLINE);
            cairo_fill(cr);
            // Without a fresh path cairo_arc would draw a line from any current point to the start
            // of the arc.
            cairo_new_path(cr);
            cairo_arc(cr, cx - r * 0.05, cy, r * 0.4, -PI / 3, PI / 3);
            cairo_set_line_width(cr, s * 0.03);
            Drawing::set(cr, c.darker(0.4));
            cairo_stroke(cr);
            break;
        }
        case 2: {  // paw print
            Drawing::ellipse(cr, cx, cy + r * 0.3, r * 0.55, r * 0.45);
            body(cy, cy + r);
            // Toe centres in units of r from the middle of the piece, mirrored left and right.
            double toes[4][2] = {{-0.62, -0.22}, {-0.22, -0.62}, {0.22, -0.62}, {0.62, -0.22}};
            for (auto& t : toes) {
                Drawing::ellipse(cr, cx + t[0] * r, cy + t[1] * r, r * 0.22, r * 0.27);
                body(cy - r, cy);
            }
            break;
        }
        case 3: {  // bone
            // The bone is drawn around the origin and tilted by 30 degrees. The inner save keeps
            // that transform away from the shine below, which uses cx and cy again.
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, -PI / 6);
            cairo_new_path(cr);
            Drawing::roundRect(cr, -r * 0.7, -r * 0.22, r * 1.4, r * 0.44, r * 0.1);
            for (int sx = -1; sx <= 1; sx += 2)
                for (int sy = -1; sy <= 1; sy += 2) {
                    // Starts each knob on its own, so no line links it to the previous one.
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, sx * r * 0.78, sy * r * 0.22, r * 0.25, 0, 2 * PI);
                }
            // The bar and the knobs overlap, and the even-odd rule would leave holes there.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            Drawing::set(cr, OUTLINE);
            cairo_set_line_width(cr, s * 0.07);
            // Stroking before filling lets the fill hide the lines inside the joined shape. Of the
            // 0.07s line only the outer half remains visible.
            cairo_stroke_preserve(cr);
            Drawing::vertical(cr, -r * 0.5, r * 0.5, c.lighter(0.45), c.darker(0.05));
            cairo_fill(cr);
            cairo_restore(cr);
            break;
        }
        case 4: {  // heart tag with its ring
            cairo_new_path(cr);
            // The ring comes before the heart, so the heart lies over it and the ring seems to
            // pass behind.
            cairo_arc(cr, cx, cy - r * 0.82, r * 0.18, 0, 2 * PI);
            Drawing::set(cr, Color::hex(0xd8d8e0));
            cairo_set_line_width(cr, s * 0.04);
            cairo_stroke(cr);
            Drawing::heart(cr, cx, cy + r * 0.05, r * 0.95);
            body(cy - r, cy + r);
            Drawing::ellipse(cr, cx, cy - r * 0.3, r * 0.1, r * 0.1);
            Drawing::set(cr, c.darker(0.45));
            cairo_fill(cr);
            break;
        }
        case 5: {  // cat face
            cairo_new_path(cr);
            // The ears are painted before the face, which hides their bases. Their tips at -0.98r
            // stand clear of the top of the face at -0.68r.
            Drawing::polygon(cr, {{cx - r * 0.85, cy - r * 0.1}, {cx - r * 0.75, cy - r * 0.98}, {cx - r * 0.2, cy - r * 0.6}});
            Drawing::polygon(cr, {{cx + r * 0.85, cy - r * 0.1}, {cx + r * 0.75, cy - r * 0.98}, {cx + r * 0.2, cy - r * 0.6}});
            body(cy - r, cy);
            Drawing::ellipse(cr, cx, cy + r * 0.1, r * 0.9, r * 0.78);
            body(cy - r, cy + r);
            for (int sx = -1; sx <= 1; sx += 2) {
                Drawing::ellipse(cr, cx + sx * r * 0.33, cy, s * 0.055, s * 0.075);
                Drawing::set(cr, OUTLINE);
                cairo_fill(cr);
            }
            Drawing::polygon(cr, {{cx - r * 0.1, cy + r * 0.22}, {cx + r * 0.1, cy + r * 0.22}, {cx, cy + r * 0.34}});
            Drawing::set(cr, Color::hex(0xff7aa5));
            cairo_fill(cr);
            cairo_set_line_width(cr, s * 0.015);
            Drawing::set(cr, OUTLINE);
            for (int sx = -1; sx <= 1; sx += 2)
                for (int k = 0; k < 2; ++k) {
                    // The upper whisker rises outwards, from 0.3r to 0.22r below the centre, while
                    // the lower one stays level at 0.42r. All four share one path and one stroke.
                    cairo_move_to(cr, cx + sx * r * 0.3, cy + r * (0.3 + k * 0.12));
                    cairo_line_to(cr, cx + sx * r * 0.85, cy + r * (0.22 + k * 0.2));
                }
            cairo_stroke(cr);
            break;
        }
        case 6: {  // food bowl with kibble
            for (int i = 0; i < 5; ++i) {
                // Every second piece sits 0.15r higher, which makes the heap uneven. The others
                // reach down to -0.04r, below the rim at -0.1r, where the bowl drawn next covers
                // them.
                Drawing::ellipse(cr, cx + (i - 2) * r * 0.3, cy - r * 0.2 - (i % 2) * r * 0.15, r * 0.2, r * 0.16);
                Drawing::set(cr, Color::hex(0x9b5a2a));
                cairo_fill_preserve(cr);
                Drawing::set(cr, OUTLINE);
                cairo_set_line_width(cr, s * 0.02);
                cairo_stroke(cr);
            }
            cairo_new_path(cr);
            cairo_move_to(cr, cx - r, cy - r * 0.1);
            cairo_line_to(cr, cx + r, cy - r * 0.1);
            cairo_curve_to(cr, cx + r * 0.9, cy + r * 0.7, cx + r * 0.5, cy + r * 0.8, cx, cy + r * 0.8);
            cairo_curve_to(cr, cx - r * 0.5, cy + r * 0.8, cx - r * 0.9, cy + r * 0.7, cx - r, cy - r * 0.1);
            cairo_close_path(cr);
            body(cy - r * 0.1, cy + r * 0.8);
            Drawing::text(cr, "PET", cx, cy + r * 0.35, r, r * 0.4, s * 0.16, Color{1, 1, 1, 0.9}, c.darker(0.4), 0, false);
            break;
        }
        default: {  // ball of yarn
            Drawing::ellipse(cr, cx, cy, r * 0.92, r * 0.92);
            body(cy - r, cy + r);
            // Confines the winding threads to the ball. The clip has to be lifted before the loose
            // end is drawn, because that runs out to 1.05r, past the ball's 0.92r.
            cairo_save(cr);
            Drawing::ellipse(cr, cx, cy, r * 0.92, r * 0.92);
            cairo_clip(cr);
            cairo_set_line_width(cr, s * 0.022);
            Drawing::set(cr, c.darker(0.35));
            for (int i = -3; i <= 3; ++i) {
                cairo_new_path(cr);
                // Each thread is a quarter circle centred up and to the left. For i = 0 it runs
                // from 0.3r right of the centre down to the lower left; the other values shift it
                // sideways by 0.25r.
                cairo_arc(cr, cx + i * r * 0.25 - r * 1.1, cy - r * 0.9, r * 1.4, 0, PI / 2);
                cairo_stroke(cr);
            }
            for (int i = -2; i <= 2; ++i) {
                // The second set climbs by 0.5r from left to right, crossing the arcs so that the
                // threads look wound.
                cairo_move_to(cr, cx - r, cy + i * r * 0.28 + r * 0.2);
                cairo_line_to(cr, cx + r, cy + i * r * 0.28 - r * 0.3);
            }
            cairo_stroke(cr);
            cairo_restore(cr);
            cairo_new_path(cr);
            cairo_move_to(cr, cx + r * 0.6, cy + r * 0.7);
            cairo_curve_to(cr, cx + r * 1.0, cy + r * 0.9, cx + r * 0.8, cy + r * 1.1, cx + r * 1.05, cy + r * 1.05);
            Drawing::set(cr, c.darker(0.2));
            cairo_set_line_width(cr, s * 0.03);
            cairo_stroke(cr);
        }
    }
    // shine
    Drawing::ellipse(cr, cx - r * 0.35, cy - r * 0.45, r * 0.25, r * 0.14);
    Drawing::set(cr, Color{1, 1, 1, 0.55});
    cairo_fill(cr);
    cairo_restore(cr);
}

// Takes no slot: the wheel shows all eight slot colours at once. The star and sparkle come last,
// above the highlight and rim.
void PieceArt::superPiece(cairo_t* cr, double cx, double cy, double s) {
    double r = s * 0.44;
    cairo_save(cr);
    Drawing::softCircle(cr, cx, cy, r * 1.15, Color::hex(0xfff6b0, 0.9));
    // rainbow wheel
    for (int i = 0; i < 8; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        // Each wedge spans 45 degrees, starting at the top and going clockwise. The move to the
        // centre beforehand makes the arc close into a slice.
        cairo_arc(cr, cx, cy, r * 0.86, -PI / 2 + i * PI / 4, -PI / 2 + (i + 1) * PI / 4);
        cairo_close_path(cr);
        Drawing::set(cr, slotColor(i));
        cairo_fill(cr);
    }
    Drawing::ellipse(cr, cx, cy, r * 0.86, r * 0.86);
    Drawing::radial(cr, cx - r * 0.3, cy - r * 0.35, r * 1.2, Color{1, 1, 1, 0.55}, Color{1, 1, 1, 0});
    cairo_fill(cr);
    Drawing::ellipse(cr, cx, cy, r * 0.86, r * 0.86);
    Drawing::set(cr, Color::hex(0x4a2a5a));
    cairo_set_line_width(cr, s * 0.035);
    cairo_stroke(cr);
    Drawing::star(cr, cx, cy, r * 0.55, r * 0.25, 5);
    Drawing::fillStroke(cr, cy - r * 0.5, cy + r * 0.5, Color::hex(0xffffff), Color::hex(0xffe36a), Color::hex(0xa06a00), s * 0.03);
    Drawing::sparkle(cr, cx + r * 0.62, cy - r * 0.62, s * 0.12, Color{1, 1, 1, 1});
    cairo_restore(cr);
}

// Turns the top left corner (x, y) into the centre the painters expect. Rooms of 3 and up give the
// super piece and ignore the slot; any number other than 0 and 1 below that gives a gem.
void PieceArt::drawPiece(cairo_t* cr, int room, int slot, double x, double y, double s) {
    double cx = x + s / 2, cy = y + s / 2;
    if (room >= 3) superPiece(cr, cx, cy, s);
    else if (room == 0) pastry(cr, slot, cx, cy, s);
    else if (room == 1) pet(cr, slot, cx, cy, s);
    else gem(cr, slot, cx, cy, s);
}

void PieceArt::piece(cairo_t* cr, const Picture& p) {
    // A nonzero super overrides the room by passing 3, the value drawPiece treats as the super
    // piece.
    int room = p.number("super") != 0 ? 3 : static_cast<int>(p.number("room"));
    // The square takes the shorter side and sits at the top left, so a 120x100 picture keeps 20
    // empty pixels on the right.
    drawPiece(cr, room, static_cast<int>(p.number("slot")), 0, 0, std::min(p.width, p.height));
}

void PieceArt::pieceFace(cairo_t* cr, const Picture& p) {
    if (p.param("face") != "down") {
        // A touch area that shows nothing but a trace of the cell.
        Drawing::roundRect(cr, 2, 2, p.width - 4, p.height - 4, 12);
        Drawing::set(cr, Color{1, 1, 1, 0.02});
        cairo_fill(cr);
        return;
    }
    // The two frames meet without a gap: the white line, 4 wide at inset 3, covers 1 to 5, and the
    // amber one, 2 wide at inset 6, covers 5 to 7. The corner radius drops by the same 3, from 14
    // to 11, so the corners stay concentric.
    Drawing::roundRect(cr, 3, 3, p.width - 6, p.height - 6, 14);
    Drawing::set(cr, Color::hex(0xfff3a0, 0.28));
    cairo_fill_preserve(cr);
    Drawing::set(cr, Color::hex(0xffffff, 0.95));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    Drawing::roundRect(cr, 6, 6, p.width - 12, p.height - 12, 11);
    Drawing::set(cr, Color::hex(0xffc400, 0.9));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Draws a rainbow starburst for super, and otherwise a glowing band with an arrow at each end. Any
// kind other than super and column is drawn as a row.
void PieceArt::marker(cairo_t* cr, const Picture& p) {
    std::string kind = p.param("kind");
    double w = p.width, h = p.height, cx = w / 2, cy = h / 2;
    cairo_save(cr);
    if (kind == "super") {
        Drawing::softCircle(cr, cx, cy, std::min(w, h) * 0.5, Color::hex(0xffffff, 0.85));
        for (int i = 0; i < 16; ++i) {
            // Sixteen rays stand 22.5 degrees apart, each 0.16 radians wide. The eight colours go
            // round twice, so opposite rays match.
            double a = i * PI / 8;
            cairo_new_path(cr);
            cairo_move_to(cr, cx, cy);
            cairo_arc(cr, cx, cy, std::min(w, h) * 0.5, a - 0.08, a + 0.08);
            cairo_close_path(cr);
            Drawing::radial(cr, cx, cy, std::min(w, h) * 0.5, PieceArt::slotColor(i % 8).lighter(0.3).alpha(0.9),
                            PieceArt::slotColor(i % 8).alpha(0));
            cairo_fill(cr);
        }
        Rng rng(3);
        for (int i = 0; i < 7; ++i)
            Drawing::sparkle(cr, rng.range(w * 0.15, w * 0.85), rng.range(h * 0.15, h * 0.85), rng.range(6, 11),
                             Color{1, 1, 1, 0.95});
    } else {
        bool vertical = kind == "column";
        // The band is always built upright and a row is then turned by a quarter. A 300x80 row
        // gets len 300 and thick 80, and after the turn its length lies along the picture's width.
        double len = vertical ? h : w, thick = vertical ? w : h;
        cairo_translate(cr, cx, cy);
        if (!vertical) cairo_rotate(cr, -PI / 2);
        // glow band along the clearing direction, with arrows at both ends
        Color tint = vertical ? Color::hex(0x4ad8ff) : Color::hex(0xffb020);
        // The gradient runs across the band: clear at both edges, tinted further in and nearly
        // solid white in the middle.
        cairo_pattern_t* g = cairo_pattern_create_linear(-thick / 2, 0, thick / 2, 0);
        cairo_pattern_add_color_stop_rgba(g, 0, tint.r, tint.g, tint.b, 0);
        cairo_pattern_add_color_stop_rgba(g, 0.3, tint.r, tint.g, tint.b, 0.55);
        cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0.95);
        cairo_pattern_add_color_stop_rgba(g, 0.7, tint.r, tint.g, tint.b, 0.55);
        cairo_pattern_add_color_stop_rgba(g, 1, tint.r, tint.g, tint.b, 0);
        // The band stops 30 short of each end to leave room for the arrowheads, so len has to be
        // above 60.
        Drawing::roundRect(cr, -thick / 2, -len / 2 + 30, thick, len - 60, thick / 2);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        // The context holds its own reference once the pattern is set as source, so this one must
        // be released here.
        cairo_pattern_destroy(g);
        Drawing::softCircle(cr, 0, 0, thick * 0.55, Color{1, 1, 1, 0.7});
        for (int end = -1; end <= 1; end += 2) {
            // end flips the sign of every lengthwise distance, so one set of points makes both
            // arrows. With len 200 the tips are at 97 and -97, the heads end at 60 and -60, and
            // the short shafts at 46 and -46.
            double tip = end * (len / 2 - 3), base = end * (len / 2 - 40);
            Drawing::polygon(cr, {{0, tip}, {-thick * 0.36, base}, {-thick * 0.14, base}, {-thick * 0.14, base - end * 14},
                                  {thick * 0.14, base - end * 14}, {thick * 0.14, base}, {thick * 0.36, base}});
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            Drawing::set(cr, tint.darker(0.35));
            cairo_set_line_width(cr, 5);
            cairo_stroke_preserve(cr);
            Drawing::set(cr, Color::hex(0xffffff));
            // The white fill covers the inner half of the 5 pixel line, leaving 2.5 of tint as the
            // edge.
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

// Draws a glow, a star that fades outwards and six sparkles. The icon style is blue with six
// points; every other style is yellow with eight.
void PieceArt::burst(cairo_t* cr, const Picture& p) {
    double w = p.width, h = p.height, cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 1;
    bool icon = p.param("style") == "icon";
    Color c = icon ? Color::hex(0x8fe3ff) : Color::hex(0xfff2a0);
    cairo_save(cr);
    Drawing::softCircle(cr, cx, cy, r, c.alpha(0.9));
    Drawing::star(cr, cx, cy, r * 0.98, r * 0.35, icon ? 6 : 8);
    Drawing::radial(cr, cx, cy, r, Color{1, 1, 1, 0.95}, c.alpha(0.1));
    cairo_fill(cr);
    Rng rng(icon ? 11 : 7);
    for (int i = 0; i < 6; ++i) {
        // Distances from 0.45r to 0.8r keep the sparkle centres off the bright middle and inside
        // the rim.
        double a = rng.range(0, 2 * PI), d = rng.range(0.45, 0.8) * r;
        Drawing::sparkle(cr, cx + d * std::cos(a), cy + d * std::sin(a), rng.range(6, 11), Color{1, 1, 1, 0.95});
    }
    cairo_restore(cr);
}

// The slot and big_slot styles give an empty, see-through place for a star; every other style
// gives a golden one, and big adds a glow behind it.
void PieceArt::star(cairo_t* cr, const Picture& p) {
    std::string style = p.param("style");
    // The star reaches a full radius up but only about 0.81 of it down, so its centre is lowered
    // by 3% of the height. Taking 1.5 off the radius leaves some room for the line.
    double w = p.width, h = p.height, cx = w / 2, cy = h / 2 + h * 0.03, r = std::min(w, h) / 2 - 1.5;
    cairo_save(cr);
    bool slot = style == "slot" || style == "big_slot";
    if (style == "big") Drawing::softCircle(cr, cx, cy, r * 1.0, Color::hex(0xfff3a0, 0.7));
    // A smaller star lets the glow show around it.
    double outer = style == "big" ? r * 0.9 : r;
    Drawing::star(cr, cx, cy, outer, outer * 0.5, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (slot) {
        Drawing::set(cr, Color::hex(0x2a1a3a, 0.45));
        cairo_fill_preserve(cr);
        Drawing::set(cr, Color::hex(0xffffff, 0.55));
        // The floor keeps the line visible on small stars: r = 10 would give 0.8 and gets 1.5,
        // while r = 50 gives 4.
        cairo_set_line_width(cr, std::max(1.5, r * 0.08));
        cairo_stroke(cr);
    } else {
        Drawing::fillStroke(cr, cy - r, cy + r, Color::hex(0xfff27a), Color::hex(0xffa800), Color::hex(0xa05a00),
                            std::max(1.5, r * 0.09));
        Drawing::star(cr, cx - r * 0.05, cy - r * 0.12, outer * 0.45, outer * 0.2, 5);
        Drawing::set(cr, Color{1, 1, 1, 0.45});
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Puts the booster's icon over a glow and ten sparkles; the sparkles come first, so the icon
// covers those in the middle. Any kind other than bag shows the bogo icon.
void PieceArt::boosterArt(cairo_t* cr, const Picture& p) {
    double w = p.width, h = p.height;
    cairo_save(cr);
    Drawing::softCircle(cr, w / 2, h / 2, std::min(w, h) / 2, Color::hex(0xfff1a8, 0.75));
    Rng rng(p.param("kind") == "bag" ? 21 : 22);
    for (int i = 0; i < 10; ++i)
        Drawing::sparkle(cr, rng.range(w * 0.1, w * 0.9), rng.range(h * 0.1, h * 0.9), rng.range(8, 18),
                         Color{1, 1, 1, 0.95});
    if (p.param("kind") == "bag") Icons::bag(cr, w / 2, h / 2 + h * 0.05, std::min(w, h) * 0.8, false);
    else Icons::bogo(cr, w / 2, h / 2, std::min(w, h) * 0.72, false);
    cairo_restore(cr);
}

void PieceArt::collectItem(cairo_t* cr, const Picture& p) {
    // The collect tab's picture: a small heap of the three rooms' pieces.
    double s = std::min(p.width, p.height) * 0.62;
    // Later pieces overlap earlier ones. On a 100x100 picture s is 62: the gem spans 0 to 62 and
    // the pastry 37 to 99 along the bottom, and the pet, from 19 to 81 at the top, lies over both.
    drawPiece(cr, 2, 0, 0, p.height - s - 1, s);
    drawPiece(cr, 0, 3, p.width - s - 1, p.height - s - 1, s);
    drawPiece(cr, 1, 2, (p.width - s) / 2, 0, s);
}

}  // namespace tools::art
