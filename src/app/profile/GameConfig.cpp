/*
 * Holds the tuning values and the current room as statics that have usable defaults from program
 * start, and carries them to and from one text record in the local store. Loading first puts the
 * defaults back, then lets a record of the right version overwrite them field by field through a
 * short-lived reader that gathers unusable keys and traces them once. Saving encodes all the
 * statics together, whichever of them changed. The room stands apart: resetting leaves it alone,
 * and its setter saves by itself.
 */
#include "app/profile/GameConfig.h"

#include <cmath>
#include <initializer_list>
#include <optional>
#include <vector>

#include "core/types/Numbers.h"
#include "core/types/Object.h"
#include "core/utils/DataUtils.h"
#include "core/utils/JsonUtils.h"
#include "core/utils/Trace.h"

namespace app::profile {

using core::types::Array;
using core::types::Numbers;
using core::types::Object;
using core::types::Ref;
using core::types::Value;
using core::utils::DataUtils;
using core::utils::JsonUtils;

namespace {

namespace defaults {
// Both the static definitions and `init_params` take their values from here, so the tuning before
// the first load and after a reset agrees. A new tuning value needs its default here plus a line
// in each of the definitions, `init_params`, `load` and `save`.
constexpr bool DEBUG_CONTROLS = false;
constexpr int32_t MAX_LEVEL = 10;
constexpr int32_t MAX_LEVEL_FOR_PUSH = 8;
constexpr int32_t MIN_LEVEL = 3;
constexpr int32_t TARGET_POINTS = 25000;
constexpr int32_t MATCH_3 = 60;
constexpr int32_t MATCH_4 = 120;
constexpr int32_t MATCH_5 = 240;
constexpr int32_t MEGA_PIECE = 300;
constexpr int32_t BAG_BOMB = 550;
constexpr int32_t EXTRA_PIECE = 60;
// Eight weights by slot: the first six add up to 100 and the last two start at 0. The length
// matters too, since `RecordReader::list` fills the slots there are and adds none.
constexpr std::initializer_list<int> CHANCE_PIECES = {15, 15, 17, 12, 20, 21, 0, 0};
constexpr bool AI_1_ENABLED = false;
constexpr bool AI_2_ENABLED = true;
// Both bot profiles start from the same values.
constexpr std::initializer_list<int> CHANCE_CHOICE = {1, 10, 15, 20, 30};
constexpr double STEP_DELAY_MIN = 1;
constexpr double STEP_DELAY_MAX = 3;
constexpr int32_t MAX_CANT_FIND = 0;
constexpr int32_t FORWARD_STEPS = 0;
constexpr int32_t TRY_VARIANTS = 4;
}  // namespace defaults

// Makes a separate list at each call; two statics sharing one list would change together when an
// element is edited.
Ref<Array> newList(std::initializer_list<int> values) {
    std::vector<Value> items(values.begin(), values.end());
    return core::types::make<Array>(std::move(items));
}

// Reads the fields of a stored record into the statics. A field whose key is
// missing or whose text does not read as a (finite) number keeps the value it
// has; those keys are traced together at the end.
class RecordReader {
public:
    explicit RecordReader(Ref<Object> record) : record_(std::move(record)) {}

    // Runs when `load` returns, so all the unusable keys go into one trace line; the return on a
    // wrong version comes before any field is read and traces nothing from here.
    ~RecordReader() {
        if (damaged_.empty()) return;
        std::string keys;
        for (const auto& k : damaged_) keys += (keys.empty() ? "" : ", ") + k;
        TRACE("GameConfig: record \"", GameConfig::SAVE_NAME, "\" has no number for ", keys,
              "; their defaults stand");
    }

    bool has(const char* key) const { return record_->hasOwnProperty(key); }

    bool text_is(const char* key, const char* expected) const {
        Value v = record_->get(key);
        return v.isText() && v.asText() == expected;
    }

    void whole(const char* key, int32_t& field) {
        if (auto n = wholeNumber(record_->get(key))) {
            field = *n;
        } else {
            damaged_.push_back(key);
        }
    }

    void fraction(const char* key, double& field) {
        Value v = record_->get(key);
        // NAN stands for a value that is no text, so the one finite test below turns away absent,
        // non-text and infinite values alike.
        double n = v.isText() ? Numbers::parseFloat(v.asText()) : NAN;
        if (std::isfinite(n)) {
            field = n;
        } else {
            damaged_.push_back(key);
        }
    }

    // Fills the list's elements from the stored list; an element that is
    // missing or not a number becomes empty. A missing key, or a value that
    // is no list, keeps the list as it is.
    void list(const char* key, const Ref<Array>& field) {
        if (!has(key)) return;
        auto stored = record_->get(key).asArray();
        if (!stored) {
            damaged_.push_back(key);
            return;
        }
        // The length of the list being filled rules: with five slots and a stored list of two, the
        // last three slots become empty, and a stored sixth element is ignored. Slots emptied this
        // way are not traced.
        for (size_t i = 0; i < field->items.size(); ++i) {
            auto n = wholeNumber(stored->at(i));
            field->items[i] = n ? Value(*n) : Value();
        }
    }

private:
    static std::optional<int32_t> wholeNumber(const Value& v) {
        if (!v.isText()) return std::nullopt;
        auto n = Numbers::parseLeadingInt(v.asText());
        if (!n || !std::isfinite(*n)) return std::nullopt;
        return Numbers::toInt(*n);
    }

    // Must not be null: the reading methods use it unchecked, so `load` tests the decoded record
    // first.
    Ref<Object> record_;
    std::vector<std::string> damaged_;
};

}  // namespace

bool GameConfig::DEBUG_CONTROLS = defaults::DEBUG_CONTROLS;
// Has no entry in `defaults`, and `init_params` leaves it out, so a reset of the tuning keeps the
// player's room.
int32_t GameConfig::LOBBY_INDEX = 0;
int32_t GameConfig::MAX_LEVEL = defaults::MAX_LEVEL;
int32_t GameConfig::MAX_LEVEL_FOR_PUSH = defaults::MAX_LEVEL_FOR_PUSH;
int32_t GameConfig::MIN_LEVEL = defaults::MIN_LEVEL;
int32_t GameConfig::TARGET_POINTS = defaults::TARGET_POINTS;
int32_t GameConfig::MATCH_3 = defaults::MATCH_3;
int32_t GameConfig::MATCH_4 = defaults::MATCH_4;
int32_t GameConfig::MATCH_5 = defaults::MATCH_5;
int32_t GameConfig::MEGA_PIECE = defaults::MEGA_PIECE;
int32_t GameConfig::BAG_BOMB = defaults::BAG_BOMB;
int32_t GameConfig::EXTRA_PIECE = defaults::EXTRA_PIECE;
Ref<Array> GameConfig::CHANCE_PIECES = newList(defaults::CHANCE_PIECES);
bool GameConfig::AI_1_ENABLED = defaults::AI_1_ENABLED;
bool GameConfig::AI_2_ENABLED = defaults::AI_2_ENABLED;
Ref<Array> GameConfig::AI_1_CHANCE_CHOICE = newList(defaults::CHANCE_CHOICE);
Ref<Array> GameConfig::AI_2_CHANCE_CHOICE = newList(defaults::CHANCE_CHOICE);
double GameConfig::AI_1_STEP_DELAY_MIN = defaults::STEP_DELAY_MIN;
double GameConfig::AI_2_STEP_DELAY_MIN = defaults::STEP_DELAY_MIN;
double GameConfig::AI_1_STEP_DELAY_MAX = defaults::STEP_DELAY_MAX;
double GameConfig::AI_2_STEP_DELAY_MAX = defaults::STEP_DELAY_MAX;
int32_t GameConfig::AI_1_MAX_CANT_FIND = defaults::MAX_CANT_FIND;
int32_t GameConfig::AI_2_MAX_CANT_FIND = defaults::MAX_CANT_FIND;
int32_t GameConfig::AI_1_FORWARD_STEPS = defaults::FORWARD_STEPS;
int32_t GameConfig::AI_2_FORWARD_STEPS = defaults::FORWARD_STEPS;
int32_t GameConfig::AI_1_TRY_VARIANTS = defaults::TRY_VARIANTS;
int32_t GameConfig::AI_2_TRY_VARIANTS = defaults::TRY_VARIANTS;

void GameConfig::init_params() {
    DEBUG_CONTROLS = defaults::DEBUG_CONTROLS;
    MAX_LEVEL = defaults::MAX_LEVEL;
    MAX_LEVEL_FOR_PUSH = defaults::MAX_LEVEL_FOR_PUSH;
    MIN_LEVEL = defaults::MIN_LEVEL;
    TARGET_POINTS = defaults::TARGET_POINTS;
    MATCH_3 = defaults::MATCH_3;
    MATCH_4 = defaults::MATCH_4;
    MATCH_5 = defaults::MATCH_5;
    MEGA_PIECE = defaults::MEGA_PIECE;
    BAG_BOMB = defaults::BAG_BOMB;
    EXTRA_PIECE = defaults::EXTRA_PIECE;
    CHANCE_PIECES = newList(defaults::CHANCE_PIECES);
    AI_1_ENABLED = defaults::AI_1_ENABLED;
    AI_2_ENABLED = defaults::AI_2_ENABLED;
    AI_1_CHANCE_CHOICE = newList(defaults::CHANCE_CHOICE);
    AI_2_CHANCE_CHOICE = newList(defaults::CHANCE_CHOICE);
    AI_1_STEP_DELAY_MIN = AI_2_STEP_DELAY_MIN = defaults::STEP_DELAY_MIN;
    AI_1_STEP_DELAY_MAX = AI_2_STEP_DELAY_MAX = defaults::STEP_DELAY_MAX;
    AI_1_MAX_CANT_FIND = AI_2_MAX_CANT_FIND = defaults::MAX_CANT_FIND;
    AI_1_FORWARD_STEPS = AI_2_FORWARD_STEPS = defaults::FORWARD_STEPS;
    AI_1_TRY_VARIANTS = AI_2_TRY_VARIANTS = defaults::TRY_VARIANTS;
}

void GameConfig::reset() { init_params(); }

void GameConfig::load() {
    // Comes before every early return below, so an absent, undecodable or outdated record leaves
    // the defaults in force instead of values edited earlier in the run.
    reset();
    if (!DataUtils::is(SAVE_NAME)) return;
    Ref<Object> record = JsonUtils::jsonDecode(DataUtils::get(SAVE_NAME));
    if (!record) {
        TRACE("GameConfig: record \"", SAVE_NAME, "\" does not decode; the defaults stand");
        return;
    }
    RecordReader in(record);
    // With `VERSION` at "6", a record marked "5" or carrying no mark is passed over whole, its
    // room included; no conversion takes place.
    if (!in.text_is("v", VERSION.c_str())) {
        TRACE("GameConfig: record \"", SAVE_NAME, "\" is not of version ", VERSION,
              "; the defaults stand");
        return;
    }
    // Needs no `has` test as the bot switches below do: an absent key gives false, which is also
    // the default.
    DEBUG_CONTROLS = in.text_is("DEBUG_CONTROLS", "true");
    in.whole("LOBBY_INDEX", LOBBY_INDEX);
    in.whole("MAX_LEVEL", MAX_LEVEL);
    in.whole("MAX_LEVEL_FOR_PUSH", MAX_LEVEL_FOR_PUSH);
    in.whole("MIN_LEVEL", MIN_LEVEL);
    in.whole("TARGET_POINTS", TARGET_POINTS);
    in.whole("MATCH_3", MATCH_3);
    in.whole("MATCH_4", MATCH_4);
    in.whole("MATCH_5", MATCH_5);
    in.whole("MEGA_PIECE", MEGA_PIECE);
    in.whole("BAG_BOMB", BAG_BOMB);
    in.whole("EXTRA_PIECE", EXTRA_PIECE);
    in.whole("AI_1_MAX_CANT_FIND", AI_1_MAX_CANT_FIND);
    in.whole("AI_2_MAX_CANT_FIND", AI_2_MAX_CANT_FIND);
    in.whole("AI_1_FORWARD_STEPS", AI_1_FORWARD_STEPS);
    in.whole("AI_2_FORWARD_STEPS", AI_2_FORWARD_STEPS);
    in.whole("AI_1_TRY_VARIANTS", AI_1_TRY_VARIANTS);
    in.whole("AI_2_TRY_VARIANTS", AI_2_TRY_VARIANTS);
    // These write into the lists that `reset` has just made, so a holder of an earlier list does
    // not see the change.
    in.list("CHANCE_PIECES", CHANCE_PIECES);
    in.list("AI_1_CHANCE_CHOICE", AI_1_CHANCE_CHOICE);
    in.list("AI_2_CHANCE_CHOICE", AI_2_CHANCE_CHOICE);
    // Without the `has` test, a record lacking the key would turn AI_2 off, although its default
    // is on. A key that is present with any text but "true" switches the bot off.
    if (in.has("AI_1_ENABLED")) AI_1_ENABLED = in.text_is("AI_1_ENABLED", "true");
    if (in.has("AI_2_ENABLED")) AI_2_ENABLED = in.text_is("AI_2_ENABLED", "true");
    in.fraction("AI_1_STEP_DELAY_MIN", AI_1_STEP_DELAY_MIN);
    in.fraction("AI_2_STEP_DELAY_MIN", AI_2_STEP_DELAY_MIN);
    in.fraction("AI_1_STEP_DELAY_MAX", AI_1_STEP_DELAY_MAX);
    in.fraction("AI_2_STEP_DELAY_MAX", AI_2_STEP_DELAY_MAX);
}

// The keys must match those `load` reads, letter for letter; a numeric key left out here would be
// traced as having no number at the next load.
void GameConfig::save() {
    auto record = Object::of({
        "v", VERSION,
        "DEBUG_CONTROLS", DEBUG_CONTROLS,
        "LOBBY_INDEX", LOBBY_INDEX,
        "MAX_LEVEL", MAX_LEVEL,
        "MAX_LEVEL_FOR_PUSH", MAX_LEVEL_FOR_PUSH,
        "MIN_LEVEL", MIN_LEVEL,
        "TARGET_POINTS", TARGET_POINTS,
        "MATCH_3", MATCH_3,
        "MATCH_4", MATCH_4,
        "MATCH_5", MATCH_5,
        "MEGA_PIECE", MEGA_PIECE,
        "BAG_BOMB", BAG_BOMB,
        "EXTRA_PIECE", EXTRA_PIECE,
        "CHANCE_PIECES", CHANCE_PIECES,
        "AI_1_ENABLED", AI_1_ENABLED,
        "AI_2_ENABLED", AI_2_ENABLED,
        "AI_1_CHANCE_CHOICE", AI_1_CHANCE_CHOICE,
        "AI_2_CHANCE_CHOICE", AI_2_CHANCE_CHOICE,
        "AI_1_STEP_DELAY_MIN", AI_1_STEP_DELAY_MIN,
        "AI_2_STEP_DELAY_MIN", AI_2_STEP_DELAY_MIN,
        "AI_1_STEP_DELAY_MAX", AI_1_STEP_DELAY_MAX,
        "AI_2_STEP_DELAY_MAX", AI_2_STEP_DELAY_MAX,
        "AI_1_MAX_CANT_FIND", AI_1_MAX_CANT_FIND,
        "AI_2_MAX_CANT_FIND", AI_2_MAX_CANT_FIND,
        "AI_1_FORWARD_STEPS", AI_1_FORWARD_STEPS,
        "AI_2_FORWARD_STEPS", AI_2_FORWARD_STEPS,
        "AI_1_TRY_VARIANTS", AI_1_TRY_VARIANTS,
        "AI_2_TRY_VARIANTS", AI_2_TRY_VARIANTS,
    });
    DataUtils::set(SAVE_NAME, JsonUtils::jsonEncoding(record));
}

int32_t GameConfig::set_LOBBY_INDEX(int32_t value) {
    if (value != LOBBY_INDEX) {
        // Set before saving, since `save` reads the statics. The whole record goes out, so tuning
        // edits made since the last save are stored along with the room.
        LOBBY_INDEX = value;
        save();
    }
    return LOBBY_INDEX;
}

}  // namespace app::profile
