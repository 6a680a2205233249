#pragma once
// The picture of a piece: 25 frames of 80 x 80 centred on the origin. Frame
// slot + 8 x room shows colour slot 0 to 7 in the art of room 0 to 2; frame
// 24 ("super_pieces") the super piece of every room.

#include "config/Structure.h"
#include "core/display/Clip.h"

namespace app::game::game_space {

class PiecesSet : public core::display::Clip {
    TOL_NODE(PiecesSet, core::display::Clip, config::Structure::S_PiecesSet)

protected:
    PiecesSet() = default;
};

}  // namespace app::game::game_space
