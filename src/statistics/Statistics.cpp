/*
 * Counts game events and reports them by name to an analytics bridge that is loaded as a module at
 * run time. The constructor reads the stored record and then starts the loader; `load_complete`
 * binds the bridge, settles the user id and makes the two opening calls. The event methods raise a
 * counter where they have one, build a name and pass it to `send`. Until the bridge is bound,
 * `send` does nothing and returns false while the counters still rise in memory; after that, each
 * event also saves the record.
 */
#include "statistics/Statistics.h"

#include <cmath>
#include <exception>
#include <optional>
#include <random>

#include "app/profile/GameConfig.h"
#include "core/types/Numbers.h"
#include "core/utils/DataUtils.h"
#include "core/utils/JsonUtils.h"
#include "core/utils/Trace.h"
#include "platform/RandomSource.h"
#include "platform/Settings.h"
#include "statistics/StatisticsMovieBytes.h"

namespace statistics {

using core::types::Function;
using core::types::Numbers;
using core::types::Object;
using core::types::Ref;
using core::types::Value;
using core::utils::DataUtils;
using core::utils::JsonUtils;

namespace {

// Indexed by `Op`, so the order must match that enumeration. The same texts are the property names
// under which `load_complete` looks up the operations on the bridge's root.
const char* const OP_NAMES[] = {"init", "send", "applicationAdded"};

// The stored counters, in the record's order (after "v" and "user_id").
// `num_game_tie` and `num_push_in_game` live for the run only.
struct StoredCounter {
    // The key is part of the stored format: under a changed key, a counter saved earlier would be
    // taken as missing and start at 0.
    const char* key;
    int32_t Statistics::*field;
};

// Gives the empty text when no settings are installed, so the callers need no null test.
std::string setting(platform::Settings::Key key) {
    platform::Settings* s = platform::Settings::current();
    return s ? s->get(key) : std::string();
}

// A stored decimal: the whole number at the start of a text, or nothing.
std::optional<int32_t> storedNumber(const Value& v) {
    // `recordText` writes each number as a text, so a value of another type is refused here, even
    // a numeric one.
    if (!v.isText()) return std::nullopt;
    auto n = Numbers::parseLeadingInt(v.asText());
    if (!n || !std::isfinite(*n)) return std::nullopt;
    return Numbers::toInt(*n);
}

// Prefers the installed source. The fallback gives a value from 0 up to, but not including, 1, the
// range that the id's formula in `load_complete` relies on.
double randomFraction() {
    if (platform::RandomSource* r = platform::RandomSource::current()) return r->next();
    TRACE("statistics: no random source; the id is drawn from the system's");
    std::random_device device;
    return std::uniform_real_distribution<double>(0.0, 1.0)(device);
}

std::string text(int32_t v) { return Numbers::toText(v); }

// Counters are 32-bit and wrap, as every integer field does.
int32_t raised(int32_t& counter) { return counter = Numbers::wrap(int64_t(counter) + 1); }

}  // namespace

// The readers give the fields to the table below without making them public.
struct StatisticsRecord {
    // Sets `n` to the number of entries. Loading and saving both go through this table, so a
    // counter added here is read and written without further code.
    static const StoredCounter* counters(size_t& n) {
        static const StoredCounter table[] = {
            {"num_seen_out_of_coins", &Statistics::num_seen_out_of_coins_},
            {"num_seen_free_coins", &Statistics::num_seen_free_coins_},
            {"num_game_amount", &Statistics::num_game_amount_},
            {"num_config_in_game", &Statistics::num_config_in_game_},
            {"num_game_won", &Statistics::num_game_won_},
            {"num_game_lose", &Statistics::num_game_lose_},
            {"num_knockout", &Statistics::num_knockout_},
            {"num_booster_shopping_bag", &Statistics::num_booster_shopping_bag_},
            {"num_booster_1plus1", &Statistics::num_booster_1plus1_},
            {"num_open_resign", &Statistics::num_open_resign_},
        };
        n = sizeof table / sizeof table[0];
        return table;
    }
};

std::string Statistics::API_KEY() { return setting(platform::Settings::Key::AnalyticsApiKey); }
std::string Statistics::ENDPOINT() { return setting(platform::Settings::Key::AnalyticsEndpoint); }

Statistics::Statistics() {
    // The record is read before the loader starts, so that the stored id is in place when
    // `load_complete` decides whether to draw a new one.
    load();
    // Completion comes on a later turn of the main loop; the loader dies
    // with this wrapper, and a completion after that is dropped.
    loader_.load(StatisticsMovieBytes::data(), platform::ModuleLoader::Domain::Fresh,
                 [this](const Ref<Object>& root) { load_complete(root); });
}

// Loading the record:
// - none stored: counters 0, `user_id` -1;
// - a text without a map: the same;
// - `user_id` is read whatever the version, so the id survives a new record
//   version; missing, it is -1; one that does not read as a number is taken
//   as missing (a new id is drawn at binding);
// - another version than VERSION: the counters stay 0;
// - a counter that is missing, or does not read as a number, stays 0.
void Statistics::load() {
    if (!DataUtils::is(SAVE_NAME)) return;
    Ref<Object> record = JsonUtils::jsonDecode(DataUtils::get(SAVE_NAME));
    if (!record) {
        TRACE("statistics: record \"", SAVE_NAME, "\" does not decode; counters start at 0");
        return;
    }
    // Keys with unreadable values are gathered here, so that one trace line at the end names them
    // together.
    std::string damaged;
    auto note = [&damaged](const char* key) { damaged += (damaged.empty() ? "" : ", ") + std::string(key); };
    if (record->hasOwnProperty("user_id")) {
        if (auto id = storedNumber(record->get("user_id")))
            user_id_ = *id;
        else
            note("user_id");
    }
    Value v = record->get("v");
    if (!v.isText() || v.asText() != VERSION) {
        TRACE("statistics: record \"", SAVE_NAME, "\" is not of version ", VERSION, "; counters start at 0");
    } else {
        size_t n = 0;
        const StoredCounter* table = StatisticsRecord::counters(n);
        for (size_t i = 0; i < n; ++i) {
            // A missing counter is not damage: it is passed over without being noted, unlike one
            // that is present but does not read as a number.
            if (!record->hasOwnProperty(table[i].key)) continue;
            if (auto c = storedNumber(record->get(table[i].key)))
                this->*table[i].field = *c;
            else
                note(table[i].key);
        }
    }
    if (!damaged.empty())
        TRACE("statistics: record \"", SAVE_NAME, "\" has no number for ", damaged, "; those start afresh");
}

// The counterpart of `load`. The version goes in as the text that `load` compares, and the numbers
// as decimal texts, the form `storedNumber` accepts.
std::string Statistics::recordText() const {
    Ref<Object> record = core::types::make<Object>();
    record->set("v", VERSION);
    record->set("user_id", text(user_id_));
    size_t n = 0;
    const StoredCounter* table = StatisticsRecord::counters(n);
    for (size_t i = 0; i < n; ++i) record->set(table[i].key, text(this->*table[i].field));
    return JsonUtils::jsonEncoding(record);
}

void Statistics::save() { DataUtils::set(SAVE_NAME, recordText()); }

// Runs one bridge operation and keeps its exceptions from reaching the game, including those not
// derived from std::exception. `traceErrors` decides only whether a missing or failing operation
// is reported; the caller gets no result in either case.
void Statistics::call(Op op, const std::vector<Value>& args, bool traceErrors) {
    Ref<Function> f = ops_[op];
    if (!f) {
        if (traceErrors) TRACE("statistics: the bridge has no operation ", OP_NAMES[op]);
        return;
    }
    try {
        f->call(args);
    } catch (const std::exception& e) {
        if (traceErrors) TRACE("statistics: the bridge's ", OP_NAMES[op], " failed: ", e.what());
    } catch (...) {
        if (traceErrors) TRACE("statistics: the bridge's ", OP_NAMES[op], " failed");
    }
}

// Binds the bridge once: a null root or a second completion changes nothing. The order matters,
// since `call` finds its functions in `ops_` and the init call passes on the user id, so both must
// be settled first.
void Statistics::load_complete(const Ref<Object>& root) {
    if (tracker_ || !root) return;
    // No support test: a bridge that loaded is bound.
    tracker_ = root;
    // An entry may be null after this; `call` tests for that at each use.
    for (int i = 0; i < OP_COUNT; ++i) ops_[i] = root->get(OP_NAMES[i]).asFunction();
    // -1 stands for "no id yet". A fraction from 0 up to 1 gives an id from 0 to 2147483646, so a
    // drawn id cannot be mistaken for a missing one; 0.5 gives 1073741823. The new id reaches the
    // record with the next `send`.
    if (user_id_ == -1) user_id_ = Numbers::toInt(std::floor(randomFraction() * 2147483647.0));
    call(OP_INIT, {Value(API_KEY()), Value(user_id_), Value(Object::of({"endpoint", ENDPOINT()}))}, true);
    call(OP_APPLICATION_ADDED, {}, true);
}

// The result tells whether the bridge is bound, not whether the event got through: a failure
// inside `call` is swallowed and still gives true.
bool Statistics::send(const std::string& name) {
    // This path saves nothing either, so a counter raised before the binding reaches the record
    // only with the first event after it.
    if (!tracker_) return false;
    // A failing send is the service's business: dropped without a word.
    call(OP_SEND, {Value(name)}, false);
    // Event methods raise their counter before they call `send`, so the record written here
    // already holds the new count.
    save();
    return true;
}

std::string Statistics::get_location_name() const {
    // An index other than 1 or 2, 0 included, counts as the bakery.
    switch (app::profile::GameConfig::LOBBY_INDEX) {
        case 1: return "PetStore";
        case 2: return "Jewelry";
        default: return "Bakery";
    }
}

// A reader that is not set gives "no tie" here and 0 coins below, so events can be sent without
// the readers.
bool Statistics::isTie() const { return readers_.match_tied && readers_.match_tied(); }

int32_t Statistics::coins() const { return readers_.coins ? readers_.coins() : 0; }

// ---- Intro screen ----------------------------------------------------------

bool Statistics::loadingLoaded() { return send("Loading_loaded"); }
void Statistics::loadingPlayBtnClicked() { send("Loading_PlayBtnClicked"); }
bool Statistics::click_FacebookConnect() { return send("click_FacebookConnect"); }
bool Statistics::facebookConnect() { return send("facebookConnect"); }

// ---- Lobby -----------------------------------------------------------------

bool Statistics::bakeryLoaded() { return send("Bakery_loaded"); }
bool Statistics::petStoreLoaded() { return send("PetStore_loaded"); }
bool Statistics::jewelryLoaded() { return send("Jewelry_loaded"); }
void Statistics::bakeryPlayBtnClicked() { send("Bakery_PlayBtnClicked"); }
void Statistics::petStorePlayBtnClicked() { send("PetStore_PlayBtnClicked"); }
void Statistics::jewelryPlayBtnClicked() { send("Jewelry_PlayBtnClicked"); }
// The unlock events carry the number of games counted so far and do not raise it.
bool Statistics::petStoreUnlock() { return send("Pet_Store_Unlock_" + text(num_game_amount_)); }
bool Statistics::jewelryStoreUnlock() { return send("Jewelry_Store_Unlock_" + text(num_game_amount_)); }

// ---- Match start and match -------------------------------------------------

void Statistics::matchOnLoaded() {
    // Pushes are counted per match, so they restart here. The game count is raised before the
    // other match events use it: after 4 games this sends "MatchOn_loaded_5", and a level 2 bot
    // then gives "MatchOn_Bot_2_Game_5". Called later than those events, it would leave them with
    // the previous game's number.
    num_push_in_game_ = 0;
    raised(num_game_amount_);
    send("MatchOn_loaded_" + text(num_game_amount_));
}
void Statistics::matchOnBotXGame(int32_t botLevel) {
    send("MatchOn_Bot_" + text(botLevel) + "_Game_" + text(num_game_amount_));
}
void Statistics::matchOnLocationName() { send("MatchOn_" + get_location_name()); }
void Statistics::gameStartLoaded() {
    send("GameStart_loaded_" + get_location_name() + "_" + text(num_game_amount_));
}
void Statistics::pressedPush() {
    // The name carries the push's place in the match: the third push in the bakery sends
    // "Slide_Bakery_3".
    raised(num_push_in_game_);
    send("Slide_" + get_location_name() + "_" + text(num_push_in_game_));
}
void Statistics::boosterShoppingBag() {
    raised(num_booster_shopping_bag_);
    send("Booster_ShoppingBag_" + get_location_name() + "_" + text(num_booster_shopping_bag_));
}
void Statistics::booster1plus1() {
    raised(num_booster_1plus1_);
    send("Booster_1+1_" + get_location_name() + "_" + text(num_booster_1plus1_));
}

// ---- Win -------------------------------------------------------------------

void Statistics::gameKnockout() {
    // A knockout raises its own counter only; `num_game_won_` changes in `gameWon` alone.
    raised(num_knockout_);
    send("Game_Knockout_" + text(num_knockout_));
    send("Game_Knockout_Coins_" + text(coins()));
}
void Statistics::gameWon() {
    raised(num_game_won_);
    send("Game_Win_" + get_location_name() + "_" + text(num_game_won_));
    // The coins are read when the event is sent, so the amount is the one the reader gives at this
    // moment.
    send("Game_Won_Coins_" + text(coins()));
}
void Statistics::gameWonCollect(bool knockout) { send(knockout ? "Game_Knockout_Collect" : "Game_Won_Collect"); }
void Statistics::gameWonXclose(bool knockout) { send(knockout ? "Game_Knockout_Xclose" : "Game_Won_Xclose"); }

// ---- Loss and tie ----------------------------------------------------------

void Statistics::gameLose() {
    // The tie reader picks both the counter and the name, so it must already know the match's
    // outcome when this is called.
    if (isTie()) {
        raised(num_game_tie_);
        send("Game_Tie_" + get_location_name() + "_" + text(num_game_tie_));
    } else {
        raised(num_game_lose_);
        send("Game_Lose_" + get_location_name() + "_" + text(num_game_lose_));
    }
    // A tie has no coins event of its own.
    send("Game_Lose_Coins_" + text(coins()));
}
// The tie reader is asked again on closing. Its answer must still be that of `gameLose`, or the
// closing event would be named for the other outcome.
void Statistics::gameLoseCloseBtn() { send(isTie() ? "Game_Tie_CloseBtn" : "Game_Lose_CloseBtn"); }
void Statistics::gameLoseXclose() { send(isTie() ? "Game_Tie_Xclose" : "Game_Lose_Xclose"); }

// ---- Stars -----------------------------------------------------------------

void Statistics::starsWonShow() { send("Stars_won_show"); }
void Statistics::starsWonKnockoutShow() { send("Stars_won_knockout_show"); }
void Statistics::starsLoseShow() { send("Stars_lose_show"); }
void Statistics::starsLoseKnockoutShow() { send("Stars_lose_knockout_show"); }
void Statistics::starsWonShowCollected() { send("Stars_won_show_collected"); }
void Statistics::starsWonKnockoutCollected() { send("Stars_won_knockout_collected"); }
void Statistics::starsLoseShowClose() { send("Stars_lose_show_close"); }
void Statistics::starsLoseKnockoutClose() { send("Stars_lose_knockout_close"); }

// ---- Resign ----------------------------------------------------------------

void Statistics::resignLoaded() {
    // Counts the openings of the resign window; the button and close events below carry no number.
    raised(num_open_resign_);
    send("Resign_Loaded_" + text(num_open_resign_));
}
void Statistics::resignButton() { send("Resign_Button"); }
void Statistics::resignXclose() { send("Resign_Xclose"); }

// ---- Coins -----------------------------------------------------------------

void Statistics::outOfCoinsLoaded() {
    raised(num_seen_out_of_coins_);
    send("OutOfCoins_loaded_" + text(num_seen_out_of_coins_));
}
void Statistics::outOfCoinsLocation() { send("OutOfCoins_" + get_location_name()); }
// Buying and closing repeat the number of the latest showing without raising it, which ties the
// events together: the second showing sends "OutOfCoins_loaded_2" and a purchase from it
// "OutOfCoins_BUY_2".
void Statistics::outOfCoinsBuy() { send("OutOfCoins_BUY_" + text(num_seen_out_of_coins_)); }
void Statistics::buy_coins_clicked() { send("buy_coins_clicked"); }
void Statistics::outOfCoinsXclose() { send("OutOfCoins_Xclose_" + text(num_seen_out_of_coins_)); }
void Statistics::coins_purchased(const std::string& id) { send("coins_purchased_" + id); }
void Statistics::coins_added(const std::string& id) { send("coins_added_" + id); }
void Statistics::freeCoinsLoaded() {
    raised(num_seen_free_coins_);
    send("FreeCoins_loaded_" + text(num_seen_free_coins_));
}
// Collecting and closing reuse the number set by `freeCoinsLoaded`, in the same way as the
// out-of-coins events.
void Statistics::freeCoinsCollect() { send("FreeCoins_Collect_" + text(num_seen_free_coins_)); }
void Statistics::freeCoinsXclose() { send("FreeCoins_Xclose_" + text(num_seen_free_coins_)); }

// ---- Player profile --------------------------------------------------------

void Statistics::levelUp(int32_t player_level) { send("Level_up_" + text(player_level)); }
void Statistics::levelDown(int32_t player_level) { send("Level_down_" + text(player_level)); }

// ---- Without caller --------------------------------------------------------

void Statistics::pressedConfig() {
    // Unlike the pushes, this count is stored and `matchOnLoaded` does not reset it, so the number
    // runs on from match to match.
    raised(num_config_in_game_);
    send("Config_" + text(num_config_in_game_));
}

}  // namespace statistics
