/*
 * Gives the node a graphics record made from its index.
 */
#include "core/display/Sprite.h"

#include "core/display/clip/Graphics.h"

namespace core::display {

void Sprite::constructor() {
    set_graphics(core::types::make<clip::Graphics>(index_));
}

}  // namespace core::display
