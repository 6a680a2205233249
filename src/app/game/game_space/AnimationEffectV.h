#pragma once
// The pulsing mark of a column clearer: 50 frames, played from construction, so it
// pulses once every 50 ticks while attached.

#include "config/Structure.h"
#include "core/display/Clip.h"

namespace app::game::game_space {

class AnimationEffectV : public core::display::Clip {
    TOL_NODE(AnimationEffectV, core::display::Clip, config::Structure::S_AnimationEffectV)

protected:
    AnimationEffectV() = default;
    void constructor() { play(); }
};

}  // namespace app::game::game_space
