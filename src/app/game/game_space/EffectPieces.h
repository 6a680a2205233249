#pragma once
// The picture of a piece sent to the other side: after its delay it flies
// on a curve to the board's opponent icon, speeding up, and removes itself
// there. Driven by its board's ticks, so it halts while the board is paused.
// Its start sound plays when the flight starts: on attach for no delay,
// else when the delay has run out; never on a hidden board.

#include "config/Structure.h"
#include "core/display/common/Node.h"
#include "core/types/Point.h"

namespace app::game::game_space {

class GameSpace;

class EffectPieces : public core::display::common::Node {
    TOL_NODE(EffectPieces, core::display::common::Node, config::Structure::S_EffectPieces)

public:
    static constexpr double DELAY = 0.2;
    static constexpr double TIME_MOVE = 2;
    static constexpr double TIME_MOVE_ACCELERATION = 0.03;
    static constexpr const char* SOUND_START = "flying_item_01.mp3";

    // The picture of the colour slot in the current room.
    void setType(int slot);
    // Seconds before the flight; set before attach.
    void set_delay(double seconds) { delay = seconds; }
    double get_delay() const { return delay; }
    double get_time_move() const { return time_move; }
    core::display::Clip* get_pieces_set() const { return pieces_set.get(); }

    void addToRoot(core::events::Event& e) override;
    void removeFromRoot(core::events::Event& e) override;
    // The board's "game_update".
    void update(core::events::Event& e);

protected:
    EffectPieces();
    ~EffectPieces() override;
    void constructor();

private:
    // The opponent icon's place in this effect's parent.
    core::types::Point iconPoint() const;
    void playStart() const;

    core::types::Ref<core::display::Clip> pieces_set;
    core::types::Ref<GameSpace> game_space;
    double delay = 0;
    double time_move = TIME_MOVE;
    double ifps_time_move = 0;
    core::types::Point p1, p2, p3, p4;
};

}  // namespace app::game::game_space
