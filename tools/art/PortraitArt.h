#pragma once
// Opponent portraits built from a seed (face shape, skin, hair, eyes, mouth,
// extras), the player's placeholder and the portrait frames.

#include "tools/art/Catalogue.h"
#include "tools/art/Drawing.h"

namespace tools::art {

class PortraitArt {
public:
    static void portrait(cairo_t* cr, const Picture& p);
    static void avatar(cairo_t* cr, const Picture& p);
    static void frame(cairo_t* cr, const Picture& p);
    static void back(cairo_t* cr, const Picture& p);

    static void face(cairo_t* cr, uint32_t seed, double size);
};

}  // namespace tools::art
