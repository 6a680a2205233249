/*
 * Holds the design rectangle and passes it to an empty hook, so no call here draws anything.
 */
#include "core/Render.h"

#include "config/Options.h"

namespace core {

Render::Render() : window_rec(0, 0, config::Options::WINDOW_WIDTH, config::Options::WINDOW_HEIGHT) {}

void Render::render(Root*) {}

void Render::addRenderRectangle(const core::types::Rectangle&) {}

void Render::updateWindow() {
    addRenderRectangle(window_rec);
}

}  // namespace core
