#pragma once
// One side's state for one match: its points, its stack level, its board
// clock and its own dispatcher. The match screen makes two (the local
// player's and the bot's) and hands them to the two boards; the boards never
// call each other, a board sends a piece by dispatching "add_flying_piece"
// on the other side's profile.
//
// Each setter clamps (reading the tuning values of `GameConfig` at each
// call), stores, and dispatches its change event only when the stored value
// changed. The dispatcher belongs to no node: a dispatch reaches its own
// listeners only, in the order they subscribed.

#include <cstdint>

#include "core/events/EventDispatcher.h"
#include "core/types/RefCounted.h"

namespace app {
class Game;
}

namespace app::profile {

class GameProfile : public core::types::RefCounted {
public:
    // The match length in seconds; the constructor and the clock clamp write
    // the number themselves.
    static constexpr int GAME_TIME = 120;

    static constexpr const char* EVENT_CHANGE_POINTS = "change_points";
    static constexpr const char* EVENT_CHANGE_LEVEL = "change_level";
    static constexpr const char* EVENT_GAME_TIME_ZERO = "game_time_zero";
    // Payload: the colour slot of a piece the other side sent.
    static constexpr const char* EVENT_ADD_FLYING_PIECE = "add_flying_piece";

    // Points 0, the level at the current `MIN_LEVEL`, the clock at 120 s.
    GameProfile();

    // Clamps to [0, max(0, TARGET_POINTS)]; "change_points" on a change.
    int32_t set_points(int32_t value);
    // Clamps to [MIN_LEVEL, max(MIN_LEVEL, MAX_LEVEL)]; "change_level" on a
    // change.
    int32_t set_level(int32_t value);
    // Clamps to [0, 120]; "game_time_zero" when a change leaves it at 0, so
    // at most once.
    double set_game_time(double value);
    // One running tick of the owning board: the clock less dt, in doubles.
    // The match screen argument is not used.
    void update(double dt, const app::Game* game = nullptr);

    int32_t get_points() const { return points; }
    int32_t get_level() const { return level; }
    double get_game_time() const { return game_time; }
    const core::types::Ref<core::events::EventDispatcher>& get_eventDispatcher() const { return eventDispatcher; }

private:
    void dispatch(const char* type);

    int32_t points = 0;
    int32_t level = 0;
    double game_time = GAME_TIME;
    core::types::Ref<core::events::EventDispatcher> eventDispatcher;
};

}  // namespace app::profile
