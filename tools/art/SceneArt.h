#pragma once
// Backdrops of the rooms and screens, the board, the bars, fills that are
// drawn stretched, the tutorial overlays and the other large pictures.

#include <string>

#include "tools/art/Catalogue.h"
#include "tools/art/Drawing.h"

namespace tools::art {

class SceneArt {
public:
    static void backdrop(cairo_t* cr, const Picture& p);
    static void headline(cairo_t* cr, const Picture& p);
    static void board(cairo_t* cr, const Picture& p);
    static void bar(cairo_t* cr, const Picture& p);
    static void fill(cairo_t* cr, const Picture& p);
    static void levelMarker(cairo_t* cr, const Picture& p);
    static void levelLine(cairo_t* cr, const Picture& p);
    static void spotlight(cairo_t* cr, const Picture& p);
    static void pushBar(cairo_t* cr, const Picture& p);
    static void panel(cairo_t* cr, const Picture& p);
    static void glow(cairo_t* cr, const Picture& p);
    static void tutorialArrow(cairo_t* cr, const Picture& p);

    // Larger pictures that are cut into nine slices: their full size, and the
    // drawing of the whole (false for an unknown name).
    static bool compoundSize(const std::string& name, int& w, int& h);
    static bool compound(cairo_t* cr, const std::string& name);

    struct Theme;

private:
    static void centerpiece(cairo_t* cr, int room, double cx, double cy, const Theme& t);
    static void room(cairo_t* cr, int room, double w, double h, bool match);
    static void intro(cairo_t* cr, double w, double h);
};

}  // namespace tools::art
