#pragma once
// The render pass, called once per display frame after the frame's ticks.
// Both display back ends draw by themselves (every node setter writes
// through at once), so the pass draws nothing: its hooks are kept for the
// nodes and the frame loop that call them.

#include "core/types/Rectangle.h"
#include "core/types/RefCounted.h"

namespace core {

class Root;

class Render : public core::types::RefCounted {
public:
    // The design rectangle (0, 0, Options::WINDOW_WIDTH,
    // Options::WINDOW_HEIGHT).
    Render();

    // Once per display frame; does nothing.
    void render(Root* root);
    // A node shown, hidden or detached hands its global box here; does
    // nothing.
    void addRenderRectangle(const core::types::Rectangle& rect);
    // Hands the design rectangle to `addRenderRectangle`.
    void updateWindow();

    // Empty steps of the pass.
    void draw_render_rect() {}
    void clear_draw_rect() {}
    void clear() {}
    void calc_draw_rect() {}

    core::types::Rectangle window_rec;
};

}  // namespace core
