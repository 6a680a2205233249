#include "app/game/game_space/GameSpace.h"

#include <algorithm>

#include "app/Game.h"
#include "app/game/game_space/BaseEffect.h"
#include "app/game/game_space/Pieces.h"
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

bool inGrid(int x, int y) {
    return x >= 0 && x < GameSpace::COUNT_IN_WIDTH && y >= 0 && y < GameSpace::COUNT_IN_HEIGHT;
}

}  // namespace

GameSpace::GameSpace() = default;
GameSpace::~GameSpace() = default;

void GameSpace::constructor() {
    layer = getChildByName("layer");
    layer_effects_up = getChildByName("layer_effects_up");
    layer_effects_down = getChildByName("layer_effects_down");
    my_icon = getChildByName("my_icon");
    opponent_icon = getChildByName("opponent_icon");
    if (!layer || !layer_effects_up || !layer_effects_down || !my_icon || !opponent_icon)
        TRACE("GameSpace: the board's timeline lacks a layer or an icon");
}

void GameSpace::initProfile(const app::Game& game) {
    random_generator = make<RandomGenerator>(game.get_random_seed());
    profile = game.get_my_profile();
    enemy_profile = game.get_opponent_profile();
}

// ---- Grid ----------------------------------------------------------------

Pieces* GameSpace::getPiece(int x, int y) const { return inGrid(x, y) ? grid[x][y].get() : nullptr; }

void GameSpace::setCell(int x, int y, Pieces* piece) {
    if (inGrid(x, y)) grid[x][y] = piece;
}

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
    if (!profile || !layer || !layer_effects_down || !layer_effects_up) {
        TRACE("GameSpace: attached without its side's state or its layers; the board stays still");
        return;
    }
    layer->setMaskRect(-34.5, 37, 621, -740);
    layer_effects_down->setMaskRect(-4.5, 0, 690, 740);
    layer_effects_up->setMaskRect(-4.5, 0, 690, 740);
    const auto& d = profile->get_eventDispatcher();
    d->addEventListener(GameProfile::EVENT_CHANGE_LEVEL, Listener::bind(this, &GameSpace::change_level));
    d->addEventListener(GameProfile::EVENT_ADD_FLYING_PIECE, Listener::bind(this, &GameSpace::addFlyingPiece));
    addEvent(this, EVENT_ANIMATION_START, &GameSpace::animation_start);
    addEvent(this, EVENT_ANIMATION_STOP, &GameSpace::animation_stop);
    addEvent(this, EVENT_EFFECT_STOP, &GameSpace::effect_stop);
    addEvent(this, EVENT_GAME_UPDATE, &GameSpace::update);
    addEvent(this, Event::UPDATE, &GameSpace::enterFrame);
    addPieces();
}

void GameSpace::removeFromRoot(Event& e) {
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
    parent_game = nullptr;
}

// ---- Ticks -----------------------------------------------------------------

void GameSpace::enterFrame(Event&) {
    if (state == STATE_END || is_pause) return;
    Ref<GameSpace> self(this);
    dispatch(EVENT_GAME_UPDATE);
}

void GameSpace::update(Event&) {
    if (state == STATE_END || is_pause || !profile) return;
    profile->update(1.0 / 60, parent_game);
}

// ---- Check pass, refill, level ----------------------------------------------

void GameSpace::update_all() {
    if (state == STATE_END) return;
    Ref<GameSpace> self(this);
    if (state == STATE_NONE) addPieces();
    else if (state == STATE_ADD) set_state(STATE_NONE);
    add_pieces_line();
}

void GameSpace::addPieces() {
    if (state == STATE_END || !layer || !random_generator) return;
    Ref<GameSpace> self(this);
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

void GameSpace::correct_level() {
    if (!profile) return;
    Ref<GameSpace> self(this);
    const int n = int(remove_lines.size());
    const int level = profile->get_level();
    const int pull = n > 0 && level - n >= GameConfig::MIN_LEVEL ? remove_lines.front() : gridLevel();
    for (int x = 0; x < COUNT_IN_WIDTH; ++x)
        while (moveOneInColumn(x, pull + 1, COUNT_IN_HEIGHT - 1, -1)) {
        }
    if (n > 0) {
        remove_lines.clear();
        profile->set_level(level - n);
    }
    const int top = gridLevel();
    for (int x = 0; x < COUNT_IN_WIDTH; ++x)
        while (moveOneInColumn(x, 0, top - 2, +1)) {
        }
}

void GameSpace::test_remove_line() {
    remove_lines.clear();
    const int level = gridLevel();
    for (int y = 0; y < level; ++y) {
        bool empty = true;
        for (int x = 0; x < COUNT_IN_WIDTH && empty; ++x) empty = !grid[x][y];
        if (empty) remove_lines.push_back(y);
    }
}

bool GameSpace::is_free_space() const {
    if (!profile) return true;
    const int level = profile->get_level();
    if (level >= COUNT_IN_HEIGHT) return true;
    for (int x = 0; x < COUNT_IN_WIDTH; ++x)
        if (!getPiece(x, level)) return true;
    return false;
}

void GameSpace::testLevelUp() {
    if (!is_free_space()) profile->set_level(profile->get_level() + 1);
}

void GameSpace::change_level(Event&) {
    if (state == STATE_END) return;
    if (state != STATE_ADD && !isEffects()) addPieces();
}

// ---- Push ------------------------------------------------------------------

void GameSpace::addPiecesLine() {
    is_level_up = true;
    add_pieces_line();
}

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
    for (int y = COUNT_IN_HEIGHT - 1; y >= 0; --y)
        for (int x = 0; x < COUNT_IN_WIDTH; ++x) {
            Ref<Pieces> p = grid[x][y];
            if (!p) continue;
            if (y + 1 >= COUNT_IN_HEIGHT) p->discard();
            else p->setSpaceXY(x, y + 1);
        }
}

void GameSpace::gameEnd() {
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
            Point p(opponent_icon ? opponent_icon->x : 0, opponent_icon ? opponent_icon->y : 0);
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

// ---- Lists -----------------------------------------------------------------

std::vector<Ref<Pieces>> GameSpace::get_pieces_by_type(int type) const {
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
    if (!isBooster(id)) boosters.push_back(id);
}

void GameSpace::removeBooster(int id) { std::erase(boosters, id); }

bool GameSpace::isBooster(int id) const { return std::find(boosters.begin(), boosters.end(), id) != boosters.end(); }

// ---- Moving list and effects -----------------------------------------------

void GameSpace::joinMoving(Pieces* piece) {
    if (std::find(move_pieces.begin(), move_pieces.end(), piece) != move_pieces.end()) return;
    if (move_pieces.empty()) dispatch(EVENT_ANIMATION_START);
    move_pieces.push_back(piece);
}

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
    if (announce && effects.empty()) dispatch(EVENT_EFFECT_STOP);
}

// ---- Sounds and events -----------------------------------------------------

bool GameSpace::isShown() const { return globalVisible; }

void GameSpace::playSound(const std::string& name) const {
    if (isShown()) core::SoundData::playSound(name);
}

void GameSpace::dispatch(const char* type) { eventDispatcher->invoke(make<Event>(type)); }

void GameSpace::dispatch(const char* type, const Value& data) {
    eventDispatcher->invoke(make<EventData>(type, data));
}

}  // namespace app::game::game_space
