// Every event operation: the state before, the names sent and the counters
// after. All 58 name forms.

#include <functional>
#include <set>

#include "statistics/StatisticsFixture.h"

namespace statistics_test {
namespace {

using Reader = int32_t (Statistics::*)() const;

// Before every row: the stored counters below, 4 rows pushed this match, the
// player at 123 coins.
const char* const kBefore =
    R"({"v":"6","user_id":"77","num_seen_out_of_coins":"4","num_seen_free_coins":"6",)"
    R"("num_game_amount":"9","num_config_in_game":"2","num_game_won":"11","num_game_lose":"13",)"
    R"("num_knockout":"3","num_booster_shopping_bag":"5","num_booster_1plus1":"7","num_open_resign":"8"})";

// One operation to try and what must come of it. Both table tests run each row on a new wrapper
// that has already had four pushes, so the expected numbers are those of kBefore plus what the
// operation itself adds: num_game_amount starts at 9, and after matchOnLoaded it must read 10.
struct Row {
    const char* op;
    int room;  // LOBBY_INDEX at sending
    bool tie;  // the match on the root shows equal points
    std::function<bool(Statistics&)> call;  // the answer, for those that give one
    std::vector<std::string> names;
    // A row reads one counter, so an operation with two effects takes two rows: matchOnLoaded is
    // listed again with the push count falling from 4 to 0. A counter that must not move is given
    // its old value, as the 9 for petStoreUnlock. With nullptr no counter is checked.
    Reader counter = nullptr;  // the counter the operation changes, and its value after
    int32_t after = 0;
};

// Gives operations of different return types one signature, so that a single table can hold them
// all. An operation that does not return bool counts as answering true, which lets the bound test
// expect true from every row.
template <class F>
std::function<bool(Statistics&)> op(F f) {
    return [f](Statistics& s) {
        // The choice has to be made at compile time: for an operation returning void, "return
        // f(s)" would not compile as a bool result.
        if constexpr (std::is_same_v<decltype(f(s)), bool>) {
            return f(s);
        } else {
            f(s);
            return true;
        }
    };
}

// The lambda passes on the call's own result, void included, and op reads from that type whether
// there is an answer.
#define OP(expr) op([](Statistics& s) { return s.expr; })

const std::vector<Row>& rows() {
    // Built on first use and shared by both table tests. The tie count is not in kBefore, so it
    // starts at 0: a tied gameLose must raise it to 1 and leave the losses at 13.
    static const std::vector<Row> table = {
        // Intro screen.
        {"loadingLoaded", 0, false, OP(loadingLoaded()), {"Loading_loaded"}},
        {"loadingPlayBtnClicked", 0, false, OP(loadingPlayBtnClicked()), {"Loading_PlayBtnClicked"}},
        {"click_FacebookConnect", 0, false, OP(click_FacebookConnect()), {"click_FacebookConnect"}},
        {"facebookConnect", 0, false, OP(facebookConnect()), {"facebookConnect"}},
        // Lobby.
        {"bakeryLoaded", 0, false, OP(bakeryLoaded()), {"Bakery_loaded"}},
        {"petStoreLoaded", 1, false, OP(petStoreLoaded()), {"PetStore_loaded"}},
        {"jewelryLoaded", 2, false, OP(jewelryLoaded()), {"Jewelry_loaded"}},
        {"bakeryPlayBtnClicked", 0, false, OP(bakeryPlayBtnClicked()), {"Bakery_PlayBtnClicked"}},
        {"petStorePlayBtnClicked", 1, false, OP(petStorePlayBtnClicked()), {"PetStore_PlayBtnClicked"}},
        {"jewelryPlayBtnClicked", 2, false, OP(jewelryPlayBtnClicked()), {"Jewelry_PlayBtnClicked"}},
        {"petStoreUnlock", 1, false, OP(petStoreUnlock()), {"Pet_Store_Unlock_9"}, &Statistics::get_num_game_amount, 9},
        {"jewelryStoreUnlock", 2, false, OP(jewelryStoreUnlock()), {"Jewelry_Store_Unlock_9"},
         &Statistics::get_num_game_amount, 9},
        // Match start and match.
        {"matchOnLoaded", 0, false, OP(matchOnLoaded()), {"MatchOn_loaded_10"}, &Statistics::get_num_game_amount, 10},
        {"matchOnLoaded resets pushes", 0, false, OP(matchOnLoaded()), {"MatchOn_loaded_10"},
         &Statistics::get_num_push_in_game, 0},
        {"matchOnBotXGame", 0, false, OP(matchOnBotXGame(3)), {"MatchOn_Bot_3_Game_9"}, &Statistics::get_num_game_amount, 9},
        {"matchOnLocationName", 1, false, OP(matchOnLocationName()), {"MatchOn_PetStore"}},
        {"gameStartLoaded", 2, false, OP(gameStartLoaded()), {"GameStart_loaded_Jewelry_9"},
         &Statistics::get_num_game_amount, 9},
        {"pressedPush", 0, false, OP(pressedPush()), {"Slide_Bakery_5"}, &Statistics::get_num_push_in_game, 5},
        {"boosterShoppingBag", 1, false, OP(boosterShoppingBag()), {"Booster_ShoppingBag_PetStore_6"},
         &Statistics::get_num_booster_shopping_bag, 6},
        {"booster1plus1", 2, false, OP(booster1plus1()), {"Booster_1+1_Jewelry_8"}, &Statistics::get_num_booster_1plus1, 8},
        // Win.
        {"gameKnockout", 0, false, OP(gameKnockout()), {"Game_Knockout_4", "Game_Knockout_Coins_123"},
         &Statistics::get_num_knockout, 4},
        {"gameWon", 1, false, OP(gameWon()), {"Game_Win_PetStore_12", "Game_Won_Coins_123"}, &Statistics::get_num_game_won, 12},
        {"gameWonCollect knockout", 0, false, OP(gameWonCollect(true)), {"Game_Knockout_Collect"}},
        {"gameWonCollect", 0, false, OP(gameWonCollect(false)), {"Game_Won_Collect"}},
        {"gameWonXclose knockout", 0, false, OP(gameWonXclose(true)), {"Game_Knockout_Xclose"}},
        {"gameWonXclose", 0, false, OP(gameWonXclose(false)), {"Game_Won_Xclose"}},
        // Loss and tie.
        {"gameLose", 0, false, OP(gameLose()), {"Game_Lose_Bakery_14", "Game_Lose_Coins_123"}, &Statistics::get_num_game_lose, 14},
        {"gameLose tie", 2, true, OP(gameLose()), {"Game_Tie_Jewelry_1", "Game_Lose_Coins_123"}, &Statistics::get_num_game_tie, 1},
        {"gameLose tie keeps losses", 2, true, OP(gameLose()), {"Game_Tie_Jewelry_1", "Game_Lose_Coins_123"},
         &Statistics::get_num_game_lose, 13},
        {"gameLoseCloseBtn", 0, false, OP(gameLoseCloseBtn()), {"Game_Lose_CloseBtn"}},
        {"gameLoseCloseBtn tie", 0, true, OP(gameLoseCloseBtn()), {"Game_Tie_CloseBtn"}},
        {"gameLoseXclose", 0, false, OP(gameLoseXclose()), {"Game_Lose_Xclose"}},
        {"gameLoseXclose tie", 0, true, OP(gameLoseXclose()), {"Game_Tie_Xclose"}},
        // Stars.
        {"starsWonShow", 0, false, OP(starsWonShow()), {"Stars_won_show"}},
        {"starsWonKnockoutShow", 0, false, OP(starsWonKnockoutShow()), {"Stars_won_knockout_show"}},
        {"starsLoseShow", 0, false, OP(starsLoseShow()), {"Stars_lose_show"}},
        {"starsLoseKnockoutShow", 0, false, OP(starsLoseKnockoutShow()), {"Stars_lose_knockout_show"}},
        {"starsWonShowCollected", 0, false, OP(starsWonShowCollected()), {"Stars_won_show_collected"}},
        {"starsWonKnockoutCollected", 0, false, OP(starsWonKnockoutCollected()), {"Stars_won_knockout_collected"}},
        {"starsLoseShowClose", 0, false, OP(starsLoseShowClose()), {"Stars_lose_show_close"}},
        {"starsLoseKnockoutClose", 0, false, OP(starsLoseKnockoutClose()), {"Stars_lose_knockout_close"}},
        // Resign.
        {"resignLoaded", 0, false, OP(resignLoaded()), {"Resign_Loaded_9"}, &Statistics::get_num_open_resign, 9},
        {"resignButton", 0, false, OP(resignButton()), {"Resign_Button"}},
        {"resignXclose", 0, false, OP(resignXclose()), {"Resign_Xclose"}},
        // Coins.
        {"outOfCoinsLoaded", 0, false, OP(outOfCoinsLoaded()), {"OutOfCoins_loaded_5"}, &Statistics::get_num_seen_out_of_coins, 5},
        {"outOfCoinsLocation", 1, false, OP(outOfCoinsLocation()), {"OutOfCoins_PetStore"}},
        {"outOfCoinsBuy", 0, false, OP(outOfCoinsBuy()), {"OutOfCoins_BUY_4"}, &Statistics::get_num_seen_out_of_coins, 4},
        {"buy_coins_clicked", 0, false, OP(buy_coins_clicked()), {"buy_coins_clicked"}},
        {"outOfCoinsXclose", 0, false, OP(outOfCoinsXclose()), {"OutOfCoins_Xclose_4"}, &Statistics::get_num_seen_out_of_coins, 4},
        {"coins_purchased", 0, false, OP(coins_purchased("coins_0.99_2")), {"coins_purchased_coins_0.99_2"}},
        {"coins_added", 0, false, OP(coins_added("coins_0.99_0")), {"coins_added_coins_0.99_0"}},
        {"freeCoinsLoaded", 0, false, OP(freeCoinsLoaded()), {"FreeCoins_loaded_7"}, &Statistics::get_num_seen_free_coins, 7},
        {"freeCoinsCollect", 0, false, OP(freeCoinsCollect()), {"FreeCoins_Collect_6"}, &Statistics::get_num_seen_free_coins, 6},
        {"freeCoinsXclose", 0, false, OP(freeCoinsXclose()), {"FreeCoins_Xclose_6"}, &Statistics::get_num_seen_free_coins, 6},
        // Player profile.
        {"levelUp", 0, false, OP(levelUp(2)), {"Level_up_2"}},
        {"levelDown", 0, false, OP(levelDown(2)), {"Level_down_2"}},
        // Without caller.
        {"pressedConfig", 0, false, OP(pressedConfig()), {"Config_3"}, &Statistics::get_num_config_in_game, 3},
        // Any room other than 1 and 2 is the bakery.
        {"matchOnLocationName room 7", 7, false, OP(matchOnLocationName()), {"MatchOn_Bakery"}},
        {"matchOnLocationName room -1", -1, false, OP(matchOnLocationName()), {"MatchOn_Bakery"}},
    };
    return table;
}

// A name's form: its fixed pieces, with the room and every number cut out.
// The lobby's own names and the jewelry unlock carry a room name as a fixed
// piece; "1+1" is fixed too.
std::string form(const std::string& name) {
    // Works on a copy in three steps: room, then "1+1", then digits. "Slide_Bakery_5" becomes
    // "Slide_<room>_#", and "MatchOn_Bakery" and "MatchOn_PetStore" become the same form.
    std::string n = name;
    const std::set<std::string> lobby = {"Bakery_loaded",         "PetStore_loaded",         "Jewelry_loaded",
                                         "Bakery_PlayBtnClicked", "PetStore_PlayBtnClicked", "Jewelry_PlayBtnClicked"};
    // "Jewelry_Store_Unlock_" needs the exception because it contains the room text "Jewelry".
    // "Pet_Store_Unlock_" needs none: with its underscore it does not match "PetStore".
    const bool fixedRoom = lobby.count(name) || name.rfind("Jewelry_Store_Unlock_", 0) == 0;
    if (!fixedRoom)
        for (const std::string room : {"Bakery", "PetStore", "Jewelry"})
            if (size_t at = n.find(room); at != std::string::npos) n.replace(at, room.size(), "<room>");
    // Must come before the digits are cut, or the fixed piece would turn into "#+#".
    // "Booster_1+1_Jewelry_8" ends as "Booster_one+one_<room>_#".
    if (size_t at = n.find("1+1"); at != std::string::npos) n.replace(at, 3, "one+one");
    std::string out;
    // A run of digits gives a single '#', so 9 and 10 lead to the same form; "coins_0.99_2" gives
    // "coins_#.#_#".
    for (char c : n) {
        // The cast matters because isdigit is undefined for a negative char other than EOF.
        if (!std::isdigit(static_cast<unsigned char>(c)))
            out += c;
        else if (out.empty() || out.back() != '#')
            out += '#';
    }
    return out;
}

// Adds the common starting state of the bound table test to the fixture.
class StatisticsEvents : public StatisticsFixture {
protected:
    Ref<Statistics> prepared(const Row& row) {
        // The record has to be in the store before the wrapper is made, since the wrapper reads it
        // at construction. This also replaces what the previous row's events wrote.
        storeRecord(kBefore);
        auto s = bound();
        Statistics::Readers readers;
        // A fixed balance, which shows up in names such as "Game_Won_Coins_123".
        readers.coins = [] { return 123; };
        readers.match_tied = [tie = row.tie] { return tie; };
        s->set_readers(readers);
        // The previous row leaves its own room behind, so the four pushes are put back in room 0;
        // the row's room is set only after them.
        app::profile::GameConfig::LOBBY_INDEX = 0;
        for (int i = 0; i < 4; ++i) s->pressedPush();
        app::profile::GameConfig::LOBBY_INDEX = row.room;
        // Drops init, applicationAdded and the four slide events, so that only what the row's
        // operation sends is compared.
        bridge_.calls.clear();
        return s;
    }
};

// Runs each row on a bound wrapper and compares the complete list of sent names, order included,
// so an extra event fails as well as a missing one.
TEST_F(StatisticsEvents, EveryOperationSendsItsNamesAndSetsItsCounter) {
    std::set<std::string> forms;
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.op);
        auto s = prepared(row);
        EXPECT_TRUE(row.call(*s));
        EXPECT_EQ(bridge_.events(), row.names);
        if (row.counter) {
            EXPECT_EQ(((*s).*row.counter)(), row.after);
        }
        // Each event that goes out writes the record, so after the call the store must hold the
        // wrapper's current text.
        EXPECT_EQ(record(), s->recordText());
        for (const auto& n : row.names) forms.insert(form(n));
    }
    // Repeated forms fall together in the set, so extra rows for a known form do not change the
    // count. A new kind of name needs both a row and a higher number here.
    EXPECT_EQ(forms.size(), 58u);
}

// While unbound every operation still raises its counter, sends nothing and
// writes nothing; those that answer answer false.
TEST_F(StatisticsEvents, UnboundEveryOperationRaisesItsCounterAndIsLost) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.op);
        storeRecord(kBefore);
        // With no bytes provided to the loader, the wrapper stays unbound for the whole row.
        auto s = make<Statistics>();  // no bridge is ever provided
        Statistics::Readers readers;
        readers.match_tied = [tie = row.tie] { return tie; };
        s->set_readers(readers);
        // These pushes are lost as events but still counted, so the same expected values hold as
        // in the bound test.
        for (int i = 0; i < 4; ++i) s->pressedPush();
        app::profile::GameConfig::LOBBY_INDEX = row.room;
        // Taken after storeRecord, so that only writes made by the operation can show as a
        // difference.
        const int writes = store_.writeCount();
        const bool answer = row.call(*s);
        // The comparison with std::string is by content; two const char pointers would compare
        // addresses. Other rows' answers are not checked here, since op gives true for an
        // operation without one.
        if (row.op == std::string("loadingLoaded") || row.op == std::string("petStoreUnlock")) {
            EXPECT_FALSE(answer);
        }
        if (row.counter) {
            EXPECT_EQ(((*s).*row.counter)(), row.after);
        }
        EXPECT_EQ(store_.writeCount(), writes);
        EXPECT_EQ(record(), kBefore);
        // Lets the load's completion run while this row's wrapper still exists, so that none is
        // left queued for the next row.
        turn();
    }
    EXPECT_TRUE(bridge_.calls.empty());
}

// Starts without a record, so the first matchOnLoaded raises the match number to 1 and the bot and
// game start events repeat it without raising it. The second one gives 2 and sets the pushes back,
// which is why "Slide_PetStore_1" appears twice.
TEST_F(StatisticsEvents, AMatchStartAndItsCountdownShareOneNumber) {
    auto s = bound();
    bridge_.calls.clear();
    app::profile::GameConfig::LOBBY_INDEX = 1;
    s->matchOnLoaded();
    s->matchOnBotXGame(4);
    s->matchOnLocationName();
    s->pressedPush();
    s->gameStartLoaded();
    s->matchOnLoaded();
    s->pressedPush();
    EXPECT_EQ(bridge_.events(), (std::vector<std::string>{"MatchOn_loaded_1", "MatchOn_Bot_4_Game_1", "MatchOn_PetStore",
                                                          "Slide_PetStore_1", "GameStart_loaded_PetStore_1",
                                                          "MatchOn_loaded_2", "Slide_PetStore_1"}));
}

// No readers are set here, so isTie has nothing to report a tie and gameLose must count a loss.
TEST_F(StatisticsEvents, WithoutAMatchOnTheRootThereIsNoTie) {
    auto s = bound();
    EXPECT_FALSE(s->isTie());
    s->gameLose();
    EXPECT_EQ(s->get_num_game_tie(), 0);
    EXPECT_EQ(s->get_num_game_lose(), 1);
}

}  // namespace
}  // namespace statistics_test
