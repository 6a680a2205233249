#pragma once
// The bot of one board. It moves only on calm ticks of its running board in
// which it may try a move (`is_try_step`, set by the board's
// "animation_stop"); only those ticks run its thinking delay down. When the
// delay is over it draws the next one, runs one extra board tick, and then
// moves: one candidate swap picked by integer weights of its kind with a
// floating running share (a total weight of 0 picks none). Without any
// candidate it pushes a row once its fruitless searches reach
// `max_cant_find`, while the side's level is below `MAX_LEVEL_FOR_PUSH`.
//
// Its decisions draw from its own stream, made from the match seed, never
// from the board's.

#include <vector>

#include "core/events/Event.h"
#include "core/types/Array.h"
#include "core/types/RandomGenerator.h"
#include "core/types/RefCounted.h"

namespace app::game::game_space {

class GameSpace;

// A candidate swap: the pieces of cells (x1, y1) and (x2, y2), and its kind
// (0 a line of three; 1 four or crossing lines; 2 five; 3 two specials or a
// special in the line; 4 a super piece; -1 none), which indexes the weights.
struct AiCanStep {
    static constexpr int TYPE_NONE = -1;
    static constexpr int TYPE_MATCH_3 = 0;
    static constexpr int TYPE_MATCH_4 = 1;
    static constexpr int TYPE_MATCH_5 = 2;
    static constexpr int TYPE_MATCH_M = 3;
    static constexpr int TYPE_MATCH_S = 4;

    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int type = TYPE_NONE;

    // The kind from the two special levels and the two run lengths; a
    // special piece in a run of three (horizontal first) makes kind 3.
    static int kindOf(int l1, int l2, int h, int v, bool specialInH, bool specialInV);
    bool operator==(const AiCanStep&) const = default;
};

class GameAI : public core::types::RefCounted {
public:
    // Plain `board`: the board owns its bot. The weights are indexed by kind.
    GameAI(GameSpace* board, core::types::Ref<core::types::Array> weights, double step_delay_min,
           double step_delay_max, int max_cant_find, int forward_steps, int try_variants);
    ~GameAI() override;

    // The candidate swaps of a board: cells column by column, bottom up; the
    // neighbours (x-1, y), (x, y-1), (x, y+1), (x+1, y). Each swap is seen from
    // both of its pieces and listed once per side that qualifies.
    static std::vector<AiCanStep> findSteps(const GameSpace& board);

    // The per-tick step, at the start of each running tick of the board.
    void enterFrame(core::events::Event& e);
    // A move, when allowed and the board is calm.
    void update();
    void do_step();
    void calc_step_delay();
    void event_animation_stop(core::events::Event& e);
    // The board stops calling the bot: it forgets the board's events.
    void detach();

    bool get_is_try_step() const { return is_try_step; }
    double get_step_delay() const { return step_delay; }
    int get_count_cant_find() const { return count_cant_find; }
    int get_count_steps() const { return count_steps; }
    int get_max_cant_find() const { return max_cant_find; }
    double get_step_delay_min() const { return step_delay_min; }
    double get_step_delay_max() const { return step_delay_max; }
    const core::types::Ref<core::types::Array>& get_chance_choice() const { return chance_choice; }
    core::types::RandomGenerator& get_ai_random() { return ai_random; }

    // The weight of a kind as an integer; 0 for a kind of -1 or a missing
    // weight.
    int weightOf(int kind) const;
    // The candidate picked by r in [0, 1): the first whose running share of
    // the total weight reaches r; -1 when none does (a total of 0 included).
    int choose(const std::vector<AiCanStep>& steps, double r) const;

private:
    bool calm() const;

    GameSpace* game_space;
    core::types::Ref<core::types::Array> chance_choice;
    double step_delay_min;
    double step_delay_max;
    int max_cant_find;
    int forward_steps;
    int try_variants;
    core::types::RandomGenerator ai_random;
    double step_delay = 0;
    bool is_try_step = true;
    int count_cant_find = 0;
    int count_steps = 0;
};

}  // namespace app::game::game_space
