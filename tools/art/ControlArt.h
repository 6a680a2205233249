#pragma once
// Buttons in their faces (up, down, disabled), switches, sliders, badges,
// room tiles and the dialog panels.

#include "tools/art/Catalogue.h"
#include "tools/art/Drawing.h"

namespace tools::art {

class ControlArt {
public:
    static void button(cairo_t* cr, const Picture& p);
    static void iconButton(cairo_t* cr, const Picture& p);
    static void coinButton(cairo_t* cr, const Picture& p);
    static void smallButton(cairo_t* cr, const Picture& p);
    static void closeButton(cairo_t* cr, const Picture& p);
    static void closeTab(cairo_t* cr, const Picture& p);
    static void checkbox(cairo_t* cr, const Picture& p);
    static void slider(cairo_t* cr, const Picture& p);
    static void boosterFace(cairo_t* cr, const Picture& p);
    static void boosterIcon(cairo_t* cr, const Picture& p);
    static void loginButton(cairo_t* cr, const Picture& p);
    static void coinsBar(cairo_t* cr, const Picture& p);
    static void badge(cairo_t* cr, const Picture& p);
    static void padlock(cairo_t* cr, const Picture& p);
    static void roomTile(cairo_t* cr, const Picture& p);
    static void roomLock(cairo_t* cr, const Picture& p);
    static void selection(cairo_t* cr, const Picture& p);
    static void dialog(cairo_t* cr, const Picture& p);

    static Color named(const std::string& name);
    // A candy button body in (x, y, w, h) for the face "up", "down" or
    // "disabled"; returns the vertical offset of the content (pressed faces sink).
    static double body(cairo_t* cr, double x, double y, double w, double h, const Color& c, const std::string& face,
                       double radius);
};

}  // namespace tools::art
