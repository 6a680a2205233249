/*
 * Paints buttons, boxes, tiles and dialogs with cairo, each routine filling a canvas with its
 * origin at (0, 0) from the size and parameters of one Picture. Most push buttons go through body,
 * which paints the raised block and returns the vertical shift that captions and icons add to stay
 * centred on a pressed or raised face. Shapes are laid from back to front, so the order of calls
 * decides what covers what. Nothing is kept between calls except what a routine leaves set on the
 * cairo context.
 */
#include "tools/art/ControlArt.h"

#include <cmath>

#include "tools/art/Icons.h"
#include "tools/art/PieceArt.h"
#include "tools/art/PortraitArt.h"

namespace tools::art {

namespace {
constexpr double PI = 3.14159265358979323846;
const Color WHITE{1, 1, 1, 1};
}  // namespace

// An empty or unknown name falls back to green, the same value as "green" itself.
Color ControlArt::named(const std::string& n) {
    if (n == "green") return Color::hex(0x4cc93c);
    if (n == "blue") return Color::hex(0x3a8ef0);
    if (n == "orange") return Color::hex(0xff9a1f);
    if (n == "purple") return Color::hex(0x9a5ae6);
    if (n == "pink") return Color::hex(0xff5f9e);
    if (n == "red") return Color::hex(0xf0463c);
    if (n == "grey") return Color::hex(0x9aa0aa);
    if (n == "gold") return Color::hex(0xffc425);
    if (n == "white") return Color::hex(0xffffff);
    return Color::hex(0x4cc93c);
}

// Returns how far the centre of the face lies from the centre of the block. For h = 100 the depth
// is 8, so a raised or disabled face gives -4 and a pressed one 5.6 - 4 = 1.6; contents that add
// it move down 5.6 pixels with the press.
double ControlArt::body(cairo_t* cr, double x, double y, double w, double h, const Color& base,
                        const std::string& face, double r) {
    Color c = face == "disabled" ? base.grey() : base;
    bool down = face == "down";
    // Blocks lower than 37.5 pixels would get a rim under 3 pixels, so 3 is the least.
    double depth = std::max(3.0, h * 0.08);
    double sink = down ? depth * 0.7 : 0;
    cairo_save(cr);
    // drop shadow and the darker rim that makes the button stand up
    Drawing::roundRect(cr, x + 1, y + depth + 1, w - 2, h - depth - 1, r);
    Drawing::set(cr, Color{0, 0, 0, 0.25});
    cairo_fill(cr);
    // Sink is added to the top and taken off the height, so the rim's lower edge stays at y + h -
    // 1 in both states.
    Drawing::roundRect(cr, x, y + sink + depth * 0.4, w, h - depth * 0.4 - sink - 1, r);
    Drawing::set(cr, c.darker(0.42));
    cairo_fill(cr);
    // The face keeps its height and only slides. At h = 100 it leaves 8 pixels of rim showing
    // below when up and 2.4 when pressed.
    double th = h - depth - 1;
    Drawing::roundRect(cr, x + 1.5, y + sink + 1.5, w - 3, th - 1.5, r * 0.92);
    Drawing::vertical(cr, y + sink, y + sink + th, down ? c.darker(0.05) : c.lighter(0.28), down ? c.darker(0.2) : c.darker(0.06));
    cairo_fill(cr);
    // Filling consumed the path, so the same outline is built again for the stroke.
    Drawing::roundRect(cr, x + 1.5, y + sink + 1.5, w - 3, th - 1.5, r * 0.92);
    Drawing::set(cr, c.darker(0.5));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // A disabled button goes without the shine, besides being grey, and a pressed one gets half
    // the strength.
    if (face != "disabled")
        Drawing::gloss(cr, x + w * 0.06, y + sink + 4, w * 0.88, th * 0.42, r * 0.7, down ? 0.25 : 0.5);
    cairo_restore(cr);
    return sink - depth / 2;
}

// With an icon the caption moves right by 0.22 of the height to make room; without one it is
// centred on the button.
void ControlArt::button(cairo_t* cr, const Picture& p) {
    std::string face = p.param("face", "up");
    Color c = named(p.param("color"));
    double w = p.width, h = p.height;
    // The block is inset by 2 pixels on each side, and dy carries its press offset to the icon and
    // the caption.
    double dy = body(cr, 2, 2, w - 4, h - 4, c, face, (h - 4) * 0.32);
    Color ink = face == "disabled" ? Color::hex(0xe8e8ee) : WHITE;
    // The caption's rim follows the greyed colour when disabled, so that no trace of the original
    // colour stays around the letters.
    Color rim = (face == "disabled" ? c.grey() : c).darker(0.55);
    double cy = h / 2 + dy;
    std::string icon = p.param("icon");
    if (!icon.empty()) {
        Icons::draw(cr, icon, h * 0.55, cy, h * 0.52);
        Drawing::text(cr, p.param("caption"), w / 2 + h * 0.22, cy, w - h * 1.3, h * 0.5, h * 0.4, ink, rim, 3);
        // This depends on the colour parameter and not on the face, so a grey button has the
        // stroke in its up and down faces as well.
        if (p.param("color") == "grey") {  // the switched-off look: a stroke through the icon
            cairo_move_to(cr, h * 0.3, cy + h * 0.22);
            cairo_line_to(cr, h * 0.8, cy - h * 0.22);
            Drawing::set(cr, Color::hex(0xf0463c));
            cairo_set_line_width(cr, 5);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
    } else {
        Drawing::text(cr, p.param("caption"), w / 2, cy, w * 0.8, h * 0.5, h * 0.46, ink, rim, 3.5);
    }
}

void ControlArt::iconButton(cairo_t* cr, const Picture& p) {
    std::string face = p.param("face", "up");
    Color c = named(p.param("color"));
    double w = p.width, h = p.height;
    double dy = body(cr, 2, 2, w - 4, h - 4, c, face, std::min(w, h) * 0.3);
    // The smaller of the two sides sets the icon's size, so that it fits narrow and tall buttons
    // alike.
    Icons::draw(cr, p.param("icon"), w / 2, h / 2 + dy, std::min(w * 0.62, h * 0.62));
}

void ControlArt::coinButton(cairo_t* cr, const Picture& p) {
    std::string face = p.param("face", "up");
    double w = p.width, h = p.height;
    // The block starts 14 pixels down, leaving space above it. Both the coin and the badge add dy,
    // so they move together with the face.
    double dy = body(cr, 4, 14, w - 8, h - 18, Color::hex(0xffb326), face, 22);
    Icons::coin(cr, w * 0.36, h * 0.55 + dy, h * 0.24);
    // the plus badge
    Drawing::ellipse(cr, w * 0.74, h * 0.3 + dy, h * 0.15, h * 0.15);
    Drawing::fillStroke(cr, h * 0.15, h * 0.45, Color::hex(0x7ae35a), Color::hex(0x33a52a), Color::hex(0x1f5a18), 2);
    Drawing::text(cr, "+", w * 0.74, h * 0.3 + dy, h * 0.25, h * 0.25, h * 0.3, WHITE, Color::hex(0x1f5a18), 1.5, false);
}

void ControlArt::smallButton(cairo_t* cr, const Picture& p) {
    Color c = named(p.param("color"));
    double w = p.width, h = p.height;
    // There is no pressed or disabled form: the face is fixed to "up" and the face parameter is
    // not read.
    double dy = body(cr, 1, 1, w - 2, h - 2, c, "up", 10);
    Drawing::text(cr, p.param("caption"), w / 2, h / 2 + dy, w * 0.8, h * 0.55, 20, WHITE, c.darker(0.5), 2);
}

void ControlArt::closeButton(cairo_t* cr, const Picture& p) {
    double s = std::min(p.width, p.height);
    bool down = p.param("face") == "down";
    Color c = Color::hex(0xf0463c);
    // Only the disc and its cross move down by 2. The shadow stays where it is, so the pressed
    // disc sits over it and seems to lie flat.
    double o = down ? 2 : 0;
    Drawing::ellipse(cr, s / 2, s / 2 + 2, s / 2 - 2, s / 2 - 2);
    Drawing::set(cr, Color{0, 0, 0, 0.25});
    cairo_fill(cr);
    Drawing::ellipse(cr, s / 2, s / 2 + o, s / 2 - 3, s / 2 - 3);
    Drawing::fillStroke(cr, 0, s, down ? c : c.lighter(0.3), c.darker(down ? 0.3 : 0.1), WHITE, 3);
    Icons::draw(cr, "close", s / 2, s / 2 + o, s * 0.6);
}

void ControlArt::closeTab(cairo_t* cr, const Picture& p) {
    double w = p.width, h = p.height;
    bool down = p.param("face") == "down";
    // The strap does not move with the press. It ends at h - w + 2, while the disc's top is at h -
    // w when up and h - w + 2 when down, so the two still meet in the pressed picture.
    double o = down ? 2 : 0;
    Color c = Color::hex(0xff9a1f);
    Drawing::ellipse(cr, w / 2, h - w / 2 - 2 + o, w / 2 - 2, w / 2 - 2);
    Drawing::fillStroke(cr, h - w, h, down ? c : c.lighter(0.3), c.darker(0.2), WHITE, 3);
    Icons::draw(cr, "close", w / 2, h - w / 2 - 2 + o, w * 0.55);
    // a little strap tying it to the box
    cairo_rectangle(cr, w / 2 - 3, 2, 6, h - w);
    Drawing::set(cr, c.darker(0.2));
    cairo_fill(cr);
}

void ControlArt::checkbox(cairo_t* cr, const Picture& p) {
    double s = std::min(p.width, p.height);
    Drawing::roundRect(cr, 2, 2, s - 4, s - 4, 7);
    Drawing::fillStroke(cr, 0, s, Color::hex(0xffffff), Color::hex(0xd6dbe6), Color::hex(0x4a5268), 2.5);
    // Any number but 0 draws the tick; a missing or unreadable value counts as 0 and leaves the
    // box empty.
    if (p.number("on") != 0) {
        cairo_move_to(cr, s * 0.24, s * 0.52);
        cairo_line_to(cr, s * 0.43, s * 0.72);
        cairo_line_to(cr, s * 0.78, s * 0.28);
        Drawing::set(cr, Color::hex(0x33b044));
        cairo_set_line_width(cr, s * 0.14);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
}

void ControlArt::slider(cairo_t* cr, const Picture& p) {
    double w = p.width, h = p.height;
    // Knob and groove are separate pictures. Any part other than "knob" gives the groove, which
    // takes the middle 40 percent of the height.
    if (p.param("part") == "knob") {
        Drawing::ellipse(cr, w / 2, h / 2, w / 2 - 2, h / 2 - 2);
        Drawing::fillStroke(cr, 0, h, Color::hex(0xffffff), Color::hex(0xc8d0e0), Color::hex(0x3a4a6a), 2);
        return;
    }
    Drawing::roundRect(cr, 2, h * 0.3, w - 4, h * 0.4, h * 0.2);
    Drawing::fillStroke(cr, h * 0.3, h * 0.7, Color::hex(0x2a3450), Color::hex(0x4a5a80), Color::hex(0x10182a), 1.5);
}

void ControlArt::boosterFace(cairo_t* cr, const Picture& p) {
    std::string face = p.param("face", "up");
    double w = p.width, h = p.height;
    // The offset that body returns is dropped, because nothing is drawn on this face; the icon is
    // a picture of its own.
    body(cr, 2, 2, w - 4, h - 4, Color::hex(0x39a0ff), face, 22);
}

void ControlArt::boosterIcon(cairo_t* cr, const Picture& p) {
    double w = p.width, h = p.height;
    bool off = p.number("off") != 0;
    // Any kind other than "bag" takes the second icon.
    if (p.param("kind") == "bag") Icons::bag(cr, w / 2, h / 2 + h * 0.04, std::min(w, h) * 0.95, off);
    else Icons::bogo(cr, w / 2, h / 2, std::min(w, h) * 0.95, off);
}

void ControlArt::loginButton(cairo_t* cr, const Picture& p) {
    std::string face = p.param("face", "up");
    double w = p.width, h = p.height;
    // The well below sits at fixed coordinates, centred on (45.55, 45) with a radius of 33. It
    // neither scales with the picture nor follows the pressed face.
    body(cr, 2, 2, w - 4, h - 4, Color::hex(0x4a6fd8), face, 24);
    // the round well where the player's picture goes
    Drawing::ellipse(cr, 13.05 + 32.5, 15 + 30, 33, 33);
    Drawing::set(cr, Color::hex(0x1c2f6a, 0.55));
    cairo_fill(cr);
}

void ControlArt::coinsBar(cairo_t* cr, const Picture& p) {
    // Fractions are cut off. A count above 5 fills all five slots, and zero or less fills none.
    int n = static_cast<int>(p.number("coins"));
    double w = p.width, h = p.height;
    Drawing::roundRect(cr, 1, 3, w - 2, h - 6, (h - 6) / 2);
    Drawing::fillStroke(cr, 3, h - 3, Color::hex(0x3a2450, 0.85), Color::hex(0x5a3a78, 0.85), Color::hex(0xffffff, 0.6), 2);
    double r = h * 0.36;
    for (int k = 0; k < 5; ++k) {
        // Spreads five centres evenly with equal margins. For a bar of 300 by 40 they fall at 22,
        // 86, 150, 214 and 278.
        double cx = h * 0.55 + k * (w - h * 1.1) / 4;
        if (k < n) Icons::coin(cr, cx, h / 2, r);
        else {
            Drawing::ellipse(cr, cx, h / 2, r * 0.8, r * 0.8);
            Drawing::set(cr, Color{0, 0, 0, 0.3});
            cairo_fill(cr);
        }
    }
}

void ControlArt::badge(cairo_t* cr, const Picture& p) {
    double w = p.width, h = p.height;
    // A corner radius of half the height turns the two ends into half circles.
    Drawing::roundRect(cr, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2);
    Drawing::fillStroke(cr, 0, h, Color::hex(0x6ad0ff), Color::hex(0x2a7ae0), Color::hex(0xffffff), 2.5);
}

void ControlArt::padlock(cairo_t* cr, const Picture& p) {
    double w = p.width, h = p.height;
    // The shadow goes first so that the lock covers its middle and only the soft rim shows.
    Drawing::softCircle(cr, w / 2, h * 0.55, w * 0.55, Color{0, 0, 0, 0.3});
    Icons::padlock(cr, w / 2, h * 0.52, std::min(w, h * 0.85));
}

// The room must be "empty" or begin with a digit from 0 to 3, since that digit selects the pieces
// and indexes the four names.
void ControlArt::roomTile(cairo_t* cr, const Picture& p) {
    std::string room = p.param("room");
    double w = p.width, h = p.height;
    Color c = room == "0" ? Color::hex(0xff8fb0) : room == "1" ? Color::hex(0x5ad0a0)
            : room == "2" ? Color::hex(0x9a7aff) : room == "3" ? Color::hex(0xffb85a) : Color::hex(0xb0b4c0);
    Drawing::roundRect(cr, 3, 3, w - 6, h - 6, 18);
    Drawing::fillStroke(cr, 0, h, c.lighter(0.35), c.darker(0.15), Color::hex(0xffffff), 4);
    // This tile has no pieces or name strip, and returning here also keeps "empty" from being read
    // as a digit below.
    if (room == "empty") {
        Drawing::text(cr, "?", w / 2, h * 0.45, w * 0.5, h * 0.4, 70, Color{1, 1, 1, 0.8}, c.darker(0.4), 3);
        Drawing::text(cr, "SOON", w / 2, h * 0.78, w * 0.7, 26, 24, WHITE, c.darker(0.4), 2.5);
        return;
    }
    int r = room[0] - '0';
    // Three pieces overlap, each covering the ones drawn before it. Room 3 shows one larger piece
    // alone.
    if (r <= 2) {
        PieceArt::drawPiece(cr, r, 0, w * 0.1, h * 0.14, w * 0.5);
        PieceArt::drawPiece(cr, r, 3, w * 0.42, h * 0.1, w * 0.48);
        PieceArt::drawPiece(cr, r, 1, w * 0.26, h * 0.38, w * 0.5);
    } else {
        PieceArt::drawPiece(cr, 3, 0, w * 0.2, h * 0.16, w * 0.6);
    }
    static const char* names[] = {"BAKERY", "PET STORE", "JEWELRY", "MORE SOON"};
    // Painted after the pieces, so the strip covers their lower parts. It runs from 0.72 to 0.89
    // of the height, which puts the name's centre at 0.805.
    Drawing::roundRect(cr, 10, h * 0.72, w - 20, h * 0.17, 10);
    Drawing::set(cr, c.darker(0.35).alpha(0.85));
    cairo_fill(cr);
    Drawing::text(cr, names[r], w / 2, h * 0.805, w - 30, h * 0.13, 22, WHITE, c.darker(0.6), 2);
}

void ControlArt::roomLock(cairo_t* cr, const Picture& p) {
    double w = p.width, h = p.height;
    // The same inset and corner radius as in roomTile, so a lock of equal size darkens exactly the
    // tile's shape.
    Drawing::roundRect(cr, 3, 3, w - 6, h - 6, 18);
    Drawing::set(cr, Color::hex(0x1a1028, 0.55));
    cairo_fill(cr);
    Icons::padlock(cr, w / 2, h * 0.4, w * 0.5);
}

void ControlArt::selection(cairo_t* cr, const Picture& p) {
    double w = p.width, h = p.height;
    // Two outlines in one path under the even-odd rule fill only the space between them: a frame
    // 14 pixels thick at the sides and 10 at top and bottom, with a clear middle.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Drawing::roundRect(cr, 6, 4, w - 12, h - 8, 28);
    Drawing::roundRect(cr, 20, 14, w - 40, h - 28, 20);
    Drawing::vertical(cr, 0, h, Color::hex(0xfff27a), Color::hex(0xffa820));
    cairo_fill(cr);
    // The rule stays set on the context, so it is put back before the sparkles are drawn.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The lowest bit of i selects left or right and i < 2 selects the top, which visits each
    // corner once.
    for (int i = 0; i < 4; ++i)
        Drawing::sparkle(cr, i % 2 ? w - 14 : 14, i < 2 ? 14 : h - 14, 12, Color{1, 1, 1, 1});
}

void ControlArt::dialog(cairo_t* cr, const Picture& p) {
    // The box the dialog centres on spans (26.5, 8) to (604.5, 452); the art
    // overhangs it. The large button stands at (164.5, 338) and the X at (540.5, 22).
    const double bx = 26.5, by = 8, bw = 578, bh = 444;
    std::string title = p.param("title"), art = p.param("art");
    cairo_save(cr);
    Drawing::roundRect(cr, bx - 10, by + 12, bw + 20, bh + 8, 40);
    Drawing::set(cr, Color{0, 0, 0, 0.3});
    cairo_fill(cr);
    Drawing::roundRect(cr, bx - 14, by, bw + 28, bh + 8, 40);
    Drawing::fillStroke(cr, by, by + bh, Color::hex(0xffb03a), Color::hex(0xe8742a), Color::hex(0x7a3410), 3);
    Drawing::roundRect(cr, bx + 4, by + 18, bw - 8, bh - 32, 30);
    Drawing::vertical(cr, by, by + bh, Color::hex(0xfff8e6), Color::hex(0xffe2b8));
    cairo_fill(cr);
    // soft dots on the paper
    Rng rng(static_cast<uint32_t>(title.size() * 31 + art.size()));
    // The seed comes from the lengths of the title and art names alone. An 8-letter title with
    // "coins" gives 8 * 31 + 5 = 253, and another dialog with the same lengths starts from the
    // same seed.
    for (int i = 0; i < 14; ++i)
        Drawing::softCircle(cr, rng.range(bx + 40, bx + bw - 40), rng.range(by + 60, by + bh - 60), rng.range(12, 30),
                            Color::hex(0xffc880, 0.35));
    // The ribbon is left out with the title, so an untitled dialog shows plain paper at the top.
    if (!title.empty()) {
        Drawing::roundRect(cr, bx + 70, by - 2, bw - 140, 70, 24);
        Drawing::fillStroke(cr, by, by + 70, Color::hex(0xff6a8a), Color::hex(0xd83a5a), Color::hex(0x7a1a2a), 3);
        Drawing::text(cr, title, bx + bw / 2, by + 33, bw - 190, 46, 42, WHITE, Color::hex(0x7a1a2a), 3.5);
    }
    // The emblems are laid out around this height, y = 178. An art name that matches none of the
    // branches draws no emblem.
    double mid = by + 170;
    if (art == "coins") {
        Icons::coin(cr, bx + bw / 2 - 60, mid + 10, 40);
        Icons::coin(cr, bx + bw / 2 + 60, mid + 10, 40);
        // Drawn last and larger, so that the middle coin stands in front of the other two.
        Icons::coin(cr, bx + bw / 2, mid - 10, 48);
    } else if (art == "trophy") {
        Drawing::softCircle(cr, bx + bw / 2, mid, 110, Color::hex(0xfff2a0, 0.9));
        Icons::draw(cr, "trophy", bx + bw / 2, mid, 150);
    } else if (art == "knockout") {
        // Glow, star and trophy are stacked in this order, each smaller than the one behind it.
        Drawing::softCircle(cr, bx + bw / 2, mid, 120, Color::hex(0xfff2a0, 0.9));
        Drawing::star(cr, bx + bw / 2, mid, 95, 40, 8);
        Drawing::fillStroke(cr, mid - 95, mid + 95, Color::hex(0xffe35a), Color::hex(0xff8a1f), Color::hex(0x8a3a00), 3);
        Icons::draw(cr, "trophy", bx + bw / 2, mid, 100);
    } else if (art == "cloud") {
        // The middle ellipse is raised by 25 to give the cloud its crown.
        for (int i = 0; i < 3; ++i) Drawing::ellipse(cr, bx + bw / 2 - 60 + i * 60, mid - (i == 1 ? 25 : 0), 55, 45);
        Drawing::fillStroke(cr, mid - 70, mid + 40, Color::hex(0xd8e2f0), Color::hex(0x9aaac0), Color::hex(0x5a6a80), 3);
        // The five slanted drops are gathered into one path and stroked together after the loop.
        for (int i = 0; i < 5; ++i) {
            cairo_move_to(cr, bx + bw / 2 - 70 + i * 35, mid + 55);
            cairo_line_to(cr, bx + bw / 2 - 80 + i * 35, mid + 80);
        }
        Drawing::set(cr, Color::hex(0x5a9af0));
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    } else if (art == "flag") {
        cairo_rectangle(cr, bx + bw / 2 - 60, mid - 80, 8, 160);
        Drawing::set(cr, Color::hex(0x7a5a3a));
        cairo_fill(cr);
        // The cloth starts at the pole's right edge, -60 + 8 = -52 from the centre. Its lower edge
        // is the upper curve moved down by 70 and traced backwards, so the flag keeps the same
        // height along the wave.
        cairo_move_to(cr, bx + bw / 2 - 52, mid - 78);
        cairo_curve_to(cr, bx + bw / 2, mid - 100, bx + bw / 2 + 20, mid - 50, bx + bw / 2 + 80, mid - 70);
        cairo_line_to(cr, bx + bw / 2 + 80, mid);
        cairo_curve_to(cr, bx + bw / 2 + 20, mid + 20, bx + bw / 2, mid - 30, bx + bw / 2 - 52, mid - 8);
        cairo_close_path(cr);
        Drawing::fillStroke(cr, mid - 100, mid, WHITE, Color::hex(0xdde4ee), Color::hex(0x5a6a80), 3);
    } else if (art == "versus") {
        Drawing::text(cr, "VS", bx + bw / 2, by + 200, 120, 90, 80, Color::hex(0xffd23a), Color::hex(0x8a3a00), 5);
    }
    // The text is placed at y = 258; its 72 pixels end at 330, just above the large button at 338.
    if (!p.param("body").empty())
        Drawing::paragraph(cr, p.param("body"), bx + 50, by + 250, bw - 100, 72, 26, Color::hex(0x6a3a1a));
    cairo_restore(cr);
}

}  // namespace tools::art
