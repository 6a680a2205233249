/*
 * Keeps the player's lasting state and its stored record. The constructor loads the record, the
 * setters clamp values and announce changes through `eventDispatcher`, and `save` writes all
 * stored fields at once. Coin setters save by themselves; the star and level setters do not, so
 * their callers must see to it. The social user data is fetched on request, replaced as a whole
 * and left out of the record.
 */
#include "app/profile/AppProfile.h"

#include <cmath>
#include <optional>

#include "app/profile/GameConfig.h"
#include "config/BaseRoot.h"
#include "core/ImageData.h"
#include "core/SoundData.h"
#include "core/events/Event.h"
#include "core/types/Array.h"
#include "core/types/Function.h"
#include "core/types/Numbers.h"
#include "core/utils/DataUtils.h"
#include "core/utils/JsonUtils.h"
#include "core/utils/Trace.h"
#include "facebook/Facebook.h"
#include "statistics/Statistics.h"

namespace app::profile {

using core::types::Array;
using core::types::make;
using core::types::Numbers;
using core::types::Object;
using core::types::Ref;
using core::types::Value;
using core::utils::DataUtils;
using core::utils::JsonUtils;

namespace {

// Null while there is no root or it has no statistics, so callers test the result before
// reporting.
statistics::Statistics* analytics() {
    auto* root = config::BaseRoot::base_root.get();
    return root ? root->statistics.get() : nullptr;
}

// Reads the stored record's fields; a field that does not read as what its
// key holds is noted and keeps the value it has.
class ProfileReader {
public:
    explicit ProfileReader(Ref<Object> record) : record_(std::move(record)) {}
    // One trace names all damaged keys together, when the reader goes out of scope at the end of
    // `load`.
    ~ProfileReader() {
        if (!damaged_.empty())
            TRACE("AppProfile: record \"", AppProfile::SAVE_NAME, "\" has unreadable ", damaged_,
                  "; their start values stand");
    }

    // A base-10 whole number; a missing key gives `missing` when one is given.
    std::optional<int> whole(const char* key, std::optional<int> missing = std::nullopt) {
        // `missing` covers an absent key only; a damaged value gives nothing, so the caller's
        // current value stands.
        if (!record_->hasOwnProperty(key)) return missing;
        Value v = record_->get(key);
        // `save` writes numbers as text, so a value of another kind counts as damaged.
        if (v.isText()) {
            auto n = Numbers::parseLeadingInt(v.asText());
            if (n && std::isfinite(*n)) return Numbers::toInt(*n);
        }
        note(key);
        return std::nullopt;
    }
    // A list of texts; a missing key gives nothing, a value that is no list
    // is noted. Elements that are not texts are left out.
    std::optional<std::vector<std::string>> texts(const char* key) {
        if (!record_->hasOwnProperty(key)) return std::nullopt;
        Ref<Array> list = record_->get(key).asArray();
        if (!list) {
            // An empty stored list may be written as the empty text.
            Value v = record_->get(key);
            if (!(v.isText() && v.asText().empty())) note(key);
            return std::nullopt;
        }
        std::vector<std::string> out;
        for (const Value& e : list->items)
            if (e.isText()) out.push_back(e.asText());
        return out;
    }
    // Anything but the text "true" reads as false and is not noted as damaged.
    bool isTrue(const char* key) const {
        Value v = record_->get(key);
        return v.isText() && v.asText() == "true";
    }
    void note(const char* key) { damaged_ += (damaged_.empty() ? "" : ", ") + std::string(key); }

private:
    Ref<Object> record_;
    std::string damaged_;
};

Ref<Array> textList(const std::vector<std::string>& list) {
    std::vector<Value> items(list.begin(), list.end());
    return make<Array>(std::move(items));
}

const char* onOff(bool v) { return v ? "true" : "false"; }

}  // namespace

// The dispatcher has to exist before `load`, whose level and star setters send events through it.
AppProfile::AppProfile() : eventDispatcher(make<core::events::EventDispatcher>()) { load(); }

void AppProfile::load() {
    if (!DataUtils::is(SAVE_NAME)) return;
    Ref<Object> record = JsonUtils::jsonDecode(DataUtils::get(SAVE_NAME));
    if (!record) {
        TRACE("AppProfile: record \"", SAVE_NAME, "\" does not parse; start values stand");
        return;
    }
    Value v = record->get("v");
    if (!v.isText() || v.asText() != VERSION) {
        TRACE("AppProfile: record \"", SAVE_NAME, "\" is of another version; start values stand");
        return;
    }
    ProfileReader in(record);
    // The setter turns a negative stored level into 0.
    if (auto n = in.whole("player_level")) set_player_level(*n);
    if (auto n = in.whole("player_stars")) {
        // The program never writes stars outside 0 to 5; such a value keeps
        // the start value rather than moving the level while loading.
        if (*n >= 0 && *n <= MAX_STARS) set_player_stars(*n);
        else in.note("player_stars");
    }
    if (auto n = in.whole("played_games")) played_games = *n;
    // Written to the field directly: `set_coins` would save at once, overwriting the record before
    // the later keys are read.
    if (auto n = in.whole("coins")) coins = std::clamp(*n, 0, MAX_COINS);
    // An empty or unreadable list keeps the start value here, whereas the shopping list below
    // becomes empty.
    if (auto list = in.texts("tutorial_completed"); list && !list->empty()) tutorial_completed = *list;
    shopping_list = in.texts("shopping_list").value_or(std::vector<std::string>{});
    if (auto n = in.whole("reserve_coins", 0)) reserve_coins = std::max(*n, 0);
    core::SoundData::set_enabledBackground(in.isTrue("enabledBackground"));
    core::SoundData::set_enabledSound(in.isTrue("enabledSound"));
}

// Keys and text forms must match what `load` reads, and a changed format needs a new `VERSION` so
// that old records are refused.
void AppProfile::save() {
    auto record = make<Object>();
    record->set("v", VERSION);
    record->set("player_level", std::to_string(player_level));
    record->set("player_stars", std::to_string(player_stars));
    record->set("played_games", std::to_string(played_games));
    record->set("coins", std::to_string(coins));
    record->set("tutorial_completed", textList(tutorial_completed));
    record->set("enabledBackground", onOff(core::SoundData::get_enabledBackground()));
    record->set("enabledSound", onOff(core::SoundData::get_enabledSound()));
    record->set("reserve_coins", std::to_string(reserve_coins));
    record->set("shopping_list", textList(shopping_list));
    DataUtils::set(SAVE_NAME, JsonUtils::jsonEncoding(record));
}

void AppProfile::dispatch(const char* type) { eventDispatcher->invoke(make<core::events::Event>(type)); }

int AppProfile::set_coins(int value) {
    value = std::clamp(value, 0, MAX_COINS);
    // An unchanged amount neither saves nor sends an event; a changed one is stored and saved
    // first, so listeners see the final state.
    if (value != coins) {
        coins = value;
        save();
        dispatch(EVENT_CHANGE_COINS);
    }
    return coins;
}

// Works like `set_coins`, but with no upper limit.
int AppProfile::set_reserve_coins(int value) {
    value = std::max(value, 0);
    if (value != reserve_coins) {
        reserve_coins = value;
        save();
        dispatch(EVENT_CHANGE_RESERVE_COINS);
    }
    return reserve_coins;
}

// Passing either end of the star range changes the level and restarts the stars at `BEGIN_STARS`.
// With a maximum of 5, setting 6 at level 2 gives level 3. The level event goes out before the
// stars are stored, so its listeners still read the old star count.
int AppProfile::set_player_stars(int value) {
    if (value == player_stars) return player_stars;
    if (value > MAX_STARS) {
        set_player_level(player_level + 1);
        value = BEGIN_STARS;
        if (auto* s = analytics()) s->levelUp(player_level);
    } else if (value < 0 && player_level > 0) {
        set_player_level(player_level - 1);
        value = BEGIN_STARS;
        if (auto* s = analytics()) s->levelDown(player_level);
    }
    // At level 0 there is no level to lose, so -1 skips both branches and ends here as 0 stars.
    player_stars = std::max(value, 0);
    dispatch(EVENT_CHANGE_STARS);
    return player_stars;
}

int AppProfile::set_player_level(int value) {
    if (value != player_level) {
        player_level = std::max(value, 0);
        dispatch(EVENT_CHANGE_LEVEL);
    }
    return player_level;
}

// Rooms 1 and 2 need levels 1 and 2; any other index needs 0, which every player has.
int AppProfile::getPlayerLevelForOpenLobby(int room) {
    if (room == 1) return 1;
    if (room == 2) return 2;
    return 0;
}

bool AppProfile::testOpenLobby(int room) const { return player_level >= getPlayerLevelForOpenLobby(room); }

// The strength follows the current lobby, and from 3 stars on it is one higher in the first two:
// lobby 1 gives 2 at 2 stars and 3 at 3 stars. Lobby 2 gives 4 whatever the stars.
int AppProfile::getAILevel() const {
    const bool many = player_stars >= 3;
    switch (GameConfig::LOBBY_INDEX) {
        case 0: return many ? 1 : 0;
        case 1: return many ? 3 : 2;
        case 2: return 4;
        default: return 0;
    }
}

void AppProfile::addProduct(const std::string& id) {
    // An id already listed ends the call, so reporting the same product twice pays its coins once.
    for (const std::string& s : shopping_list)
        if (s == id) return;
    // Listed before the coins are added, because `set_reserve_coins` saves and that record must
    // hold both.
    shopping_list.push_back(id);
    if (id.find("coins_0.99_") == std::string::npos) return;
    set_reserve_coins(reserve_coins + COINS_FOR_PURCHASING);
    if (auto* s = analytics()) s->coins_added(id);
    save();
}

// Without a login the user data is cleared and announced at once; with one, the event waits for
// the reply handled in `takeUser`.
void AppProfile::updateUserParams() {
    auto* root = config::BaseRoot::base_root.get();
    facebook::Facebook* social = root ? root->facebook.get() : nullptr;
    if (social && social->isConnected()) {
        // The profile lives as long as the root, which outlives the wrapper's
        // replies.
        social->getMe([this](const Ref<Object>& me) { takeUser(me); });
        return;
    }
    user_params = nullptr;
    dispatch(EVENT_UPDATE_USER_PARAMS);
}

// The old user is dropped first and the event is sent in every case, so after a failed or
// incomplete reply listeners find no user rather than a stale one.
void AppProfile::takeUser(const Ref<Object>& me) {
    user_params = nullptr;
    if (me) {
        Value id = me->get("id"), name = me->get("name");
        // The address sits at picture, data, url; a level that is absent leaves `url` without text
        // and the reply is refused below.
        Ref<Object> picture = me->get("picture").as<Object>();
        Ref<Object> data = picture ? picture->get("data").as<Object>() : nullptr;
        Value url = data ? data->get("url") : Value();
        // All three texts are required, so the stored user data is either complete or null.
        if (id.isText() && name.isText() && url.isText()) {
            user_params = Object::of({USER_PARAM_ID, id, USER_PARAM_NAME, name, USER_PARAM_PICTURE, url});
            core::ImageData::loadExternImage(url.asText(), nullptr);
        }
    }
    dispatch(EVENT_UPDATE_USER_PARAMS);
}

}  // namespace app::profile
