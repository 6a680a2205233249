/*
 * Plays one side of the match by itself. On each tick `enterFrame` waits for a calm board and for
 * the delay to run out, then `do_step` lists the possible swaps, draws one by weight and asks the
 * board for it. `is_try_step` gates the whole path: each attempt clears it, and an accepted swap
 * or the board's animation stop sets it again. Delays and choices come from one generator seeded
 * by the game, so the order of the draws matters.
 */
#include "app/game/game_space/GameAI.h"

#include "app/Game.h"
#include "app/game/game_space/GameSpace.h"
#include "app/game/game_space/Pieces.h"
#include "app/profile/GameConfig.h"

namespace app::game::game_space {

using app::profile::GameConfig;
using core::events::Event;
using core::events::Listener;
using core::types::Array;
using core::types::Ref;

namespace {

constexpr double TICK = 1.0 / 60;

}  // namespace

// Tests run from strongest to weakest and the first hit wins, so their order matters. Lines of 3
// and 3 count as a match of 4; a single line of 3 is a plain match unless it holds a special
// piece.
int AiCanStep::kindOf(int l1, int l2, int h, int v, bool specialInH, bool specialInV) {
    if (l1 == Pieces::LEVEL_S) return TYPE_MATCH_S;
    if (l1 > 0 && l2 > 0) return TYPE_MATCH_M;
    if ((h >= 5 && v >= 3) || (v >= 5 && h >= 3)) return TYPE_MATCH_5;
    if (h >= 5 || v >= 5) return TYPE_MATCH_5;
    if ((h >= 4 && v >= 3) || (v >= 4 && h >= 3)) return TYPE_MATCH_4;
    if (h == 3 && v >= 3) return TYPE_MATCH_4;
    if (h >= 4 || v >= 4) return TYPE_MATCH_4;
    if (h >= 3 || v >= 3) return specialInH || specialInV ? TYPE_MATCH_M : TYPE_MATCH_3;
    return TYPE_NONE;
}

GameAI::GameAI(GameSpace* board, Ref<Array> weights, double delayMin, double delayMax, int maxCantFind,
               int forwardSteps, int tryVariants)
    : game_space(board),
      chance_choice(std::move(weights)),
      step_delay_min(delayMin),
      step_delay_max(delayMax),
      max_cant_find(maxCantFind),
      forward_steps(forwardSteps),
      try_variants(tryVariants),
      ai_random(board && board->get_parent_game() ? board->get_parent_game()->get_random_seed() : 0) {
    if (game_space)
        game_space->get_eventDispatcher()->addEventListener(GameSpace::EVENT_ANIMATION_STOP,
                                                            Listener::bind(this, &GameAI::event_animation_stop));
    // Takes the first draw from the generator, ahead of any choice.
    calc_step_delay();
}

GameAI::~GameAI() = default;

// With the board gone `calm` is false, so later ticks do nothing; a second call returns at once.
void GameAI::detach() {
    if (!game_space) return;
    Ref<GameAI> self(this);
    game_space->get_eventDispatcher()->removeEventListener(GameSpace::EVENT_ANIMATION_STOP,
                                                           Listener::bind(this, &GameAI::event_animation_stop));
    game_space = nullptr;
}

std::vector<AiCanStep> GameAI::findSteps(const GameSpace& constBoard) {
    // The trial swaps exchange grid cells only and put them back before
    // returning; no piece is touched.
    auto& board = const_cast<GameSpace&>(constBoard);
    static constexpr int NEIGHBOURS[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
    std::vector<AiCanStep> steps;
    for (int x = 0; x < GameSpace::COUNT_IN_WIDTH; ++x)
        for (int y = 0; y < GameSpace::COUNT_IN_HEIGHT; ++y) {
            Pieces* p1 = board.getPiece(x, y);
            if (!p1) continue;
            for (const auto& n : NEIGHBOURS) {
                const int x2 = x + n[0], y2 = y + n[1];
                // Edges are left to `getPiece`: from (0, 0) this asks for (-1, 0), and a null
                // answer skips the neighbour.
                Pieces* p2 = board.getPiece(x2, y2);
                if (!p2) continue;
                bool sh = false, sv = false;
                board.swapCells(x, y, x2, y2);
                // Only the lines through p1's new cell are measured. The same pair is tried again
                // from p2's side, so a swap that lines up both pieces is listed twice, each with
                // its own kind.
                const int nh = board.lineLength(x2, y2, true, &sh);
                const int nv = board.lineLength(x2, y2, false, &sv);
                board.swapCells(x, y, x2, y2);
                const int l1 = p1->get_level(), l2 = p2->get_level();
                // Two special pieces, or a super piece moved onto any neighbour, need no line.
                if (nh >= 3 || nv >= 3 || (l1 > 0 && l2 > 0) || l1 == Pieces::LEVEL_S) {
                    AiCanStep s;
                    s.x1 = x;
                    s.y1 = y;
                    s.x2 = x2;
                    s.y2 = y2;
                    s.type = AiCanStep::kindOf(l1, l2, nh, nv, sh, sv);
                    steps.push_back(s);
                }
            }
        }
    return steps;
}

bool GameAI::calm() const { return game_space && !game_space->isAnimation() && !game_space->isEffects(); }

void GameAI::enterFrame(Event&) {
    if (!is_try_step || !calm()) return;
    // The delay counts down only while a step is due and the board is calm.
    if (step_delay > 0) {
        step_delay -= TICK;
        if (step_delay > 0) return;
    }
    Ref<GameAI> self(this);
    calc_step_delay();
    // The look-ahead (forward steps and variants) belongs to the tuning
    // panels and is not run here.
    Ref<GameSpace> board(game_space);
    // Listeners run before the step and may start an animation or effect, so `update` tests for
    // calm again.
    board->dispatch(GameSpace::EVENT_GAME_UPDATE);
    update();
}

void GameAI::update() {
    if (is_try_step && calm()) do_step();
}

int GameAI::weightOf(int kind) const {
    if (kind < 0 || !chance_choice) return 0;
    return chance_choice->at(size_t(kind)).toInt();
}

// Walks the running share of the total weight until it reaches r. With weights 1 and 3 the shares
// are 0.25 and 1, so r = 0.5 picks index 1. If all weights are zero the answer is -1.
int GameAI::choose(const std::vector<AiCanStep>& steps, double r) const {
    long long total = 0;
    for (const auto& s : steps) total += weightOf(s.type);
    if (total == 0) return -1;
    double sum = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        sum += double(weightOf(steps[i].type)) / double(total);
        if (sum >= r) return int(i);
    }
    return -1;
}

void GameAI::do_step() {
    if (!is_try_step || !game_space) return;
    // Cleared before the search, so a refused swap or an empty choice is not retried on the next
    // tick.
    is_try_step = false;
    Ref<GameAI> self(this);
    Ref<GameSpace> board(game_space);
    const std::vector<AiCanStep> steps = findSteps(*board);
    if (!steps.empty()) {
        count_cant_find = 0;
        const double r = ai_random.nextFloat();
        const int i = choose(steps, r);
        if (i < 0) return;
        const AiCanStep& s = steps[size_t(i)];
        if (board->changePiecesByCoord(s.x1, s.y1, s.x2, s.y2)) {
            ++count_steps;
            is_try_step = true;
        }
        return;
    }
    ++count_cant_find;
    // Reached, not equalled: a count of 0 pushes at the first fruitless search.
    if (count_cant_find >= max_cant_find) {
        // The count restarts even when the profile's level rules out the extra line.
        count_cant_find = 0;
        if (board->get_profile() && board->get_profile()->get_level() < GameConfig::MAX_LEVEL_FOR_PUSH)
            board->addPiecesLine();
    }
}

void GameAI::calc_step_delay() { step_delay = ai_random.getRangeFloat(step_delay_min, step_delay_max); }

void GameAI::event_animation_stop(Event&) { is_try_step = true; }

}  // namespace app::game::game_space
