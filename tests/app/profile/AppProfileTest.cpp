/*
 * Checks what a player profile loads from its saved record, what it writes back and which events
 * it sends. A profile reads the store while it is constructed, so a test puts its record there
 * before it calls make<AppProfile>(). A second profile built on the same store shows what was
 * really saved. Sound switches and the room are static state outside the profile, so the fixture
 * resets them around each test. The damaged records and the star changes are tables, each run
 * through one parameterised body.
 */
#include "app/profile/AppProfile.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/profile/GameConfig.h"
#include "core/SoundData.h"
#include "core/events/Listener.h"
#include "core/utils/JsonUtils.h"
#include "platform/headless/MemoryStore.h"

namespace {

using app::profile::AppProfile;
using app::profile::GameConfig;
using core::SoundData;
using core::types::make;
using core::types::Ref;

// Gives each test an empty in-memory store. The fixture owns that store, while the platform holds
// only a pointer to it, so the pointer has to be swapped back before the fixture is destroyed.
class AppProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // install returns the store that was active before. It is kept so that TearDown can put it
        // back.
        previous_ = platform::Store::install(&store);
        // Loading a profile can change these static switches, and getAILevel depends on the room.
        // Without the reset, a result could depend on which test ran before.
        SoundData::set_enabledBackground(true);
        SoundData::set_enabledSound(true);
        GameConfig::LOBBY_INDEX = 0;
    }
    void TearDown() override {
        // This comes before the member store is destroyed. Otherwise the platform would keep a
        // pointer to a dead object for the next test.
        platform::Store::install(previous_);
        SoundData::set_enabledBackground(true);
        SoundData::set_enabledSound(true);
        GameConfig::LOBBY_INDEX = 0;
    }

    // Empty when no record exists, so a test dereferences the result only after a put or a save,
    // or after asserting that it is there.
    std::optional<std::string> stored() { return store.read("tol_vane", "app_profile"); }
    // Places text directly, as an earlier run would have left it. It does not add to writeCount,
    // which is why tests can put a record and still expect zero writes.
    void put(const std::string& text) { store.put("tol_vane", "app_profile", text); }

    // Records every event of the profile, in order.
    Ref<AppProfile> listened() {
        // The profile has finished loading before the listeners are added, so events holds only
        // what later calls send. A record must be in the store before this is called.
        auto p = make<AppProfile>();
        for (const char* type : {AppProfile::EVENT_CHANGE_COINS, AppProfile::EVENT_CHANGE_STARS,
                                 AppProfile::EVENT_CHANGE_LEVEL, AppProfile::EVENT_CHANGE_RESERVE_COINS,
                                 AppProfile::EVENT_UPDATE_USER_PARAMS})
            p->eventDispatcher->addEventListener(
                type, core::events::Listener::of(nullptr, type, [this](core::events::Event& e) {
                    // The callback keeps a pointer to the fixture, so the profile must not send
                    // events after the test has ended.
                    events.push_back(e.type);
                }));
        return p;
    }

    platform::headless::MemoryStore store;
    std::vector<std::string> events;

private:
    platform::Store* previous_ = nullptr;
};

// The values of a profile that found no record. The damaged-record test repeats the numeric ones
// as its fallbacks, so a changed start value has to be changed in both places.
void expectStartValues(const AppProfile& p) {
    EXPECT_EQ(p.coins, 5);
    EXPECT_EQ(p.reserve_coins, 0);
    EXPECT_EQ(p.player_stars, 2);
    EXPECT_EQ(p.player_level, 0);
    EXPECT_EQ(p.played_games, 0);
    EXPECT_TRUE(p.tutorial_completed.empty());
    EXPECT_TRUE(p.shopping_list.empty());
    EXPECT_FALSE(p.user_params);
}

// Numbers and switches are stored as quoted text, and the comparison is exact, so the key order
// counts as well. The dot in coins_0.99_0 is stored as %26 and is a dot again after loading.
const char* const kKnownText =
    R"({"v":"13","player_level":"1","player_stars":"3","played_games":"4","coins":"2",)"
    R"("tutorial_completed":["hint_stars","hint_push"],"enabledBackground":"true","enabledSound":"false",)"
    R"("reserve_coins":"50","shopping_list":["coins_0%2699_0"]})";

TEST_F(AppProfileTest, ANewPlayerStartsWithFiveCoinsAndTwoStarsAndNothingIsWritten) {
    auto p = make<AppProfile>();
    expectStartValues(*p);
    // Making a profile does not create a record; one appears only once something saves.
    EXPECT_EQ(store.writeCount(), 0);
    EXPECT_TRUE(SoundData::get_enabledBackground());
}

TEST_F(AppProfileTest, TheSavedTextOfAKnownProfileHasTheTenKeysInOrder) {
    auto p = make<AppProfile>();
    // Fields are assigned directly, which skips the clamping, events and saving of the setters.
    // The one write comes from save().
    p->player_level = 1;
    p->player_stars = 3;
    p->played_games = 4;
    p->coins = 2;
    p->tutorial_completed = {"hint_stars", "hint_push"};
    SoundData::set_enabledSound(false);
    p->reserve_coins = 50;
    p->shopping_list = {"coins_0.99_0"};
    p->save();
    // Stops the test here when nothing was saved, because the next line dereferences the optional.
    ASSERT_TRUE(stored());
    EXPECT_EQ(*stored(), kKnownText);

    // And it reads back whole, without a write.
    SoundData::set_enabledSound(true);
    // Counted after the switch was turned back on, so that a difference at the end can come only
    // from loading.
    const int writes = store.writeCount();
    auto again = make<AppProfile>();
    EXPECT_EQ(again->player_level, 1);
    EXPECT_EQ(again->player_stars, 3);
    EXPECT_EQ(again->played_games, 4);
    EXPECT_EQ(again->coins, 2);
    EXPECT_EQ(again->tutorial_completed, (std::vector<std::string>{"hint_stars", "hint_push"}));
    // The switch was true just before loading, so false here must have come from the record.
    EXPECT_FALSE(SoundData::get_enabledSound());
    EXPECT_TRUE(SoundData::get_enabledBackground());
    EXPECT_EQ(again->reserve_coins, 50);
    EXPECT_EQ(again->shopping_list, (std::vector<std::string>{"coins_0.99_0"}));
    EXPECT_EQ(store.writeCount(), writes);
    EXPECT_EQ(*stored(), kKnownText);
}

// One stored text and what a profile makes of it. A number that cannot be read, or stars outside 0
// to 5, gives the start value, while coins, reserve and level are clamped: coins 9 loads as 5, but
// stars 9 load as 2.
struct DamagedCase {
    const char* name;
    const char* text;
    // What loads; -1: the start value.
    int coins, stars, level, reserve, games;
    // Has no start-value marker, because the two ways of failing differ. A record that is turned
    // away leaves the music on, while an accepted one without enabledBackground turns it off, as
    // in the cut_off row.
    bool music;
};
// Makes a failure message show the case name; without it the test library would print the raw
// bytes of the struct.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedRecordTest : public AppProfileTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedRecordTest, LoadsWhatReadsAndKeepsTheStartValueOfTheRestWithoutAWrite) {
    const DamagedCase& c = GetParam();
    put(c.text);
    auto p = make<AppProfile>();
    // A negative entry stands for the start value. That works because no loaded value may be below
    // zero, so -1 can never be a real expectation.
    EXPECT_EQ(p->coins, c.coins < 0 ? 5 : c.coins);
    EXPECT_EQ(p->player_stars, c.stars < 0 ? 2 : c.stars);
    EXPECT_EQ(p->player_level, c.level < 0 ? 0 : c.level);
    EXPECT_EQ(p->reserve_coins, c.reserve < 0 ? 0 : c.reserve);
    EXPECT_EQ(p->played_games, c.games < 0 ? 0 : c.games);
    EXPECT_EQ(SoundData::get_enabledBackground(), c.music);
    // Loading never writes and never replaces what is stored.
    EXPECT_EQ(store.writeCount(), 0);
    EXPECT_EQ(*stored(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Records, DamagedRecordTest,
    ::testing::Values(
        DamagedCase{"not_a_record", "garbage without braces", -1, -1, -1, -1, -1, true},
        DamagedCase{"cut_off", R"({"v":"13","coins":"1)", -1, -1, -1, -1, -1, false},
        DamagedCase{"version_12", R"({"v":"12","coins":"1","player_stars":"4"})", -1, -1, -1, -1, -1, true},
        DamagedCase{"no_version", R"({"coins":"1"})", -1, -1, -1, -1, -1, true},
        DamagedCase{"coins_not_a_number", R"({"v":"13","coins":"many","player_stars":"4","enabledBackground":"true"})",
                    -1, 4, -1, -1, -1, true},
        DamagedCase{"list_where_a_number_belongs",
                    R"({"v":"13","coins":["1"],"player_level":["2"],"played_games":"3","enabledBackground":"true"})",
                    -1, -1, -1, -1, 3, true},
        DamagedCase{"text_where_a_list_belongs",
                    R"({"v":"13","tutorial_completed":"hint","shopping_list":"coins_0.99_1","coins":"3"})", 3, -1, -1,
                    -1, -1, false},
        DamagedCase{"stars_above_five", R"({"v":"13","player_stars":"9","player_level":"1"})", -1, -1, 1, -1, -1,
                    false},
        DamagedCase{"stars_below_zero", R"({"v":"13","player_stars":"-3","player_level":"1"})", -1, -1, 1, -1, -1,
                    false},
        DamagedCase{"clamped_values", R"({"v":"13","coins":"9","reserve_coins":"-4","player_level":"-2"})", 5, -1, -1,
                    -1, -1, false},
        DamagedCase{"music_off_exactly_true_only", R"({"v":"13","enabledBackground":"TRUE","enabledSound":"true"})",
                    -1, -1, -1, -1, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Records with random texts, lists and maps under every key: loading never
// fails, never writes, and every value stays in its range.
TEST_F(AppProfileTest, RandomDamagedRecordsLoadSafely) {
    // A fixed seed gives the same 300 records on every run, so a failure can be repeated.
    std::mt19937 random(103);
    const char* keys[] = {"player_level", "player_stars", "played_games", "coins", "tutorial_completed",
                          "enabledBackground", "enabledSound", "reserve_coins", "shopping_list"};
    // Mixes readable numbers, values out of range, a fraction, a number too large for an int, and
    // lists and maps where text belongs.
    const char* values[] = {"\"7\"", "\"-3\"", "\"x\"", "\"\"", "[\"1\"]", "[]", "{\"a\":\"1\"}", "\"99999999999\"",
                            "\"true\"", "\"2.5\"", "[[\"2\"]]", "\" 4\""};
    for (int round = 0; round < 300; ++round) {
        std::string text = R"({"v":"13")";
        // Each key is left out about one time in four, so missing keys are mixed with damaged
        // ones.
        for (const char* k : keys)
            if (random() % 4) text += std::string(",\"") + k + "\":" + values[random() % std::size(values)];
        // About one record in eight is cut at a random place. The text already holds the version
        // entry, so the divisor is never zero.
        if (random() % 8 == 0) text.resize(random() % text.size());
        put(text);
        auto p = make<AppProfile>();
        EXPECT_GE(p->coins, 0);
        EXPECT_LE(p->coins, 5);
        EXPECT_GE(p->player_stars, 0);
        EXPECT_LE(p->player_stars, 5);
        EXPECT_GE(p->player_level, 0);
        EXPECT_GE(p->reserve_coins, 0);
        EXPECT_EQ(*stored(), text);
    }
    EXPECT_EQ(store.writeCount(), 0);
}

// A map and a plain text both stand where a list belongs, and neither is turned into a list with
// one element.
TEST_F(AppProfileTest, ListsOfAnotherShapeKeepTheirStartValue) {
    put(R"({"v":"13","tutorial_completed":{"a":"b"},"shopping_list":"x"})");
    auto p = make<AppProfile>();
    EXPECT_TRUE(p->tutorial_completed.empty());
    EXPECT_TRUE(p->shopping_list.empty());
}

// A change that takes stars above 5 raises the level and resets stars to 2: 4 + 2 = 6 at level 2
// gives level 3 with 2 stars. Below 0 the level drops and stars again become 2, except at level 0,
// where stars stop at 0.
struct StarCase {
    const char* name;
    int level, stars, change;
    int new_level, new_stars;
    // The level event is expected before the stars event. At level 0 with no stars, losing one
    // still sends change_stars although neither value moves.
    std::vector<std::string> events;
};
void PrintTo(const StarCase& c, std::ostream* os) { *os << c.name; }

class StarChangeTest : public AppProfileTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarChangeTest, LevelRuleEventsInOrderAndNoWrite) {
    const StarCase& c = GetParam();
    auto p = listened();
    // Set directly so that preparing the case sends no event; the exact comparison of events below
    // relies on this.
    p->player_level = c.level;
    p->player_stars = c.stars;
    EXPECT_EQ(p->set_player_stars(c.stars + c.change), c.new_stars);
    EXPECT_EQ(p->player_level, c.new_level);
    EXPECT_EQ(p->player_stars, c.new_stars);
    EXPECT_EQ(events, c.events);
    // Unlike the coin setters, set_player_stars does not save, so a caller that wants the stars
    // kept must save separately.
    EXPECT_EQ(store.writeCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StarChangeTest,
    ::testing::Values(StarCase{"five_plus_one_levels_up", 0, 5, 1, 1, 2, {"change_level", "change_stars"}},
                      StarCase{"four_plus_two_levels_up", 2, 4, 2, 3, 2, {"change_level", "change_stars"}},
                      StarCase{"zero_minus_one_at_level_0_stays", 0, 0, -1, 0, 0, {"change_stars"}},
                      StarCase{"one_minus_two_at_level_1_levels_down", 1, 1, -2, 0, 2, {"change_level", "change_stars"}},
                      StarCase{"three_plus_one", 0, 3, 1, 0, 4, {"change_stars"}},
                      StarCase{"no_change_no_event", 0, 3, 0, 0, 3, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppProfileTest, CoinsClampSaveOnChangeOnly) {
    auto p = listened();
    // The value is clamped before it is compared: 7 becomes 5, which is what the player already
    // has, so there is no save and no event.
    EXPECT_EQ(p->set_coins(7), 5);
    EXPECT_EQ(store.writeCount(), 0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(p->set_coins(-1), 0);
    EXPECT_EQ(store.writeCount(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"change_coins"}));
    // Clamped to 0, which equals the current reserve, so the write count stays at 1.
    EXPECT_EQ(p->set_reserve_coins(-1), 0);
    EXPECT_EQ(store.writeCount(), 1);
    EXPECT_EQ(p->set_reserve_coins(3), 3);
    EXPECT_EQ(store.writeCount(), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"change_coins", "CHANGE_RESERVE_COINS"}));
    auto again = make<AppProfile>();
    EXPECT_EQ(again->coins, 0);
    EXPECT_EQ(again->reserve_coins, 3);
}

TEST_F(AppProfileTest, APackIsCreditedOnceAndOtherProductsOnlyListed) {
    auto p = listened();
    p->addProduct("coins_0.99_3");
    // The same product a second time changes nothing: the reserve stays at 50 and the list gets no
    // second entry.
    p->addProduct("coins_0.99_3");
    EXPECT_EQ(p->reserve_coins, 50);
    p->addProduct("sticker");
    EXPECT_EQ(p->reserve_coins, 50);
    EXPECT_EQ(p->shopping_list, (std::vector<std::string>{"coins_0.99_3", "sticker"}));
    EXPECT_EQ(events, (std::vector<std::string>{"CHANGE_RESERVE_COINS"}));
    auto again = make<AppProfile>();
    EXPECT_EQ(again->reserve_coins, 50);
    // sticker is missing here because adding it changed only the list in memory, while crediting
    // the pack had saved the profile.
    EXPECT_EQ(again->shopping_list, (std::vector<std::string>{"coins_0.99_3"}));
}

TEST_F(AppProfileTest, BotLevelByRoomAndStars) {
    auto p = make<AppProfile>();
    // Rows are rooms and columns are stars 0 to 5. Rooms 0 and 1 give twice the room, plus one
    // from three stars on, so room 1 with 3 stars gives 3. Room 2 is 4 throughout and room 3 falls
    // back to 0.
    const int want[4][6] = {{0, 0, 0, 1, 1, 1}, {2, 2, 2, 3, 3, 3}, {4, 4, 4, 4, 4, 4}, {0, 0, 0, 0, 0, 0}};
    for (int room = 0; room < 4; ++room) {
        GameConfig::LOBBY_INDEX = room;
        for (int stars = 0; stars <= 5; ++stars) {
            p->player_stars = stars;
            EXPECT_EQ(p->getAILevel(), want[room][stars]) << "room " << room << ", stars " << stars;
        }
    }
    // At level 0 room 0 is open and room 1 is not; level 2 opens room 2.
    EXPECT_TRUE(p->testOpenLobby(0));
    EXPECT_FALSE(p->testOpenLobby(1));
    p->player_level = 2;
    EXPECT_TRUE(p->testOpenLobby(2));
}

TEST_F(AppProfileTest, WithoutASocialLoginTheUserIsNullAndAnnounced) {
    auto p = listened();
    p->updateUserParams();
    EXPECT_FALSE(p->user_params);
    // The event is sent even though user_params was null before and stays null.
    EXPECT_EQ(events, (std::vector<std::string>{"UPDATE_USER_PARAMS"}));
}

}  // namespace
