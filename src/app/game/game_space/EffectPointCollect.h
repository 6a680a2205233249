#pragma once
// The picture of a piece drawn into a new special piece: a counted effect
// that moves straight at 450 units a second (7.5 a board tick) to its target
// point and removes itself there, or as soon as its target piece has left
// the board.

#include "app/game/game_space/BaseEffect.h"
#include "config/Structure.h"
#include "core/types/Point.h"

namespace app::game::game_space {

class Pieces;

class EffectPointCollect : public BaseEffect {
    TOL_NODE(EffectPointCollect, BaseEffect, config::Structure::S_EffectPointCollect)

public:
    static constexpr double SPEED = 450;

    // The picture of the colour slot in the current room.
    void setType(int slot);
    // In its parent's coordinates; set before attach.
    void setTargetPoint(const core::types::Point& p) { target_point = p; }
    void set_target_piece(const core::types::Ref<Pieces>& piece);
    const core::types::Point& get_target_point() const { return target_point; }
    core::display::Clip* get_pieces_set() const { return pieces_set.get(); }

    void addToRoot(core::events::Event& e) override;
    // The board's "game_update".
    void update(core::events::Event& e);

protected:
    EffectPointCollect();
    ~EffectPointCollect() override;
    void constructor();

private:
    core::types::Point target_point;
    core::types::Ref<Pieces> target_piece;
    core::types::Ref<core::display::Clip> pieces_set;
};

}  // namespace app::game::game_space
