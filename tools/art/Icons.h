#pragma once
// Pictograms drawn into a square of side s centred on (cx, cy): the pictures
// on icon buttons, coins, padlocks and booster icons.

#include <string>

#include "tools/art/Drawing.h"

namespace tools::art {

class Icons {
public:
    // Draws the named icon; false when the name is unknown.
    static bool draw(cairo_t* cr, const std::string& name, double cx, double cy, double s, bool off = false);

    static void coin(cairo_t* cr, double cx, double cy, double r, bool dull = false);
    static void padlock(cairo_t* cr, double cx, double cy, double s);
    static void bag(cairo_t* cr, double cx, double cy, double s, bool off);
    static void bogo(cairo_t* cr, double cx, double cy, double s, bool off);

private:
    static void gear(cairo_t* cr, double cx, double cy, double s, const Color& c);
    static void gift(cairo_t* cr, double cx, double cy, double s);
    static void trophy(cairo_t* cr, double cx, double cy, double s);
    static void play(cairo_t* cr, double cx, double cy, double s);
    static void arrow(cairo_t* cr, double cx, double cy, double s);
    static void menu(cairo_t* cr, double cx, double cy, double s);
    static void note(cairo_t* cr, double cx, double cy, double s);
    static void speaker(cairo_t* cr, double cx, double cy, double s);
    static void cross(cairo_t* cr, double cx, double cy, double s);
};

}  // namespace tools::art
