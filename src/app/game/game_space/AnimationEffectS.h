#pragma once
// The pulsing mark of a super piece: 50 frames, played from construction, so it
// pulses once every 50 ticks while attached.

#include "config/Structure.h"
#include "core/display/Clip.h"

namespace app::game::game_space {

class AnimationEffectS : public core::display::Clip {
    TOL_NODE(AnimationEffectS, core::display::Clip, config::Structure::S_AnimationEffectS)

protected:
    AnimationEffectS() = default;
    void constructor() { play(); }
};

}  // namespace app::game::game_space
