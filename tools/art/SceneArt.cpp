/*
 * Paints the large surroundings of the game: page backgrounds, the board, bars, panels, markers
 * and tutorial shapes. Most functions read a style or part name from the picture, choose colours
 * by it and paint in layers from back to front; unmatched names usually fall through to a default
 * look. backdrop() leads to intro() or room(), and room() calls centerpiece() when it is not
 * drawing a match. Random scatter comes from generators with fixed seeds, so the order of the
 * draws shapes the result. compoundSize() and compound() serve pictures that are cut into slices
 * and must agree on names and sizes.
 */
#include "tools/art/SceneArt.h"

#include <cmath>
#include <vector>

#include "tools/art/Icons.h"
#include "tools/art/PieceArt.h"

namespace tools::art {

namespace {
constexpr double PI = 3.14159265358979323846;
const Color WHITE{1, 1, 1, 1};

}  // namespace

// The palette of a room: top and bottom for the wall gradient, accent for the awning and the gem's
// stand, stripe for wallpaper and motifs, floor for the floor and the shelves. theme() fills it by
// position, so the order of the fields matters.
struct SceneArt::Theme {
    Color top, bottom, accent, stripe, floor;
};

namespace {

// Any room other than 0 and 1 gets the last palette. room() and centerpiece() branch in the same
// way, so such a number gives a consistent picture.
SceneArt::Theme theme(int room) {
    switch (room) {
        case 0: return {Color::hex(0xffd6e4), Color::hex(0xff9fc0), Color::hex(0xff5f8f), Color::hex(0xfff0f5), Color::hex(0xc9814a)};
        case 1: return {Color::hex(0xc8f5e4), Color::hex(0x6fd3b0), Color::hex(0x2fa886), Color::hex(0xe8fff6), Color::hex(0x8ab04a)};
        default: return {Color::hex(0xd9c8ff), Color::hex(0x7a5ad8), Color::hex(0x5a3ab0), Color::hex(0xefe6ff), Color::hex(0x3a2870)};
    }
}
}  // namespace

// Paints the wall first and the floor near the end, so whatever reaches below floorY is covered by
// the floor. match selects between a page with shelves, awning and centrepiece and one with faint
// motifs in their place.
void SceneArt::room(cairo_t* cr, int r, double w, double h, bool match) {
    Theme t = theme(r);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    Drawing::vertical(cr, 0, h, t.top, t.bottom);
    cairo_fill(cr);
    // wallpaper
    Rng rng(static_cast<uint32_t>(r * 1000 + (match ? 7 : 3)));
    if (r == 0) {
        for (double x = -20; x < w + 40; x += 64) {
            cairo_rectangle(cr, x, 0, 28, h);
            Drawing::set(cr, t.stripe.alpha(0.35));
            cairo_fill(cr);
        }
    } else if (r == 1) {
        for (int i = 0; i < 26; ++i) {
            // Multiplying by 131 and 97 and wrapping spreads the prints without using the
            // generator. With w = 640, print 6 has 786 mod 700 = 86, hence x = 56. The remainder
            // needs h to be at least 1.
            double x = std::fmod(i * 131.0, w + 60) - 30, y = (i * 97) % static_cast<int>(h);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, (i % 5) * 0.4 - 0.8);
            Drawing::ellipse(cr, 0, 8, 14, 11);
            // Four toes at -15, -5, 5 and 15 across, the middle two raised by 6. They join the pad
            // in one path, so overlaps do not add up in the translucent fill.
            for (int k = 0; k < 4; ++k) Drawing::ellipse(cr, (k - 1.5) * 10, -8 - (k == 1 || k == 2 ? 6 : 0), 5, 6);
            Drawing::set(cr, t.stripe.alpha(0.4));
            cairo_fill(cr);
            cairo_restore(cr);
        }
    } else {
        for (int i = 0; i < 40; ++i)
            Drawing::sparkle(cr, rng.range(0, w), rng.range(0, h), rng.range(5, 14), Color{1, 1, 1, rng.range(0.3, 0.8)});
    }
    // bokeh lights
    for (int i = 0; i < 14; ++i)
        Drawing::softCircle(cr, rng.range(0, w), rng.range(0, h * 0.7), rng.range(30, 90), Color{1, 1, 1, 0.18});
    // an awning just under the top bar
    if (!match) {
        // Each of the eight strips hangs straight to y 227 and ends in a half circle as wide as
        // the strip. With w = 640 a strip is 80 wide and its lowest point is at 267.
        double top = 150, aw = 110;
        int n = 8;
        for (int i = 0; i < n; ++i) {
            double x0 = i * w / n;
            cairo_move_to(cr, x0, top);
            cairo_line_to(cr, x0 + w / n, top);
            cairo_line_to(cr, x0 + w / n, top + aw * 0.7);
            cairo_arc(cr, x0 + w / n / 2, top + aw * 0.7, w / n / 2, 0, PI);
            cairo_close_path(cr);
            Drawing::set(cr, i % 2 ? t.accent : WHITE);
            cairo_fill(cr);
        }
        // Painted after the strips and 6 past their top, so it covers the line where they begin.
        cairo_rectangle(cr, 0, 0, w, top + 6);
        Drawing::set(cr, t.accent.darker(0.3));
        cairo_fill(cr);
    }
    // shelves with the room's goods on both sides
    double floorY = h * (match ? 0.93 : 0.8);
    int shelves = match ? 0 : 2;
    for (int s = 0; s < shelves; ++s) {
        double y = h * (0.46 + s * 0.18);
        for (int side = 0; side < 2; ++side) {
            double x0 = side ? w - 150 : 10;
            Drawing::roundRect(cr, x0, y, 140, 12, 4);
            Drawing::set(cr, t.floor.darker(0.2));
            cairo_fill(cr);
            // A piece is 44 high and stands on the shelf's top edge. The slot mixes shelf, place
            // and side so that the rows differ; its highest value here is 1 * 3 + 2 + 2 = 7.
            for (int k = 0; k < 3; ++k) PieceArt::drawPiece(cr, r, (s * 3 + k + side * 2) % 8, x0 + 6 + k * 44, y - 44, 44);
        }
    }
    if (!match) centerpiece(cr, r, w / 2, h * 0.6, t);
    if (match) {
        // big soft motifs of the room, seen through the board's glass
        for (int k = 0; k < 7; ++k) {
            double x = rng.range(40, w - 40), y = rng.range(140, h - 160), rr = rng.range(60, 120);
            if (r == 0) Drawing::heart(cr, x, y, rr * 0.7);
            else if (r == 1) Drawing::ellipse(cr, x, y, rr * 0.6, rr * 0.5);
            else Drawing::star(cr, x, y, rr * 0.8, rr * 0.32, 4);
            Drawing::set(cr, t.stripe.alpha(0.22));
            cairo_fill(cr);
        }
        for (int k = 0; k < 10; ++k) {
            double s = rng.range(46, 70);
            cairo_save(cr);
            cairo_translate(cr, rng.range(-10, w - 40), rng.range(0, h - 60));
            // A piece may be made of overlapping layers. Drawing it into a group first makes the
            // 25 percent apply to the finished piece, so the lower layers do not shine through the
            // upper ones.
            cairo_push_group(cr);
            PieceArt::drawPiece(cr, r, k % 8, 0, 0, s);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, 0.25);
            cairo_restore(cr);
        }
    }
    // floor
    cairo_rectangle(cr, 0, floorY, w, h - floorY);
    Drawing::vertical(cr, floorY, h, t.floor.lighter(0.1), t.floor.darker(0.25));
    cairo_fill(cr);
    // The lines lean 40 to the left on their way down. They are gathered into one path and stroked
    // once after the loop.
    for (double x = 0; x < w; x += 80) {
        cairo_move_to(cr, x, floorY);
        cairo_line_to(cr, x - 40, h);
    }
    Drawing::set(cr, Color{0, 0, 0, 0.12});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // a soft spot of light in the middle of the stage
    Drawing::softCircle(cr, w / 2, h * (match ? 0.5 : 0.62), w * 0.45, Color{1, 1, 1, 0.3});
    cairo_restore(cr);
}

// Everything is placed relative to (cx, cy), with a shadow on the ground at cy + 118 painted
// first. The theme is used only by the last branch; the other two have colours of their own.
void SceneArt::centerpiece(cairo_t* cr, int r, double cx, double cy, const Theme& t) {
    cairo_save(cr);
    Drawing::softCircle(cr, cx, cy, 200, Color{1, 1, 1, 0.45});
    Drawing::ellipse(cr, cx, cy + 118, 150, 22);
    Drawing::set(cr, Color{0, 0, 0, 0.18});
    cairo_fill(cr);
    if (r == 0) {  // a tiered cake
        const uint32_t tiers[3] = {0xfff0f5, 0xffc2d9, 0xff8fb8};
        for (int k = 0; k < 3; ++k) {
            // Tiers are stacked from the bottom up, each 64 narrower. The lowest is 250 wide with
            // its top at cy + 48, the highest 122 wide with its top at cy - 76.
            double tw = 250 - k * 64, th = 62, ty = cy + 110 - (k + 1) * th;
            Drawing::roundRect(cr, cx - tw / 2, ty, tw, th, 16);
            Drawing::fillStroke(cr, ty, ty + th, Color::hex(tiers[k]).lighter(0.2), Color::hex(tiers[k]).darker(0.1),
                                Color::hex(0xa0506a), 3);
            // icing drips
            cairo_new_path(cr);
            cairo_move_to(cr, cx - tw / 2 + 6, ty + 4);
            for (int d = 0; d < 8; ++d) {
                double x = cx - tw / 2 + 6 + (tw - 12) * (d + 0.5) / 8;
                // Each drip takes an eighth of the icing's width, half of it on either side of x,
                // so one ends where the next begins. On the lowest tier that is 29.75.
                cairo_line_to(cr, x - (tw - 12) / 16, ty + 14);
                cairo_curve_to(cr, x - 4, ty + 30, x + 4, ty + 30, x + (tw - 12) / 16, ty + 14);
            }
            cairo_line_to(cr, cx + tw / 2 - 6, ty + 4);
            cairo_close_path(cr);
            Drawing::set(cr, WHITE);
            cairo_fill(cr);
            for (int b = 0; b < 5; ++b) {
                Drawing::ellipse(cr, cx - tw / 2 + tw * (b + 0.5) / 5, ty + th - 14, 7, 7);
                Drawing::set(cr, Color::hex(0xe8304a));
                cairo_fill(cr);
            }
        }
        for (int c = -1; c <= 1; ++c) {
            // Repeats the three tiers of 62 from the loop above, which gives cy - 76, the top of
            // the cake. If the height or number of tiers changes, this has to follow or the
            // candles float or sink.
            double x = cx + c * 30, ty = cy + 110 - 3 * 62;
            cairo_rectangle(cr, x - 5, ty - 40, 10, 40);
            Drawing::set(cr, Color::hex(0x7ad7ff));
            cairo_fill(cr);
            Drawing::softCircle(cr, x, ty - 50, 16, Color::hex(0xffd23a, 0.9));
            Drawing::ellipse(cr, x, ty - 50, 5, 9);
            Drawing::set(cr, Color::hex(0xff8a1f));
            cairo_fill(cr);
        }
    } else if (r == 1) {  // a pet house with a bone sign
        double hw = 240, hh = 150, top = cy - 40;
        Drawing::polygon(cr, {{cx - hw / 2 - 20, top + 10}, {cx, top - 100}, {cx + hw / 2 + 20, top + 10}});
        Drawing::fillStroke(cr, top - 100, top + 10, Color::hex(0xff7a5a), Color::hex(0xd84a3a), Color::hex(0x7a2a1a), 4);
        cairo_rectangle(cr, cx - hw / 2, top + 10, hw, hh);
        Drawing::fillStroke(cr, top, top + hh, Color::hex(0xffe2a8), Color::hex(0xe8b060), Color::hex(0x7a4a1a), 4);
        cairo_new_path(cr);
        // The arc passes over the top from left to right and leaves the current point at the right
        // side of the doorway, from where the lines go down to the foot of the wall and back.
        cairo_arc(cr, cx, top + 90, 52, PI, 2 * PI);
        cairo_line_to(cr, cx + 52, top + hh + 10);
        cairo_line_to(cr, cx - 52, top + hh + 10);
        cairo_close_path(cr);
        Drawing::set(cr, Color::hex(0x5a3a2a));
        cairo_fill(cr);
        PieceArt::drawPiece(cr, 1, 3, cx - 45, top - 72, 90);
        PieceArt::drawPiece(cr, 1, 2, cx + 70, top + hh - 50, 64);
        PieceArt::drawPiece(cr, 1, 0, cx - 134, top + hh - 50, 64);
    } else {  // a great gem on a velvet stand
        cairo_new_path(cr);
        Drawing::roundRect(cr, cx - 120, cy + 40, 240, 70, 20);
        Drawing::fillStroke(cr, cy + 40, cy + 110, t.accent.lighter(0.2), t.accent.darker(0.3), t.accent.darker(0.6), 4);
        Drawing::ellipse(cr, cx, cy + 40, 120, 22);
        Drawing::set(cr, t.accent.lighter(0.35));
        cairo_fill(cr);
        // Comes after the stand, so the gem overlaps the cushion. Its square is centred on cx and
        // ends at cy + 30.
        PieceArt::drawPiece(cr, 2, 7, cx - 110, cy - 190, 220);
        // A generator of its own, so these sparkles take nothing from the stream in room().
        Rng rng(5);
        for (int i = 0; i < 8; ++i)
            Drawing::sparkle(cr, cx + rng.range(-160, 160), cy + rng.range(-200, 20), rng.range(10, 22), Color{1, 1, 1, 0.95});
    }
    cairo_restore(cr);
    (void)t;
}

// Unlike room(), this page ties its scatter to fixed areas of the layout, so those numbers have to
// be revised when the layout moves.
void SceneArt::intro(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    Drawing::vertical(cr, 0, h, Color::hex(0x5ac8ff), Color::hex(0xb47aff));
    cairo_fill(cr);
    for (int i = 0; i < 18; ++i) {
        cairo_move_to(cr, w / 2, h * 0.42);
        // Eighteen rays of 10 degrees, one every 20, so ray and gap alternate around the full
        // circle.
        cairo_arc(cr, w / 2, h * 0.42, h, i * PI / 9, i * PI / 9 + PI / 18);
        cairo_close_path(cr);
        Drawing::set(cr, Color{1, 1, 1, 0.08});
        cairo_fill(cr);
    }
    Rng rng(42);
    for (int i = 0; i < 20; ++i)
        Drawing::softCircle(cr, rng.range(0, w), rng.range(0, h), rng.range(30, 100), Color{1, 1, 1, 0.15});
    // Pieces scattered where nothing of the ready intro stands in either
    // page mode: clear of the sliding headline picture (x 45 to 598, y 176
    // to 903 of the page at its rest in the two modes), of the two buttons
    // (x 163 to 477, y 841 to 1116) and of one another.
    struct Box {
        double x0, y0, x1, y1;
        bool meets(const Box& o, double gap) const {
            // True when the boxes overlap or are closer than gap in both directions. A box that
            // ends at x 37 is just clear of one starting at 45 with a gap of 8, as the comparison
            // is strict.
            return x0 < o.x1 + gap && o.x0 < x1 + gap && y0 < o.y1 + gap && o.y0 < y1 + gap;
        }
    };
    const Box keepOut[] = {{45, 176, 598, 903}, {163, 841, 477, 1116}};
    std::vector<Box> placed;
    // Tries random places and drops those that collide. The limit of 2000 tries ends the loop on a
    // crowded page, which may then hold fewer than 22 pieces.
    for (int tries = 0, k = 0; tries < 2000 && k < 22; ++tries) {
        double s = rng.range(50, 90);
        // A piece may hang over the left or right edge by up to 25 but stays within the page from
        // top to bottom.
        double x = rng.range(-25, w - s + 25), y = rng.range(0, h - s);
        Box b{x, y, x + s, y + s};
        bool free = true;
        for (const Box& o : keepOut) free = free && !b.meets(o, 8);
        for (const Box& o : placed) free = free && !b.meets(o, 10);
        if (!free) continue;
        placed.push_back(b);
        // k counts placed pieces only, so rejected tries leave no gaps in the cycle. Since 3 and 8
        // have no common factor, the pair of room and slot repeats only after 24 pieces, and the
        // 22 here all differ.
        PieceArt::drawPiece(cr, k % 3, k % 8, x, y, s);
        ++k;
    }
    cairo_rectangle(cr, 0, h * 0.9, w, h * 0.1);
    Drawing::vertical(cr, h * 0.9, h, Color{1, 1, 1, 0}, Color{0.2, 0.1, 0.4, 0.35});
    cairo_fill(cr);
}

void SceneArt::backdrop(cairo_t* cr, const Picture& p) {
    std::string scene = p.param("scene");
    // Scenes other than "intro" are rooms, and any name but "match" gets the version with shelves
    // and centrepiece.
    if (scene == "intro") intro(cr, p.width, p.height);
    else room(cr, static_cast<int>(p.number("room")), p.width, p.height, scene == "match");
}

void SceneArt::headline(cairo_t* cr, const Picture& p) {
    double w = p.width, h = p.height;
    Drawing::softCircle(cr, w / 2, h * 0.4, w * 0.55, Color{1, 1, 1, 0.45});
    Drawing::roundRect(cr, 30, 90, w - 60, 260, 60);
    Drawing::fillStroke(cr, 90, 350, Color::hex(0xffe066), Color::hex(0xff9a1f), Color::hex(0x8a3a00), 6);
    Drawing::gloss(cr, 50, 100, w - 100, 110, 50, 0.5);
    Drawing::text(cr, "TOL VANE", w / 2, 200, w - 110, 110, 110, Color::hex(0xff4f7a), WHITE, 8);
    Drawing::text(cr, "PUZZLE DUEL", w / 2, 298, w - 160, 56, 52, WHITE, Color::hex(0x8a3a00), 5);
    // A parade of pieces of every room. It ends above y 652: at rest in the
    // 2:3 page mode the start button stands 664.5 below the picture's top.
    for (int k = 0; k < 3; ++k)
        for (int s = 0; s < 4; ++s) PieceArt::drawPiece(cr, k, (s * 2 + k) % 8, 36 + s * 126, 380 + k * 92, 88);
    // Painted last so that it lies over the upper edge of the plate: it reaches down to y 108 and
    // the plate begins at 90.
    PieceArt::drawPiece(cr, 3, 0, w / 2 - 55, -2, 110);
}

void SceneArt::board(cairo_t* cr, const Picture& p) {
    double w = p.width, h = p.height;
    // The well: nine columns of 69 from x 8.45, ten rows of 74 up from y 772.5.
    double x0 = 8.45, y1 = 772.5, cw = 69, ch = 74;
    Drawing::roundRect(cr, 2, 20, w - 4, h - 24, 26);
    Drawing::set(cr, Color::hex(0x1a1030, 0.55));
    cairo_fill(cr);
    // The frame is 4 wider than the well on each side. The same rectangle is traced again at the
    // end for the outline, after the cells, so both calls must change together.
    Drawing::roundRect(cr, x0 - 4, y1 - 10 * ch - 4, 9 * cw + 8, 10 * ch + 8, 18);
    Drawing::set(cr, Color::hex(0xffffff, 0.18));
    cairo_fill(cr);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 9; ++c) {
            // Row 0 is the lowest. Each cell is inset by 2, which leaves 4 between neighbours: the
            // first one starts at (10.45, 700.5) and measures 65 by 70.
            Drawing::roundRect(cr, x0 + c * cw + 2, y1 - (r + 1) * ch + 2, cw - 4, ch - 4, 12);
            Drawing::set(cr, (r + c) % 2 ? Color::hex(0xffffff, 0.16) : Color::hex(0xffffff, 0.08));
            cairo_fill(cr);
        }
    Drawing::roundRect(cr, x0 - 4, y1 - 10 * ch - 4, 9 * cw + 8, 10 * ch + 8, 18);
    Drawing::set(cr, Color::hex(0xffffff, 0.6));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void SceneArt::bar(cairo_t* cr, const Picture& p) {
    std::string style = p.param("style");
    double w = p.width, h = p.height;
    Color c = style == "tabbar" ? Color::hex(0x5a3a9a) : style == "match_top" || style == "match_bottom"
            ? Color::hex(0x3a2a7a) : Color::hex(0x6a3aa8);
    bool top = style == "lobby_top" || style == "match_top";
    cairo_save(cr);
    // This style has its own shape and leaves early, so it needs its own cairo_restore. Above y
    // 170 nothing is painted and the picture stays transparent.
    if (style == "lobby_bottom") {
        // the rooms shelf above the tab bar: a translucent ribbon
        cairo_rectangle(cr, 0, 176, w, h - 176);
        Drawing::vertical(cr, 176, h, c.lighter(0.1), c.darker(0.3));
        cairo_fill(cr);
        cairo_rectangle(cr, 0, 170, w, 10);
        Drawing::set(cr, Color::hex(0xffd23a));
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    double r = 30;
    if (top) {
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, w, 0);
        cairo_line_to(cr, w, h - r);
        // The centre is 2 higher than the radius asks for, so the edge lies at h - 2 and the outer
        // half of the stroke, 4 wide, just fits in the picture. Cairo links the two arcs with the
        // straight lower edge.
        cairo_arc(cr, w - r, h - r - 2, r, 0, PI / 2);
        cairo_arc(cr, r, h - r - 2, r, PI / 2, PI);
        cairo_close_path(cr);
        Drawing::fillStroke(cr, 0, h, c.lighter(0.25), c.darker(0.2), Color::hex(0xffd23a), 4);
    } else {
        // The same outline turned over: square corners at the bottom and rounded ones at the top,
        // again set in by 2 for the stroke. Styles that are not named as top bars come here.
        cairo_move_to(cr, 0, h);
        cairo_line_to(cr, 0, r);
        cairo_arc(cr, r, r + 2, r, PI, 1.5 * PI);
        cairo_arc(cr, w - r, r + 2, r, 1.5 * PI, 2 * PI);
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        Drawing::fillStroke(cr, 0, h, c.lighter(0.25), c.darker(0.25), Color::hex(0xffd23a), 4);
    }
    Drawing::gloss(cr, 20, top ? 6 : 8, w - 40, h * 0.35, 20, 0.25);
    cairo_restore(cr);
}

void SceneArt::fill(cairo_t* cr, const Picture& p) {
    // Drawn stretched: flat or one-way gradients only, so edges bleed cleanly.
    std::string style = p.param("style");
    double w = p.width, h = p.height;
    cairo_rectangle(cr, 0, 0, w, h);
    // The branches set only the source, which leaves the rectangle's path in place for the one
    // fill below. An unknown style gives opaque grey.
    if (style == "shade") Drawing::set(cr, Color::hex(0x0a0618, 0.62));
    else if (style == "roomsbar") Drawing::vertical(cr, 0, h, Color::hex(0x2a1a50, 0.35), Color::hex(0x2a1a50, 0.6));
    else if (style == "stack") Drawing::vertical(cr, 0, h, Color::hex(0xff5a7a, 0.22), Color::hex(0xff5a7a, 0.42));
    else if (style == "panel") Drawing::vertical(cr, 0, h, Color::hex(0x1a2240, 0.94), Color::hex(0x0c1020, 0.96));
    else Drawing::set(cr, Color{0.5, 0.5, 0.5, 1});
    cairo_fill(cr);
}

void SceneArt::levelMarker(cairo_t* cr, const Picture& p) {
    // The other side's height: a red dashed band across the board, its centre
    // 45.9 below the top of the picture.
    double w = p.width, cy = 45.9;
    cairo_rectangle(cr, 0, cy - 30, w, 60);
    Drawing::vertical(cr, cy - 30, cy + 30, Color::hex(0xff3a3a, 0), Color::hex(0xff3a3a, 0.0));
    // Transparent at both edges and strongest in the middle, so the band has no hard border. It
    // covers y 15.9 to 75.9.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - 30, 0, cy + 30);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.25, 0.25, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 0.25, 0.25, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.25, 0.25, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Dashes of 16 with gaps of 12. The last one may start just short of w - 8 and be cut by the
    // edge.
    for (double x = 36; x < w - 8; x += 28) {
        Drawing::roundRect(cr, x, cy - 3, 16, 6, 3);
        Drawing::set(cr, Color::hex(0xff4a4a, 0.95));
        cairo_fill(cr);
    }
}

void SceneArt::levelLine(cairo_t* cr, const Picture& p) {
    std::string part = p.param("part");
    double w = p.width, h = p.height;
    Color c = part == "left" ? Color::hex(0xffd23a) : Color::hex(0x3ab0ff);
    // The cap is a round knob inset by 1, so that its stroke of 1.5 stays inside the picture. The
    // other parts are a band 8 high that does not change from left to right.
    if (part == "cap") {
        Drawing::ellipse(cr, w / 2, h / 2, w / 2 - 1, h / 2 - 1);
        Drawing::fillStroke(cr, 0, h, WHITE, Color::hex(0x3ab0ff), Color::hex(0x1a4a8a), 1.5);
        return;
    }
    cairo_rectangle(cr, 0, h / 2 - 4, w, 8);
    Drawing::vertical(cr, h / 2 - 4, h / 2 + 4, c.lighter(0.5), c.darker(0.2));
    cairo_fill(cr);
}

void SceneArt::spotlight(cairo_t* cr, const Picture& p) {
    // A veil with a soft hole in its middle; drawn four times as large.
    std::string shape = p.param("shape");
    double w = p.width, h = p.height, cx = w / 2, cy = h / 2;
    // Half the size of the hole. The corner radius equals hh, so the default shape is a circle and
    // the two line shapes are capsules.
    double hw = shape == "line3" ? 30 : shape == "line4" ? 38 : 12.5, hh = 12.5;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(w), static_cast<int>(h));
    cairo_t* m = cairo_create(mask);
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    cairo_paint(m);
    // From here each fill removes opacity from the mask in place of adding colour, which is why it
    // was first painted fully opaque.
    cairo_set_operator(m, CAIRO_OPERATOR_DEST_OUT);
    // Each pass keeps 82 percent of what is there. The outermost ring is hit once and keeps 0.82;
    // the innermost is hit six times and keeps about 0.30. The shape filled after the loop clears
    // the centre completely.
    for (int i = 0; i < 6; ++i) {
        double grow = 6 - i;
        Drawing::roundRect(m, cx - hw - grow, cy - hh - grow, 2 * (hw + grow), 2 * (hh + grow), hh + grow);
        cairo_set_source_rgba(m, 0, 0, 0, 0.18);
        cairo_fill(m);
    }
    Drawing::roundRect(m, cx - hw, cy - hh, 2 * hw, 2 * hh, hh);
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    cairo_fill(m);
    cairo_destroy(m);
    Drawing::set(cr, Color::hex(0x0a0618, 0.7));
    // The mask scales the veil's opacity: 0.7 far from the hole, 0.574 in the outermost ring and 0
    // in the hole.
    cairo_mask_surface(cr, mask, 0, 0);
    cairo_surface_destroy(mask);
}

void SceneArt::pushBar(cairo_t* cr, const Picture& p) {
    std::string part = p.param("part");
    double w = p.width, h = p.height;
    if (part == "track") {
        Drawing::roundRect(cr, 2, 2, w - 4, h - 4, 26);
        Drawing::fillStroke(cr, 0, h, Color::hex(0x1a1440), Color::hex(0x3a2a7a), Color::hex(0xffd23a), 3);
        return;
    }
    // Every part but "track" is drawn as the runner, green unless it is the "off" one.
    bool off = part == "runner_off";
    Color c = off ? Color::hex(0x8a8a9a) : Color::hex(0x4cc93c);
    Drawing::roundRect(cr, 2, 2, w - 4, h - 4, h / 2 - 2);
    Drawing::fillStroke(cr, 0, h, c.lighter(0.3), c.darker(0.15), c.darker(0.5), 2.5);
    Drawing::gloss(cr, 10, 6, w - 20, h * 0.38, 14, 0.45);
    // the handle at its right end, with chevrons pointing right
    for (int k = 0; k < 3; ++k) {
        // The three chevrons start at w - 70, w - 54 and w - 38 and end at w - 28. They are
        // separate pieces of one path and share the stroke below.
        double x = w - 70 + k * 16;
        cairo_move_to(cr, x, h * 0.3);
        cairo_line_to(cr, x + 10, h / 2);
        cairo_line_to(cr, x, h * 0.7);
    }
    Drawing::set(cr, WHITE);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void SceneArt::panel(cairo_t* cr, const Picture& p) {
    std::string style = p.param("style");
    double w = p.width, h = p.height;
    Color c = style == "clock" ? Color::hex(0x2a1a5a) : style == "target" ? Color::hex(0x5a2a7a) : Color::hex(0xff8a3d);
    Drawing::roundRect(cr, 2, 2, w - 4, h - 4, 16);
    Drawing::fillStroke(cr, 0, h, c.lighter(0.2), c.darker(0.25), Color::hex(0xffd23a), 3);
    // The captions sit at opposite ends, near the bottom for "target" and near the top for
    // "clock". Other styles get the orange panel without text.
    if (style == "target") {
        Drawing::text(cr, "TARGET", w / 2, h - 16, w - 16, 16, 14, Color::hex(0xffd23a), c.darker(0.5), 1.5, false);
    } else if (style == "clock") {
        Drawing::text(cr, "TIME", w / 2, 18, w - 16, 18, 16, Color::hex(0xffd23a), c.darker(0.5), 1.5, false);
    }
}

void SceneArt::glow(cairo_t* cr, const Picture& p) {
    double w = p.width, h = p.height;
    cairo_save(cr);
    // Stretches a circle of diameter h into an ellipse as wide as the picture. With w = 300 and h
    // = 100 the centre at 50 lands on 150. h must not be zero, and the restore has to precede the
    // band, which is measured in unstretched units.
    cairo_scale(cr, w / h, 1);
    Drawing::softCircle(cr, h / 2, h / 2, h / 2, Color::hex(0xfff6a0, 0.9));
    cairo_restore(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.6, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 0.8, 0.5);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 0.6, 0);
    Drawing::roundRect(cr, 6, h * 0.3, w - 12, h * 0.4, h * 0.2);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void SceneArt::tutorialArrow(cairo_t* cr, const Picture& p) {
    double w = p.width, h = p.height, cy = h / 2;
    Drawing::polygon(cr, {{6, cy - 24}, {w - 80, cy - 24}, {w - 80, 8}, {w - 6, cy}, {w - 80, h - 8}, {w - 80, cy + 24}, {6, cy + 24}});
    // The join is cairo state and has to be set before the stroke. Rounding it keeps the white
    // outline from growing a long spike at the tip.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Drawing::fillStroke(cr, 0, h, Color::hex(0xffe35a), Color::hex(0xff9a1f), WHITE, 5);
}

// w and h are written only when the name is known. They repeat the sizes used in compound(), and
// the slices are cut from a surface of this size, so a change must be made in both.
bool SceneArt::compoundSize(const std::string& name, int& w, int& h) {
    if (name == "tutorial_box") {
        w = 519, h = 122;
        return true;
    }
    if (name == "tutorial_arrow_long") {
        w = 175, h = 94;
        return true;
    }
    return false;
}

bool SceneArt::compound(cairo_t* cr, const std::string& name) {
    if (name == "tutorial_box") {
        // Rows 30 / 61 / 31 high: the middle row is stretched upward, so it
        // changes only from side to side.
        const double w = 519, h = 122;
        // The radius of 28 stays within the top row of 30, and at the bottom the rounding starts
        // at y 94, below the row limit at 91. A larger radius would bring a curve into the
        // stretched row.
        Drawing::roundRect(cr, 0, 0, w, h, 28);
        Drawing::set(cr, Color::hex(0xff9a1f));
        cairo_fill(cr);
        Drawing::roundRect(cr, 6, 6, w - 12, h - 12, 23);
        Drawing::set(cr, Color::hex(0xfff8e6));
        cairo_fill(cr);
        // The highlight ends at y 22, so it too stays in the top row.
        cairo_rectangle(cr, 10, 10, w - 20, 12);
        Drawing::set(cr, Color::hex(0xffffff, 0.6));
        cairo_fill(cr);
        return true;
    }
    if (name == "tutorial_arrow_long") {
        // Tail 16, shaft 38 (stretched sideways), head 121; one shaft colour.
        const double h = 94, cy = 47;
        // The left rounding ends at x 14, before the stretched part from 16 to 54, and the right
        // one starts at 58, under the polygon that begins at 54. The columns in between are
        // therefore all alike.
        Drawing::roundRect(cr, 2, cy - 18, 68, 36, 12);
        Drawing::set(cr, Color::hex(0xffc233));
        cairo_fill(cr);
        Drawing::polygon(cr, {{54, cy - 18}, {110, cy - 18}, {110, 4}, {173, cy}, {110, h - 4}, {110, cy + 18}, {54, cy + 18}});
        Drawing::set(cr, Color::hex(0xffc233));
        cairo_fill(cr);
        // The lighter triangle starts at x 110, so it belongs to the head and is not stretched.
        Drawing::polygon(cr, {{110, 10}, {168, cy}, {110, h - 10}});
        Drawing::set(cr, Color::hex(0xffe27a));
        cairo_fill(cr);
        return true;
    }
    return false;
}

}  // namespace tools::art
