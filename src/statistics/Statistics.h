#pragma once
// The analytics wrapper: one for the whole run (`statistics` of the root).
// Screens, dialogs, the player profile, the coin shop and the match call its
// event operations; each raises its counter, if it has one, and sends one or
// two named events through the analytics bridge. Some counters are kept in
// the record "statistics" of the local store so that event names carry
// running numbers across runs.
//
// The bridge is a module of its own (the bytes `StatisticsMovieBytes`),
// loaded into a fresh code domain when the wrapper is made; it binds on a
// later turn of the main loop (`load_complete`), or never. Until then every
// event is lost, but its counter still rises: later event names skip those
// numbers, and the record takes the raised counters with the first event
// that does go out. Sending is fire and forget; nothing waits for the
// service.
//
// Binding draws the player's analytics id when none is stored yet, hands the
// bridge the API key and the id (and the endpoint setting), and reports one
// application-added message before any event of the run.
//
// The values that event names carry from the rest of the game (the player's
// coins, whether the match on the root is tied) are read at the moment of
// sending through the readers the root gives (`set_readers`); without them the
// coins read 0 and no match is tied.

#include <cstdint>
#include <functional>
#include <string>

#include "core/types/Function.h"
#include "core/types/Object.h"
#include "core/types/RefCounted.h"
#include "core/utils/BridgeLoader.h"

namespace statistics {

class Statistics : public core::types::RefCounted {
public:
    static inline const std::string SAVE_NAME = "statistics";
    static inline const std::string VERSION = "6";
    // The analytics service's API key: a setting (empty when unset).
    static std::string API_KEY();
    // The address the bridge's client posts to: a setting (empty: it sends
    // nothing, and the wrapper behaves as bound all the same).
    static std::string ENDPOINT();

    // The rest of the game as event names read it.
    struct Readers {
        std::function<int32_t()> coins;
        // Whether the root has a match screen whose two sides have equal
        // points.
        std::function<bool()> match_tied;
    };

    // Reads the record, then starts loading the bridge.
    Statistics();
    Statistics(const Statistics&) = delete;
    Statistics& operator=(const Statistics&) = delete;

    void set_readers(Readers readers) { readers_ = std::move(readers); }

    // Reads the record "statistics" into the fields (see the .cpp for the
    // rules); never writes.
    void load();
    // Binds the bridge's root object; once per run, later calls do nothing.
    void load_complete(const core::types::Ref<core::types::Object>& root);
    // Unbound: false, nothing else. Bound: the bridge sends the name (an
    // exception from it is dropped), the record is saved, true.
    bool send(const std::string& name);
    // Writes the whole record.
    void save();
    // The current room's name for event names: 1 "PetStore", 2 "Jewelry",
    // any other "Bakery".
    std::string get_location_name() const;
    bool isTie() const;

    // The record's text for the current fields.
    std::string recordText() const;

    // ---- Fields, read ----------------------------------------------------
    bool isBound() const { return static_cast<bool>(tracker_); }
    const core::types::Ref<core::types::Object>& get_tracker() const { return tracker_; }
    int32_t get_user_id() const { return user_id_; }
    int32_t get_num_game_amount() const { return num_game_amount_; }
    int32_t get_num_game_won() const { return num_game_won_; }
    int32_t get_num_game_lose() const { return num_game_lose_; }
    int32_t get_num_game_tie() const { return num_game_tie_; }
    int32_t get_num_knockout() const { return num_knockout_; }
    int32_t get_num_push_in_game() const { return num_push_in_game_; }
    int32_t get_num_booster_shopping_bag() const { return num_booster_shopping_bag_; }
    int32_t get_num_booster_1plus1() const { return num_booster_1plus1_; }
    int32_t get_num_seen_out_of_coins() const { return num_seen_out_of_coins_; }
    int32_t get_num_seen_free_coins() const { return num_seen_free_coins_; }
    int32_t get_num_open_resign() const { return num_open_resign_; }
    int32_t get_num_config_in_game() const { return num_config_in_game_; }

    // ---- Events ---------------------------------------------------------
    // Intro screen.
    bool loadingLoaded();
    void loadingPlayBtnClicked();
    bool click_FacebookConnect();
    bool facebookConnect();
    // Lobby.
    bool bakeryLoaded();
    bool petStoreLoaded();
    bool jewelryLoaded();
    void bakeryPlayBtnClicked();
    void petStorePlayBtnClicked();
    void jewelryPlayBtnClicked();
    bool petStoreUnlock();
    bool jewelryStoreUnlock();
    // Match start and match.
    void matchOnLoaded();
    void matchOnBotXGame(int32_t botLevel);
    void matchOnLocationName();
    void gameStartLoaded();
    void pressedPush();
    void boosterShoppingBag();
    void booster1plus1();
    // Win.
    void gameKnockout();
    void gameWon();
    void gameWonCollect(bool knockout);
    void gameWonXclose(bool knockout);
    // Loss and tie.
    void gameLose();
    void gameLoseCloseBtn();
    void gameLoseXclose();
    // Stars.
    void starsWonShow();
    void starsWonKnockoutShow();
    void starsLoseShow();
    void starsLoseKnockoutShow();
    void starsWonShowCollected();
    void starsWonKnockoutCollected();
    void starsLoseShowClose();
    void starsLoseKnockoutClose();
    // Resign.
    void resignLoaded();
    void resignButton();
    void resignXclose();
    // Coins.
    void outOfCoinsLoaded();
    void outOfCoinsLocation();
    void outOfCoinsBuy();
    void buy_coins_clicked();
    void outOfCoinsXclose();
    void coins_purchased(const std::string& id);
    void coins_added(const std::string& id);
    void freeCoinsLoaded();
    void freeCoinsCollect();
    void freeCoinsXclose();
    // Player profile: the level as it stands after the change.
    void levelUp(int32_t player_level);
    void levelDown(int32_t player_level);
    // Without caller.
    void pressedConfig();

private:
    enum Op { OP_INIT, OP_SEND, OP_APPLICATION_ADDED, OP_COUNT };
    friend struct StatisticsRecord;

    // Calls a bridge operation; an exception or a missing operation is
    // dropped, and traced when asked.
    void call(Op op, const std::vector<core::types::Value>& args, bool traceErrors);
    int32_t coins() const;

    core::utils::BridgeLoader loader_{"statistics"};
    Readers readers_;

    core::types::Ref<core::types::Object> tracker_;
    core::types::Ref<core::types::Function> ops_[OP_COUNT];
    int32_t user_id_ = -1;
    int32_t num_game_amount_ = 0;
    int32_t num_game_won_ = 0;
    int32_t num_game_lose_ = 0;
    int32_t num_game_tie_ = 0;
    int32_t num_knockout_ = 0;
    int32_t num_push_in_game_ = 0;
    int32_t num_booster_shopping_bag_ = 0;
    int32_t num_booster_1plus1_ = 0;
    int32_t num_seen_out_of_coins_ = 0;
    int32_t num_seen_free_coins_ = 0;
    int32_t num_open_resign_ = 0;
    int32_t num_config_in_game_ = 0;
};

}  // namespace statistics
