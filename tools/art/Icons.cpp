/*
 * Draws small vector icons with cairo, all sized as fractions of s around a centre, so they scale
 * without separate artwork. Icons::draw picks the routine by name inside a save and restore pair
 * and reports whether the name was known. Most routines build a path and hand it to outlined(),
 * which inks the edge and fills the face; the more modelled ones layer gradients from Drawing.
 * Paint order matters throughout, as later shapes hide the ends and inner edges of earlier ones.
 */
#include "tools/art/Icons.h"

#include <cmath>

namespace tools::art {

namespace {
constexpr double PI = 3.14159265358979323846;
const Color WHITE{1, 1, 1, 1};
// Computed during static initialisation. Color::hex reads no other global, so the order in which
// source files are initialised does not matter.
const Color INK = Color::hex(0x3a2a1a);

// Strokes before filling, so an opaque fill hides the inner half of the line: with lw = 0.08 s
// only 0.04 s shows around the shape. The fill consumes the path. Sub-paths passed together are
// inked in one stroke, so the translucent line does not darken where they overlap.
void outlined(cairo_t* cr, const Color& fill, double lw) {
    Drawing::set(cr, INK.alpha(0.55));
    cairo_set_line_width(cr, lw);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    Drawing::set(cr, fill);
    cairo_fill(cr);
}
}  // namespace

// Returns false for an unknown name and paints nothing, leaving the context as it was. The off
// flag reaches only the bag and bogo icons; the others look the same either way.
bool Icons::draw(cairo_t* cr, const std::string& name, double cx, double cy, double s, bool off) {
    // Several icons change line width, cap, join and source without restoring them, so this pair
    // keeps those settings from leaking into the caller's drawing. Each return needs its own
    // restore.
    cairo_save(cr);
    if (name == "gear") gear(cr, cx, cy, s, WHITE);
    else if (name == "gift") gift(cr, cx, cy, s);
    else if (name == "trophy") trophy(cr, cx, cy, s);
    else if (name == "play") play(cr, cx, cy, s);
    else if (name == "arrow") arrow(cr, cx, cy, s);
    else if (name == "menu") menu(cr, cx, cy, s);
    else if (name == "music") note(cr, cx, cy, s);
    else if (name == "sound") speaker(cr, cx, cy, s);
    else if (name == "close") cross(cr, cx, cy, s);
    else if (name == "coin") coin(cr, cx, cy, s / 2);
    else if (name == "lock") padlock(cr, cx, cy, s);
    else if (name == "bag") bag(cr, cx, cy, s, off);
    else if (name == "bogo") bogo(cr, cx, cy, s, off);
    else {
        cairo_restore(cr);
        return false;
    }
    cairo_restore(cr);
    return true;
}

void Icons::coin(cairo_t* cr, double cx, double cy, double r, bool dull) {
    Color gold = dull ? Color::hex(0x8a8478) : Color::hex(0xf7b928);
    cairo_save(cr);
    // A darker disc shifted down by 0.12 r shows as the coin's thick lower edge, so the drawing
    // reaches 1.12 r below the centre.
    Drawing::ellipse(cr, cx, cy + r * 0.12, r, r);
    Drawing::set(cr, gold.darker(0.35));
    cairo_fill(cr);
    Drawing::ellipse(cr, cx, cy, r, r);
    // The highlight is centred up and to the left; beyond 1.3 r from that point the gradient stays
    // at plain gold.
    Drawing::radial(cr, cx - r * 0.3, cy - r * 0.35, r * 1.3, gold.lighter(0.45), gold);
    cairo_fill(cr);
    Drawing::ellipse(cr, cx, cy, r * 0.72, r * 0.72);
    Drawing::set(cr, gold.darker(0.18));
    // The rim line never gets thinner than one unit: r = 8 would give 0.8 and is raised to 1.
    cairo_set_line_width(cr, std::max(1.0, r * 0.1));
    cairo_stroke(cr);
    Drawing::star(cr, cx, cy, r * 0.45, r * 0.2, 5);
    Drawing::set(cr, gold.lighter(0.55));
    cairo_fill(cr);
    cairo_restore(cr);
}

void Icons::padlock(cairo_t* cr, double cx, double cy, double s) {
    double bw = s * 0.78, bh = s * 0.56, top = cy - s * 0.05;
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    // Angles from PI to 2 PI pass over the top because y grows downwards. The short legs run on to
    // 0.05 s below the body's top edge, where the body painted later hides their ends.
    cairo_arc(cr, cx, top, s * 0.24, PI, 2 * PI);
    cairo_line_to(cr, cx + s * 0.24, top + s * 0.05);
    cairo_move_to(cr, cx - s * 0.24, top + s * 0.05);
    cairo_line_to(cr, cx - s * 0.24, top);
    Drawing::set(cr, Color::hex(0x6b6f7a));
    cairo_set_line_width(cr, s * 0.12);
    // The same path is stroked twice, 0.12 s dark and then 0.07 s light, leaving a dark border of
    // 0.025 s on each side of the shackle.
    cairo_stroke_preserve(cr);
    Drawing::set(cr, Color::hex(0xc9ced8));
    cairo_set_line_width(cr, s * 0.07);
    cairo_stroke(cr);
    Drawing::roundRect(cr, cx - bw / 2, top, bw, bh, s * 0.1);
    Drawing::fillStroke(cr, top, top + bh, Color::hex(0xffd45a), Color::hex(0xe08a12), Color::hex(0x8a4a08), s * 0.04);
    Drawing::gloss(cr, cx - bw / 2 + s * 0.05, top + s * 0.03, bw - s * 0.1, bh * 0.4, s * 0.08);
    Drawing::ellipse(cr, cx, top + bh * 0.42, s * 0.07, s * 0.07);
    Drawing::set(cr, Color::hex(0x5a3206));
    cairo_fill(cr);
    // The slot starts above the lower edge of the round hole, so the two merge into one keyhole.
    cairo_rectangle(cr, cx - s * 0.025, top + bh * 0.45, s * 0.05, bh * 0.3);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Icons::gear(cairo_t* cr, double cx, double cy, double s, const Color& c) {
    double ro = s * 0.46, ri = s * 0.36;
    cairo_new_path(cr);
    int teeth = 8;
    for (int i = 0; i < teeth * 4; ++i) {
        double a = i * 2 * PI / (teeth * 4);
        // Each tooth takes four vertices, two on the outer radius and two on the inner. With 8
        // teeth that is 32 vertices, 11.25 degrees apart.
        double r = (i % 4 == 0 || i % 4 == 1) ? ro : ri;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // Runs against the direction of the outline, so under cairo's default winding rule the two
    // cancel and the hub stays an open hole. With cairo_arc it would be filled in.
    cairo_arc_negative(cr, cx, cy, s * 0.15, 2 * PI, 0);
    outlined(cr, c, s * 0.08);
}

void Icons::gift(cairo_t* cr, double cx, double cy, double s) {
    double w = s * 0.8, h = s * 0.55, top = cy - s * 0.12;
    Drawing::roundRect(cr, cx - w / 2, top, w, h, s * 0.05);
    outlined(cr, Color::hex(0xff5f8f), s * 0.06);
    Drawing::roundRect(cr, cx - w * 0.56, top - s * 0.16, w * 1.12, s * 0.18, s * 0.04);
    outlined(cr, Color::hex(0xff7aa5), s * 0.06);
    // The ribbon spans lid and box, from the lid's top edge to the box's bottom, so it has to
    // follow both. The bow loops are painted last and cover its upper end.
    cairo_rectangle(cr, cx - s * 0.07, top - s * 0.16, s * 0.14, h + s * 0.16);
    Drawing::set(cr, Color::hex(0xffe066));
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
        Drawing::ellipse(cr, cx + side * s * 0.14, top - s * 0.25, s * 0.14, s * 0.09);
        outlined(cr, Color::hex(0xffe066), s * 0.05);
    }
}

void Icons::trophy(cairo_t* cr, double cx, double cy, double s) {
    Color gold = Color::hex(0xffc933);
    cairo_new_path(cr);
    // Traces the right side from rim to foot, then the left side back up with mirrored offsets. A
    // change on one side needs the same change on the other.
    cairo_move_to(cr, cx - s * 0.3, cy - s * 0.38);
    cairo_line_to(cr, cx + s * 0.3, cy - s * 0.38);
    cairo_curve_to(cr, cx + s * 0.3, cy + s * 0.05, cx + s * 0.12, cy + s * 0.12, cx + s * 0.06, cy + s * 0.14);
    cairo_line_to(cr, cx + s * 0.06, cy + s * 0.26);
    cairo_line_to(cr, cx + s * 0.2, cy + s * 0.3);
    cairo_line_to(cr, cx + s * 0.2, cy + s * 0.4);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.4);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.3);
    cairo_line_to(cr, cx - s * 0.06, cy + s * 0.26);
    cairo_line_to(cr, cx - s * 0.06, cy + s * 0.14);
    cairo_curve_to(cr, cx - s * 0.12, cy + s * 0.12, cx - s * 0.3, cy + s * 0.05, cx - s * 0.3, cy - s * 0.38);
    cairo_close_path(cr);
    outlined(cr, gold, s * 0.06);
    cairo_set_line_width(cr, s * 0.06);
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + side * s * 0.3, cy - s * 0.22, s * 0.12, -PI / 2, PI / 2);
        if (side < 0) {
            cairo_new_path(cr);
            // Going from -PI/2 to PI/2 in the negative direction passes through the left side, so
            // this handle bulges outwards to the left. The arc built just before bulges right and
            // is dropped by the new path.
            cairo_arc_negative(cr, cx - s * 0.3, cy - s * 0.22, s * 0.12, -PI / 2, PI / 2);
        }
        Drawing::set(cr, gold.darker(0.15));
        cairo_stroke(cr);
    }
    Drawing::star(cr, cx, cy - s * 0.16, s * 0.12, s * 0.05, 5);
    Drawing::set(cr, WHITE);
    cairo_fill(cr);
}

void Icons::play(cairo_t* cr, double cx, double cy, double s) {
    // The triangle reaches further right than left, which puts its centre of mass at (-0.25 - 0.25
    // + 0.38) / 3 = -0.04 s, close to cx, so it looks centred.
    Drawing::polygon(cr, {{cx - s * 0.25, cy - s * 0.35}, {cx + s * 0.38, cy}, {cx - s * 0.25, cy + s * 0.35}});
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    outlined(cr, WHITE, s * 0.1);
}

// One closed outline that starts at the tip and goes round the head and shaft. The head is 0.36 s
// high on either side of cy and the shaft 0.14 s.
void Icons::arrow(cairo_t* cr, double cx, double cy, double s) {
    // Points left.
    Drawing::polygon(cr, {{cx - s * 0.42, cy},
                          {cx - s * 0.02, cy - s * 0.36},
                          {cx - s * 0.02, cy - s * 0.14},
                          {cx + s * 0.4, cy - s * 0.14},
                          {cx + s * 0.4, cy + s * 0.14},
                          {cx - s * 0.02, cy + s * 0.14},
                          {cx - s * 0.02, cy + s * 0.36}});
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    outlined(cr, WHITE, s * 0.08);
}

void Icons::menu(cairo_t* cr, double cx, double cy, double s) {
    // Bar centres lie 0.24 s apart and bars are 0.14 s high, leaving gaps of 0.10 s. The radius is
    // half the height, so the ends are fully round.
    for (int i = -1; i <= 1; ++i) Drawing::roundRect(cr, cx - s * 0.34, cy + i * s * 0.24 - s * 0.07, s * 0.68, s * 0.14, s * 0.07);
    outlined(cr, WHITE, s * 0.05);
}

// Heads, stems and beam are gathered in one path, all wound the same way, so the overlaps fill as
// one solid shape without ink lines between the parts.
void Icons::note(cairo_t* cr, double cx, double cy, double s) {
    Drawing::ellipse(cr, cx - s * 0.16, cy + s * 0.26, s * 0.14, s * 0.1);
    Drawing::ellipse(cr, cx + s * 0.24, cy + s * 0.18, s * 0.14, s * 0.1);
    cairo_rectangle(cr, cx - s * 0.04, cy - s * 0.34, s * 0.06, s * 0.6);
    cairo_rectangle(cr, cx + s * 0.36, cy - s * 0.42, s * 0.06, s * 0.6);
    Drawing::polygon(cr, {{cx - s * 0.04, cy - s * 0.34}, {cx + s * 0.42, cy - s * 0.44}, {cx + s * 0.42, cy - s * 0.3}, {cx - s * 0.04, cy - s * 0.2}});
    outlined(cr, WHITE, s * 0.05);
}

void Icons::speaker(cairo_t* cr, double cx, double cy, double s) {
    Drawing::polygon(cr, {{cx - s * 0.4, cy - s * 0.12}, {cx - s * 0.2, cy - s * 0.12}, {cx + s * 0.05, cy - s * 0.35},
                          {cx + s * 0.05, cy + s * 0.35}, {cx - s * 0.2, cy + s * 0.12}, {cx - s * 0.4, cy + s * 0.12}});
    outlined(cr, WHITE, s * 0.05);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Two sound waves with radii 0.15 s and 0.30 s, each covering 45 degrees above and below the
    // axis. The new path keeps cairo from joining them with a line.
    for (int i = 1; i <= 2; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + s * 0.05, cy, s * 0.15 * i, -PI / 4, PI / 4);
        Drawing::set(cr, WHITE);
        cairo_set_line_width(cr, s * 0.07);
        cairo_stroke(cr);
    }
}

void Icons::cross(cairo_t* cr, double cx, double cy, double s) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.28, cy - s * 0.28);
    cairo_line_to(cr, cx + s * 0.28, cy + s * 0.28);
    cairo_move_to(cr, cx + s * 0.28, cy - s * 0.28);
    cairo_line_to(cr, cx - s * 0.28, cy + s * 0.28);
    Drawing::set(cr, INK.alpha(0.5));
    cairo_set_line_width(cr, s * 0.26);
    // Both diagonals share one path, so the white pass also covers the dark ink at the crossing.
    // Widths of 0.26 s and 0.17 s leave a border of 0.045 s on each side.
    cairo_stroke_preserve(cr);
    Drawing::set(cr, WHITE);
    cairo_set_line_width(cr, s * 0.17);
    cairo_stroke(cr);
}

void Icons::bag(cairo_t* cr, double cx, double cy, double s, bool off) {
    Color c = off ? Color::hex(0x9a9a9a) : Color::hex(0xff8a3d);
    double w = s * 0.78, h = s * 0.62, top = cy - s * 0.18;
    cairo_save(cr);
    cairo_new_path(cr);
    // The handle comes before the body, which then covers the lower ends of the arc.
    cairo_arc(cr, cx, top, s * 0.2, PI, 2 * PI);
    Drawing::set(cr, c.darker(0.4));
    cairo_set_line_width(cr, s * 0.07);
    cairo_stroke(cr);
    // The top edge is 0.84 w wide and the bottom w, so the bag flares downwards.
    Drawing::polygon(cr, {{cx - w * 0.42, top}, {cx + w * 0.42, top}, {cx + w / 2, top + h}, {cx - w / 2, top + h}});
    Drawing::fillStroke(cr, top, top + h, c.lighter(0.25), c.darker(0.1), c.darker(0.5), s * 0.04);
    Drawing::star(cr, cx, top + h * 0.5, s * 0.17, s * 0.07, 5);
    Drawing::set(cr, off ? Color::hex(0xd0d0d0) : Color::hex(0xfff06a));
    cairo_fill(cr);
    cairo_restore(cr);
}

void Icons::bogo(cairo_t* cr, double cx, double cy, double s, bool off) {
    Color c = off ? Color::hex(0x9a9a9a) : Color::hex(0x39c46a);
    cairo_save(cr);
    Drawing::star(cr, cx, cy, s * 0.5, s * 0.4, 12);
    Drawing::fillStroke(cr, cy - s / 2, cy + s / 2, c.lighter(0.3), c.darker(0.1), c.darker(0.5), s * 0.04);
    // Drawn after fillStroke has consumed the star's path, since text() copies whatever path is
    // current along with the letters. It shrinks to fit 0.7 s by 0.4 s, inside the badge, and has
    // no shadow.
    Drawing::text(cr, "1+1", cx, cy, s * 0.7, s * 0.4, s * 0.34, Color{1, 1, 1, 1}, c.darker(0.55), s * 0.03, false);
    cairo_restore(cr);
}

}  // namespace tools::art
