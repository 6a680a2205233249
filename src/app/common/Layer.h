#pragma once
// A plain container node: no frames (its builder is empty) and only the
// children its users add, order and clear.

#include "config/Structure.h"
#include "core/display/common/Node.h"

namespace app::common {

class Layer : public core::display::common::Node {
    TOL_NODE(Layer, core::display::common::Node, config::Structure::S_Layer)

protected:
    Layer() = default;
};

}  // namespace app::common
