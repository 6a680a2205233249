// The bridge binds late or never: what the wrapper does meanwhile, and the
// order of the calls once it binds.

#include "core/utils/TraceCapture.h"
#include "statistics/StatisticsFixture.h"

namespace statistics_test {
namespace {

using testing_support::TraceCapture;

using StatisticsBinding = StatisticsFixture;

TEST_F(StatisticsBinding, BindsOnALaterTurnWithTheSettingsThenReportsTheInstallFirst) {
    settings_.set(platform::Settings::Key::AnalyticsApiKey, "0123456789abcdef0123456789abcdef");
    settings_.set(platform::Settings::Key::AnalyticsEndpoint, "https://events.example.test/e");
    random_.push({0.5});
    provideBridge();
    TraceCapture trace;
    auto s = make<Statistics>();
    // The load has completed already, but the completion waits for the loop.
    EXPECT_EQ(loader_.requests().size(), 1u);
    EXPECT_EQ(loader_.requests()[0].domain, platform::ModuleLoader::Domain::Fresh);
    EXPECT_FALSE(s->isBound());
    EXPECT_TRUE(bridge_.calls.empty());
    turn();
    EXPECT_TRUE(s->isBound());
    EXPECT_EQ(bridge_.calls, (std::vector<std::string>{
                                 "init(0123456789abcdef0123456789abcdef,1073741823,https://events.example.test/e)",
                                 "applicationAdded"}));
    s->loadingLoaded();
    for (const auto& line : trace.lines) {
        EXPECT_EQ(line.find("0123456789abcdef"), std::string::npos) << line;
        EXPECT_EQ(line.find("example.test"), std::string::npos) << line;
    }
}

// The intro asks every tick until the answer is true: "Loading_loaded"
// goes once, on the first tick after binding. Events before are lost, but
// their counters rose, and the record takes them with the first event out.
TEST_F(StatisticsBinding, EventsBeforeBindingAreLostTheirCountersStay) {
    random_.push({0.5});
    provideBridge();
    loader_.hold();  // the module takes its time
    auto s = make<Statistics>();
    int ticks = 0;
    bool loaded = false;
    // A tick as the intro sees it: the main loop's turn, then its poll.
    auto tick = [&] {
        turn();
        ++ticks;
        if (!loaded) loaded = s->loadingLoaded();
    };
    for (int i = 0; i < 5; ++i) tick();
    EXPECT_FALSE(loaded);
    s->matchOnLoaded();
    s->outOfCoinsLoaded();
    EXPECT_EQ(s->get_num_game_amount(), 1);
    EXPECT_FALSE(hasRecord());
    EXPECT_EQ(store_.writeCount(), 0);
    loader_.release();
    EXPECT_FALSE(s->isBound());
    tick();  // the completion arrives in this tick's turn, before the poll
    EXPECT_TRUE(loaded);
    for (int i = 0; i < 3; ++i) tick();
    s->matchOnLoaded();
    EXPECT_EQ(bridge_.calls, (std::vector<std::string>{"init(,1073741823,)", "applicationAdded", "Loading_loaded",
                                                       "MatchOn_loaded_2"}));
    EXPECT_NE(record().find(R"("num_seen_out_of_coins":"1")"), std::string::npos) << record();
    EXPECT_NE(record().find(R"("num_game_amount":"2")"), std::string::npos) << record();
    EXPECT_EQ(store_.writeCount(), 2);
}

TEST_F(StatisticsBinding, ABridgeThatNeverLoadsLeavesEverythingOff) {
    TraceCapture trace;
    auto s = make<Statistics>();  // the loader knows no such bytes
    for (int i = 0; i < 10; ++i) {
        turn();
        EXPECT_FALSE(s->loadingLoaded());
    }
    s->gameWon();
    EXPECT_EQ(s->get_num_game_won(), 1);
    EXPECT_FALSE(s->isBound());
    EXPECT_EQ(s->get_user_id(), -1);
    EXPECT_EQ(store_.writeCount(), 0);
    EXPECT_EQ(trace.count("statistics: the bridge module did not load"), 1u);
}

TEST_F(StatisticsBinding, WithoutAModuleLoaderTheServiceIsOff) {
    platform::ModuleLoader::Scope none(nullptr);
    TraceCapture trace;
    auto s = make<Statistics>();
    turn();
    EXPECT_FALSE(s->loadingLoaded());
    EXPECT_EQ(trace.count("no module loader"), 1u);
}

TEST_F(StatisticsBinding, AWrapperGoneBeforeItsCompletionIsLeftAlone) {
    provideBridge();
    make<Statistics>();  // dropped at once
    turn();
    loader_.hold();
    make<Statistics>();  // dropped while its load waits
    loader_.release();
    turn();
    EXPECT_TRUE(bridge_.calls.empty());
}

TEST_F(StatisticsBinding, ABridgeThatThrowsStillCountsAsSent) {
    bridge_.throwOnSend = true;
    bridge_.throwOnInit = true;
    TraceCapture trace;
    auto s = bound();
    EXPECT_EQ(trace.count("the bridge's init failed"), 1u);
    EXPECT_TRUE(s->loadingLoaded());
    s->resignLoaded();
    EXPECT_EQ(bridge_.events(), (std::vector<std::string>{"Loading_loaded", "Resign_Loaded_1"}));
    EXPECT_EQ(record(), s->recordText());
    EXPECT_EQ(store_.writeCount(), 2);
    EXPECT_EQ(trace.lines.size(), 1u);  // the failing sends are dropped without a word
}

TEST_F(StatisticsBinding, BindsOncePerRun) {
    auto s = bound();
    s->load_complete(bridge_.make());
    EXPECT_EQ(bridge_.calls, (std::vector<std::string>{"init(," + std::to_string(s->get_user_id()) + ",)",
                                                       "applicationAdded"}));
}

TEST_F(StatisticsBinding, ABridgeWithoutOperationsBindsAndSendsNothing) {
    loader_.provide(statistics::StatisticsMovieBytes::data(), [] { return make<Object>(); });
    TraceCapture trace;
    auto s = make<Statistics>();
    turn();
    EXPECT_TRUE(s->isBound());
    EXPECT_EQ(trace.count("the bridge has no operation"), 2u);  // init, applicationAdded
    EXPECT_TRUE(s->loadingLoaded());
    EXPECT_TRUE(hasRecord());
}

}  // namespace
}  // namespace statistics_test
