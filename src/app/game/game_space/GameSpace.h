#pragma once
// One side's board: a grid of 9 columns by 10 rows of pieces, row 0 at the
// bottom. The lowest rows are the side's stack; its height is the side's
// stack level (`GameProfile::get_level`). The row just above the stack (row
// = level) is the incoming row, where pieces sent by the other side land.
// Inside the stack pieces gather upward; new pieces enter from below row 0.
//
// Contracts the rest of the match relies on:
// - Every piece on the board holds exactly its destination cell, and a cell
//   is never overwritten by another piece (`Pieces::setSpaceXY` refuses).
//   The grid is read and written through one bounded accessor: cells outside
//   9 x 10 read as empty and are never written. Levels above 10 (a tuning
//   value) are held to the grid: at level 10 there is no incoming row, a
//   received piece is lost, and no full row raises the level further.
// - A piece is on the board while it has its board (`Pieces::isOnBoard`);
//   removed pieces stay alive for whoever still holds them.
// - Calm: no stack piece moves (`isAnimation`) and no counted effect lives
//   (`isEffects`). While an effect lives, stack pieces and pieces that have
//   rested before stand still; a pending push and the refill on a level
//   change wait for the effects to end.
// - Board events go on the board's own dispatcher, to its direct listeners,
//   in the order they subscribed; the board subscribes before its pieces, so
//   its own handler runs first.
// - Leaving the root (the match screen goes): the pieces and effects go with
//   the board silently, with no removal effects, no check pass, no points,
//   sends, events or sounds; the board drops every subscription it made.
// - Operations re-enter one another inside one event: a removal can run
//   clears, a check pass with its line search and refill, and level changes
//   before the removing operation goes on. Walks over a list use the list as
//   built and skip each piece that is no longer on the board.
// - After `gameEnd` every operation that would change play returns at once.
// - Sounds play only while the board is shown (it and all its ancestors
//   visible and attached), so the bot's hidden board is silent.
//
// Made by the match screen's builder; `initProfile` follows, then attach,
// which makes the first fill; the board stays paused until released.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/profile/GameProfile.h"
#include "config/Structure.h"
#include "core/display/common/Node.h"
#include "core/events/EventData.h"
#include "core/types/Point.h"
#include "core/types/RandomGenerator.h"

namespace app {
class Game;
}

namespace app::game::game_space {

class BaseEffect;
class ButtonPieces;
class EffectPieces;
class GameAI;
class Pieces;
namespace utils {
class CalcPoints;
}

// A run of pieces in one row or column (see `findLine`).
using PiecesList = std::vector<core::types::Ref<Pieces>>;
// The two pieces of a swap: the one moved first, then its partner.
using PiecesPair = std::pair<core::types::Ref<Pieces>, core::types::Ref<Pieces>>;

class GameSpace : public core::display::common::Node {
    TOL_NODE(GameSpace, core::display::common::Node, config::Structure::S_GameSpace)

public:
    static constexpr int SPACE_WIDTH = 69;
    static constexpr int SPACE_HEIGHT = 74;
    static constexpr int COUNT_IN_WIDTH = 9;
    static constexpr int COUNT_IN_HEIGHT = 10;

    static constexpr int STATE_NONE = 0;
    static constexpr int STATE_ADD = 1;
    static constexpr int STATE_END = 2;

    static constexpr int BOOSTER_BUY1GET1 = 0;

    static constexpr const char* EVENT_ANIMATION_START = "animation_start";
    static constexpr const char* EVENT_ANIMATION_STOP = "animation_stop";
    static constexpr const char* EVENT_EFFECT_START = "effect_start";
    static constexpr const char* EVENT_EFFECT_STOP = "effect_stop";
    static constexpr const char* EVENT_GAME_UPDATE = "game_update";
    static constexpr const char* EVENT_PIECES_CHANGE = "pieces_change";
    // Payload: the new incoming piece, or null when the incoming row was full.
    static constexpr const char* EVENT_ADD_FLYING_PIECE = "add_flying_piece";
    static constexpr const char* EVENT_ADD_FLYING_PIECE_TO_OPPONENT = "add_flying_piece_to_opponent";
    static constexpr const char* EVENT_COLLECT_MEGA_PIECES = "collect_mega_pieces";

    static constexpr const char* SOUND_PIECE_LANDS = "item_lands_on_board_09_03.mp3";
    static constexpr const char* SOUND_PIECE_ARRIVES = "flying_item_02.mp3";
    static constexpr const char* SOUND_SWAP_INVALID = "swap_invalid_01.mp3";

    // The board's stream seeded with the game's seed; `profile` the game's
    // `my_profile`, `enemy_profile` its `opponent_profile`. Before attach.
    virtual void initProfile(const app::Game& game);

    void addToRoot(core::events::Event& e) override;
    void removeFromRoot(core::events::Event& e) override;
    // The engine's tick: nothing when ended or paused, else "game_update".
    void enterFrame(core::events::Event& e) override;
    // "game_update", first in line: the side's clock, 1/60 s.
    void update(core::events::Event& e);

    // The check pass, on "animation_stop" and "effect_stop": the line
    // search, the refill, the combo reset at calm, the pending push.
    void update_all();

    // ---- Lines and special pieces ------------------------------------
    // The run through the cell: the piece there, then the resting pieces of
    // its type beyond it on the increasing side, then on the decreasing
    // side. Empty for an empty cell or a super piece; the starting piece's
    // own state is not tested.
    PiecesList findLine(int x, int y, bool row) const;
    // The number of pieces of that run, and whether any of them is special
    // (level above 0); nothing is gathered.
    int lineLength(int x, int y, bool row, bool* special = nullptr) const;
    // The line search: every line of three or more resting pieces, largest
    // shapes first, cleared by the shape table. True when a cleared line held
    // a piece of the swap under test.
    bool collectTest();
    // The piece that becomes the special of a straight line: a swapped piece
    // in it, else a pick by the board's stream (one draw) in run order.
    Pieces* get_target_piece(const PiecesList& run);
    // The three clears; each does nothing once the board has ended or for a
    // column or row outside the grid.
    void collectLineV(int x, const Pieces* spare);
    void collectLineH(int y, const Pieces* spare);
    void collectSquare(int x, int y);
    // Collect pictures from the listed pieces but the target, heading for
    // it, showing the target's picture (`targetPicture` false: their own).
    void add_effect_point_collect(const PiecesList& list, Pieces* target, bool targetPicture = true);
    // A removal burst at each listed piece still on the board.
    void add_delete_effects(const PiecesList& list);

    // ---- Combinations --------------------------------------------------
    // The swap under test as a combination of special pieces; true when one
    // order of the pair gave an outcome, after carrying it out.
    bool combiningPieces();
    // The swap under test: the piece the player moved, then its partner.
    void setChangePieces(const core::types::Ref<Pieces>& first, const core::types::Ref<Pieces>& second);
    Pieces* get_prev_change_1() const { return prev_change_1.get(); }
    Pieces* get_prev_change_2() const { return prev_change_2.get(); }
    // The two pieces trade cells (both start moving).
    void exchangeCells(Pieces& a, Pieces& b);

    // ---- Scoring and sending ---------------------------------------------
    // The match sound of the kind (0 a line of 3, 1 of 4, 2 of 5 and the
    // crossings, 3 the super combinations, -1 the clears) at the combo.
    void play_sound(int kind);
    // Sends pieces picked from the list to the other side: 3 for 6 entries
    // or more, 2 for 5, else 1; twice with buy-1-get-1. Nothing for an empty
    // list or while effects are off.
    void add_flying_pieces(const PiecesList& list);
    utils::CalcPoints& get_calc_points() const { return *calc_points; }
    // Close holes, apply level drops, refill rows 0 to level - 1: one draw
    // of the board's stream per new piece, columns left to right, rows
    // bottom to top.
    void addPieces();
    void correct_level();
    // `remove_lines` = the stack rows that hold no piece, ascending.
    void test_remove_line();
    // A full incoming row raises the level by one.
    void testLevelUp();
    // The incoming row has an empty cell; at level 10 and above (no incoming
    // row inside the grid) it counts as having one.
    bool is_free_space() const;
    // Requests a push: every piece one row up, a new row 0, the level + 1.
    // It waits while effects live.
    void addPiecesLine();
    void add_pieces_line();
    // Rows 9 down to 0, columns 0 to 8, one row up each; pieces lifted out
    // of row 9 leave the board silently.
    void all_pieces_up();
    void gameEnd();

    // ---- Swapping ---------------------------------------------------------
    // The swap request: refused (false, nothing changes) once ended, for a
    // piece missing or off this board, when both move, when either waits to
    // die, or when the cells are not orthogonal neighbours. Accepted: a takes
    // b's cell, b a's old one, a is drawn on top, both hold the pair, the
    // combo is reset. The pause flag is not looked at.
    bool changePieces(Pieces* a, Pieces* b);
    // `changePieces` with the pieces of the two cells; a cell outside the
    // grid holds none.
    bool changePiecesByCoord(int x1, int y1, int x2, int y2);
    // The swap test, run by the piece of the pair that rests second: a
    // combination, else a line through either piece, keeps it (refill and
    // "pieces_change"); otherwise it is undone with its sound (kept, silently,
    // with `DEBUG_CONTROLS`) and the state becomes 0. The undo is not tested.
    void testChange(const PiecesPair& pair);
    ButtonPieces* get_select_button() const { return select_button.get(); }
    void set_select_button(ButtonPieces* b);

    // ---- Bot -----------------------------------------------------------------
    // Makes the bot of the local board when `AI_1_ENABLED` is set.
    virtual void initAI();
    GameAI* get_game_ai() const { return game_ai.get(); }

    bool isAnimation() const { return !move_pieces.empty(); }
    bool isEffects() const { return !effects.empty(); }

    // Every piece of the type, columns 0..8, rows 0..9 within a column.
    std::vector<core::types::Ref<Pieces>> get_pieces_by_type(int type) const;
    // Every piece but `except`, in the same order.
    std::vector<core::types::Ref<Pieces>> get_all_pieces(const Pieces* except) const;
    // Removes, in list order, each piece that is not `except` and is still on
    // the board.
    void remove_list(const std::vector<core::types::Ref<Pieces>>& list, const Pieces* except = nullptr);

    // Listeners.
    void change_level(core::events::Event& e);
    void animation_start(core::events::Event&) {}
    void animation_stop(core::events::Event& e);
    void effect_stop(core::events::Event& e);
    // The own profile's "add_flying_piece": a piece sent by the other side.
    void addFlyingPiece(core::events::EventData& e);

    void addBooster(int id);
    void removeBooster(int id);
    bool isBooster(int id) const;

    // The piece whose destination the cell is; null for an empty cell and
    // for any cell outside the grid.
    Pieces* getPiece(int x, int y) const;

    int get_state() const { return state; }
    int get_prev_state() const { return prev_state; }
    void set_state(int s);
    bool get_is_pause() const { return is_pause; }
    void set_is_pause(bool v) { is_pause = v; }
    bool get_is_create_effects() const { return is_create_effects; }
    void set_is_create_effects(bool v) { is_create_effects = v; }
    bool get_is_level_up() const { return is_level_up; }
    // The stack level, held to the grid (0 to 10).
    int gridLevel() const;
    const core::types::Ref<app::profile::GameProfile>& get_profile() const { return profile; }
    const core::types::Ref<app::profile::GameProfile>& get_enemy_profile() const { return enemy_profile; }
    const core::types::Ref<core::types::RandomGenerator>& get_random_generator() const { return random_generator; }
    app::Game* get_parent_game() const { return parent_game; }
    const std::vector<int>& get_remove_lines() const { return remove_lines; }
    const std::vector<core::types::Ref<Pieces>>& get_move_pieces() const { return move_pieces; }
    int countEffects() const { return int(effects.size()); }
    core::display::Clip* get_layer() const { return layer.get(); }
    core::display::Clip* get_layer_effects_down() const { return layer_effects_down.get(); }
    core::display::Clip* get_layer_effects_up() const { return layer_effects_up.get(); }
    core::display::Clip* get_my_icon() const { return my_icon.get(); }
    core::display::Clip* get_opponent_icon() const { return opponent_icon.get(); }

    // It and every ancestor visible and attached.
    bool isShown() const;
    // Plays the effect through the sound player while the board is shown.
    void playSound(const std::string& name) const;
    // Dispatches a board event (with a payload when given) to the direct
    // listeners.
    void dispatch(const char* type);
    void dispatch(const char* type, const core::types::Value& data);

protected:
    GameSpace();
    ~GameSpace() override;
    void constructor();

    core::types::Ref<GameAI> game_ai;

    core::types::Ref<app::profile::GameProfile> profile;
    core::types::Ref<app::profile::GameProfile> enemy_profile;
    core::types::Ref<core::types::RandomGenerator> random_generator;

private:
    friend class Pieces;
    friend class BaseEffect;
    friend class GameAI;

    // Exchanges the contents of two grid cells, nothing else (the bot's
    // trial swaps).
    void swapCells(int x1, int y1, int x2, int y2);

    // The removal effect of a piece's level, then of its post effect; the
    // piece has left its cell and still has its board.
    void removalEffect(Pieces& piece);
    // The bounded accessor's writer: outside the grid nothing is written.
    void setCell(int x, int y, Pieces* piece);
    // The moving list: a piece that starts moving inside the stack joins it
    // (with "animation_start" when it was empty); one that rests leaves it.
    void joinMoving(Pieces* piece);
    bool leaveMoving(Pieces* piece);
    // Counted effects: "effect_start" when the first is attached, and, with
    // `announce`, "effect_stop" when the last goes.
    void addEffect(BaseEffect* effect);
    void removeEffect(BaseEffect* effect, bool announce);
    // Moves the lowest piece in rows [from, to] of column x that has an empty
    // cell at y + dy one cell that way; false when there is none.
    bool moveOneInColumn(int x, int from, int to, int dy);

    struct Candidate {
        int score;
        PiecesList h, v;
        core::types::Ref<Pieces> p;
    };
    // One candidate of the line search by the shape table.
    void applyShape(const Candidate& c, bool plain);
    // The outcome of the ordered pair; false when it gives none.
    bool combine(Pieces& a, Pieces& b);
    // The pieces' place in the piece layer, converted into the other layer.
    core::types::Point placeIn(const Pieces& piece, core::display::Clip& into) const;

    std::array<std::array<core::types::Ref<Pieces>, COUNT_IN_HEIGHT>, COUNT_IN_WIDTH> grid;
    core::types::Ref<utils::CalcPoints> calc_points;
    core::types::Ref<Pieces> prev_change_1;
    core::types::Ref<Pieces> prev_change_2;
    core::types::Ref<ButtonPieces> select_button;
    int state = STATE_NONE;
    int prev_state = STATE_NONE;
    bool is_pause = true;
    bool is_level_up = false;
    bool is_create_effects = true;
    // Plain: the match screen is an ancestor, which holds the board.
    app::Game* parent_game = nullptr;
    std::vector<core::types::Ref<Pieces>> move_pieces;
    std::vector<core::types::Ref<BaseEffect>> effects;
    std::vector<int> remove_lines;
    std::vector<int> boosters;

    core::types::Ref<core::display::Clip> layer;
    core::types::Ref<core::display::Clip> layer_effects_down;
    core::types::Ref<core::display::Clip> layer_effects_up;
    core::types::Ref<core::display::Clip> my_icon;
    core::types::Ref<core::display::Clip> opponent_icon;
};

}  // namespace app::game::game_space
