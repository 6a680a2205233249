/*
 * Lays out nine children inside the fixed base_rect while undoing the node's own scale on them.
 * Attaching and both scale setters lead to updateLayout, which recomputes all positions and sizes
 * from base_rect, so repeated runs do not build on each other.
 */
#include "core/display/grid9/ScaleGrid9.h"

#include <algorithm>
#include <cmath>

namespace core::display::grid9 {

using core::types::Ref;

void ScaleGrid9::constructor() { base_rect = get_rect().clone(); }

double ScaleGrid9::set_scaleX(double v) {
    Node::set_scaleX(v);
    updateLayout();
    return v;
}

double ScaleGrid9::set_scaleY(double v) {
    Node::set_scaleY(v);
    updateLayout();
    return v;
}

void ScaleGrid9::addToRoot(core::events::Event& e) {
    Node::addToRoot(e);
    updateLayout();
}

void ScaleGrid9::updateLayout() {
    if (!get_root() || get_children().size() != 9) return;
    const double sx = get_scaleX(), sy = get_scaleY();
    // A grid squeezed to nothing shows nothing and has no counter-scale;
    // the next real scale lays it out again.
    if (sx == 0 || sy == 0 || !std::isfinite(sx) || !std::isfinite(sy)) return;
    // Holds the node for the whole layout, just as the copied child list holds the pieces.
    Ref<Clip> self(this);
    const std::vector<Ref<Clip>> c = get_children();
    const core::types::Rectangle& r = base_rect;
    for (const auto& k : c) {
        k->set_scaleX(1 / sx);
        k->set_scaleY(1 / sy);
    }
    auto w = [&](int k) { return c[k]->get_width(); };
    auto h = [&](int k) { return c[k]->get_height(); };

    // Sizes are in the node's units, after the counter-scale. With r.width 100, sx 2 and side
    // pieces 20 wide unscaled, each side measures 10, so col2 is 90 and the middle gets 80, which
    // shows as 160.
    const double col1 = w(6), col2 = r.width - w(8);
    for (int k : {0, 3, 6}) c[k]->set_x(0);
    for (int k : {1, 4, 7}) c[k]->set_x(col1);
    for (int k : {2, 5, 8}) c[k]->set_x(col2);
    const double row1 = h(6), row2 = r.height - h(1);
    for (int k : {6, 7, 8}) c[k]->set_y(0);
    for (int k : {3, 4, 5}) c[k]->set_y(row1);
    for (int k : {0, 1, 2}) c[k]->set_y(row2);

    // The floor of 1 covers borders that use up the area: height 30 with borders of 20 and 20
    // would give -10.
    const double middleHeight = std::max(r.height - h(6) - h(1), 1.0);
    for (int k : {3, 4, 5}) c[k]->set_height(middleHeight);
    const double middleWidth = std::max(r.width - w(3) - w(5), 1.0);
    for (int k : {1, 4, 7}) c[k]->set_width(middleWidth);

    for (const auto& k : c) {
        k->set_x(k->get_x() + r.x);
        k->set_y(k->get_y() + r.y);
    }
}

}  // namespace core::display::grid9
