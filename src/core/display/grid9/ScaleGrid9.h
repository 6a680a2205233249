#pragma once
// A nine-slice picture: nine children, by index 0 1 2 the bottom row, 3 4 5
// the middle row, 6 7 8 the top row (top at y = 0), each row from left to
// right. However the node is scaled, the corners keep their size on screen,
// the edge pieces stretch along their edge and the centre both ways, and
// together they fill the area the pieces covered when the node was made
// (`base_rect`, in the node's own units).
//
// Laid out on attach and after every scale set while attached; a scale set
// while detached is only stored.

#include "core/display/common/Node.h"
#include "core/types/Rectangle.h"

namespace core::display::grid9 {

class ScaleGrid9 : public core::display::common::Node {
    TOL_NODE(ScaleGrid9, core::display::common::Node)

public:
    // The node's own bounds when it was made.
    core::types::Rectangle base_rect;

    void updateLayout();

    double set_scaleX(double v) override;
    double set_scaleY(double v) override;
    void addToRoot(core::events::Event& e) override;

protected:
    ScaleGrid9() = default;
    void constructor();
};

}  // namespace core::display::grid9
