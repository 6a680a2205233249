#pragma once
// The match's tuning values and the current room, one set for the whole run,
// kept in the local store as the record "save". The application root loads
// it first thing at start; the lobby changes the room through
// `set_LOBBY_INDEX`; the tuning panels reset, edit and save it; everything
// else only reads the statics.
//
// The three lists hold whole numbers; an element may be empty (null), which
// every reader counts as 0.

#include <cstdint>
#include <string>

#include "core/types/Array.h"

namespace app::profile {

class GameConfig {
public:
    static inline const std::string SAVE_NAME = "save";
    static inline const std::string VERSION = "6";

    static constexpr int32_t LOBBY_COFFEE_BAKERY = 0;
    static constexpr int32_t LOBBY_PET_SHOP = 1;
    static constexpr int32_t LOBBY_JEWELERY = 2;

    // A swap that makes nothing stays in place instead of going back.
    static bool DEBUG_CONTROLS;
    // The current room, 0 to 2.
    static int32_t LOBBY_INDEX;
    // Stack level that loses by knockout, and the level's upper clamp.
    static int32_t MAX_LEVEL;
    // A row may be pushed in only while the stack level is below this.
    static int32_t MAX_LEVEL_FOR_PUSH;
    // Starting and lowest stack level.
    static int32_t MIN_LEVEL;
    // Points that win by knockout; the points' upper clamp.
    static int32_t TARGET_POINTS;
    // Points awards.
    static int32_t MATCH_3;
    static int32_t MATCH_4;
    static int32_t MATCH_5;
    static int32_t MEGA_PIECE;
    static int32_t BAG_BOMB;  // stored and edited, awarded nowhere
    static int32_t EXTRA_PIECE;
    // Weights of the eight colour slots of new pieces.
    static core::types::Ref<core::types::Array> CHANCE_PIECES;
    // A bot plays the local player's board (AI_1) / the opponent's (AI_2).
    static bool AI_1_ENABLED;
    static bool AI_2_ENABLED;

    // The two bot profiles: weights of the five move kinds, thinking delays
    // in seconds, fruitless searches before a push, look-ahead depth (0 is
    // off) and the variants it tries.
    static core::types::Ref<core::types::Array> AI_1_CHANCE_CHOICE;
    static core::types::Ref<core::types::Array> AI_2_CHANCE_CHOICE;
    static double AI_1_STEP_DELAY_MIN;
    static double AI_2_STEP_DELAY_MIN;
    static double AI_1_STEP_DELAY_MAX;
    static double AI_2_STEP_DELAY_MAX;
    static int32_t AI_1_MAX_CANT_FIND;
    static int32_t AI_2_MAX_CANT_FIND;
    static int32_t AI_1_FORWARD_STEPS;
    static int32_t AI_2_FORWARD_STEPS;
    static int32_t AI_1_TRY_VARIANTS;
    static int32_t AI_2_TRY_VARIANTS;

    // Every tuning value back to its default (the room stays); the lists
    // become new lists.
    static void init_params();
    static void reset();
    // Defaults, then the stored record when it is one of this version. A
    // value that is missing or does not read as a number keeps its default.
    // Never writes to the store.
    static void load();
    // Writes the whole record.
    static void save();
    // Stores the room and saves, when it differs from the current one.
    static int32_t set_LOBBY_INDEX(int32_t value);
};

}  // namespace app::profile
