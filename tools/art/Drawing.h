#pragma once
// Small cairo helpers shared by the recipes: colours, paths of common
// shapes, gradients, fitted text and a seeded random stream.

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tools::art {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    static Color hex(uint32_t rgb, double alpha = 1.0);
    Color mix(const Color& o, double t) const;
    Color darker(double t) const { return mix({0, 0, 0, a}, t); }
    Color lighter(double t) const { return mix({1, 1, 1, a}, t); }
    Color alpha(double na) const { return {r, g, b, na}; }
    Color grey() const;
};

class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed * 2654435761u + 12345u) { next(); }
    uint32_t next();
    double unit() { return (next() & 0xffffff) / double(0x1000000); }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    int pick(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }

private:
    uint32_t state_;
};

struct Point {
    double x = 0, y = 0;
};

class Drawing {
public:
    static void set(cairo_t* cr, const Color& c);
    static void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
    static void polygon(cairo_t* cr, const std::vector<Point>& pts);
    static void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);
    static void heart(cairo_t* cr, double cx, double cy, double size);
    static void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
    // A vertical linear gradient from top to bottom as the source.
    static void vertical(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom);
    static void radial(cairo_t* cr, double cx, double cy, double r, const Color& inner, const Color& outer);
    // Fills the current path with a vertical gradient and strokes it.
    static void fillStroke(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom,
                           const Color& line, double width);
    // A white shine over the upper part of the current path's extents.
    static void gloss(cairo_t* cr, double x, double y, double w, double h, double r, double strength = 0.45);

    // Text fitted into a box (scaled down when too large), centred on (cx, cy),
    // with an optional outline and drop shadow.
    static void text(cairo_t* cr, const std::string& s, double cx, double cy, double maxW, double maxH, double size,
                     const Color& fill, const Color& outline, double outlineWidth, bool shadow = true,
                     bool bold = true);
    // Several lines separated by '|' or wrapped to maxW, centred in the box.
    static void paragraph(cairo_t* cr, const std::string& s, double x, double y, double w, double h, double size,
                          const Color& fill, bool bold = true);
    static void sparkle(cairo_t* cr, double cx, double cy, double r, const Color& c);
    static void softCircle(cairo_t* cr, double cx, double cy, double r, const Color& c);
};

}  // namespace tools::art
