#pragma once
// Draws a display tree (DisplayObject.h) with cairo into a picture of the
// window's size, in window pixels.
//
// Each `compose` draws only the parts of the picture that changed since the
// last one: it walks the marked part of the tree, gathers the boxes that
// objects covered before and cover now, and repaints the tree clipped to
// them, leaving out every object outside them. With nothing marked it draws
// nothing at all.
//
// Pictures drawn scaled but not turned are scaled once, at the size they
// take on screen, and the scaled copy is kept with the picture (a few sizes
// each) and then only copied, at whole pixels; so are text fields, whose
// glyphs are rasterised at the size they take on screen.
//
// What it draws is what the GPU layer draws: a container's alpha and blend
// mode reach each picture below it one by one (alphas multiply; the nearest
// of "add", "multiply", "screen" or "erase" named above a picture is its
// mode, and overlapping pictures show through each other); a mask clips to
// the upright box around the mask rectangle on screen, on whole pixels;
// stretched pictures are sampled bilinearly; "erase" lets the background
// colour show through as far as the picture is opaque.

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/DisplayObject.h"

namespace platform {
class DisplayBitmap;
class DisplayContainer;
class DisplayText;
}  // namespace platform

namespace platform::cairo {

class CairoCompositor {
public:
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    struct Stats {
        int frames = 0;          // composes that drew something
        int painted = 0;         // bitmaps and texts drawn by the last one
        int scaledCopies = 0;    // scaled copies made, all frames
        int textRasters = 0;     // text pictures made, all frames
    };

    CairoCompositor(int width, int height);
    ~CairoCompositor();
    CairoCompositor(const CairoCompositor&) = delete;
    CairoCompositor& operator=(const CairoCompositor&) = delete;

    // A new size; the next compose draws everything.
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    // The colour under everything (straight 0xAARRGGBB); transparent by
    // default.
    void setBackground(uint32_t argb);
    // The next compose draws everything.
    void invalidate() { full_ = true; }

    // Brings the picture up to date with the tree under `root` (drawn with
    // its own transform) and returns the rectangles it changed; none when
    // nothing changed.
    const std::vector<Rect>& compose(DisplayObject& root);

    cairo_surface_t* surface() const { return surface_; }
    // Premultiplied words, `stride()` bytes a row.
    const uint32_t* pixels() const;
    int stride() const;
    // Straight 0xAARRGGBB; 0 outside the picture.
    uint32_t pixel(int x, int y) const;
    bool writePng(const std::string& path) const;

    const Stats& stats() const { return stats_; }

private:
    void measure(DisplayObject& o, const cairo_matrix_t& parent);
    void update(DisplayObject& o, const cairo_matrix_t& parent);
    void addDamage(const DisplayObject::Box& box);
    bool damaged(const DisplayObject::Box& box) const;

    void paint(DisplayObject& o, const cairo_matrix_t& parent, double alpha, cairo_operator_t op);
    void paintContainer(DisplayContainer& c, const cairo_matrix_t& m, double alpha, cairo_operator_t op);
    void paintBitmap(DisplayBitmap& b, const cairo_matrix_t& m, double alpha, cairo_operator_t op);
    void paintText(DisplayText& t, const cairo_matrix_t& m, double alpha, cairo_operator_t op);
    void drawImage(const BitmapData& img, int sx, int sy, int sw, int sh, double lw, double lh,
                   const cairo_matrix_t& m, double alpha, cairo_operator_t op, bool smooth, RegionMemo& memo);
    void paintWithin(double alpha);
    // False when nothing of the mask is left on screen.
    bool clipMask(const DisplayObject& o, const cairo_matrix_t& m);

    int width_ = 0, height_ = 0;
    uint32_t background_ = 0;
    bool full_ = true;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    std::vector<Rect> damage_;
    std::vector<DisplayObject::Box> damageBoxes_;  // the same, as boxes for the paint pass
    uint64_t frame_ = 0;
    Stats stats_;
};

}  // namespace platform::cairo
