#pragma once
// One piece of a board: its destination cell, its colour slot (0 to 7, 24
// for a super piece), its special level, and whether it moves (straight, or
// in the flight of a piece sent by the other side) or rests in its cell.
//
// A piece is made, given its cell, and attached to its board's piece layer:
// on attach it takes its cell and starts moving (state 0), subscribed to
// the board's "game_update" while it moves. It rests (state 1) when it
// reaches its cell. Removing it (by `remove()` or any detach of the piece
// alone) ends its subscriptions, takes it out of the moving list without an
// event, empties its cell and forgets its board; the piece stays alive for
// whoever holds it. When it leaves together with its board (the match screen
// goes) it only forgets its board.
//
// Movement per board tick:
// - straight: 7.5 units a tick on each axis, landing when less than a step
//   is left. A piece that has never rested waits while the cell above its
//   destination holds a never-rested stack piece drawn less than 74 units
//   higher, so a column rises one cell apart, the highest first. While a
//   counted effect lives, a stack piece or one that rested before stands
//   still.
// - flight: t = 1 - time_move / 2 taken before the decrement; the step
//   grows by 0.0005 a tick, so t is 0 on the first tick and 1 on the 64th;
//   then the piece moves straight again. Flights never stand still.

#include <cstdint>

#include "app/profile/GameProfile.h"
#include "config/Structure.h"
#include "core/display/common/Node.h"
#include "core/types/Point.h"
#include "core/types/RandomGenerator.h"

namespace app::game::game_space {

class GameSpace;
class PieceEffect;

class Pieces : public core::display::common::Node {
    TOL_NODE(Pieces, core::display::common::Node, config::Structure::S_Pieces)

public:
    static constexpr int STATE_NONE = -1;
    static constexpr int STATE_GO_TO_SPACE = 0;
    static constexpr int STATE_WAIT = 1;

    static constexpr int MOVE_TYPE_DEFAULT = 0;
    static constexpr int MOVE_TYPE_SPLINE = 1;

    static constexpr int LEVEL_SPENT = -1;
    static constexpr int LEVEL_0 = 0;
    static constexpr int LEVEL_V = 1;
    static constexpr int LEVEL_H = 2;
    static constexpr int LEVEL_VH = 3;
    static constexpr int LEVEL_S = 4;

    static constexpr int POST_EFFECT_NONE = -1;
    static constexpr int POST_EFFECT_DEAD = 1;
    static constexpr int POST_EFFECT_DEAD_3V = 2;
    static constexpr int POST_EFFECT_DEAD_3H = 3;
    static constexpr int POST_EFFECT_DEAD_3HV = 4;

    // The colour of a super piece, and its picture frame's label.
    static constexpr int TYPE_SUPER = 24;
    static constexpr const char* LABEL_SUPER = "super_pieces";

    static constexpr double MOVE_SPEED = 450;
    static constexpr double TIME_MOVE = 2;
    static constexpr double TIME_MOVE_ACCELERATION = 0.03;

    // Before attach: stores the cell. On a board: frees the old cell when it
    // still holds this piece, stores the cell, starts moving and takes the
    // cell. A cell held by another piece is never overwritten, and a cell
    // outside the grid never taken: the call is refused (traced) and
    // changes nothing.
    void setSpaceXY(int x, int y);
    void set_state(int s);
    // 1: the flight from the current position to the cell (scale 0.7);
    // 0: straight movement (scale 1). The current type does nothing.
    void set_move_type(int t);
    // Stores the colour slot and shows its picture.
    void setType(int slot);
    // `setType` with a slot drawn by `getRandomType`.
    void setRandomLevel1(core::types::RandomGenerator& random);
    // One draw: the first slot whose running share of the weights of
    // `GameConfig::CHANCE_PIECES` reaches it, else slot 0.
    static int getRandomType(core::types::RandomGenerator& random);
    // Shows frame slot + 8 x room of a picture clip (held at its last frame).
    static void setIconByType(core::display::Clip* clip, int slot);

    // A pending special level, applied later (at once with `now`); -1 spends
    // the piece at once.
    void setLevel(int l, bool now = false);
    // The pending level takes effect and the mark shows it; level 4 makes
    // the piece super. Nothing on a piece that is off its board.
    void applyLevel();
    void setSuperPieces();
    void set_post_effect(int v) { post_effect = v; }

    // Inside the stack: its row is below its side's level.
    bool isAction() const;
    int getType() const { return piece_type; }
    bool isOnBoard() const;
    // Leaves the board without any removal effect (a piece lifted out of
    // the grid by a push): out of the moving list, its cell emptied, detached.
    void discard();

    int get_space_x() const { return space_x; }
    int get_space_y() const { return space_y; }
    int get_state() const { return state; }
    int get_move_type() const { return move_type; }
    int get_level() const { return level; }
    int get_next_level() const { return next_level; }
    int get_post_effect() const { return post_effect; }
    bool get_was_waiting() const { return was_waiting; }
    double get_time_move() const { return time_move; }
    GameSpace* get_game_space() const { return game_space.get(); }
    core::display::Clip* get_pieces_set() const { return pieces_set.get(); }
    core::display::Clip* get_button() const { return button.get(); }
    PieceEffect* get_effect() const { return effect.get(); }
    // The swap pair the piece belongs to; its rest runs the swap test.
    void set_change_pieces(const core::types::Ref<Pieces>& first, const core::types::Ref<Pieces>& second) {
        change_first = first;
        change_second = second;
    }
    bool has_change_pieces() const { return bool(change_first); }

    void addToRoot(core::events::Event& e) override;
    void removeFromRoot(core::events::Event& e) override;
    // The board's "game_update" while moving.
    void enterFrame(core::events::Event& e) override;
    void animation_start(core::events::Event&) {}
    // The board's "animation_stop": a piece with a post effect dies at calm.
    void animation_end(core::events::Event& e);
    // The board's "effect_stop": the pending level, then death at calm.
    void effect_stop(core::events::Event& e);

protected:
    Pieces();
    ~Pieces() override;
    void constructor();

private:
    // Out of the moving list (no event), the cell emptied.
    void leaveCell();
    void moveStraight(GameSpace& board);
    void fly(GameSpace& board);

    int space_x = 0;
    int space_y = 0;
    int state = STATE_NONE;
    int move_type = MOVE_TYPE_DEFAULT;
    int piece_type = 0;
    int level = LEVEL_0;
    int next_level = -1;
    int post_effect = POST_EFFECT_NONE;
    bool was_waiting = false;

    double time_move = TIME_MOVE;
    double ifps_time_move = 0;
    core::types::Point spline_p1, spline_p2, spline_p3, spline_p4;

    core::types::Ref<GameSpace> game_space;
    core::types::Ref<app::profile::GameProfile> my_profile;
    // The swap the piece belongs to (both null: none). Forgotten when the
    // piece leaves, so the two pieces never keep each other alive.
    core::types::Ref<Pieces> change_first, change_second;

    core::types::Ref<core::display::Clip> pieces_set;
    core::types::Ref<core::display::Clip> button;
    core::types::Ref<PieceEffect> effect;
};

}  // namespace app::game::game_space
