/*
 * Flies a piece's picture along a spline from where it was attached to the opponent icon.
 * `addToRoot` finds the board, fixes the curve and listens to the board's ticks; `update` first
 * uses up the delay, then moves the node. The delay and position must therefore be set before
 * attaching.
 */
#include "app/game/game_space/EffectPieces.h"

#include <algorithm>
#include <cmath>

#include "app/game/game_space/GameSpace.h"
#include "app/game/game_space/Pieces.h"
#include "config/StandIns.h"
#include "core/utils/MathUtils.h"

namespace app::game::game_space {

using core::events::Event;
using core::types::Point;
using core::types::Ref;
using core::utils::MathUtils;

namespace {
constexpr double TICK = 1.0 / 60;
}

EffectPieces::EffectPieces() = default;
EffectPieces::~EffectPieces() = default;

void EffectPieces::constructor() { pieces_set = getChildByName("pieces_set"); }

void EffectPieces::setType(int slot) { Pieces::setIconByType(pieces_set.get(), slot); }

// Converts through global coordinates, since the icon and this effect may have different parents.
// Without an icon or a parent it gives the effect's own position.
Point EffectPieces::iconPoint() const {
    Clip* icon = game_space ? game_space->get_opponent_icon() : nullptr;
    if (!icon || !get_parent()) return Point(get_x(), get_y());
    Point p(icon->get_x(), icon->get_y());
    game_space->localToGlobal(p);
    get_parent()->globalToLocal(p);
    return p;
}

void EffectPieces::playStart() const {
    if (game_space && get_globalVisible()) game_space->playSound(SOUND_START);
}

void EffectPieces::addToRoot(Event& e) {
    Node::addToRoot(e);
    game_space = findParent<GameSpace>();
    if (!game_space) return;
    addEvent(game_space.get(), GameSpace::EVENT_GAME_UPDATE, &EffectPieces::update);
    p2 = Point(get_x(), get_y());
    p3 = iconPoint();
    // p2 is the start and p3 the end; p1 and p4 only bend the curve. With heights 100 and 40 the
    // bend is 40 * 15 = 600, capped at 5000.
    const double d = std::min(std::abs(std::min(p2.y, p3.y)) * 15, 5000.0);
    p1 = Point(p2.x - 3000, p2.y + d);
    p4 = Point(p3.x - 1000, p3.y + d);
    ifps_time_move = TICK;
    if (!(delay > 0)) playStart();
}

void EffectPieces::removeFromRoot(Event& e) {
    Ref<EffectPieces> self(this);
    Node::removeFromRoot(e);
    game_space = nullptr;
}

void EffectPieces::update(Event&) {
    if (!game_space) return;
    Ref<EffectPieces> self(this);
    if (delay > 0) {
        if (pieces_set) pieces_set->set_visible(false);
        delay -= TICK;
        // The tick that uses up the delay goes on to make the first move.
        if (delay > 0) return;
        if (pieces_set) pieces_set->set_visible(true);
        playStart();
    }
    // t is taken before the time is reduced, so the first move draws the start point. Steps grow
    // by 0.0005 from 1/60, the clamp makes the time exactly 0, and the 64th move gets t == 1.
    const double t = 1 - time_move / 2;
    time_move = std::max(time_move - ifps_time_move, 0.0);
    ifps_time_move += TICK * TIME_MOVE_ACCELERATION;
    // The end point is read anew each tick, so the flight follows an icon that moves.
    p3 = iconPoint();
    const Point at = MathUtils::getPointSpline(p1, p2, p3, p4, t, 0.3);
    set_x(at.x);
    set_y(at.y);
    if (t == 1) {
        // Arrived: the effect goes, then the opponent's icon takes state 1
        // (its pulse comes with the level icons; until then it keeps it).
        Ref<Clip> icon = game_space->get_opponent_icon();
        remove();
        if (auto* target = dynamic_cast<config::stand_in::OpponentLevelIcon*>(icon.get())) target->set_state(1);
    }
}

}  // namespace app::game::game_space
