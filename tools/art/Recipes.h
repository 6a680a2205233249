#pragma once
// The table from recipe names to the drawing functions.

#include <cairo.h>

#include <string>

#include "tools/art/Catalogue.h"

namespace tools::art {

class Recipes {
public:
    static bool known(const std::string& recipe);
    // Draws the picture onto a surface of its own size; false when the recipe
    // or its parameters are unknown.
    static bool draw(cairo_t* cr, const Picture& p);
};

}  // namespace tools::art
