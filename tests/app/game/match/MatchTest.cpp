// The match screen under the real root: its seed, its boards, the end rules
// with the once-only end, the reward, and whole matches of bot against bot.

#include <gtest/gtest.h>

#include "MatchRun.h"
#include "app/game/game_space/OpponentIcons.h"
#include "app/game/game_space/Pieces.h"
#include "core/SoundData.h"

namespace match_test {
namespace {

using app::dialogs::DialogStars;

// Enters real matches through the booted root, then either sets the two sides' profiles directly,
// sends swaps and pointer input, or lets bots play, and reads the outcome from the profiles, the
// boards and the static result in DialogStars and SoundData. enterMatch leaves both boards paused,
// so tests that need play call release first and then step. Because the results are static and the
// root is booted anew for a match, tests that play several call TearDown and SetUp between them.
// Whole bot matches are compared through the recorded trace.
class MatchTest : public MatchRun {};

TEST_F(MatchTest, TheScreenHoldsBothBoardsSeededAndPausedWithTheBotOnTheHiddenOne) {
    enterMatch();
    GameSpace* mine = game->get_game_space();
    GameSpaceAI* bot = game->get_game_space_ai();
    EXPECT_EQ(game->get_random_seed(), 0u) << "the bot on at difficulty 0";
    EXPECT_TRUE(mine->get_is_pause());
    EXPECT_TRUE(bot->get_is_pause());
    EXPECT_FALSE(bot->get_visible());
    EXPECT_EQ(mine->get_profile(), game->get_my_profile());
    EXPECT_EQ(bot->get_profile(), game->get_opponent_profile());
    EXPECT_TRUE(bot->get_game_ai());
    // The player's board has a bot only when bot_plays_me is set, which it is not by default.
    EXPECT_FALSE(mine->get_game_ai());
    EXPECT_EQ(mine->get_y(), 142.75);
    EXPECT_EQ(bot->get_y(), 142.75);
    // Both stacks start identical.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 3; ++y) EXPECT_EQ(mine->getPiece(x, y)->getType(), bot->getPiece(x, y)->getType());
}

TEST_F(MatchTest, TheBackdropShowsTheRoomAndTheBotDrawsThePortrait) {
    struct Case {
        int room;
        int frame;
    };
    // Room 3 expects frame 2 again: a room index past the last backdrop shows the last one.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 2}}) {
        SCOPED_TRACE(c.room);
        room = c.room;
        // -1 lies outside the range of a draw, so the lower bound checked below fails if entering
        // the match draws no portrait.
        app::game::game_space::OpponentIcons::CURRENT_INDEX = -1;
        enterMatch();
        auto background = game->getChildByName("background");
        ASSERT_TRUE(background);
        EXPECT_EQ(background->get_currentFrame(), c.frame);
        // The draw after the seed's: from the fixed sequence, within 0..99.
        EXPECT_GE(int(app::game::game_space::OpponentIcons::CURRENT_INDEX), 0);
        EXPECT_LE(int(app::game::game_space::OpponentIcons::CURRENT_INDEX), 99);
        TearDown();
        SetUp();
    }
}

TEST_F(MatchTest, ThePortraitIsTheNearestWholeNumberTo99TimesTheDraw) {
    using app::game::game_space::OpponentIcons;
    struct Case {
        double u;
        int index;
    };
    // The pairs sit on both sides of the rounding point: 99 * 0.00505 = 0.49995 gives 0 and 99 *
    // 0.00506 = 0.50094 gives 1. The half itself goes up, as 99 * 0.5 = 49.5 gives 50.
    for (Case c : {Case{0.0, 0}, Case{0.00505, 0}, Case{0.00506, 1}, Case{0.5, 50}, Case{0.99999, 99}}) {
        random.reset();
        random.push({c.u});
        OpponentIcons::calcIcon();
        EXPECT_EQ(int(OpponentIcons::CURRENT_INDEX), c.index) << c.u;
    }
    // Without the bot nothing draws it.
    OpponentIcons::CURRENT_INDEX = 42;
    GameConfig::AI_2_ENABLED = false;
    // Set again after the boot, since the boot reads the tuning record and the value has to hold
    // when the match screen is made.
    enterMatchWith([] { GameConfig::AI_2_ENABLED = false; });
    EXPECT_EQ(int(OpponentIcons::CURRENT_INDEX), 42);
    EXPECT_FALSE(game->get_game_space_ai()->get_game_ai());
}

TEST_F(MatchTest, SeedRuleBothWays) {
    struct Case {
        bool bot;
        int difficulty;
        double u;
        uint32_t seed;
    };
    // With the bot on at difficulty 0 the draw is ignored and the seed is 0. Otherwise it is the
    // draw times 2147483647, cut to a whole number: 0.5 gives 1073741823.5 and so 1073741823.
    // Without the bot the draw counts even at difficulty 0.
    const Case cases[] = {
        {true, 0, 0.5, 0}, {true, 1, 0.5, 1073741823}, {false, 0, 0.25, 536870911}, {true, 4, 0.999999, 2147481499},
    };
    for (const auto& c : cases) EXPECT_EQ(Game::seedFor(c.bot, c.difficulty, c.u), c.seed);
    // Through the screen: room 1 with few stars is difficulty 2.
    room = 1;
    enterMatch(0.5);
    EXPECT_EQ(game->get_random_seed(), 1073741823u);
}

// The end rules, each case from a fresh match: the side states are set
// directly and the handler's event fires.
TEST_F(MatchTest, EndRuleTable) {
    struct Case {
        const char* name;
        int myPoints, botPoints, myLevel, botLevel;
        const char* event;  // on my side's state
        // 1 for a win, 0 for a loss or a tie, and -1 when the match must go on.
        int win;
        bool knockout;
        const char* jingle;
        int coins;  // from 3
    };
    // A tie differs from a loss in its jingle alone: both leave WIN at 0 and the coins at 3, while
    // a win pays two. A full stack ends the match whatever the points say, so my full stack loses
    // even at 100 to 50. When both sides have reached the target, mine is looked at first.
    const Case cases[] = {
        {"I reach the target", 25000, 0, 3, 3, GameProfile::EVENT_CHANGE_POINTS, 1, true, Game::SOUND_WIN, 5},
        {"the bot reaches it", 0, 25000, 3, 3, GameProfile::EVENT_CHANGE_POINTS, 0, true, Game::SOUND_LOSE, 3},
        {"both: my side first", 25000, 25000, 3, 3, GameProfile::EVENT_CHANGE_POINTS, 1, true, Game::SOUND_WIN, 5},
        {"my stack full", 100, 50, 10, 3, GameProfile::EVENT_CHANGE_LEVEL, 0, true, Game::SOUND_LOSE, 3},
        {"my stack full, equal points", 50, 50, 10, 3, GameProfile::EVENT_CHANGE_LEVEL, 0, true, Game::SOUND_TIE, 3},
        {"the bot's stack full", 0, 50, 3, 10, GameProfile::EVENT_CHANGE_LEVEL, 1, true, Game::SOUND_WIN, 5},
        {"clock, ahead", 70, 60, 3, 3, GameProfile::EVENT_GAME_TIME_ZERO, 1, false, Game::SOUND_WIN, 5},
        {"clock, tie", 60, 60, 3, 3, GameProfile::EVENT_GAME_TIME_ZERO, 0, false, Game::SOUND_TIE, 3},
        {"clock, behind", 0, 60, 3, 3, GameProfile::EVENT_GAME_TIME_ZERO, 0, false, Game::SOUND_LOSE, 3},
        {"points below the target", 24999, 0, 3, 3, GameProfile::EVENT_CHANGE_POINTS, -1, false, "", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enterMatch();
        auto& profile = *root().app_profile;
        profile.coins = 3;
        const int played = profile.played_games;
        auto& me = *game->get_my_profile();
        auto& bot = *game->get_opponent_profile();
        // Set quietly: only the case's own event decides.
        me.get_eventDispatcher()->clear();
        bot.get_eventDispatcher()->clear();
        me.set_points(c.myPoints);
        bot.set_points(c.botPoints);
        me.set_level(c.myLevel);
        bot.set_level(c.botLevel);
        // Held as a string so that the comparisons below go by the text and not by the pointer.
        const std::string ev = c.event;
        // With the dispatchers cleared nothing reaches the match by itself, so its handler is
        // called directly.
        if (ev == GameProfile::EVENT_CHANGE_POINTS) game->change_points(*core::types::make<Event>(ev));
        else if (ev == GameProfile::EVENT_CHANGE_LEVEL) game->change_level(*core::types::make<Event>(ev));
        else game->game_time_zero(*core::types::make<Event>(ev));
        if (c.win < 0) {
            EXPECT_FALSE(game->get_is_end());
        } else {
            EXPECT_TRUE(game->get_is_end());
            EXPECT_EQ(DialogStars::WIN, c.win);
            EXPECT_EQ(DialogStars::KNOCKOUT, c.knockout);
            EXPECT_EQ(core::SoundData::current_background, c.jingle);
            EXPECT_EQ(core::SoundData::TIME_CHANGE, 0.25);
            EXPECT_EQ(game->get_game_space()->get_state(), GameSpace::STATE_END);
            EXPECT_EQ(game->get_game_space_ai()->get_state(), GameSpace::STATE_END);
            EXPECT_FALSE(game->get_game_space_ai()->get_game_ai()) << "the bot is dropped";
            // Counted once for a win and for a loss alike.
            EXPECT_EQ(profile.played_games, played + 1);
        }
        // Outside the branch, so that the case without an end is checked for an untouched purse
        // too.
        EXPECT_EQ(profile.coins, c.coins);
        TearDown();
        SetUp();
    }
}

TEST_F(MatchTest, AWinAfterAReserveCoinPaysOneAndCoinsStopAtFive) {
    enterMatch();
    auto& profile = *root().app_profile;
    profile.coins = 2;
    // With this flag set a win pays one coin instead of two, so 2 becomes 3 and not 4.
    profile.reserve_game = true;
    game->game_win(false);
    EXPECT_EQ(profile.coins, 3);
    TearDown();
    SetUp();
    enterMatch();
    root().app_profile->coins = 5;
    // The stored record is read after the coins are set and again after the win. A missing record
    // reads as empty both times, so the comparison holds in that case as well.
    const std::string before = store.read("tol_vane", "app_profile").value_or("");
    game->game_win(true);
    EXPECT_EQ(root().app_profile->coins, 5);
    EXPECT_EQ(store.read("tol_vane", "app_profile").value_or(""), before) << "no change, no save";
}

// One end under two forced triggers: a loss by my full stack, then, inside
// the same chain, the bot's stack full (or my points at the target). Only
// the first end counts: no coins after the loss, one game played, and the
// loss stays the result.
TEST_F(MatchTest, ReplayTwoEndsInOneChainOnlyTheFirstCounts) {
    struct Second {
        const char* name;
        int botLevel, myPoints;
    };
    // One second trigger would turn the result into a win by the bot's full stack, the other by my
    // points. The value that is not under test stays below its limit: level 3 or 0 points.
    for (Second s : {Second{"the bot's stack full", 10, 0}, Second{"my points at the target", 3, 25000}}) {
        SCOPED_TRACE(s.name);
        enterMatch();
        release();
        tick(40);
        auto& profile = *root().app_profile;
        profile.coins = 3;
        const int played = profile.played_games;
        auto& me = *game->get_my_profile();
        auto& bot = *game->get_opponent_profile();
        me.set_points(100);
        // The bot is ahead, so the first end is a plain loss and not a tie, which the jingle
        // checked below tells apart.
        bot.set_points(500);
        // A listener of my level that reaches the other ends in the same
        // dispatch, as a removal walk or a push in a chain does.
        me.get_eventDispatcher()->addEventListener(
            GameProfile::EVENT_CHANGE_LEVEL, Listener::of(nullptr, "chain", [&](Event&) {
                bot.set_level(s.botLevel);
                me.set_points(s.myPoints);
            }));
        // This single call starts the whole chain: my full stack ends the match, then the listener
        // above sets off the second trigger before the call returns.
        me.set_level(10);
        EXPECT_EQ(DialogStars::WIN, 0);
        EXPECT_TRUE(DialogStars::KNOCKOUT);
        EXPECT_EQ(profile.coins, 3);
        EXPECT_EQ(profile.played_games, played + 1);
        EXPECT_EQ(core::SoundData::current_background, Game::SOUND_LOSE);
        TearDown();
        SetUp();
    }
}

// Random end triggers in random order, some from inside another's
// dispatch: the first decides, everything later does nothing.
TEST_F(MatchTest, RandomEndTriggersOnlyTheFirstCounts) {
    // The fixed seed makes the twelve rounds the same on each run, so a failing round can be
    // repeated.
    core::types::RandomGenerator r(20261227);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        enterMatch();
        auto& profile = *root().app_profile;
        // Starting from 1, a win gives 3 and a loss leaves 1. A second payment would show, as it
        // would still fit under the limit of five.
        profile.coins = 1;
        const int played = profile.played_games;
        auto& me = *game->get_my_profile();
        auto& bot = *game->get_opponent_profile();
        int first = -1;  // 1 win, 0 loss
        const auto trigger = [&](int kind) {
            // Read before the trigger acts, so that only the one that takes the match from running
            // to ended can record its result. A trigger nested in another's dispatch finds the
            // match already ended and records nothing.
            const bool ended = game->get_is_end();
            int result = -1;
            switch (kind) {
                case 0: me.set_level(10); result = 0; break;
                case 1: bot.set_level(10); result = 1; break;
                case 2: me.set_points(25000); result = 1; break;
                // My points are looked at before the bot's, so the bot reaching the target is a
                // loss only while mine are below it.
                case 3: bot.set_points(25000); result = me.get_points() >= 25000 ? 1 : 0; break;
                default:
                    // Kinds from 4 up all land here. The clock needs strictly more points for a
                    // win, so 0 to 0 is recorded as a loss.
                    me.get_eventDispatcher()->invoke(core::types::make<Event>(GameProfile::EVENT_GAME_TIME_ZERO));
                    result = me.get_points() > bot.get_points() ? 1 : 0;
            }
            if (!ended && game->get_is_end() && first < 0) first = result;
        };
        // One trigger fires a second one from inside its own dispatch.
        const int inner = r.getRange(0, 5);
        me.get_eventDispatcher()->addEventListener(
            GameProfile::EVENT_CHANGE_LEVEL,
            Listener::of(nullptr, "interfere", [&, inner](Event&) { trigger(inner); }));
        // Any one of the kinds is enough to end the match, so the remaining calls reach a match
        // that has already ended.
        for (int i = 0; i < 4; ++i) trigger(r.getRange(0, 5));
        ASSERT_TRUE(game->get_is_end());
        EXPECT_EQ(DialogStars::WIN, first);
        EXPECT_EQ(profile.played_games, played + 1);
        EXPECT_EQ(profile.coins, first == 1 ? 3 : 1);
        TearDown();
        SetUp();
    }
}

TEST_F(MatchTest, TheBotsBoardTicksFirst) {
    enterMatch();
    release();
    std::vector<std::string> order;
    // The player's board gets its listener first, so finding the bot first below comes from the
    // order in which the boards tick and not from the order of registration.
    for (auto* b : {static_cast<GameSpace*>(game->get_game_space()), static_cast<GameSpace*>(game->get_game_space_ai())}) {
        const std::string name = b == game->get_game_space() ? "me" : "bot";
        b->get_eventDispatcher()->addEventListener(GameSpace::EVENT_GAME_UPDATE,
                                                   Listener::of(nullptr, "order", [&order, name](Event&) {
                                                       order.push_back(name);
                                                   }));
    }
    tick();
    EXPECT_EQ(order, (std::vector<std::string>{"bot", "me"}));
}

TEST_F(MatchTest, LeavingTheRootClearsBothSidesDispatchers) {
    enterMatch();
    // The test holds both profiles itself, so their dispatchers can still be read after the match
    // has left the root.
    auto me = game->get_my_profile();
    auto bot = game->get_opponent_profile();
    // Disables one event type so that the last check can tell whether leaving the root lifts that
    // as well as removing the listeners.
    me->get_eventDispatcher()->addEventDisable(GameProfile::EVENT_CHANGE_POINTS);
    root().setFrame(BaseRoot::FRAME_LOBBY);
    tickUntilStopped(100);
    EXPECT_FALSE(game->get_root());
    for (const char* t : {GameProfile::EVENT_CHANGE_LEVEL, GameProfile::EVENT_CHANGE_POINTS,
                          GameProfile::EVENT_ADD_FLYING_PIECE, GameProfile::EVENT_GAME_TIME_ZERO}) {
        EXPECT_EQ(me->get_eventDispatcher()->getCount(t), 0) << t;
        EXPECT_EQ(bot->get_eventDispatcher()->getCount(t), 0) << t;
    }
    EXPECT_FALSE(me->get_eventDispatcher()->isEventDisable(GameProfile::EVENT_CHANGE_POINTS));
}

TEST_F(MatchTest, TheAnalyticsReadTheTieFromTheMatchOnTheRoot) {
    enterMatch();
    EXPECT_TRUE(root().statistics->isTie());
    game->get_opponent_profile()->set_points(60);
    EXPECT_FALSE(root().statistics->isTie());
    // Equal points count as a tie at any height: 60 to 60 here as 0 to 0 at the start. The points
    // are still equal after the match is left, so the final false can only come from the match
    // being gone.
    game->get_my_profile()->set_points(60);
    EXPECT_TRUE(root().statistics->isTie());
    root().setFrame(BaseRoot::FRAME_LOBBY);
    tickUntilStopped(100);
    EXPECT_FALSE(root().statistics->isTie()) << "no match screen on the root";
}

TEST_F(MatchTest, OnlyTheFirstStopOpensTheMatchStart) {
    enterMatch();
    // A marker value: if a later stop opened the match again, the background value would not stay
    // at 0.3.
    core::SoundData::backgroundValue = 0.3;
    root().get_eventDispatcher()->invoke(core::types::make<Event>(BaseRoot::EVENT_STOP));
    EXPECT_EQ(core::SoundData::backgroundValue, 0.3) << "the arrival's stop was the first";
}

TEST_F(MatchTest, SeedZeroDifficultyZeroTheBotsFirstMoveOnRunningTick511) {
    enterMatch();
    // Only the bot's board runs.
    game->get_game_space_ai()->set_is_pause(false);
    GameAI* ai = game->get_game_space_ai()->get_game_ai();
    int n = 0;
    // The limit turns a bot that never moves into a failed comparison instead of an endless loop.
    // n includes the tick of the move itself.
    while (ai->get_count_steps() == 0 && n < 2000) {
        step();
        ++n;
    }
    EXPECT_EQ(n, 511);
}

// A replay: the seed, the player's input at its ticks, the state at tick N.
struct Replay {
    const char* name;
    double u;
    struct Input {
        // The tick counts from 1, and the swap is asked for just before that tick runs. Inputs
        // have to be listed in ascending order of tick.
        int tick, x1, y1, x2, y2;
    };
    std::vector<Input> inputs;
    int ticks;
    const char* grid;  // the player's grid at the last tick, row 9 first
    int points;
};

TEST_F(MatchTest, ReplaysOfPlayerSwapsReachTheirState) {
    // (0, 0) and (2, 0) are not neighbours, so that swap is refused, and the next one lines up
    // nothing and is undone. Before the third, row 1 reads 040431344; the 4 coming down from (6,
    // 2) makes it 040431444. The three 4s go for 60 points, the 2 1 2 beneath them rise into row
    // 1, and 4 5 5 enter row 0.
    const Replay cases[] = {
        {"seed 0: a swap refused, one undone, one making 4 4 4 in row 1",
         0.5,
         {{40, 0, 0, 2, 0}, {40, 0, 0, 1, 0}, {45, 6, 2, 6, 1}},
         120,
         "........./........./........./........./........./........./........./451145351/040431212/031135455/",
         60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enterMatch(c.u);
        release();
        size_t next = 0;
        for (int t = 1; t <= c.ticks; ++t) {
            // A loop and not a single test, because several inputs may share a tick, as the two on
            // tick 40 do.
            while (next < c.inputs.size() && c.inputs[next].tick == t) {
                const auto& in = c.inputs[next++];
                game->get_game_space()->changePiecesByCoord(in.x1, in.y1, in.x2, in.y2);
            }
            step();
        }
        std::string g;
        GameSpace* b = game->get_game_space();
        for (int y = 9; y >= 0; --y) {
            for (int x = 0; x < 9; ++x) {
                auto* p = b->getPiece(x, y);
                // The piece's type becomes one digit and an empty cell a dot, so a row is nine
                // characters followed by a slash.
                g += p ? char('0' + p->getType()) : '.';
            }
            g += "/";
        }
        EXPECT_EQ(g, c.grid);
        EXPECT_EQ(game->get_my_profile()->get_points(), c.points);
        TearDown();
        SetUp();
    }
}

// Taps through the platform's pointer: the piece buttons hear them through
// the hit test. Seed 0: tapping (6, 2) and then (6, 1) makes 4 4 4 in row 1.
TEST_F(MatchTest, TwoTapsOnThePlayersBoardSwapAndScore) {
    enterMatch();
    release();
    // The first fill rests after 30 ticks, so by 40 the pieces can be swapped.
    for (int i = 0; i < 40; ++i) step();
    const auto at = [](int c, int r) {
        // 142.75 is the board's own y, and rows count upwards while y grows downwards. Cell (6, 2)
        // comes to 42.95 + 414 = 456.95 and 846.95 - 148 = 698.95.
        return std::make_pair(42.95 + 69 * c, 142.75 + 704.2 - 74 * r);
    };
    auto [x1, y1] = at(6, 2);
    auto [x2, y2] = at(6, 1);
    tap(x1, y1);
    // The first tap gets a tick of its own, so the selection can be seen before the second tap
    // uses it up.
    step();
    EXPECT_TRUE(game->get_game_space()->get_select_button());
    tap(x2, y2);
    for (int i = 0; i < 20; ++i) step();
    EXPECT_EQ(game->get_my_profile()->get_points(), 60);
    EXPECT_FALSE(game->get_game_space()->get_select_button());
}

// A drag through the platform's pointer: 25 units right of a piece of row
// 1, the swap asked for in the tick the finger gets there; on seed 0 it
// makes nothing and comes undone with its sound.
TEST_F(MatchTest, ADragOnThePlayersBoardSwapsOncePerPress) {
    enterMatch();
    release();
    for (int i = 0; i < 40; ++i) step();
    GameSpace* b = game->get_game_space();
    // Follows the piece itself and not the cell, so its column shows both the swap and the way
    // back.
    Ref<app::game::game_space::Pieces> p = b->getPiece(0, 1);
    const double x = 42.95, y = 142.75 + 704.2 - 74;
    input.press(x, y);
    step();
    input.moveTo(x + 25, y);
    step();
    // The piece already belongs to column 1 in the tick of the request, before it has been drawn
    // there. Row 1 then begins 4 0 0 4, which lines up nothing, so the swap has to come undone.
    EXPECT_EQ(p->get_space_x(), 1) << "on its way right";
    // The finger stays down and still 25 units off during these ticks. Ending in column 0 shows
    // that the same press did not ask for the swap again.
    for (int i = 0; i < 30; ++i) step();
    EXPECT_EQ(p->get_space_x(), 0) << "undone";
    EXPECT_EQ(p->get_space_y(), 1);
    input.release(x + 25, y);
    step();
    EXPECT_EQ(game->get_my_profile()->get_points(), 0);
}

// Both boards played by bots to the end.
class BotMatch : public MatchRun {
protected:
    void play(double u) {
        // Both fields are set before enterMatch, which copies them into the configuration before
        // the match screen is made.
        bot_plays_me = true;
        room = 2;  // difficulty 4: a seed from u, quick moves
        enterMatch(u);
        release();
        // Playing also stops at the tick limit, so the tests check that the match really ended.
        playToEnd();
    }
};

TEST_F(BotMatch, ASeedRunTwiceGivesIdenticalTraces) {
    play(0.37);
    ASSERT_TRUE(game->get_is_end());
    // Copied now, because the next enterMatch clears the trace.
    const std::string first = traceText();
    // Guards the comparison below, which two empty traces would pass as well.
    EXPECT_GT(trace.size(), 10u);
    TearDown();
    SetUp();
    play(0.37);
    EXPECT_EQ(traceText(), first);
}

// Checked-in digests: the same in the Release and the sanitizer builds.
TEST_F(BotMatch, TraceDigestsOfFixedSeeds) {
    struct Case {
        double u;
        uint64_t digest;
    };
    const Case cases[] = {
        {0.11, 3307643656530863427ull}, {0.52, 10277436320146114898ull}, {0.93, 318321644148875291ull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.u);
        play(c.u);
        EXPECT_TRUE(game->get_is_end());
        // The digest covers the tick, side and value of each recorded event, so a change in timing
        // alone is enough to alter it. The seed, the tick count and the last event are printed to
        // show where a match went.
        EXPECT_EQ(digest(), c.digest) << "seed " << game->get_random_seed() << " ticks " << ticks << "\n"
                                      << trace.back();
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace match_test
