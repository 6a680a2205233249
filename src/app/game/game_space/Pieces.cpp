/*
 * Runs one piece of the board: its cell, colour, special level, movement and removal. Attaching
 * finds the board, subscribes to its events and claims the cell, which sets the piece in motion.
 * Board ticks then move it straight or along a spline until it rests, and resting runs the level
 * test, a pending swap test and the stop event. That event and the effect stop drive delayed
 * removals. Such calls can take the piece off its board, so methods hold a reference to themselves
 * and look at the board again afterwards.
 */
#include "app/game/game_space/Pieces.h"

#include <algorithm>
#include <cmath>

#include "app/game/game_space/GameSpace.h"
#include "app/game/game_space/PieceEffect.h"
#include "app/profile/GameConfig.h"
#include "core/utils/MathUtils.h"
#include "core/utils/Trace.h"

namespace app::game::game_space {

using app::profile::GameConfig;
using core::display::Clip;
using core::events::Event;
using core::types::Point;
using core::types::RandomGenerator;
using core::types::Ref;
using core::utils::MathUtils;

namespace {

constexpr double TICK = 1.0 / 60;
// 450 units a second, one tick.
constexpr double STEP = Pieces::MOVE_SPEED * TICK;

double cellX(int x) { return double(GameSpace::SPACE_WIDTH) * x; }
// Rows count upward while y grows downward, so row 3 lies at y = -222.
double cellY(int y) { return -double(GameSpace::SPACE_HEIGHT) * y; }

// A piece that leaves the root together with its parent (the board or the
// match screen goes) is still held by that parent; one removed alone is not.
bool leavesWithParent(const Clip& node) {
    return node.get_parent() && node.get_parent()->getChildIndex(&node) >= 0;
}

}  // namespace

Pieces::Pieces() = default;
Pieces::~Pieces() = default;

void Pieces::constructor() {
    pieces_set = getChildByName("pieces_set");
    button = getChildByName("button");
}

// ---- Cell and state --------------------------------------------------------

void Pieces::setSpaceXY(int x, int y) {
    if (!game_space) {
        space_x = x;
        space_y = y;
        return;
    }
    GameSpace& board = *game_space;
    const bool inside = x >= 0 && x < GameSpace::COUNT_IN_WIDTH && y >= 0 && y < GameSpace::COUNT_IN_HEIGHT;
    Pieces* holder = board.getPiece(x, y);
    if (!inside || (holder && holder != this)) {
        TRACE("Pieces: cell (", x, ", ", y, ") ", inside ? "belongs to another piece" : "lies outside the grid",
              "; the move is refused");
        return;
    }
    Ref<Pieces> self(this);
    if (board.getPiece(space_x, space_y) == this) board.setCell(space_x, space_y, nullptr);
    space_x = x;
    space_y = y;
    // The coordinates change first because set_state decides by the new row whether the piece
    // joins the moving list. A piece already moving keeps its subscription, as an equal state
    // returns at once.
    set_state(STATE_GO_TO_SPACE);
    // A handler of the state change may have taken the piece off its board.
    if (game_space.get() == &board) board.setCell(x, y, this);
}

void Pieces::set_state(int s) {
    if (s == state) return;
    Ref<Pieces> self(this);
    state = s;
    removeEvent(GameSpace::EVENT_GAME_UPDATE);
    if (!game_space) return;
    Ref<GameSpace> board = game_space;
    if (s == STATE_GO_TO_SPACE) {
        if (button) button->set_visible(false);
        addEvent(board.get(), GameSpace::EVENT_GAME_UPDATE, &Pieces::enterFrame);
        if (isAction()) board->joinMoving(this);
    } else if (s == STATE_WAIT) {
        if (button) button->set_visible(!board->get_game_ai());
        was_waiting = true;
        board->testLevelUp();
        if (game_space != board) return;
        if (change_first) {
            // The local pair holds both pieces through the test, where a clear may remove either
            // one and so empty its own references.
            const PiecesPair pair(change_first, change_second);
            board->testChange(pair);
            set_change_pieces(nullptr, nullptr);
            if (game_space != board) return;
        }
        board->leaveMoving(this);
        // A piece resting in the incoming row also sends this when no stack piece moves, even if
        // it never joined the list.
        if (!board->isAnimation()) board->dispatch(GameSpace::EVENT_ANIMATION_STOP);
    }
}

bool Pieces::isAction() const { return my_profile && space_y < my_profile->get_level(); }

bool Pieces::isOnBoard() const { return bool(game_space); }

// ---- Colour ------------------------------------------------------------------

int Pieces::getRandomType(RandomGenerator& random) {
    const auto& weights = GameConfig::CHANCE_PIECES;
    const int n = weights ? int(weights->length()) : 0;
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += weights->items[size_t(i)].toNumber();
    // The draw comes before the sum is tested, so unusable weights still cost the stream one
    // value. With weights 1, 1, 2 the running shares are 0.25, 0.5 and 1, and a draw of 0.4 gives
    // type 1.
    const double f = random.nextFloat();
    if (!(sum > 0)) return 0;
    double share = 0;
    for (int i = 0; i < n; ++i) {
        share += weights->items[size_t(i)].toNumber() / sum;
        if (share >= f) return i;
    }
    return 0;
}

void Pieces::setIconByType(Clip* clip, int slot) {
    // Pictures come in blocks of eight frames per lobby index: slot 3 with index 2 shows frame 19.
    if (clip) clip->gotoAndStop(slot + 8 * GameConfig::LOBBY_INDEX);
}

void Pieces::setType(int slot) {
    piece_type = slot;
    setIconByType(pieces_set.get(), slot);
}

void Pieces::setRandomLevel1(RandomGenerator& random) { setType(getRandomType(random)); }

// ---- Special levels --------------------------------------------------------

void Pieces::setLevel(int l, bool now) {
    // The level waits in next_level until effect_stop or an immediate apply; -1 there means
    // nothing is pending. LEVEL_SPENT also counts at once.
    next_level = l;
    if (l == LEVEL_SPENT) level = LEVEL_SPENT;
    if (now) applyLevel();
}

void Pieces::applyLevel() {
    // Nothing pending and no mark yet: a plain piece stays as it is.
    if (!game_space || (next_level == -1 && !effect)) return;
    if (next_level != -1) {
        level = next_level;
        next_level = -1;
    }
    if (!effect) {
        effect = Clip::create<PieceEffect>();
        addChild(effect);
        setChildIndex(effect, 0);
    }
    effect->gotoAndStop(level);
    if (level == LEVEL_S) setSuperPieces();
}

void Pieces::setSuperPieces() {
    const int frame = pieces_set ? pieces_set->getFrameIndex(LABEL_SUPER) : -1;
    piece_type = frame >= 0 ? frame : TYPE_SUPER;
    if (pieces_set) pieces_set->gotoAndStop(piece_type);
    if (game_space) game_space->dispatch(GameSpace::EVENT_COLLECT_MEGA_PIECES, Ref<Pieces>(this));
}

// ---- Movement ----------------------------------------------------------------

void Pieces::set_move_type(int t) {
    if (t == move_type) return;
    move_type = t;
    if (t == MOVE_TYPE_SPLINE) {
        set_scaleX(0.7);
        set_scaleY(0.7);
        time_move = TIME_MOVE;
        spline_p2 = Point(get_x(), get_y());
        spline_p3 = Point(cellX(space_x), cellY(space_y));
        // 740 is the full board height, 10 rows of 74. The higher of start and target sets the
        // bend: y = -600 gives 140 * 15 = 2100, y = 0 meets the cap of 5000, and y = -740 gives 0.
        const double k = std::min(std::abs(740 + std::min(spline_p3.y, get_y())) * 15, 5000.0);
        spline_p1 = Point(spline_p2.x - 3000, spline_p2.y + k);
        spline_p4 = Point(spline_p3.x, spline_p3.y + k);
    } else {
        set_scaleX(1);
        set_scaleY(1);
    }
}

void Pieces::enterFrame(Event&) {
    if (!game_space) return;
    Ref<Pieces> self(this);
    Ref<GameSpace> board = game_space;
    if (move_type == MOVE_TYPE_SPLINE) fly(*board);
    else moveStraight(*board);
}

void Pieces::moveStraight(GameSpace& board) {
    if (board.isEffects() && (was_waiting || isAction())) return;
    if (!was_waiting) {
        // A new piece waits until the new one above is a full row ahead, so they enter without
        // overlapping: at y = 0 with the other at -60 it stays, with the other at -74 it moves.
        const Pieces* above = board.getPiece(space_x, space_y + 1);
        if (above && !above->was_waiting && above->isAction() &&
            get_y() - above->get_y() < GameSpace::SPACE_HEIGHT) return;
    }
    const double tx = cellX(space_x), ty = cellY(space_y);
    set_x(MathUtils::transform(get_x(), tx, STEP));
    set_y(MathUtils::transform(get_y(), ty, STEP));
    if (get_x() == tx && get_y() == ty) set_state(STATE_WAIT);
}

void Pieces::fly(GameSpace& board) {
    // t is taken before the time is reduced, so the final tick sees time_move clamped to exactly 0
    // and t equal to 1, which the landing test below needs.
    const double t = 1 - time_move / 2;
    time_move = std::max(time_move - ifps_time_move, 0.0);
    ifps_time_move += TICK * TIME_MOVE_ACCELERATION;
    // The target is worked out again each tick because the piece may be given another cell in
    // flight.
    spline_p3 = Point(cellX(space_x), cellY(space_y));
    const Point p = MathUtils::getPointSpline(spline_p1, spline_p2, spline_p3, spline_p4, t, 0.3);
    set_x(p.x);
    set_y(p.y);
    if (t == 1) {
        set_move_type(MOVE_TYPE_DEFAULT);
        board.playSound(GameSpace::SOUND_PIECE_LANDS);
    }
}

// ---- Attachment and removal --------------------------------------------------

void Pieces::addToRoot(Event& e) {
    Node::addToRoot(e);
    Ref<GameSpace> board = findParent<GameSpace>();
    if (!board) return;
    game_space = board;
    my_profile = board->get_profile();
    addEvent(board.get(), GameSpace::EVENT_ANIMATION_START, &Pieces::animation_start);
    addEvent(board.get(), GameSpace::EVENT_ANIMATION_STOP, &Pieces::animation_end);
    addEvent(board.get(), GameSpace::EVENT_EFFECT_STOP, &Pieces::effect_stop);
    // Needs game_space and my_profile set above, since claiming the cell starts the movement and
    // reads the stack level.
    setSpaceXY(space_x, space_y);
    ifps_time_move = TICK;
}

void Pieces::removeFromRoot(Event& e) {
    Ref<Pieces> self(this);
    set_change_pieces(nullptr, nullptr);
    const bool withBoard = leavesWithParent(*this);
    Node::removeFromRoot(e);
    if (!game_space) return;
    if (withBoard) {
        game_space = nullptr;
        return;
    }
    Ref<GameSpace> board = game_space;
    // The cell is emptied first, so clears started by the removal effect do not find this piece
    // again.
    leaveCell();
    // Its level's effect and its post effect run while it still has its
    // board: its own award counts it, its own send starts from it.
    board->removalEffect(*this);
    game_space = nullptr;
}

void Pieces::leaveCell() {
    game_space->leaveMoving(this);
    if (game_space->getPiece(space_x, space_y) == this) game_space->setCell(space_x, space_y, nullptr);
}

void Pieces::discard() {
    if (!game_space) return;
    Ref<Pieces> self(this);
    // Without its board, its detach runs no removal.
    leaveCell();
    game_space = nullptr;
    remove();
}

void Pieces::animation_end(Event&) {
    if (!game_space) return;
    // A piece marked dead goes only when neither movement nor effects remain; effect_stop makes
    // the mirrored test, because either can end last.
    if (post_effect >= POST_EFFECT_DEAD && post_effect <= POST_EFFECT_DEAD_3HV && !game_space->isEffects()) remove();
}

void Pieces::effect_stop(Event&) {
    if (!game_space) return;
    Ref<Pieces> self(this);
    // A pending level applies before the death test; becoming a super piece dispatches an event
    // whose listeners may take the piece off the board.
    applyLevel();
    if (!game_space) return;
    if (post_effect >= POST_EFFECT_DEAD && post_effect <= POST_EFFECT_DEAD_3HV && !game_space->isAnimation()) remove();
}

}  // namespace app::game::game_space
