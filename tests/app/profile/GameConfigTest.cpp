/*
 * Checks how the game's static settings are saved to one text record and read back, and what
 * happens when that record is old, damaged or incomplete. load() first sets the defaults and then
 * takes over each value it can read, without writing. save() writes the whole record, and
 * set_LOBBY_INDEX() saves when the room differs. The fixture swaps in an in-memory store and
 * resets the settings around each test, since they would otherwise carry over. Most tests edit a
 * copy of the default record, store it, load it and compare fields or text.
 */
#include "app/profile/GameConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "core/types/Numbers.h"
#include "core/types/Object.h"
#include "core/utils/JsonUtils.h"
#include "core/utils/TraceCapture.h"
#include "platform/headless/MemoryStore.h"

namespace {

using app::profile::GameConfig;
using core::types::Array;
using core::types::make;
using core::types::Numbers;
using core::types::Object;
using core::types::Ref;
using core::types::Value;
using core::utils::JsonUtils;

// Serves both as the exact text expected from save() and as the base record that tests alter. A
// new setting, another default or another key order has to be changed here too.
const char* const kDefaultsText =
    R"({"v":"6","DEBUG_CONTROLS":"false","LOBBY_INDEX":"0","MAX_LEVEL":"10",)"
    R"("MAX_LEVEL_FOR_PUSH":"8","MIN_LEVEL":"3","TARGET_POINTS":"25000","MATCH_3":"60",)"
    R"("MATCH_4":"120","MATCH_5":"240","MEGA_PIECE":"300","BAG_BOMB":"550","EXTRA_PIECE":"60",)"
    R"("CHANCE_PIECES":["15","15","17","12","20","21","0","0"],"AI_1_ENABLED":"false",)"
    R"("AI_2_ENABLED":"true","AI_1_CHANCE_CHOICE":["1","10","15","20","30"],)"
    R"("AI_2_CHANCE_CHOICE":["1","10","15","20","30"],"AI_1_STEP_DELAY_MIN":"1",)"
    R"("AI_2_STEP_DELAY_MIN":"1","AI_1_STEP_DELAY_MAX":"3","AI_2_STEP_DELAY_MAX":"3",)"
    R"("AI_1_MAX_CANT_FIND":"0","AI_2_MAX_CANT_FIND":"0","AI_1_FORWARD_STEPS":"0",)"
    R"("AI_2_FORWARD_STEPS":"0","AI_1_TRY_VARIANTS":"4","AI_2_TRY_VARIANTS":"4"})";

class GameConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = platform::Store::install(&store_);
        // Settings are static, so they still hold whatever the last test left in them. The room is
        // set separately because restoring defaults with reset() does not touch it.
        GameConfig::init_params();
        GameConfig::LOBBY_INDEX = 0;
    }
    void TearDown() override {
        // The platform's pointer has to leave store_ before the fixture and its store are
        // destroyed.
        platform::Store::install(previous_);
        GameConfig::init_params();
        GameConfig::LOBBY_INDEX = 0;
    }

    // An empty optional means that nothing was ever saved, which differs from a record with empty
    // text.
    std::optional<std::string> stored() { return store_.read("tol_vane", "save"); }
    // Places a record as an earlier run would have left it.
    void storeRecord(const Ref<Object>& record) {
        // put does not count as a write, so a test can still expect writeCount() to be 0 after
        // loading.
        store_.put("tol_vane", "save", JsonUtils::jsonEncoding(record));
    }
    // Decodes the text anew on each call, so a test can alter its record without changing what the
    // next one gets.
    static Ref<Object> defaultsRecord() { return JsonUtils::jsonDecode(kDefaultsText); }

    platform::headless::MemoryStore store_;
    platform::Store* previous_ = nullptr;
};

TEST_F(GameConfigTest, DefaultsSaveAsTheRecordText) {
    GameConfig::save();
    EXPECT_EQ(stored(), kDefaultsText);
    EXPECT_EQ(store_.writeCount(), 1);
}

TEST_F(GameConfigTest, FirstStartKeepsTheDefaultsAndWritesNothing) {
    // A value that is neither the default nor stored. Seeing 10 afterwards shows that load()
    // restores the defaults itself when it finds no record.
    GameConfig::MAX_LEVEL = 77;
    GameConfig::load();
    EXPECT_EQ(GameConfig::MAX_LEVEL, 10);
    EXPECT_EQ(GameConfig::LOBBY_INDEX, 0);
    EXPECT_EQ(store_.writeCount(), 0);
    EXPECT_FALSE(stored());
}

TEST_F(GameConfigTest, SavedValuesLoadBackExactly) {
    GameConfig::DEBUG_CONTROLS = true;
    GameConfig::LOBBY_INDEX = 2;
    GameConfig::MAX_LEVEL = 12;
    GameConfig::MIN_LEVEL = -3;
    GameConfig::TARGET_POINTS = 2147483647;
    // Written as a subtraction because 2147483648 does not fit in an int. With TARGET_POINTS
    // above, it covers both ends of the int range.
    GameConfig::BAG_BOMB = -2147483647 - 1;
    // The null element has to survive as null and must not come back as 0, and the elements after
    // it must keep their places.
    GameConfig::CHANCE_PIECES = Array::of({1, -2, 3, Value(), 5, 6, 7, 8});
    GameConfig::AI_1_ENABLED = true;
    GameConfig::AI_2_ENABLED = false;
    GameConfig::AI_1_CHANCE_CHOICE = Array::of({0, 0, 0, 0, 1});
    GameConfig::AI_1_STEP_DELAY_MIN = 0.001;
    GameConfig::AI_2_STEP_DELAY_MIN = -1.5;
    GameConfig::AI_1_STEP_DELAY_MAX = 1e-7;
    // The sum is not exactly 0.3 in binary, so the saved text needs enough digits to give back the
    // very same double.
    GameConfig::AI_2_STEP_DELAY_MAX = 0.1 + 0.2;
    GameConfig::AI_1_MAX_CANT_FIND = -1;
    GameConfig::AI_2_TRY_VARIANTS = 9;
    GameConfig::save();
    // Copied now, because the last check compares it with the text of a second save.
    std::string first = *stored();

    // Clears the fields so that the values checked below can come only from the record. The room
    // needs its own line because reset() leaves it alone.
    GameConfig::reset();
    GameConfig::LOBBY_INDEX = 0;
    GameConfig::load();
    EXPECT_EQ(store_.writeCount(), 1);  // loading writes nothing
    EXPECT_TRUE(GameConfig::DEBUG_CONTROLS);
    EXPECT_EQ(GameConfig::LOBBY_INDEX, 2);
    EXPECT_EQ(GameConfig::MIN_LEVEL, -3);
    EXPECT_EQ(GameConfig::TARGET_POINTS, 2147483647);
    EXPECT_EQ(GameConfig::BAG_BOMB, -2147483647 - 1);
    EXPECT_EQ(GameConfig::CHANCE_PIECES->at(1).toNumber(), -2);
    EXPECT_TRUE(GameConfig::CHANCE_PIECES->at(3).isNull());
    EXPECT_FALSE(GameConfig::AI_2_ENABLED);
    EXPECT_EQ(GameConfig::AI_1_STEP_DELAY_MIN, 0.001);
    EXPECT_EQ(GameConfig::AI_2_STEP_DELAY_MIN, -1.5);
    EXPECT_EQ(GameConfig::AI_1_STEP_DELAY_MAX, 1e-7);
    EXPECT_EQ(GameConfig::AI_2_STEP_DELAY_MAX, 0.1 + 0.2);
    EXPECT_EQ(GameConfig::AI_1_MAX_CANT_FIND, -1);
    // Everything else too: saving again gives the same text.
    GameConfig::save();
    // Covers the fields without a check of their own: a value lost in loading would change the
    // second text.
    EXPECT_EQ(*stored(), first);
}

// The version must be exactly the text 6. A list holding it and 6.0 are both turned away, as are
// texts that are no record at all. Nothing is taken from such a record, even where its other
// values are readable.
TEST_F(GameConfigTest, ARecordThatIsNotOfThisVersionLeavesTheDefaults) {
    auto v5 = defaultsRecord();
    v5->set("v", "5");
    v5->set("LOBBY_INDEX", "2");
    v5->set("MAX_LEVEL", "99");
    auto v6list = defaultsRecord();
    v6list->set("v", Array::of({"6"}));
    auto v60 = defaultsRecord();
    v60->set("v", "6.0");
    v60->set("MAX_LEVEL", "99");
    for (const std::string& text :
         {JsonUtils::jsonEncoding(v5), JsonUtils::jsonEncoding(v6list), JsonUtils::jsonEncoding(v60),
          std::string("no record"), std::string(""), std::string("[\"6\"]")}) {
        // Each round replaces the record of the one before; the loads in between must leave the
        // text as it was.
        store_.put("tol_vane", "save", text);
        // Made anew in each round, so the check below counts only the lines of this load.
        testing_support::TraceCapture trace;
        GameConfig::load();
        EXPECT_EQ(GameConfig::LOBBY_INDEX, 0) << text;
        EXPECT_EQ(GameConfig::MAX_LEVEL, 10) << text;
        EXPECT_EQ(stored(), text);
        EXPECT_EQ(store_.writeCount(), 0);
        EXPECT_EQ(trace.lines.size(), 1u) << text;
    }
    // The first room change writes a record of this version with the defaults.
    storeRecord(v5);
    GameConfig::load();
    EXPECT_EQ(GameConfig::set_LOBBY_INDEX(1), 1);
    auto expected = defaultsRecord();
    expected->set("LOBBY_INDEX", "1");
    // The old record's MAX_LEVEL of 99 is gone. The save writes the current fields, which hold the
    // default 10, and does not patch the stored text.
    EXPECT_EQ(stored(), JsonUtils::jsonEncoding(expected));
}

TEST_F(GameConfigTest, TheRoomChangesAndSavesOnlyWhenItDiffers) {
    auto record = defaultsRecord();
    record->set("LOBBY_INDEX", "2");
    // Differs from the default 10, so the final comparison shows that saving a room change keeps
    // the other loaded values.
    record->set("MAX_LEVEL", "11");
    storeRecord(record);
    std::string before = *stored();
    GameConfig::load();
    EXPECT_EQ(GameConfig::LOBBY_INDEX, 2);
    // The same room returns early without a save, so the stored text is not rewritten.
    EXPECT_EQ(GameConfig::set_LOBBY_INDEX(2), 2);
    EXPECT_EQ(store_.writeCount(), 0);
    EXPECT_EQ(stored(), before);

    EXPECT_EQ(GameConfig::set_LOBBY_INDEX(0), 0);
    EXPECT_EQ(store_.writeCount(), 1);
    record->set("LOBBY_INDEX", "0");
    EXPECT_EQ(stored(), JsonUtils::jsonEncoding(record));
}

TEST_F(GameConfigTest, ResetRestoresTheDefaultsButNotTheRoom) {
    auto oldList = GameConfig::CHANCE_PIECES;
    GameConfig::LOBBY_INDEX = 2;
    GameConfig::MATCH_5 = 1;
    GameConfig::AI_2_ENABLED = false;
    // The field still refers to this list, so the 99 lands in the live setting. Reading 15 after
    // the reset shows that the defaults are built anew and not taken from the altered list.
    oldList->items[0] = 99;
    GameConfig::reset();
    EXPECT_EQ(GameConfig::LOBBY_INDEX, 2);
    EXPECT_EQ(GameConfig::MATCH_5, 240);
    EXPECT_TRUE(GameConfig::AI_2_ENABLED);
    // Compares which list it is, not the contents. Code that holds on to the list across a reset
    // would keep seeing the old one.
    EXPECT_FALSE(GameConfig::CHANCE_PIECES == oldList);  // a new list
    EXPECT_EQ(GameConfig::CHANCE_PIECES->at(0).toNumber(), 15);
    EXPECT_EQ(store_.writeCount(), 0);
}

// One stored value changed or taken out of an otherwise default record.
struct Damage {
    const char* key;
    std::optional<Value> stored;  // nothing: the key is missing
    // A function and not a value, because the static field has to be read after load() has run.
    // Int fields are widened to double so that one table serves both kinds.
    std::function<double()> field;
    double expected;
    bool keptDefault;  // and the key is traced
};

TEST_F(GameConfigTest, AMissingOrUnreadableNumberKeepsItsDefault) {
    // 401 digits are beyond the range of a double, so the number is not finite and the default is
    // kept. Twenty nines still fit a double, as 1e20, so that row expects the int conversion of
    // 1e20 and no default.
    const std::string digits400 = "1" + std::string(400, '9');
    // Reading takes the leading number and ignores the rest: 12abc gives 12 and 0.25s gives 0.25.
    // Text with no leading number, another type, NaN or Infinity keeps the default.
    const Damage cases[] = {
        {"MAX_LEVEL", std::nullopt, [] { return GameConfig::MAX_LEVEL; }, 10, true},
        {"TARGET_POINTS", Value("abc"), [] { return GameConfig::TARGET_POINTS; }, 25000, true},
        {"TARGET_POINTS", Value(""), [] { return GameConfig::TARGET_POINTS; }, 25000, true},
        {"TARGET_POINTS", Value(make<Object>()), [] { return GameConfig::TARGET_POINTS; }, 25000, true},
        {"TARGET_POINTS", Value(digits400), [] { return GameConfig::TARGET_POINTS; }, 25000, true},
        {"MATCH_3", Value("99999999999999999999"), [] { return GameConfig::MATCH_3; },
         double(Numbers::toInt(1e20)), false},
        {"MATCH_4", Value("12abc"), [] { return GameConfig::MATCH_4; }, 12, false},
        {"MIN_LEVEL", Value("-2"), [] { return GameConfig::MIN_LEVEL; }, -2, false},
        {"LOBBY_INDEX", Value("x"), [] { return GameConfig::LOBBY_INDEX; }, 0, true},
        {"AI_2_TRY_VARIANTS", std::nullopt, [] { return GameConfig::AI_2_TRY_VARIANTS; }, 4, true},
        {"AI_1_STEP_DELAY_MIN", std::nullopt, [] { return GameConfig::AI_1_STEP_DELAY_MIN; }, 1, true},
        {"AI_1_STEP_DELAY_MIN", Value("x"), [] { return GameConfig::AI_1_STEP_DELAY_MIN; }, 1, true},
        {"AI_1_STEP_DELAY_MIN", Value("NaN"), [] { return GameConfig::AI_1_STEP_DELAY_MIN; }, 1, true},
        {"AI_2_STEP_DELAY_MAX", Value("Infinity"), [] { return GameConfig::AI_2_STEP_DELAY_MAX; }, 3, true},
        {"AI_2_STEP_DELAY_MAX", Value("0.25s"), [] { return GameConfig::AI_2_STEP_DELAY_MAX; }, 0.25, false},
    };
    for (const auto& c : cases) {
        auto record = defaultsRecord();
        // Tests whether the case has a value at all, not what the value is; without one the key is
        // taken out of the record.
        if (c.stored) {
            record->set(c.key, *c.stored);
        } else {
            record->remove(c.key);
        }
        storeRecord(record);
        testing_support::TraceCapture trace;
        GameConfig::load();
        EXPECT_EQ(c.field(), c.expected) << c.key;
        // A kept default is reported by its key exactly once, and a value that was read, even
        // partly, is not reported.
        EXPECT_EQ(trace.count(c.key), c.keptDefault ? 1u : 0u) << c.key;
    }
    // A record whose numbers are all unreadable saves back as the defaults.
    auto record = defaultsRecord();
    // Starts at 1 to leave the version entry intact, since changing it would make load() turn away
    // the whole record. Lists are skipped because their unreadable elements become null and not
    // the default.
    for (size_t i = 1; i < record->length(); ++i)
        if (record->items()[i].isText()) record->itemAt(i) = "?";
    // A present switch other than true reads as false. That matches the default of the other two
    // switches, but AI_2_ENABLED defaults to true and has to be put back.
    record->set("AI_2_ENABLED", "true");
    storeRecord(record);
    GameConfig::load();
    GameConfig::save();
    EXPECT_EQ(stored(), kDefaultsText);
}

// A list is brought to eight elements: longer ones are cut, shorter ones filled with null, and
// unreadable elements become null. A missing key or a value that is no list keeps the default
// list. A missing switch keeps its default too, but a present one is on only for the exact text
// true.
TEST_F(GameConfigTest, ListsAndSwitchesFollowTheirOwnRules) {
    struct Case {
        const char* name;
        std::function<void(Object&)> change;
        // Six weights read as 1,2,3,4,5,6,, because the two missing ones are null and print as
        // nothing between the commas.
        const char* chance;  // CHANCE_PIECES as text, "" for an empty element
        bool ai1, ai2, debug;
    } cases[] = {
        {"ten weights", [](Object& r) {
             r.set("CHANCE_PIECES", Array::of({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
         }, "1,2,3,4,5,6,7,8", false, true, false},
        {"six weights", [](Object& r) {
             r.set("CHANCE_PIECES", Array::of({"1", "2", "3", "4", "5", "6"}));
         }, "1,2,3,4,5,6,,", false, true, false},
        {"damaged weights", [](Object& r) {
             // Text that is no number and a nested list become null, while -4 stays: weights are
             // not checked for range.
             r.set("CHANCE_PIECES", Array::of({"x", "", "-4", Array::of({"1"}), "5", "6", "7", "8"}));
         }, ",,-4,,5,6,7,8", false, true, false},
        {"weights missing", [](Object& r) { r.remove("CHANCE_PIECES"); },
         "15,15,17,12,20,21,0,0", false, true, false},
        {"weights not a list", [](Object& r) { r.set("CHANCE_PIECES", "15"); },
         "15,15,17,12,20,21,0,0", false, true, false},
        {"switches missing", [](Object& r) {
             r.remove("AI_1_ENABLED");
             r.remove("AI_2_ENABLED");
             r.remove("DEBUG_CONTROLS");
         }, "15,15,17,12,20,21,0,0", false, true, false},
        {"switches set", [](Object& r) {
             r.set("AI_1_ENABLED", "true");
             r.set("AI_2_ENABLED", "false");
             r.set("DEBUG_CONTROLS", "true");
         }, "15,15,17,12,20,21,0,0", true, false, true},
        {"switches not exactly true", [](Object& r) {
             r.set("AI_1_ENABLED", "TRUE");
             r.set("AI_2_ENABLED", "1");
             r.set("DEBUG_CONTROLS", " true");
         }, "15,15,17,12,20,21,0,0", false, false, false},
    };
    for (const auto& c : cases) {
        auto record = defaultsRecord();
        c.change(*record);
        storeRecord(record);
        GameConfig::load();
        EXPECT_EQ(GameConfig::CHANCE_PIECES->toString(), c.chance) << c.name;
        // The length is checked even for short and damaged lists, as code reading weights by index
        // relies on eight places.
        EXPECT_EQ(GameConfig::CHANCE_PIECES->length(), 8u) << c.name;
        EXPECT_EQ(GameConfig::AI_1_ENABLED, c.ai1) << c.name;
        EXPECT_EQ(GameConfig::AI_2_ENABLED, c.ai2) << c.name;
        EXPECT_EQ(GameConfig::DEBUG_CONTROLS, c.debug) << c.name;
    }
}

// A failed write leaves the earlier record whole, but the room in memory still changes. Memory and
// store then differ: the field says 2 while the record says 0, and a later load would bring back
// 0.
TEST_F(GameConfigTest, AFailedSaveChangesNothingStored) {
    GameConfig::save();
    store_.failWrites(true);
    GameConfig::set_LOBBY_INDEX(2);
    EXPECT_EQ(stored(), kDefaultsText);
    EXPECT_EQ(GameConfig::LOBBY_INDEX, 2);
}

}  // namespace
