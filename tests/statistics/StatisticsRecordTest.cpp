// The record "statistics": reading it at start, the drawn id, and the text
// each event that goes out writes.

#include <cmath>

#include "core/utils/TraceCapture.h"
#include "statistics/StatisticsFixture.h"

namespace statistics_test {
namespace {

using testing_support::TraceCapture;

const char* const kKnownRecord =
    R"({"v":"6","user_id":"77","num_seen_out_of_coins":"4","num_seen_free_coins":"6",)"
    R"("num_game_amount":"9","num_config_in_game":"2","num_game_won":"11","num_game_lose":"13",)"
    R"("num_knockout":"3","num_booster_shopping_bag":"5","num_booster_1plus1":"7","num_open_resign":"8"})";

using Reader = int32_t (Statistics::*)() const;

// Every stored counter with its reader and its value in kKnownRecord.
struct Stored {
    const char* key;
    Reader read;
    int32_t known;
};
const Stored kStored[] = {
    {"num_seen_out_of_coins", &Statistics::get_num_seen_out_of_coins, 4},
    {"num_seen_free_coins", &Statistics::get_num_seen_free_coins, 6},
    {"num_game_amount", &Statistics::get_num_game_amount, 9},
    {"num_config_in_game", &Statistics::get_num_config_in_game, 2},
    {"num_game_won", &Statistics::get_num_game_won, 11},
    {"num_game_lose", &Statistics::get_num_game_lose, 13},
    {"num_knockout", &Statistics::get_num_knockout, 3},
    {"num_booster_shopping_bag", &Statistics::get_num_booster_shopping_bag, 5},
    {"num_booster_1plus1", &Statistics::get_num_booster_1plus1, 7},
    {"num_open_resign", &Statistics::get_num_open_resign, 8},
};

using StatisticsRecord = StatisticsFixture;

TEST_F(StatisticsRecord, NoRecordGivesNoIdUntilBindingThenADrawnOneSavedWithTheFirstEvent) {
    struct Draw {
        double r;
        int32_t id;
    };
    const Draw draws[] = {{0.0, 0}, {0.25, 536870911}, {0.5, 1073741823}, {0.9999999999, 2147483646}};
    for (const Draw& d : draws) {
        SCOPED_TRACE(d.r);
        store_.clear();
        bridge_.calls.clear();
        random_.reset();
        random_.push({d.r});
        provideBridge();
        auto s = make<Statistics>();
        EXPECT_EQ(s->get_user_id(), -1);
        EXPECT_EQ(s->get_num_game_amount(), 0);
        turn();
        ASSERT_TRUE(s->isBound());
        EXPECT_EQ(s->get_user_id(), d.id);
        EXPECT_GE(s->get_user_id(), 0);
        EXPECT_LT(s->get_user_id(), 2147483647);
        EXPECT_FALSE(hasRecord());  // nothing is written before an event goes out
        EXPECT_TRUE(s->loadingLoaded());
        EXPECT_NE(record().find("\"user_id\":\"" + std::to_string(d.id) + "\""), std::string::npos) << record();
    }
}

TEST_F(StatisticsRecord, AnotherVersionZeroesTheCountersAndKeepsTheId) {
    storeRecord(R"({"v":"5","user_id":"77","num_game_amount":"40","num_game_won":"12"})");
    TraceCapture trace;
    provideBridge();
    auto s = make<Statistics>();
    EXPECT_EQ(s->get_user_id(), 77);
    for (const Stored& c : kStored) EXPECT_EQ(((*s).*c.read)(), 0) << c.key;
    EXPECT_EQ(trace.count("not of version 6"), 1u);
    turn();
    EXPECT_EQ(random_.draws(), 0u);
    EXPECT_EQ(s->get_user_id(), 77);
    EXPECT_EQ(bridge_.calls.at(0), "init(,77,)");
}

TEST_F(StatisticsRecord, AKnownRecordReadsBackAndWritesTheSameText) {
    storeRecord(kKnownRecord);
    auto s = bound();
    EXPECT_EQ(s->get_user_id(), 77);
    for (const Stored& c : kStored) EXPECT_EQ(((*s).*c.read)(), c.known) << c.key;
    EXPECT_EQ(s->get_num_game_tie(), 0);
    EXPECT_EQ(s->get_num_push_in_game(), 0);
    EXPECT_EQ(s->recordText(), kKnownRecord);
    s->starsWonShow();
    EXPECT_EQ(record(), kKnownRecord);
}

// The run-only counters never reach the record; keys in their order, every
// value a quoted text.
TEST_F(StatisticsRecord, TheGoldenTextAfterAMatch) {
    random_.push({0.5});
    auto s = bound();
    s->matchOnLoaded();
    s->pressedPush();
    s->pressedPush();
    s->gameLose();  // no match on the root: a loss, not a tie
    s->resignLoaded();
    EXPECT_EQ(record(), R"({"v":"6","user_id":"1073741823","num_seen_out_of_coins":"0","num_seen_free_coins":"0",)"
                        R"("num_game_amount":"1","num_config_in_game":"0","num_game_won":"0","num_game_lose":"1",)"
                        R"("num_knockout":"0","num_booster_shopping_bag":"0","num_booster_1plus1":"0",)"
                        R"("num_open_resign":"1"})");
}

// A bad stored value keeps its default: a counter 0, the id -1 (and a new
// one is drawn at binding). A value that starts with digits reads as them.
TEST_F(StatisticsRecord, DamagedValuesKeepTheirDefaults) {
    struct Case {
        const char* name;
        std::string text;
        int32_t id;      // after load
        int32_t amount;  // num_game_amount after load
        int32_t won;     // num_game_won after load
        size_t traces;
    };
    const Case cases[] = {
        {"not a record", "user_id 77", -1, 0, 0, 1},
        {"empty", "", -1, 0, 0, 1},
        {"id not a number", R"({"v":"6","user_id":"abc","num_game_amount":"3"})", -1, 3, 0, 1},
        {"id a map", R"({"v":"6","user_id":{"a":"1"},"num_game_amount":"3"})", -1, 3, 0, 1},
        {"counter not a number", R"({"v":"6","user_id":"5","num_game_amount":"x3","num_game_won":"2"})", 5, 0, 2, 1},
        {"counter a list", R"({"v":"6","user_id":"5","num_game_amount":["3"]})", 5, 0, 0, 1},
        {"digits then text", R"({"v":"6","user_id":"12ab","num_game_amount":"7days"})", 12, 7, 0, 0},
        {"missing keys", R"({"v":"6"})", -1, 0, 0, 0},
        {"no version", R"({"user_id":"9","num_game_amount":"4"})", 9, 0, 0, 1},
        {"cut short", R"({"v":"6","user_id":"31","num_game_amount":"4)", 31, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store_.clear();
        bridge_.calls.clear();
        random_.reset();
        random_.push({0.5});
        storeRecord(c.text);
        TraceCapture trace;
        provideBridge();
        auto s = make<Statistics>();
        EXPECT_EQ(s->get_user_id(), c.id);
        EXPECT_EQ(s->get_num_game_amount(), c.amount);
        EXPECT_EQ(s->get_num_game_won(), c.won);
        EXPECT_EQ(trace.lines.size(), c.traces);
        const size_t draws = random_.draws();
        turn();
        EXPECT_EQ(random_.draws() - draws, c.id == -1 ? 1u : 0u);
        EXPECT_EQ(s->get_user_id(), c.id == -1 ? 1073741823 : c.id);
        // The first event overwrites the damaged record with a whole one.
        s->loadingLoaded();
        EXPECT_EQ(record(), s->recordText());
    }
}

}  // namespace
}  // namespace statistics_test
