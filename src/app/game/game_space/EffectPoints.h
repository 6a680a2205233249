#pragma once
// A score popup: the points in digits, centred on its place, rising and
// fading over its 70 frames, played from construction; it removes itself on
// its last frame. The digit row goes into its child "layer", which is one
// node for all its frames, so the timeline keeps it.

#include <cstdint>

#include "config/Structure.h"
#include "core/display/common/Node.h"

namespace app::game::game_space {

class EffectPoints : public core::display::common::Node {
    TOL_NODE(EffectPoints, core::display::common::Node, config::Structure::S_EffectPoints)

public:
    // One digit per decimal character at x = i x 29, in a new `Layer`
    // centred on the origin, inside "layer".
    void setValue(int32_t points);
    core::display::Clip* get_layer() const { return layer.get(); }

protected:
    EffectPoints();
    ~EffectPoints() override;
    void constructor();

private:
    core::types::Ref<core::display::Clip> layer;
};

}  // namespace app::game::game_space
