/*
 * Turns a number into a cartoon face, and draws the featureless figures and the borders that go
 * with it. portrait() clips to a rounded rectangle and passes the seed to face(), which takes its
 * choices from one random stream and paints from back to front, so that later layers cover earlier
 * ones. The order of the draws from that stream is part of the result: a draw added or moved
 * changes the faces that existing seeds give. avatar(), frame() and back() use no chance and share
 * nothing with face() but the cairo context they are given.
 */
#include "tools/art/PortraitArt.h"

#include <cmath>

namespace tools::art {

namespace {
constexpr double PI = 3.14159265358979323846;
// The lengths of these tables are repeated as arguments of rng.pick() in face(): 8 skins, 12 hair
// colours, 10 backs, 5 eye colours and 9 cloths. A colour added here stays unused until that
// number grows with it, and one removed without lowering the number lets the index run past the
// end.
const uint32_t SKIN[] = {0xffe0c4, 0xf5c9a0, 0xe8b08a, 0xc98d62, 0xa86c45, 0x7e4f30, 0xf0d2b4, 0xd9a27a};
const uint32_t HAIR[] = {0x2b1a10, 0x5a3620, 0x8a5a2b, 0xd9a650, 0xf2d27a, 0xb84a24, 0x3a3a48, 0xe8e8ee,
                         0x7a3fb0, 0x2f7fd0, 0xe0508a, 0x1f9a6a};
const uint32_t BACK[] = {0x8fd3ff, 0xffc2d9, 0xc6f0a0, 0xffe08a, 0xd2b8ff, 0xffb38a, 0x9ee8e0, 0xf4f0c0,
                         0xb8c8ff, 0xffd0f0};
const uint32_t EYES[] = {0x3a2a1a, 0x2a5a9a, 0x2a7a4a, 0x5a3a2a, 0x404050};
const uint32_t CLOTH[] = {0xe84a5f, 0x2f80ed, 0x27ae60, 0xf2994a, 0x9b51e0, 0x2d9cdb, 0xeb5757, 0x219653, 0xf2c94c};
const Color LINE = Color::hex(0x3a2418, 0.85);
}  // namespace

void PortraitArt::face(cairo_t* cr, uint32_t seed, double S) {
    // The unsigned product wraps on overflow, so large seeds need no check. Seed 1 starts the
    // generator at 7936 and seed 2 at 15855.
    Rng rng(seed * 7919u + 17u);
    double cx = S / 2;
    Color back = Color::hex(BACK[rng.pick(10)]);
    Color skin = Color::hex(SKIN[rng.pick(8)]);
    Color hair = Color::hex(HAIR[rng.pick(12)]);
    Color cloth = Color::hex(CLOTH[rng.pick(9)]);
    Color eye = Color::hex(EYES[rng.pick(5)]);
    int hairStyle = rng.pick(9);
    int eyeStyle = rng.pick(4);
    int mouthStyle = rng.pick(5);
    // Only 0 to 4 have a branch further down; 5, 6 and 7 leave the face without an extra.
    int extra = rng.pick(8);
    // Half the width and half the height of the head. Later measures are multiples of these or of
    // S, so the face keeps its proportions at any size. With S = 200, fw lies between 50 and 64
    // and fh between 60 and 72.
    double fw = S * rng.range(0.25, 0.32), fh = S * rng.range(0.3, 0.36);
    double fy = S * 0.5;

    cairo_save(cr);
    // background with a soft pattern
    cairo_rectangle(cr, 0, 0, S, S);
    Drawing::vertical(cr, 0, S, back.lighter(0.35), back.darker(0.05));
    cairo_fill(cr);
    int pattern = rng.pick(3);
    for (int i = 0; i < 6; ++i) {
        // The three draws are made whatever the pattern is, so the loop uses up 18 numbers in
        // every case and the brow draws further down do not depend on the pattern.
        double x = rng.range(0, S), y = rng.range(0, S * 0.6), r = rng.range(S * 0.04, S * 0.12);
        if (pattern == 0) Drawing::ellipse(cr, x, y, r, r);
        else if (pattern == 1) Drawing::star(cr, x, y, r, r * 0.45, 5);
        else Drawing::heart(cr, x, y, r);
        Drawing::set(cr, Color{1, 1, 1, 0.25});
        cairo_fill(cr);
    }
    // shoulders
    Drawing::ellipse(cr, cx, S * 1.05, S * 0.42, S * 0.28);
    // The ellipse is centred at 1.05 S with its top at 0.77 S, so its lower part runs out of the
    // square. face() sets no clip of its own; portrait() does so before calling it.
    Drawing::fillStroke(cr, S * 0.75, S, cloth.lighter(0.2), cloth.darker(0.15), LINE, S * 0.02);
    // hair behind the head (long styles)
    if (hairStyle == 2 || hairStyle == 5 || hairStyle == 7) {
        // Has to come before the neck and head, which cover its middle and leave hair showing
        // around them. The same three styles get their top hair from the switch below.
        Drawing::roundRect(cr, cx - fw * 1.2, fy - fh * 0.9, fw * 2.4, fh * 2.0, fw * 0.9);
        Drawing::fillStroke(cr, fy - fh, fy + fh, hair.lighter(0.1), hair.darker(0.2), LINE, S * 0.02);
    }
    // neck and head
    cairo_rectangle(cr, cx - fw * 0.35, fy + fh * 0.6, fw * 0.7, fh * 0.6);
    Drawing::set(cr, skin.darker(0.12));
    cairo_fill(cr);
    // side takes the values -1 and 1, which mirrors a shape about cx. The ears go in before the
    // head so that the head hides their inner halves.
    for (int side = -1; side <= 1; side += 2) {
        Drawing::ellipse(cr, cx + side * fw * 0.98, fy + fh * 0.05, fw * 0.17, fh * 0.2);
        Drawing::fillStroke(cr, fy - fh, fy + fh, skin, skin.darker(0.1), LINE, S * 0.015);
    }
    Drawing::ellipse(cr, cx, fy, fw, fh);
    Drawing::fillStroke(cr, fy - fh, fy + fh, skin.lighter(0.1), skin.darker(0.06), LINE, S * 0.02);
    // hair on top
    cairo_save(cr);
    // The cases only build a path, and the single fillStroke after the switch paints it. A new
    // style therefore needs no colours, but must leave its whole outline in the current path. y
    // grows downward, so fy - fh is the crown of the head.
    switch (hairStyle) {
        case 0:  // short crop
        case 2:
        case 5:
            Drawing::ellipse(cr, cx, fy - fh * 0.55, fw * 1.05, fh * 0.6);
            cairo_rectangle(cr, cx - fw * 1.1, fy - fh * 0.55, fw * 2.2, fh * 0.12);
            break;
        case 1:  // spiky
            cairo_new_path(cr);
            cairo_move_to(cr, cx - fw * 1.05, fy - fh * 0.3);
            for (int i = 0; i <= 6; ++i) {
                // x runs from cx - fw to cx + fw in six steps. Each step adds a tip a sixth of fw
                // to the left of x and a notch at x; odd tips stand 1.3 fh above the centre and
                // even ones 1.15 fh.
                double x = cx - fw + i * fw / 3;
                cairo_line_to(cr, x - fw / 6, fy - fh * 1.15 - (i % 2) * fh * 0.15);
                cairo_line_to(cr, x, fy - fh * 0.75);
            }
            cairo_line_to(cr, cx + fw * 1.05, fy - fh * 0.3);
            cairo_close_path(cr);
            break;
        case 3:  // bun
            Drawing::ellipse(cr, cx, fy - fh * 1.1, fw * 0.42, fh * 0.32);
            Drawing::ellipse(cr, cx, fy - fh * 0.6, fw * 1.02, fh * 0.52);
            break;
        case 4:  // side parting
            cairo_new_path(cr);
            cairo_move_to(cr, cx - fw * 1.05, fy - fh * 0.1);
            cairo_curve_to(cr, cx - fw * 1.2, fy - fh * 1.3, cx + fw * 1.2, fy - fh * 1.3, cx + fw * 1.05, fy - fh * 0.2);
            cairo_curve_to(cr, cx + fw * 0.4, fy - fh * 0.7, cx - fw * 0.2, fy - fh * 0.5, cx - fw * 1.05, fy - fh * 0.1);
            cairo_close_path(cr);
            break;
        case 6:  // bald with a little fringe
            Drawing::ellipse(cr, cx - fw * 0.95, fy - fh * 0.15, fw * 0.18, fh * 0.3);
            Drawing::ellipse(cr, cx + fw * 0.95, fy - fh * 0.15, fw * 0.18, fh * 0.3);
            break;
        case 7:  // curls
            for (int i = 0; i < 7; ++i) {
                // The angle goes from PI to 2 PI, the upper half of a circle when y points down.
                // The middle curl, i = 3, sits at the top, 1.1 fh above the centre of the face.
                double a = PI + i * PI / 6;
                Drawing::ellipse(cr, cx + std::cos(a) * fw * 0.9, fy - fh * 0.35 + std::sin(a) * fh * 0.75, fw * 0.32,
                                 fw * 0.32);
            }
            break;
        // Style 8 is the only one that gets here, as the other eight values have cases.
        default:  // cap
            Drawing::ellipse(cr, cx, fy - fh * 0.55, fw * 1.08, fh * 0.6);
            cairo_rectangle(cr, cx - fw * 1.1, fy - fh * 0.55, fw * 2.2, fh * 0.15);
            break;
    }
    Drawing::fillStroke(cr, fy - fh * 1.4, fy, hair.lighter(0.2), hair.darker(0.1), LINE, S * 0.018);
    // The brim needs a darker colour than the cap, so it is painted separately and after it. It is
    // centred 0.7 fw to the right, which turns the cap to one side.
    if (hairStyle == 8) {
        Drawing::ellipse(cr, cx + fw * 0.7, fy - fh * 0.45, fw * 0.7, fh * 0.12);
        Drawing::set(cr, hair.darker(0.25));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // eyes
    double ey = fy - fh * 0.02, ex = fw * 0.42, er = S * 0.035;
    for (int side = -1; side <= 1; side += 2) {
        double x = cx + side * ex;
        if (eyeStyle == 0) {
            Drawing::ellipse(cr, x, ey, er * 1.3, er * 1.5);
            Drawing::set(cr, Color{1, 1, 1, 1});
            cairo_fill(cr);
            Drawing::ellipse(cr, x, ey + er * 0.2, er * 0.8, er * 0.95);
            Drawing::set(cr, eye);
            cairo_fill(cr);
            // The highlight is offset to the left in both eyes, not mirrored with side, so that
            // the light seems to come from one direction.
            Drawing::ellipse(cr, x - er * 0.3, ey - er * 0.2, er * 0.3, er * 0.3);
            Drawing::set(cr, Color{1, 1, 1, 1});
            cairo_fill(cr);
        } else if (eyeStyle == 1) {
            Drawing::ellipse(cr, x, ey, er * 0.75, er * 0.9);
            Drawing::set(cr, LINE);
            cairo_fill(cr);
        } else if (eyeStyle == 2) {
            cairo_new_path(cr);
            // Cairo angles grow clockwise on screen, so 1.1 PI to 1.9 PI is an upper arc and the
            // eye looks closed and smiling.
            cairo_arc(cr, x, ey + er * 0.4, er, PI * 1.1, PI * 1.9);
            Drawing::set(cr, LINE);
            cairo_set_line_width(cr, S * 0.018);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        } else {
            Drawing::ellipse(cr, x, ey, er * 1.1, er * 1.1);
            Drawing::set(cr, Color{1, 1, 1, 1});
            cairo_fill(cr);
            // Both pupils shift to the right, so the two eyes look the same way.
            Drawing::ellipse(cr, x + er * 0.2, ey, er * 0.55, er * 0.55);
            Drawing::set(cr, eye);
            cairo_fill(cr);
        }
        // brows
        cairo_new_path(cr);
        // One draw per side, made for every eye style. It tilts the brow: this end lies 1.7 to 2.3
        // er above the eye line, while the other end stays at 2.2 er.
        cairo_move_to(cr, x - er * 1.2, ey - er * 2.0 + (side * rng.range(-0.3, 0.3)) * er);
        cairo_line_to(cr, x + er * 1.2, ey - er * 2.2);
        Drawing::set(cr, hair.darker(0.3));
        cairo_set_line_width(cr, S * 0.02);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        // cheeks
        Drawing::softCircle(cr, x + side * er * 0.6, ey + fh * 0.32, er * 1.8, Color::hex(0xff7a8a, 0.45));
    }
    // nose
    cairo_new_path(cr);
    cairo_move_to(cr, cx, ey + fh * 0.12);
    cairo_curve_to(cr, cx - fw * 0.12, ey + fh * 0.3, cx, ey + fh * 0.33, cx + fw * 0.06, ey + fh * 0.3);
    Drawing::set(cr, skin.darker(0.35));
    cairo_set_line_width(cr, S * 0.014);
    cairo_stroke(cr);
    // mouth
    double my = fy + fh * 0.55;
    // cairo_arc draws a line from an existing current point to its own start, so the path has to
    // be empty before the mouth begins.
    cairo_new_path(cr);
    switch (mouthStyle) {
        case 0:
            cairo_arc(cr, cx, my - fh * 0.12, fw * 0.35, PI * 0.15, PI * 0.85);
            Drawing::set(cr, LINE);
            cairo_set_line_width(cr, S * 0.02);
            cairo_stroke(cr);
            break;
        case 1:
            // Half a disc with its flat side up. The teeth painted afterwards start at that flat
            // edge and are 0.2 fw to each side, inside the radius of 0.3 fw.
            cairo_arc(cr, cx, my - fh * 0.08, fw * 0.3, 0, PI);
            cairo_close_path(cr);
            Drawing::set(cr, Color::hex(0x8a2030));
            // Keeps the path, so the outline below follows the same shape.
            cairo_fill_preserve(cr);
            Drawing::set(cr, LINE);
            cairo_set_line_width(cr, S * 0.014);
            cairo_stroke(cr);
            cairo_rectangle(cr, cx - fw * 0.2, my - fh * 0.08, fw * 0.4, fh * 0.06);
            Drawing::set(cr, Color{1, 1, 1, 1});
            cairo_fill(cr);
            break;
        case 2:
            Drawing::ellipse(cr, cx, my, fw * 0.12, fh * 0.1);
            Drawing::set(cr, Color::hex(0x8a2030));
            cairo_fill(cr);
            break;
        case 3:
            cairo_move_to(cr, cx - fw * 0.28, my - fh * 0.02);
            cairo_curve_to(cr, cx - fw * 0.1, my + fh * 0.1, cx + fw * 0.15, my + fh * 0.05, cx + fw * 0.3, my - fh * 0.08);
            Drawing::set(cr, LINE);
            cairo_set_line_width(cr, S * 0.02);
            cairo_stroke(cr);
            break;
        default:
            cairo_arc(cr, cx, my - fh * 0.2, fw * 0.4, PI * 0.25, PI * 0.75);
            Drawing::set(cr, LINE);
            cairo_set_line_width(cr, S * 0.024);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
    }
    // extras
    if (extra == 0) {  // glasses
        for (int side = -1; side <= 1; side += 2) {
            Drawing::roundRect(cr, cx + side * ex - er * 1.9, ey - er * 1.6, er * 3.8, er * 3.2, er);
        }
        // The bridge joins the inner edges of the lenses. With S = 100 and fw = 25, ex is 10.5 and
        // a lens reaches 6.65 to each side of its eye, so the bridge runs from cx - 3.85 to cx +
        // 3.85.
        cairo_move_to(cr, cx - ex + er * 1.9, ey);
        cairo_line_to(cr, cx + ex - er * 1.9, ey);
        Drawing::set(cr, Color::hex(0x222233));
        cairo_set_line_width(cr, S * 0.018);
        cairo_stroke(cr);
    } else if (extra == 1) {  // beard
        cairo_new_path(cr);
        // The outer arc goes along the jaw from right to left and the inner one returns on a
        // smaller, lower circle. The crescent between them leaves an opening for the mouth, which
        // is already painted.
        cairo_arc(cr, cx, fy + fh * 0.1, fw * 0.98, PI * 0.05, PI * 0.95);
        cairo_arc_negative(cr, cx, fy + fh * 0.45, fw * 0.45, PI * 0.9, PI * 0.1);
        cairo_close_path(cr);
        Drawing::set(cr, hair.darker(0.05).alpha(0.95));
        cairo_fill(cr);
    } else if (extra == 2) {  // earrings
        for (int side = -1; side <= 1; side += 2) {
            Drawing::ellipse(cr, cx + side * fw * 1.0, fy + fh * 0.32, S * 0.022, S * 0.022);
            Drawing::set(cr, Color::hex(0xffd24a));
            cairo_fill(cr);
        }
    } else if (extra == 3) {  // flower or bow in the hair
        Drawing::star(cr, cx + fw * 0.75, fy - fh * 0.75, S * 0.07, S * 0.04, 5);
        // The last draw from the stream, and one that only this extra makes. Nothing is drawn
        // after it, so no other feature is affected.
        Drawing::set(cr, Color::hex(BACK[rng.pick(10)]).darker(0.2));
        cairo_fill(cr);
        Drawing::ellipse(cr, cx + fw * 0.75, fy - fh * 0.75, S * 0.02, S * 0.02);
        Drawing::set(cr, Color::hex(0xfff27a));
        cairo_fill(cr);
    } else if (extra == 4) {  // freckles
        for (int i = 0; i < 6; ++i) {
            // i from 0 to 2 gives the left cheek and 3 to 5 the right one. The left dots fall at
            // -0.495, -0.315 and -0.135 fw from the centre, and the right ones mirror them.
            Drawing::ellipse(cr, cx + (i % 3 - 1) * fw * 0.18 + (i < 3 ? -fw * 0.35 : fw * 0.35) * 0.9,
                             ey + fh * 0.22 + (i % 2) * fh * 0.05, S * 0.007, S * 0.007);
            Drawing::set(cr, skin.darker(0.4));
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

void PortraitArt::portrait(cairo_t* cr, const Picture& p) {
    double s = std::min(p.width, p.height);
    cairo_save(cr);
    Drawing::roundRect(cr, 0, 0, p.width, p.height, s * 0.12);
    // The clip must be set before face() paints and is undone by the restore. The face fills a
    // square of the shorter side, starting at the top left corner.
    cairo_clip(cr);
    face(cr, static_cast<uint32_t>(p.number("seed")), s);
    cairo_restore(cr);
}

void PortraitArt::avatar(cairo_t* cr, const Picture& p) {
    double s = std::min(p.width, p.height);
    cairo_save(cr);
    Drawing::roundRect(cr, 0, 0, s, s, s * 0.15);
    Drawing::vertical(cr, 0, s, Color::hex(0x9fd8ff), Color::hex(0x4a9be0));
    cairo_fill(cr);
    Drawing::ellipse(cr, s / 2, s * 0.4, s * 0.2, s * 0.21);
    Drawing::set(cr, Color{1, 1, 1, 0.95});
    cairo_fill(cr);
    // The square is traced again because the first fill used up its path. The clip trims the
    // shoulders, which reach down to 1.28 s, to the rounded corners; they are filled with the
    // white still set from the head.
    Drawing::roundRect(cr, 0, 0, s, s, s * 0.15);
    cairo_clip(cr);
    Drawing::ellipse(cr, s / 2, s * 0.98, s * 0.36, s * 0.3);
    cairo_fill(cr);
    cairo_restore(cr);
}

void PortraitArt::frame(cairo_t* cr, const Picture& p) {
    std::string side = p.param("side");
    double w = p.width, h = p.height;
    Color c = side == "own" || side == "dialog_own" ? Color::hex(0x3aa0ff) : Color::hex(0xff5a4a);
    // Window of the frame: where the portrait shows through.
    double ix, iy, iw, ih, t;
    // The windows are fixed positions in the picture's own coordinates, so they do not follow a
    // change of its width or height. t is the thickness of the border around the window. An
    // unknown side gets the last window and the red colour.
    if (side == "dialog") {
        ix = 45.5, iy = 53.35, iw = 140, ih = 140, t = 14;
    } else if (side == "dialog_own") {
        ix = 15.1, iy = 11.25, iw = 145, ih = 145, t = 9;
    } else if (side == "own") {
        ix = 7.95, iy = 6.85, iw = 42, ih = 42, t = 5;
    } else {
        ix = 4.95, iy = 6.95, iw = 42, ih = 42, t = 5;
    }
    cairo_save(cr);
    // With the even-odd rule the inner rectangle cuts a hole in the outer one, so the window stays
    // transparent. For "own" the outer edge starts at (2.95, 1.85) and is 52 wide around a window
    // of 42.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Drawing::roundRect(cr, ix - t, iy - t, iw + 2 * t, ih + 2 * t, t * 1.6);
    Drawing::roundRect(cr, ix, iy, iw, ih, t * 0.8);
    Drawing::fillStroke(cr, iy - t, iy + ih + t, c.lighter(0.35), c.darker(0.2), Color::hex(0x2a1a2a, 0.8),
                        std::max(1.0, t * 0.22));
    // Back to the normal rule for the highlight, which lies wholly within the upper border: it
    // ends 0.2 t above the window.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    Drawing::roundRect(cr, ix - t * 0.6, iy - t * 0.7, iw + t * 1.2, t * 0.5, t * 0.25);
    Drawing::set(cr, Color{1, 1, 1, 0.45});
    cairo_fill(cr);
    // The ribbon begins at y 196.15, just under the window, and stretches to 2 above the bottom,
    // so the picture must be taller than that.
    if (side == "dialog") {
        // a ribbon with a small crest under the portrait
        Drawing::roundRect(cr, w * 0.12, ih + iy + t * 0.2, w * 0.76, h - (ih + iy + t * 0.2) - 2, 10);
        Drawing::fillStroke(cr, ih + iy, h, Color::hex(0xffd85a), Color::hex(0xf0a020), Color::hex(0x8a5000), 2.5);
        Drawing::text(cr, "OPPONENT", w / 2, (ih + iy + t * 0.2 + h) / 2, w * 0.7, 28, 22, Color{1, 1, 1, 1},
                      Color::hex(0x8a5000), 2.5);
    }
    cairo_restore(cr);
    (void)w;
}

void PortraitArt::back(cairo_t* cr, const Picture& p) {
    Drawing::roundRect(cr, 2, 2, p.width - 4, p.height - 4, 14);
    Drawing::vertical(cr, 0, p.height, Color::hex(0xdff1ff), Color::hex(0x9cc8f0));
    cairo_fill(cr);
    Drawing::ellipse(cr, p.width / 2.0, p.height * 0.42, p.width * 0.2, p.width * 0.21);
    Drawing::set(cr, Color::hex(0xffffff, 0.9));
    cairo_fill(cr);
    // The shoulders keep the translucent white of the head. No clip is set here, so their lower
    // part is cut by the edge of the surface alone.
    Drawing::ellipse(cr, p.width / 2.0, p.height * 0.95, p.width * 0.34, p.height * 0.28);
    cairo_fill(cr);
}

}  // namespace tools::art
