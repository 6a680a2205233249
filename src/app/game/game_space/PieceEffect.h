#pragma once
// The mark of a special piece, drawn behind its picture: the frame is the
// special level (0 nothing, 1 column clearer, 2 row clearer, 3 both, 4 super
// piece), each mark a pulsing clip of its own.

#include "config/Structure.h"
#include "core/display/Clip.h"

namespace app::game::game_space {

class PieceEffect : public core::display::Clip {
    TOL_NODE(PieceEffect, core::display::Clip, config::Structure::S_PieceEffect)

protected:
    PieceEffect() = default;
};

}  // namespace app::game::game_space
