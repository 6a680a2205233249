#pragma once
// The player profile: play coins and reserve coins, stars and player level,
// finished matches, the tutorial hints already shown and the coin packs
// already credited, kept in the local store as the record "app_profile";
// and, for the current run only, the social user's id, name and picture.
//
// One instance for the whole run, made last among the application root's
// services; it loads its record in its constructor. Loading never writes to
// the store: a record of another version, or one that does not parse, stays
// stored as it is until the next save replaces it. A stored value that does
// not read as what its key holds (a text that is no number, a list where a
// number belongs, a text where a list belongs, stars outside 0 to 5) keeps
// its start value, with one trace line naming the keys.
//
// Changes are announced on `eventDispatcher` (no owner node), to its own
// listeners, synchronously. Coins and reserve coins save on change; stars,
// level and the match count reach the store with the next save.

#include <string>
#include <vector>

#include "core/events/EventDispatcher.h"
#include "core/types/Object.h"
#include "core/types/RefCounted.h"

namespace app::profile {

class AppProfile : public core::types::RefCounted {
public:
    static inline const std::string SAVE_NAME = "app_profile";
    static inline const std::string VERSION = "13";
    static constexpr int MAX_COINS = 5;
    static constexpr int MAX_STARS = 5;
    static constexpr int BEGIN_STARS = 2;
    static constexpr int COINS_FOR_PURCHASING = 50;
    static constexpr const char* USER_PARAM_ID = "id";
    static constexpr const char* USER_PARAM_NAME = "name";
    static constexpr const char* USER_PARAM_PICTURE = "picture";
    static constexpr const char* EVENT_CHANGE_COINS = "change_coins";
    static constexpr const char* EVENT_CHANGE_STARS = "change_stars";
    static constexpr const char* EVENT_CHANGE_LEVEL = "change_level";
    static constexpr const char* EVENT_CHANGE_RESERVE_COINS = "CHANGE_RESERVE_COINS";
    static constexpr const char* EVENT_UPDATE_USER_PARAMS = "UPDATE_USER_PARAMS";

    // Start values, then the stored record.
    AppProfile();

    // Writes the whole record, replacing the stored text.
    void save();

    // Clamps to 0 to 5; on a change stores, saves and sends "change_coins".
    int set_coins(int value);
    // Raises a negative value to 0; on a change stores, saves and sends
    // "CHANGE_RESERVE_COINS".
    int set_reserve_coins(int value);
    // The stars rule: above 5 a level up and 2 stars, below 0 (above level
    // 0) a level down and 2 stars; "change_level" comes first, then
    // "change_stars", which is sent also when the value ends unchanged.
    // Does not save.
    int set_player_stars(int value);
    // On a change stores the value (at least 0) and sends "change_level".
    // Does not save.
    int set_player_level(int value);

    // The player level that opens a room, and whether the room is open.
    static int getPlayerLevelForOpenLobby(int room);
    bool testOpenLobby(int room) const;
    // The bot's difficulty, 0 to 4, from the current room and the stars.
    int getAILevel() const;

    // Credits a coin pack the store names, once per product id.
    void addProduct(const std::string& id);
    // Refreshes `user_params` from the social login, then sends
    // "UPDATE_USER_PARAMS".
    void updateUserParams();

    int coins = MAX_COINS;
    int reserve_coins = 0;
    int player_stars = BEGIN_STARS;
    int player_level = 0;
    int played_games = 0;
    std::vector<std::string> tutorial_completed;
    std::vector<std::string> shopping_list;
    bool reserve_game = false;
    core::types::Ref<core::types::Object> user_params;
    core::types::Ref<core::events::EventDispatcher> eventDispatcher;

private:
    void load();
    void dispatch(const char* type);
    // The social reply of "me": sets `user_params` (or null) and announces it.
    void takeUser(const core::types::Ref<core::types::Object>& me);
};

}  // namespace app::profile
