#pragma once
// The pulsing mark of a row and column clearer: 50 frames, played from construction, so it
// pulses once every 50 ticks while attached.

#include "config/Structure.h"
#include "core/display/Clip.h"

namespace app::game::game_space {

class AnimationEffectHV : public core::display::Clip {
    TOL_NODE(AnimationEffectHV, core::display::Clip, config::Structure::S_AnimationEffectHV)

protected:
    AnimationEffectHV() = default;
    void constructor() { play(); }
};

}  // namespace app::game::game_space
