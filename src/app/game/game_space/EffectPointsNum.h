#pragma once
// One digit of a score popup: frame d shows digit d (29 x 33).

#include "config/Structure.h"
#include "core/display/Clip.h"

namespace app::game::game_space {

class EffectPointsNum : public core::display::Clip {
    TOL_NODE(EffectPointsNum, core::display::Clip, config::Structure::S_EffectPointsNum)

protected:
    EffectPointsNum() = default;
};

}  // namespace app::game::game_space
