#pragma once
// Digits in their styles, captions, tutorial messages, small glyphs and the
// stepped points bars.

#include "tools/art/Catalogue.h"
#include "tools/art/Drawing.h"

namespace tools::art {

class TextArt {
public:
    static void digit(cairo_t* cr, const Picture& p);
    static void caption(cairo_t* cr, const Picture& p);
    static void message(cairo_t* cr, const Picture& p);
    static void glyph(cairo_t* cr, const Picture& p);
    static void progress(cairo_t* cr, const Picture& p);
};

}  // namespace tools::art
