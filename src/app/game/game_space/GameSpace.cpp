/*
 * Keeps the grid of one match-three board and turns swaps, finished animations and finished
 * effects into collected lines, refills and level changes. A tick lets the bot act and then
 * advances the side's profile, while the check pass runs from the stop events. A list of pieces is
 * scored and given its effects before it is removed, because removing a special piece can set off
 * more collecting inside the same call. That nesting is why methods hold a reference to the board
 * and re-check which board a piece belongs to. Refills, target choices and sent colours share one
 * random stream made from the match seed, so the order of draws is part of the result.
 */
#include "app/game/game_space/GameSpace.h"

#include <algorithm>
#include <cstdlib>

#include "app/Game.h"
#include "app/game/game_space/BaseEffect.h"
#include "app/game/game_space/ButtonPieces.h"
#include "app/game/game_space/EffectDelete.h"
#include "app/game/game_space/EffectPieces.h"
#include "app/game/game_space/EffectPointCollect.h"
#include "app/game/game_space/GameAI.h"
#include "app/game/game_space/Pieces.h"
#include "app/game/game_space/utils/CalcPoints.h"
#include "app/profile/GameConfig.h"
#include "core/SoundData.h"
#include "core/utils/Trace.h"

namespace app::game::game_space {

using app::profile::GameConfig;
using app::profile::GameProfile;
using core::display::Clip;
using core::events::Event;
using core::events::EventData;
using core::events::Listener;
using core::types::make;
using core::types::Point;
using core::types::RandomGenerator;
using core::types::Ref;
using core::types::Value;

namespace {

// Guards the raw grid arrays. The cell accessors go through it, so callers may probe one step past
// an edge and simply get nothing.
bool inGrid(int x, int y) {
    return x >= 0 && x < GameSpace::COUNT_IN_WIDTH && y >= 0 && y < GameSpace::COUNT_IN_HEIGHT;
}

}  // namespace

GameSpace::GameSpace() = default;
GameSpace::~GameSpace() = default;

// A child that is not found leaves a null pointer and a trace, not a failure; the methods that use
// the layers and icons test them again.
void GameSpace::constructor() {
    calc_points = make<utils::CalcPoints>(this);
    layer = getChildByName("layer");
    layer_effects_up = getChildByName("layer_effects_up");
    layer_effects_down = getChildByName("layer_effects_down");
    my_icon = getChildByName("my_icon");
    opponent_icon = getChildByName("opponent_icon");
    if (!layer || !layer_effects_up || !layer_effects_down || !my_icon || !opponent_icon)
        TRACE("GameSpace: the board's timeline lacks a layer or an icon");
}

// Has to run before the board is attached: addToRoot does nothing useful without a profile, and
// addPieces returns early without the generator.
void GameSpace::initProfile(const app::Game& game) {
    random_generator = make<RandomGenerator>(game.get_random_seed());
    profile = game.get_my_profile();
    enemy_profile = game.get_opponent_profile();
}

// ---- Grid ----------------------------------------------------------------

Pieces* GameSpace::getPiece(int x, int y) const { return inGrid(x, y) ? grid[x][y].get() : nullptr; }

// Exchanges only the two grid entries. The pieces keep their own space coordinates, unlike in
// exchangeCells, which moves them through setSpaceXY.
void GameSpace::swapCells(int x1, int y1, int x2, int y2) {
    if (inGrid(x1, y1) && inGrid(x2, y2)) grid[x1][y1].swap(grid[x2][y2]);
}

void GameSpace::setCell(int x, int y, Pieces* piece) {
    if (inGrid(x, y)) grid[x][y] = piece;
}

// The profile's level clamped to the number of rows, so loops over the stack cannot leave the
// grid. Without a profile the stack counts as empty.
int GameSpace::gridLevel() const {
    return profile ? std::clamp(profile->get_level(), 0, int(COUNT_IN_HEIGHT)) : 0;
}

void GameSpace::set_state(int s) {
    prev_state = state;
    state = s;
}

// ---- Attachment ------------------------------------------------------------

void GameSpace::addToRoot(Event& e) {
    Node::addToRoot(e);
    parent_game = findParent<app::Game>().get();
    // The early return comes before any listener is added, so a board without its profile or
    // layers receives no ticks and gets no pieces.
    if (!profile || !layer || !layer_effects_down || !layer_effects_up) {
        TRACE("GameSpace: attached without its side's state or its layers; the board stays still");
        return;
    }
    layer->setMaskRect(-34.5, 37, 621, -740);
    layer_effects_down->setMaskRect(-4.5, 0, 690, 740);
    layer_effects_up->setMaskRect(-4.5, 0, 690, 740);
    // The listeners go in before addPieces, so that they already hear the animation events that
    // the first pieces may raise through joinMoving.
    const auto& d = profile->get_eventDispatcher();
    d->addEventListener(GameProfile::EVENT_CHANGE_LEVEL, Listener::bind(this, &GameSpace::change_level));
    d->addEventListener(GameProfile::EVENT_ADD_FLYING_PIECE, Listener::bind(this, &GameSpace::addFlyingPiece));
    addEvent(this, EVENT_ANIMATION_START, &GameSpace::animation_start);
    addEvent(this, EVENT_ANIMATION_STOP, &GameSpace::animation_stop);
    addEvent(this, EVENT_EFFECT_STOP, &GameSpace::effect_stop);
    addEvent(this, EVENT_GAME_UPDATE, &GameSpace::update);
    addEvent(this, Event::UPDATE, &GameSpace::enterFrame);
    addPieces();
    initAI();
}

void GameSpace::removeFromRoot(Event& e) {
    // Keeps the board alive until the end of the method, while it drops references that may lead
    // back to it.
    Ref<GameSpace> self(this);
    Node::removeFromRoot(e);
    if (profile) {
        const auto& d = profile->get_eventDispatcher();
        d->removeEventListener(GameProfile::EVENT_CHANGE_LEVEL, Listener::bind(this, &GameSpace::change_level));
        d->removeEventListener(GameProfile::EVENT_ADD_FLYING_PIECE, Listener::bind(this, &GameSpace::addFlyingPiece));
    }
    // The pieces and effects left with the board, before it, and forgot it
    // without any removal effect. The board lets go of them.
    for (auto& column : grid)
        for (auto& cell : column) cell = nullptr;
    move_pieces.clear();
    effects.clear();
    prev_change_1 = nullptr;
    prev_change_2 = nullptr;
    select_button = nullptr;
    // The bot holds a plain pointer to the board, so it is detached before the board gives up its
    // own reference to it.
    if (game_ai) game_ai->detach();
    game_ai = nullptr;
    parent_game = nullptr;
}

// ---- Ticks -----------------------------------------------------------------

void GameSpace::enterFrame(Event& e) {
    if (state == STATE_END || is_pause) return;
    Ref<GameSpace> self(this);
    // The local reference keeps the bot alive through its own call, since a move that ends the
    // game clears game_ai.
    if (Ref<GameAI> ai = game_ai) ai->enterFrame(e);
    // Tested again because the bot's move may have ended or paused the game.
    if (state == STATE_END || is_pause) return;
    dispatch(EVENT_GAME_UPDATE);
}

void GameSpace::update(Event&) {
    if (state == STATE_END || is_pause || !profile) return;
    // Each tick counts as a fixed sixtieth of a second; no real time is measured.
    profile->update(1.0 / 60, parent_game);
}

// ---- Check pass, refill, level ----------------------------------------------

void GameSpace::update_all() {
    // In STATE_NONE the pass collects and then refills whether or not it found a line, which
    // leaves the board in STATE_ADD. In STATE_ADD it refills at once only if a collected line held
    // a piece of the current swap. Otherwise, even after an automatic match, it drops to
    // STATE_NONE, and the next stop event does the refill.
    if (state == STATE_END) return;
    Ref<GameSpace> self(this);
    if (state == STATE_NONE) {
        collectTest();
        addPieces();
    } else if (state == STATE_ADD) {
        if (collectTest()) addPieces();
        else set_state(STATE_NONE);
    }
    calc_points->updateClearCombo();
    // Picks up a push that was requested while effects were still running.
    add_pieces_line();
}

// Fills the empty cells below the level, after correct_level has closed the gaps. Cells are
// visited column by column from row 0, and each new piece draws from the board's generator, so
// this order decides which cell gets which draw.
void GameSpace::addPieces() {
    if (state == STATE_END || !layer || !random_generator) return;
    Ref<GameSpace> self(this);
    // Set before correct_level because that may change the level: change_level ignores the event
    // in STATE_ADD, and without this a second refill would start inside the first.
    set_state(STATE_ADD);
    correct_level();
    const int level = gridLevel();
    for (int x = 0; x < COUNT_IN_WIDTH; ++x)
        for (int y = 0; y < level; ++y) {
            if (grid[x][y]) continue;
            Ref<Pieces> piece = Clip::create<Pieces>();
            piece->setSpaceXY(x, y);
            piece->set_x(SPACE_WIDTH * x);
            piece->set_y(SPACE_HEIGHT);
            layer->addChild(piece);
            piece->setRandomLevel1(*random_generator);
        }
}

// Moves at most one piece per call, the lowest in the range with a free cell in direction dy, and
// tells whether it did. Callers repeat it until it returns false. That ends because each move goes
// the same way and the grid is bounded, provided setSpaceXY frees the old cell.
bool GameSpace::moveOneInColumn(int x, int from, int to, int dy) {
    for (int y = std::max(from, 0); y <= std::min(to, COUNT_IN_HEIGHT - 1); ++y) {
        Pieces* p = grid[x][y].get();
        if (p && inGrid(x, y + dy) && !grid[x][y + dy]) {
            Ref<Pieces> hold(p);
            p->setSpaceXY(x, y + dy);
            return true;
        }
    }
    return false;
}

// Closes gaps in two passes: rows above the pull row sink, then the pieces inside the stack rise
// against its top, which leaves the holes at the bottom for new pieces. With level 6 and only row
// 2 empty, and 5 not below MIN_LEVEL, rows 3 and up sink into row 2, the level becomes 5, and
// pieces in rows 0 to 3 then rise where the cell above is free, up to row 4.
void GameSpace::correct_level() {
    if (!profile) return;
    Ref<GameSpace> self(this);
    const int n = int(remove_lines.size());
    const int level = profile->get_level();
    // If the lowered level would fall under MIN_LEVEL, the pull starts at the top of the stack, so
    // only pieces floating above it sink.
    const int pull = n > 0 && level - n >= GameConfig::MIN_LEVEL ? remove_lines.front() : gridLevel();
    for (int x = 0; x < COUNT_IN_WIDTH; ++x)
        while (moveOneInColumn(x, pull + 1, COUNT_IN_HEIGHT - 1, -1)) {
        }
    if (n > 0) {
        // Cleared before the level is set, so a pass started by the level event cannot subtract
        // the same rows twice.
        remove_lines.clear();
        profile->set_level(level - n);
    }
    // Read again because the level may just have changed. The upper bound top - 2 is the last row
    // that can still rise inside the stack.
    const int top = gridLevel();
    for (int x = 0; x < COUNT_IN_WIDTH; ++x)
        while (moveOneInColumn(x, 0, top - 2, +1)) {
        }
}

// Rebuilds the list from nothing on each call. Rows are added in ascending order, and
// correct_level relies on that when it takes the front as the lowest empty row.
void GameSpace::test_remove_line() {
    remove_lines.clear();
    const int level = gridLevel();
    for (int y = 0; y < level; ++y) {
        bool empty = true;
        for (int x = 0; x < COUNT_IN_WIDTH && empty; ++x) empty = !grid[x][y];
        if (empty) remove_lines.push_back(y);
    }
}

// Looks at the row just above the stack, where arriving pieces land: with level 5 that is row 5. A
// full-height stack and an absent profile both count as free, which keeps testLevelUp from raising
// the level or touching a null profile.
bool GameSpace::is_free_space() const {
    if (!profile) return true;
    const int level = profile->get_level();
    if (level >= COUNT_IN_HEIGHT) return true;
    for (int x = 0; x < COUNT_IN_WIDTH; ++x)
        if (!getPiece(x, level)) return true;
    return false;
}

// Raises the stack by one once arrived pieces have filled the whole row above it, so that row
// becomes part of the stack.
void GameSpace::testLevelUp() {
    if (!is_free_space()) profile->set_level(profile->get_level() + 1);
}

void GameSpace::change_level(Event&) {
    if (state == STATE_END) return;
    // In STATE_ADD a refill is already under way, and during effects the refill waits for the
    // check pass that effect_stop starts.
    if (state != STATE_ADD && !isEffects()) addPieces();
}

// ---- Push ------------------------------------------------------------------

void GameSpace::addPiecesLine() {
    // Only a request. If effects are running the flag stays set, and a later update_all carries
    // the push out.
    is_level_up = true;
    add_pieces_line();
}

// Shifts the pieces up one row, fills the freed row 0 and then raises the level to take in the row
// that was pushed over it. The flag is cleared first, so a nested check pass cannot push a second
// time.
void GameSpace::add_pieces_line() {
    if (state == STATE_END || !profile) return;
    if (!is_level_up || isEffects()) return;
    Ref<GameSpace> self(this);
    is_level_up = false;
    all_pieces_up();
    addPieces();
    profile->set_level(profile->get_level() + 1);
}

void GameSpace::all_pieces_up() {
    Ref<GameSpace> self(this);
    // Goes from the top row down, so each piece moves into a cell that has just been vacated. A
    // piece already in the last row has nowhere to go and is discarded.
    for (int y = COUNT_IN_HEIGHT - 1; y >= 0; --y)
        for (int x = 0; x < COUNT_IN_WIDTH; ++x) {
            Ref<Pieces> p = grid[x][y];
            if (!p) continue;
            if (y + 1 >= COUNT_IN_HEIGHT) p->discard();
            else p->setSpaceXY(x, y + 1);
        }
}

// The profile's listeners stay attached until removeFromRoot, which is why change_level and
// addFlyingPiece test for STATE_END themselves.
void GameSpace::gameEnd() {
    if (game_ai) game_ai->detach();
    game_ai = nullptr;
    set_state(STATE_END);
    removeEvent(Event::UPDATE);
    removeEvent(EVENT_GAME_UPDATE);
    removeEvent(EVENT_ANIMATION_START);
    removeEvent(EVENT_ANIMATION_STOP);
    removeEvent(EVENT_EFFECT_STOP);
}

// ---- Listeners ---------------------------------------------------------------

void GameSpace::animation_stop(Event&) { update_all(); }

void GameSpace::effect_stop(Event&) {
    if (state == STATE_END) return;
    update_all();
}

// Places a colour sent by the other side in the first free column of the row above the stack. If
// that row is full or the stack has reached the top, no piece appears, but the sound and the event
// still go out, the event then with an empty value.
void GameSpace::addFlyingPiece(EventData& e) {
    if (state == STATE_END || !layer) return;
    Ref<GameSpace> self(this);
    const int level = profile->get_level();
    Ref<Pieces> piece;
    if (level < COUNT_IN_HEIGHT) {
        for (int x = 0; x < COUNT_IN_WIDTH; ++x) {
            if (grid[x][level]) continue;
            piece = Clip::create<Pieces>();
            piece->setSpaceXY(x, level);
            layer->addChild(piece);
            piece->setType(e.data.toInt());
            // The icon's position is in the board's coordinates and the piece's in the layer's, so
            // the point goes through global coordinates. The piece then flies in from the icon.
            Point p(opponent_icon ? opponent_icon->get_x() : 0, opponent_icon ? opponent_icon->get_y() : 0);
            localToGlobal(p);
            layer->globalToLocal(p);
            piece->set_x(p.x + SPACE_WIDTH / 2.0);
            piece->set_y(p.y);
            piece->set_move_type(Pieces::MOVE_TYPE_SPLINE);
            break;
        }
    }
    playSound(SOUND_PIECE_ARRIVES);
    dispatch(EVENT_ADD_FLYING_PIECE, piece ? Value(piece) : Value());
}

// ---- Lines and special pieces ------------------------------------------------

namespace {

// Calls `f` with each piece of the run through the cell, in run order (see
// `findLine`).
template <class F>
void walkLine(const GameSpace& board, int x, int y, bool row, F&& f) {
    // The starting piece is not required to be waiting, but its neighbours are; an empty cell or a
    // super piece gives no run. The order is the cell itself, then outward in the positive
    // direction, then the negative: for equal pieces at x 2, 3 and 4, starting from 3 gives 3, 4,
    // 2.
    Pieces* start = board.getPiece(x, y);
    if (!start || start->getType() == Pieces::TYPE_SUPER) return;
    f(start);
    const int dx = row ? 1 : 0, dy = row ? 0 : 1;
    for (int dir : {1, -1})
        for (int i = 1;; ++i) {
            Pieces* p = board.getPiece(x + dir * dx * i, y + dir * dy * i);
            if (!p || p->getType() != start->getType() || p->get_state() != Pieces::STATE_WAIT) break;
            f(p);
        }
}

}  // namespace

// An ordinary piece is part of its own run, so the length is at least 1; collectTest relies on
// this when it multiplies the two lengths.
PiecesList GameSpace::findLine(int x, int y, bool row) const {
    PiecesList run;
    walkLine(*this, x, y, row, [&run](Pieces* p) { run.push_back(p); });
    return run;
}

// Counts the same run as findLine without building a list, and can report whether any piece in it
// has a level above 0.
int GameSpace::lineLength(int x, int y, bool row, bool* special) const {
    int n = 0;
    bool any = false;
    walkLine(*this, x, y, row, [&](Pieces* p) {
        ++n;
        any = any || p->get_level() > 0;
    });
    if (special) *special = any;
    return n;
}

// Collects lines across the whole board, but the result says only whether a collected line held
// one of the two swapped pieces. A cascade elsewhere therefore does not make a swap valid.
bool GameSpace::collectTest() {
    if (state == STATE_END) return false;
    Ref<GameSpace> self(this);
    // The candidates are gathered first and applied afterwards, since applying one changes the
    // grid. Their references keep removed pieces alive for the checks below.
    std::vector<Candidate> candidates;
    for (int x = 0; x < COUNT_IN_WIDTH; ++x)
        for (int y = 0; y < COUNT_IN_HEIGHT; ++y) {
            Pieces* p = grid[x][y].get();
            if (!p || p->get_state() != Pieces::STATE_WAIT) continue;
            PiecesList h = findLine(x, y, true), v = findLine(x, y, false);
            // Each piece of a line gives a candidate, and the product favours crossings: the
            // corner of two runs of three scores 9, its other pieces 3 when nothing else crosses
            // them, and a lone run of five scores 5. The corner is thus handled as one shape
            // before its arms are.
            if (h.size() >= 3 || v.size() >= 3) candidates.push_back({int(h.size() * v.size()), h, v, p});
        }
    // Highest score first; equal scores keep the scan order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    bool answer = false;
    auto onBoard = [this](const PiecesList& l) {
        return std::all_of(l.begin(), l.end(), [this](const Ref<Pieces>& p) { return p->get_game_space() == this; });
    };
    auto holds = [](const PiecesList& l, const Pieces* q) {
        return q && std::find(l.begin(), l.end(), q) != l.end();
    };
    for (const Candidate& c : candidates) {
        // Drops candidates that share pieces with a shape already applied. After a run of three is
        // collected, the entries of its other two pieces end here.
        if (c.p->get_game_space() != this || !onBoard(c.h) || !onBoard(c.v)) continue;
        if (!answer)
            answer = holds(c.h, prev_change_1.get()) || holds(c.v, prev_change_1.get()) ||
                     holds(c.h, prev_change_2.get()) || holds(c.v, prev_change_2.get());
        // Worked out before applyShape changes any levels. Line specials in the runs mute the
        // shape's own sound, because the lines they set off play theirs.
        bool plain = true;
        for (const PiecesList* l : {&c.h, &c.v})
            for (const auto& p : *l)
                if (p->get_level() >= Pieces::LEVEL_V && p->get_level() <= Pieces::LEVEL_VH) plain = false;
        applyShape(c, plain);
        test_remove_line();
    }
    return answer;
}

// Tests the shapes from largest to smallest, and the order matters: a five crossing a three also
// meets the later test for a plain five. In a crossing the shared piece p survives with a new
// level; in a lone run of four or five, the piece from get_target_piece does. A plain three leaves
// nothing behind.
void GameSpace::applyShape(const Candidate& c, bool plain) {
    utils::CalcPoints& score = *calc_points;
    const PiecesList &h = c.h, &v = c.v;
    Pieces* p = c.p.get();
    const int nh = int(h.size()), nv = int(v.size());
    // The crossing piece is in both runs and so appears twice here. Two runs of three give 6
    // entries for 5 pieces, which is enough for add_flying_pieces to send three colours instead of
    // two.
    PiecesList vh = v;
    vh.insert(vh.end(), h.begin(), h.end());
    auto sound = [this, plain](int kind) {
        if (plain) play_sound(kind);
    };
    if ((nh >= 5 && nv >= 3) || (nv >= 5 && nh >= 3)) {
        const bool row = nh >= 5;
        const PiecesList& five = row ? h : v;
        const PiecesList& three = row ? v : h;
        score.addMatch5(five, {});
        sound(2);
        score.addMatch3(three, {});
        p->setLevel(Pieces::LEVEL_S);
        if (row) {
            add_delete_effects(v);
            add_flying_pieces(vh);
            add_effect_point_collect(h, p);
        } else {
            add_effect_point_collect(v, p);
            add_delete_effects(h);
            add_flying_pieces(vh);
        }
        remove_list(v, p);
        remove_list(h, p);
    } else if (nh >= 5 || nv >= 5) {
        const PiecesList& r = nh >= 5 ? h : v;
        score.addMatch5(r, {});
        sound(2);
        // The target is chosen before the flying pieces are drawn. Both may use the same
        // generator, so changing the order would change later pieces for the same seed.
        Ref<Pieces> t(get_target_piece(r));
        t->setLevel(Pieces::LEVEL_S);
        add_effect_point_collect(r, t.get());
        add_flying_pieces(r);
        remove_list(r, t.get());
    } else if ((nh == 4 && nv == 3) || (nv == 4 && nh == 3)) {
        const bool row = nh == 4;
        score.addMatch4(row ? h : v, {});
        sound(2);
        score.addMatch3(row ? v : h, {});
        p->setLevel(Pieces::LEVEL_VH);
        add_flying_pieces(vh);
        add_delete_effects(row ? v : h);
        add_effect_point_collect(row ? h : v, p);
        remove_list(v, p);
        remove_list(h, p);
    } else if (nh == 4 || nv == 4) {
        const bool row = nh == 4;
        const PiecesList& r = row ? h : v;
        score.addMatch4(r, {});
        sound(1);
        Ref<Pieces> t(get_target_piece(r));
        // A run along the row makes a piece that clears a row, and a run along the column one that
        // clears a column.
        t->setLevel(row ? Pieces::LEVEL_H : Pieces::LEVEL_V);
        add_flying_pieces(r);
        add_effect_point_collect(r, t.get());
        remove_list(r, t.get());
    } else if (nh == 3 && nv == 3) {
        score.addMatch4(h, v);
        sound(2);
        p->setLevel(Pieces::LEVEL_VH);
        add_flying_pieces(vh);
        add_effect_point_collect(v, p);
        add_effect_point_collect(h, p);
        remove_list(v, p);
        remove_list(h, p);
    } else {
        // Only one run has length 3 here, so if it is not the vertical one it must be the
        // horizontal one.
        const PiecesList& r = nv == 3 ? v : h;
        score.addMatch3(r, {});
        sound(0);
        add_flying_pieces(r);
        add_delete_effects(r);
        remove_list(r, nullptr);
    }
}

// Prefers a piece the player has just swapped, so the special appears where the move was made.
// Otherwise it takes a random piece of the run, which uses up a draw. The pointer is plain; the
// caller's run keeps the piece alive.
Pieces* GameSpace::get_target_piece(const PiecesList& run) {
    for (const Ref<Pieces>& swapped : {prev_change_1, prev_change_2})
        if (swapped && std::find(run.begin(), run.end(), swapped) != run.end()) return swapped.get();
    if (run.empty()) return nullptr;
    return random_generator->getRandomArray(run).get();
}

// Takes the whole column, including pieces above the level. `spare` lets a special piece clear its
// line without collecting itself. An x outside the grid is ignored, which the three-column post
// effect relies on at the edges.
void GameSpace::collectLineV(int x, const Pieces* spare) {
    if (state == STATE_END || x < 0 || x >= COUNT_IN_WIDTH) return;
    Ref<GameSpace> self(this);
    PiecesList list;
    for (int y = 0; y < COUNT_IN_HEIGHT; ++y)
        if (Pieces* p = grid[x][y].get(); p && p != spare && p->get_game_space() == this) list.push_back(p);
    if (list.empty()) return;
    calc_points->addExtraPoints(list);
    add_delete_effects(list);
    add_flying_pieces(list);
    remove_list(list);
    test_remove_line();
    play_sound(-1);
}

// The row counterpart of collectLineV, with the same treatment of `spare` and of a row outside the
// grid.
void GameSpace::collectLineH(int y, const Pieces* spare) {
    if (state == STATE_END || y < 0 || y >= COUNT_IN_HEIGHT) return;
    Ref<GameSpace> self(this);
    PiecesList list;
    for (int x = 0; x < COUNT_IN_WIDTH; ++x)
        if (Pieces* p = grid[x][y].get(); p && p != spare && p->get_game_space() == this) list.push_back(p);
    if (list.empty()) return;
    calc_points->addExtraPoints(list);
    add_flying_pieces(list);
    add_delete_effects(list);
    remove_list(list);
    test_remove_line();
    play_sound(-1);
}

// Collects the cells within one step of (x, y); getPiece skips those outside, so a corner covers 4
// cells instead of 9. Unlike the line collectors, it runs a check pass straight away, which may
// collect and refill before the empty rows are listed.
void GameSpace::collectSquare(int x, int y) {
    if (state == STATE_END) return;
    Ref<GameSpace> self(this);
    PiecesList list;
    for (int cx = x - 1; cx <= x + 1; ++cx)
        for (int cy = y - 1; cy <= y + 1; ++cy)
            if (Pieces* p = getPiece(cx, cy)) list.push_back(p);
    if (list.empty()) return;
    calc_points->addExtraPoints(list);
    add_delete_effects(list);
    remove_list(list);
    update_all();
    test_remove_line();
    play_sound(-1);
}

// Converts a piece's position from the layer to another clip by way of global coordinates, as the
// effect layers have their own origins.
Point GameSpace::placeIn(const Pieces& piece, Clip& into) const {
    Point p(piece.get_x(), piece.get_y());
    if (layer) layer->localToGlobal(p);
    into.globalToLocal(p);
    return p;
}

void GameSpace::add_effect_point_collect(const PiecesList& list, Pieces* target, bool targetPicture) {
    if (!is_create_effects || !layer_effects_down || !target) return;
    const Point to = placeIn(*target, *layer_effects_down);
    for (const auto& p : list) {
        if (!p || p.get() == target) continue;
        auto e = Clip::create<EffectPointCollect>();
        const Point at = placeIn(*p, *layer_effects_down);
        e->set_x(at.x);
        e->set_y(at.y);
        e->setTargetPoint(to);
        e->set_target_piece(target);
        // With targetPicture the effects show the target's picture; combine passes false so that
        // each keeps the colour of the piece it starts from.
        e->setType(targetPicture ? target->getType() : p->getType());
        layer_effects_down->addChild(e);
    }
}

void GameSpace::add_delete_effects(const PiecesList& list) {
    if (!is_create_effects || !layer_effects_down) return;
    for (const auto& p : list) {
        // Pieces already off the board get no effect, so this has to be called before remove_list.
        if (!p || p->get_game_space() != this) continue;
        auto e = Clip::create<EffectDelete>();
        const Point at = placeIn(*p, *layer_effects_down);
        e->set_x(at.x);
        e->set_y(at.y);
        layer_effects_down->addChild(e);
    }
}

// Fires what a special piece does as it leaves: first by its level, then by its post effect. It
// passes itself as `spare`, so its own line does not collect it again.
void GameSpace::removalEffect(Pieces& piece) {
    Ref<Pieces> hold(&piece);
    // Read before any chain starts, since the collecting below can change the board.
    const int x = piece.get_space_x(), y = piece.get_space_y();
    const PiecesList self{hold};
    switch (piece.get_level()) {
        case Pieces::LEVEL_V:
            calc_points->addMegaPiece(&piece);
            collectLineV(x, &piece);
            add_flying_pieces(self);
            break;
        case Pieces::LEVEL_H:
            calc_points->addMegaPiece(&piece);
            collectLineH(y, &piece);
            add_flying_pieces(self);
            break;
        case Pieces::LEVEL_VH:
            calc_points->addMegaPiece(&piece);
            collectLineH(y, &piece);
            collectLineV(x, &piece);
            add_flying_pieces(self);
            break;
        case Pieces::LEVEL_S:
            collectSquare(x, y);
            add_delete_effects(self);
            add_flying_pieces(self);
            break;
        default:
            break;
    }
    const int post = piece.get_post_effect();
    // A post effect widens the blast to three lines around the piece: for one in row 4, rows 3, 4
    // and 5. DEAD_3HV does rows and then columns.
    if (post == Pieces::POST_EFFECT_DEAD_3H || post == Pieces::POST_EFFECT_DEAD_3HV)
        for (int r = y - 1; r <= y + 1; ++r) collectLineH(r, &piece);
    if (post == Pieces::POST_EFFECT_DEAD_3V || post == Pieces::POST_EFFECT_DEAD_3HV)
        for (int c = x - 1; c <= x + 1; ++c) collectLineV(c, &piece);
}

// ---- Swapping ------------------------------------------------------------------

bool GameSpace::changePieces(Pieces* a, Pieces* b) {
    if (state == STATE_END || !a || !b || a == b) return false;
    if (a->get_game_space() != this || b->get_game_space() != this) return false;
    // Refused only when both pieces are still travelling; one moving piece may be swapped with a
    // resting one.
    if (a->get_state() == Pieces::STATE_GO_TO_SPACE && b->get_state() == Pieces::STATE_GO_TO_SPACE) return false;
    if (a->get_post_effect() != Pieces::POST_EFFECT_NONE || b->get_post_effect() != Pieces::POST_EFFECT_NONE)
        return false;
    const int dx = std::abs(a->get_space_x() - b->get_space_x());
    const int dy = std::abs(a->get_space_y() - b->get_space_y());
    // The last test rejects both the diagonal (1, 1) and the same cell (0, 0), leaving direct
    // neighbours only.
    if (dx > 1 || dy > 1 || dx == dy) return false;
    Ref<GameSpace> self(this);
    Ref<Pieces> ha(a), hb(b);
    exchangeCells(*a, *b);
    // Draws the first piece above the rest by trading places with the topmost child. From the
    // order a, p, q the first call gives p, q, a and the second q, p, a.
    if (layer && a->get_parent() == layer.get()) {
        const int top = layer->get_numChildren() - 1;
        Ref<Clip> topmost = layer->getChildAt(top);
        if (topmost && topmost.get() != a) {
            const int at = layer->getChildIndex(a);
            layer->setChildIndex(ha, top);
            layer->setChildIndex(topmost, at);
        }
    }
    // Both pieces carry the same pair, so the swap can be tested from whichever of them settles
    // last. A new swap also starts a new combo.
    a->set_change_pieces(ha, hb);
    b->set_change_pieces(ha, hb);
    calc_points->clearCombo();
    return true;
}

bool GameSpace::changePiecesByCoord(int x1, int y1, int x2, int y2) {
    return changePieces(getPiece(x1, y1), getPiece(x2, y2));
}

void GameSpace::testChange(const PiecesPair& pair) {
    const Ref<Pieces>& a = pair.first;
    const Ref<Pieces>& b = pair.second;
    if (state == STATE_END || !a || !b) return;
    // Nothing is decided while either piece is still moving, so a call made when the first one
    // arrives has no effect.
    if (a->get_state() != Pieces::STATE_WAIT || b->get_state() != Pieces::STATE_WAIT) return;
    Ref<GameSpace> self(this);
    setChangePieces(a, b);
    // Special combinations come before ordinary lines, and a successful one skips the line test.
    bool made = combiningPieces();
    if (!made) made = collectTest();
    if (!made) {
        if (!GameConfig::DEBUG_CONTROLS) {
            changePieces(b.get(), a.get());
            playSound(SOUND_SWAP_INVALID);
        }
        if (state != STATE_END) set_state(STATE_NONE);
    } else {
        addPieces();
        dispatch(EVENT_PIECES_CHANGE);
    }
    // The undoing swap is not tested: its pieces forget the pair it gave.
    a->set_change_pieces(nullptr, nullptr);
    b->set_change_pieces(nullptr, nullptr);
    // The swapped pair counts only during this test. Once it is cleared, later cascades choose
    // their target at random and collectTest returns false for them.
    prev_change_1 = nullptr;
    prev_change_2 = nullptr;
}

void GameSpace::set_select_button(ButtonPieces* b) { select_button = b; }

void GameSpace::initAI() {
    if (!GameConfig::AI_1_ENABLED) return;
    game_ai = make<GameAI>(this, GameConfig::AI_1_CHANCE_CHOICE, GameConfig::AI_1_STEP_DELAY_MIN,
                           GameConfig::AI_1_STEP_DELAY_MAX, GameConfig::AI_1_MAX_CANT_FIND,
                           GameConfig::AI_1_FORWARD_STEPS, GameConfig::AI_1_TRY_VARIANTS);
}

// ---- Combinations ------------------------------------------------------------

void GameSpace::setChangePieces(const Ref<Pieces>& first, const Ref<Pieces>& second) {
    prev_change_1 = first;
    prev_change_2 = second;
}

// Both cells are emptied before either piece moves, so neither lands on an occupied cell. The
// local references hold the pieces while the grid does not.
void GameSpace::exchangeCells(Pieces& a, Pieces& b) {
    if (a.get_game_space() != this || b.get_game_space() != this) return;
    Ref<Pieces> ha(&a), hb(&b);
    const int ax = a.get_space_x(), ay = a.get_space_y(), bx = b.get_space_x(), by = b.get_space_y();
    setCell(ax, ay, nullptr);
    setCell(bx, by, nullptr);
    a.setSpaceXY(bx, by);
    b.setSpaceXY(ax, ay);
}

bool GameSpace::combiningPieces() {
    if (state == STATE_END || !prev_change_1 || !prev_change_2) return false;
    Ref<GameSpace> self(this);
    Ref<Pieces> a = prev_change_1, b = prev_change_2;
    // The outcome table is ordered, so both orders are tried: an ordinary piece with a super piece
    // gives nothing, while the super piece with the ordinary one gives Colour.
    return combine(*a, *b) || combine(*b, *a);
}

namespace {

// The names tell which lines through the two cells are collected; the last three concern a super
// piece.
enum class Outcome { None, TwoColumns, ColumnTwoRows, RowTwoColumns, TwoRows, All, ColourLines, Colour };

// The outcome of an ordered pair by the two levels and how the cells lie.
Outcome outcomeOf(int la, int lb, bool sideBySide, bool noPostEffects) {
    const bool lineB = lb == Pieces::LEVEL_V || lb == Pieces::LEVEL_H || lb == Pieces::LEVEL_VH || lb == Pieces::LEVEL_SPENT;
    // Neighbours share either a row or a column, so the shared line is taken once and the crossing
    // line at each cell. Cells (2, 4) and (3, 4) give row 4 with columns 2 and 3; cells (2, 4) and
    // (2, 5) give column 2 with rows 4 and 5.
    const Outcome across = sideBySide ? Outcome::RowTwoColumns : Outcome::ColumnTwoRows;
    switch (la) {
        case Pieces::LEVEL_V:
            if (lb == Pieces::LEVEL_V) return sideBySide ? Outcome::TwoColumns : Outcome::ColumnTwoRows;
            return lineB ? across : Outcome::None;
        case Pieces::LEVEL_H:
            if (lb == Pieces::LEVEL_H) return sideBySide ? Outcome::RowTwoColumns : Outcome::TwoRows;
            return lineB ? across : Outcome::None;
        case Pieces::LEVEL_VH:
            return lb == Pieces::LEVEL_VH ? across : Outcome::None;
        case Pieces::LEVEL_S:
            // A super piece already carrying a post effect has been used in a combination and may
            // not start another.
            if (!noPostEffects) return Outcome::None;
            if (lb == Pieces::LEVEL_S) return Outcome::All;
            if (lineB) return Outcome::ColourLines;
            if (lb == Pieces::LEVEL_0) return Outcome::Colour;
            return Outcome::None;
        default:
            return Outcome::None;
    }
}

}  // namespace

bool GameSpace::combine(Pieces& a, Pieces& b) {
    const int la = a.get_level(), lb = b.get_level();
    const bool noPost = a.get_post_effect() == Pieces::POST_EFFECT_NONE && b.get_post_effect() == Pieces::POST_EFFECT_NONE;
    const Outcome outcome = outcomeOf(la, lb, a.get_space_x() != b.get_space_x(), noPost);
    if (outcome == Outcome::None) return false;
    Ref<Pieces> ha(&a), hb(&b);
    // The cells are noted now because collecting the first line may already remove both pieces.
    const int ax = a.get_space_x(), ay = a.get_space_y(), bx = b.get_space_x(), by = b.get_space_y();
    // Marking the pieces as spent keeps removalEffect from firing their own lines on top of the
    // combination's. A leading super piece keeps its level.
    if (la != Pieces::LEVEL_S) a.setLevel(Pieces::LEVEL_SPENT);
    b.setLevel(Pieces::LEVEL_SPENT);
    switch (outcome) {
        case Outcome::TwoColumns:
            collectLineV(ax, nullptr);
            collectLineV(bx, nullptr);
            break;
        case Outcome::ColumnTwoRows:
            // The leader is left out of the column and falls to the pass over row ay.
            collectLineV(ax, &a);
            collectLineH(ay, nullptr);
            collectLineH(by, nullptr);
            break;
        case Outcome::RowTwoColumns:
            collectLineH(ay, nullptr);
            collectLineV(ax, nullptr);
            collectLineV(bx, nullptr);
            break;
        case Outcome::TwoRows:
            collectLineH(ay, nullptr);
            collectLineH(by, nullptr);
            break;
        case Outcome::Colour:
        case Outcome::ColourLines: {
            const PiecesList list = get_pieces_by_type(b.getType());
            calc_points->addExtraPoints(list);
            add_flying_pieces(list);
            add_effect_point_collect(list, &a, false);
            // The partner's original level decides how wide the leader's later removal reaches: a
            // column special gives three columns, a row special three rows, and both for LEVEL_VH.
            // A plain or spent partner leaves DEAD.
            int post = Pieces::POST_EFFECT_DEAD;
            if (outcome == Outcome::ColourLines && lb == Pieces::LEVEL_V) post = Pieces::POST_EFFECT_DEAD_3V;
            if (outcome == Outcome::ColourLines && lb == Pieces::LEVEL_H) post = Pieces::POST_EFFECT_DEAD_3H;
            if (outcome == Outcome::ColourLines && lb == Pieces::LEVEL_VH) post = Pieces::POST_EFFECT_DEAD_3HV;
            a.set_post_effect(post);
            remove_list(list);
            test_remove_line();
            play_sound(3);
            break;
        }
        case Outcome::All: {
            const PiecesList list = get_all_pieces(&a);
            calc_points->addExtraPoints(list);
            a.set_post_effect(Pieces::POST_EFFECT_DEAD);
            add_flying_pieces(list);
            add_effect_point_collect(list, &a, false);
            remove_list(list);
            test_remove_line();
            // The leader goes to the top of the minimum stack, never below
            // row 0; a piece that a chain has put in that cell meanwhile
            // trades places with it.
            if (a.get_game_space() == this) {
                const int row = std::clamp(app::profile::GameConfig::MIN_LEVEL - 1, 0, COUNT_IN_HEIGHT - 1);
                Pieces* there = getPiece(a.get_space_x(), row);
                if (there && there != &a) exchangeCells(a, *there);
                else a.setSpaceXY(a.get_space_x(), row);
            }
            // Set after the leader has moved, so a refill started by the level change finds it
            // inside the stack, in its top row.
            if (profile) profile->set_level(app::profile::GameConfig::MIN_LEVEL);
            play_sound(3);
            break;
        }
        case Outcome::None:
            break;
    }
    return true;
}

// ---- Scoring and sending -------------------------------------------------------

void GameSpace::play_sound(int kind) {
    if (!isShown()) return;
    const int combo = calc_points->get_combo();
    // Kind -1, used for collected lines and squares, counts as at least the second step of a
    // chain, so with a combo of 1 it plays CHAIN[0].
    const int c = kind == -1 ? std::max(combo, 2) : combo;
    static const char* const FIRST[] = {"match_3_01.mp3", "match_4_01.mp3", "match_5_01.mp3", "match_6_01.mp3"};
    static const char* const CHAIN[] = {"automatch_1_01.mp3", "automatch_2_01.mp3", "automatch_3_01.mp3",
                                        "automatch_4_01.mp3", "automatch_5_01.mp3", "automatch_6_01.mp3",
                                        "automatch_7_01.mp3"};
    if (c == 1) {
        if (kind >= 0 && kind <= 3) core::SoundData::playSound(FIRST[kind]);
    } else if (c >= 2 && c <= 8) {
        core::SoundData::playSound(CHAIN[c - 2]);
    } else {
        core::SoundData::playSound("automatch_8_02.mp3");
    }
}

// Sends random colours from the list to the other side: 3 for six or more entries, 2 for five,
// otherwise 1, and twice that with the booster. `is_create_effects` controls the sending as well
// as the pictures.
void GameSpace::add_flying_pieces(const PiecesList& list) {
    if (!is_create_effects || list.empty() || !random_generator) return;
    Ref<GameSpace> self(this);
    const int n = list.size() >= 6 ? 3 : list.size() == 5 ? 2 : 1;
    const int runs = isBooster(BOOSTER_BUY1GET1) ? 2 : 1;
    int k = 0;
    for (int run = 0; run < runs; ++run)
        for (int i = 0; i < n; ++i) {
            Ref<Pieces> source = random_generator->getRandomArray(list);
            int colour = source->getType();
            // A super piece has no ordinary colour to send, so one is drawn; this uses an extra
            // number of the board's stream.
            if (source->get_level() >= Pieces::LEVEL_S) colour = Pieces::getRandomType(*random_generator);
            Ref<EffectPieces> picture;
            if (layer_effects_down) {
                picture = Clip::create<EffectPieces>();
                const Point at = placeIn(*source, *layer_effects_down);
                picture->set_x(at.x);
                picture->set_y(at.y);
                picture->setType(colour);
                // `k` keeps counting through the booster's second run, so pictures leave one after
                // another: 6 of them wait 0 to 5 delays.
                picture->set_delay(k * EffectPieces::DELAY);
                layer_effects_down->addChild(picture);
            }
            // The colour reaches the opponent's profile at once, without waiting for the picture;
            // the board listening to that profile handles it in addFlyingPiece.
            if (enemy_profile)
                enemy_profile->get_eventDispatcher()->invoke(
                    make<EventData>(GameProfile::EVENT_ADD_FLYING_PIECE, colour));
            dispatch(EVENT_ADD_FLYING_PIECE_TO_OPPONENT, picture ? Value(picture) : Value());
            ++k;
        }
}

// ---- Lists -----------------------------------------------------------------

std::vector<Ref<Pieces>> GameSpace::get_pieces_by_type(int type) const {
    // Returns a copy holding references, so callers can remove the pieces while walking it.
    std::vector<Ref<Pieces>> out;
    for (const auto& column : grid)
        for (const auto& p : column)
            if (p && p->getType() == type) out.push_back(p);
    return out;
}

std::vector<Ref<Pieces>> GameSpace::get_all_pieces(const Pieces* except) const {
    std::vector<Ref<Pieces>> out;
    for (const auto& column : grid)
        for (const auto& p : column)
            if (p && p.get() != except) out.push_back(p);
    return out;
}

void GameSpace::remove_list(const std::vector<Ref<Pieces>>& list, const Pieces* except) {
    Ref<GameSpace> self(this);
    for (const auto& p : list)
        if (p && p.get() != except && p->get_game_space() == this) p->remove();
}

void GameSpace::addBooster(int id) {
    // An id is stored at most once, so the booster's effect does not stack and one removal ends
    // it.
    if (!isBooster(id)) boosters.push_back(id);
}

void GameSpace::removeBooster(int id) { std::erase(boosters, id); }

bool GameSpace::isBooster(int id) const { return std::find(boosters.begin(), boosters.end(), id) != boosters.end(); }

// ---- Moving list and effects -----------------------------------------------

void GameSpace::joinMoving(Pieces* piece) {
    if (std::find(move_pieces.begin(), move_pieces.end(), piece) != move_pieces.end()) return;
    // Announced only on the change from empty to non-empty, and before the piece is listed.
    if (move_pieces.empty()) dispatch(EVENT_ANIMATION_START);
    move_pieces.push_back(piece);
}

// Raises no event itself; the result tells the caller whether the piece was in the list.
bool GameSpace::leaveMoving(Pieces* piece) {
    auto at = std::find(move_pieces.begin(), move_pieces.end(), piece);
    if (at == move_pieces.end()) return false;
    move_pieces.erase(at);
    return true;
}

void GameSpace::addEffect(BaseEffect* effect) {
    if (std::find(effects.begin(), effects.end(), effect) != effects.end()) return;
    if (effects.empty()) dispatch(EVENT_EFFECT_START);
    effects.push_back(effect);
}

void GameSpace::removeEffect(BaseEffect* effect, bool announce) {
    auto at = std::find(effects.begin(), effects.end(), effect);
    if (at == effects.end()) return;
    effects.erase(at);
    // The effect is erased first, so the check pass started by this event finds no effects running
    // and can carry out a waiting push. Without `announce` the effect leaves silently and no pass
    // starts.
    if (announce && effects.empty()) dispatch(EVENT_EFFECT_STOP);
}

// ---- Sounds and events -----------------------------------------------------

bool GameSpace::isShown() const { return get_globalVisible(); }

void GameSpace::playSound(const std::string& name) const {
    // A hidden board makes no sound, but its game logic runs on unchanged.
    if (isShown()) core::SoundData::playSound(name);
}

void GameSpace::dispatch(const char* type) { get_eventDispatcher()->invoke(make<Event>(type)); }

void GameSpace::dispatch(const char* type, const Value& data) {
    get_eventDispatcher()->invoke(make<EventData>(type, data));
}

}  // namespace app::game::game_space
