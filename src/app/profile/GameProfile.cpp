/*
 * Keeps one side's points, level and clock by clamping, storing and only then announcing, so a
 * listener already reads the new value. `update` feeds the clock through its setter.
 */
#include "app/profile/GameProfile.h"

#include <algorithm>

#include "app/profile/GameConfig.h"
#include "core/events/Event.h"

namespace app::profile {

using core::events::Event;
using core::events::EventDispatcher;
using core::types::make;

GameProfile::GameProfile()
    : level(GameConfig::MIN_LEVEL), eventDispatcher(make<EventDispatcher>()) {}

int32_t GameProfile::set_points(int32_t value) {
    const int32_t v = std::clamp(value, 0, std::max(0, GameConfig::TARGET_POINTS));
    if (v != points) {
        points = v;
        dispatch(EVENT_CHANGE_POINTS);
    }
    return points;
}

int32_t GameProfile::set_level(int32_t value) {
    const int32_t lo = GameConfig::MIN_LEVEL;
    // The inner max keeps the upper bound from falling below the lower one, which `std::clamp`
    // requires: MIN_LEVEL 3 with MAX_LEVEL 2 fixes the level at 3.
    const int32_t v = std::clamp(value, lo, std::max(lo, GameConfig::MAX_LEVEL));
    if (v != level) {
        level = v;
        dispatch(EVENT_CHANGE_LEVEL);
    }
    return level;
}

double GameProfile::set_game_time(double value) {
    // A value that is not a number leaves the clock as it is.
    if (!(value == value)) return game_time;
    const double v = std::clamp(value, 0.0, double(GAME_TIME));
    if (v != game_time) {
        game_time = v;
        // From 0.01 a tick of 0.016 clamps to 0 and dispatches; the next tick finds no change.
        if (game_time == 0) dispatch(EVENT_GAME_TIME_ZERO);
    }
    return game_time;
}

void GameProfile::update(double dt, const app::Game*) { set_game_time(game_time - dt); }

void GameProfile::dispatch(const char* type) { eventDispatcher->invoke(make<Event>(type)); }

}  // namespace app::profile
