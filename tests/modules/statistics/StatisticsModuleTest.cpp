// The analytics bridge's root object, linked in and loaded from the bytes
// the program carries, against an HTTP server on 127.0.0.1.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/profile/GameConfig.h"
#include "core/types/Function.h"
#include "core/utils/TraceCapture.h"
#include "modules/statistics/Root.h"
#include "platform/sdl/DlModuleLoader.h"
#include "statistics/StatisticsFixture.h"
#include "support/LoopbackServer.h"
#include "support/MainLoop.h"

namespace {

using namespace std::chrono_literals;
using core::types::Function;
using core::types::make;
using core::types::Object;
using core::types::Ref;
using core::types::Value;
using modules::statistics::AnalyticsClient;
using modules::statistics::Root;
using platform::Settings;
using statistics::Statistics;
using statistics::StatisticsMovieBytes;
using support::LoopbackRecordingServer;
using testing_support::TraceCapture;

const std::string kKey = "feedfacefeedfacefeedfacefeedface";

// Operations are looked up by name as properties of the root. A name that yields no function gives
// a marker text instead of null, so a missing operation cannot pass a test that expects null.
Value call(const Ref<Object>& root, const char* op, const std::vector<Value>& args = {}) {
    Ref<Function> f = root->get(op).asFunction();
    return f ? f->call(args) : Value("<no operation>");
}

// Keeps the order in which the server lists its requests, so comparing the result with a list
// checks order and number as well as content.
std::vector<std::string> bodies(const LoopbackRecordingServer& server) {
    std::vector<std::string> out;
    for (const auto& r : server.requests()) out.push_back(r.body);
    return out;
}

TEST(StatisticsRoot, InitMakesTheClientOnceAndTakesTheId) {
    auto root = make<Root>();
    EXPECT_EQ(call(root, "send", {"early"}), Value("early"));  // before init: nothing to send with
    EXPECT_EQ(call(root, "init", {kKey, 12, Object::of({"endpoint", ""})}), Value(true));
    // Holding a reference keeps the first client alive, so the later comparison cannot be fooled
    // by a new client placed at the same address.
    Ref<AnalyticsClient> first = root->analyticsApi;
    ASSERT_TRUE(first);
    EXPECT_EQ(root->user_id, 12);
    // A second init passes no options object and still succeeds: it replaces the user id, 12
    // becoming 13, but keeps the client made by the first call.
    EXPECT_EQ(call(root, "init", {"other", 13}), Value(true));
    EXPECT_EQ(root->analyticsApi, first);
    EXPECT_EQ(root->user_id, 13);
    EXPECT_EQ(call(root, "send", {"Loading_loaded"}), Value("Loading_loaded"));
    EXPECT_TRUE(call(root, "applicationAdded").isNull());
}

TEST(StatisticsRoot, AnOperationKeptBeyondItsRootDoesNothing) {
    // The function is held outside the scope in which its root lives. A live root echoes the event
    // name even before init, so the null result shows that the call noticed the root was gone.
    Ref<Function> send;
    {
        auto root = make<Root>();
        send = root->get("send").asFunction();
    }
    EXPECT_TRUE(send->call({Value("late")}).isNull());
}

TEST(StatisticsRoot, SendsTheIdItWasGiven) {
    LoopbackRecordingServer server;
    {
        // The server is declared outside this scope and so outlives the root. The wait comes
        // before the scope ends, while the root still holds the client that sends.
        auto root = make<Root>();
        call(root, "init", {kKey, 4096, Object::of({"endpoint", server.url("/e")})});
        call(root, "applicationAdded");
        call(root, "send", {"Game_Win_Bakery_1"});
        ASSERT_TRUE(server.waitFor(2));
    }
    // Exactly two bodies are expected, so init must send nothing by itself. The id 4096 has to
    // appear in both.
    EXPECT_EQ(bodies(server), (std::vector<std::string>{AnalyticsClient::applicationAddedBody(4096),
                                                        AnalyticsClient::eventBody(4096, "Game_Win_Bakery_1")}));
}

// A loader that hands the real one a damaged copy of the bytes.
class DamagingLoader : public platform::ModuleLoader {
public:
    // The function edits the copy in place and may change its length as well as its contents.
    explicit DamagingLoader(std::function<void(std::vector<unsigned char>&)> damage) : damage_(std::move(damage)) {}
    Ref<Object> loadNow(Bytes bytes, Domain domain, std::string& error) override {
        // The copy is a member, so the view passed on stays valid after this call returns, as long
        // as the loader lives and loads nothing else. The caller's bytes are left untouched, which
        // lets each case start from an undamaged module.
        copy_.assign(bytes.begin(), bytes.end());
        damage_(copy_);
        // The view is built after the damage is done, because a resize or clear changes the size
        // that must be passed on.
        return real_.loadNow(Bytes(copy_.data(), copy_.size()), domain, error);
    }

private:
    std::function<void(std::vector<unsigned char>&)> damage_;
    std::vector<unsigned char> copy_;
    platform::sdl::DlModuleLoader real_;
};

using StatisticsModuleTest = statistics_test::StatisticsFixture;

TEST_F(StatisticsModuleTest, TheModuleLoadsFromItsBytesAndItsEventsReachTheService) {
    LoopbackRecordingServer server;
    // Endpoint, key and random value are all in place before the Statistics object is made, since
    // the id and the first message come from them without a further call from the test.
    settings_.set(Settings::Key::AnalyticsEndpoint, server.url("/events"));
    settings_.set(Settings::Key::AnalyticsApiKey, kKey);
    random_.push({0.25});
    platform::sdl::DlModuleLoader loader;
    // Declared after the loader, so it is destroyed first and the loader outlives the time it is
    // in force.
    platform::ModuleLoader::Scope in_force(&loader);
    ASSERT_FALSE(StatisticsMovieBytes::data().empty());
    {
        auto stats = make<Statistics>();
        // Construction does not bind at once. The bridge is bound only while the main queue is
        // drained, so the test has to drain before it relies on the id.
        EXPECT_FALSE(stats->isBound());
        ASSERT_TRUE(support::drainUntil([&] { return stats->isBound(); }));
        EXPECT_EQ(stats->get_user_id(), 536870911);  // floor(0.25 x 2147483647)
        EXPECT_TRUE(stats->loadingLoaded());
        app::profile::GameConfig::LOBBY_INDEX = 1;
        stats->booster1plus1();
        // Three requests for two calls: binding sends the application-added message on its own,
        // ahead of the events.
        ASSERT_TRUE(server.waitFor(3));
    }
    // Taken after the wrapper has been destroyed, so anything sent up to that point is included in
    // the comparison.
    const auto got = server.requests();
    EXPECT_EQ(bodies(server), (std::vector<std::string>{AnalyticsClient::applicationAddedBody(536870911),
                                                        AnalyticsClient::eventBody(536870911, "Loading_loaded"),
                                                        AnalyticsClient::eventBody(536870911, "Booster_1+1_PetStore_1")}));
    for (const auto& r : got) {
        EXPECT_EQ(r.line, "POST /events HTTP/1.1");
        EXPECT_NE(r.headers.find("X-Api-Key: " + kKey), std::string::npos);
    }
}

// The game never waits for the service: while it sits on a request, the
// wrapper goes on ticking and sending; then every event arrives, in order.
TEST_F(StatisticsModuleTest, AHeldServiceHoldsNoTickAndLosesNoEvent) {
    LoopbackRecordingServer server;
    // The hold is set before the wrapper exists, so that even the very first message goes
    // unanswered.
    server.hold();
    settings_.set(Settings::Key::AnalyticsEndpoint, server.url("/events"));
    settings_.set(Settings::Key::AnalyticsApiKey, kKey);
    // Gives the id used below: 0.5 x 2147483647 = 1073741823.5, rounded down to 1073741823.
    random_.push({0.5});
    platform::sdl::DlModuleLoader loader;
    platform::ModuleLoader::Scope in_force(&loader);
    std::vector<std::string> expected = {AnalyticsClient::applicationAddedBody(1073741823)};
    {
        auto stats = make<Statistics>();
        ASSERT_TRUE(support::drainUntil([&] { return stats->isBound(); }));
        ASSERT_TRUE(server.waitFor(1));  // the application-added message, held
        // Every pass drains the queue and records one push while the first request is still held.
        // The push counter ends the event name, so tick 7 must give Slide_Bakery_7, and a lost or
        // swapped event would show.
        for (int tick = 1; tick <= 30; ++tick) {
            platform::MainQueue::instance().drain();
            stats->pressedPush();
            expected.push_back(AnalyticsClient::eventBody(1073741823, "Slide_Bakery_" + std::to_string(tick)));
        }
        // Requests go out one at a time: 30 events are waiting, yet the server has seen only the
        // unanswered first one.
        EXPECT_EQ(server.count(), 1u);
        EXPECT_EQ(stats->get_num_push_in_game(), 30);
        // Each push writes the store once, without waiting for the service, and binding adds no
        // write of its own.
        EXPECT_EQ(store_.writeCount(), 30);
        server.release();
        // After the release all 31 messages must arrive: the application-added one and the 30
        // pushes.
        ASSERT_TRUE(server.waitFor(expected.size()));
    }
    EXPECT_EQ(bodies(server), expected);
}

// Without an endpoint the bridge still binds (there is no support test):
// counters, id and record behave as with one.
TEST_F(StatisticsModuleTest, WithoutAnEndpointTheBridgeBindsAndSendsNothing) {
    // No endpoint is set in this test, and the real loader is used, so only the sending differs
    // from the tests above.
    platform::sdl::DlModuleLoader loader;
    platform::ModuleLoader::Scope in_force(&loader);
    auto stats = make<Statistics>();
    ASSERT_TRUE(support::drainUntil([&] { return stats->isBound(); }));
    EXPECT_TRUE(stats->loadingLoaded());
    EXPECT_TRUE(store_.read("tol_vane", "statistics").has_value());
}

TEST_F(StatisticsModuleTest, ADamagedModuleLeavesAnalyticsOffAndTheGameRunning) {
    struct Case {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> damage;
    };
    // The damage covers a module reduced to its first third, one with every bit of its second byte
    // flipped, and one with no bytes at all.
    const Case cases[] = {
        {"cut short", [](std::vector<unsigned char>& b) { b.resize(b.size() / 3); }},
        {"bad magic", [](std::vector<unsigned char>& b) { b[1] ^= 0xFF; }},
        {"no bytes", [](std::vector<unsigned char>& b) { b.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DamagingLoader loader(c.damage);
        platform::ModuleLoader::Scope in_force(&loader);
        // The capture starts before the wrapper is made, so it sees the load failure. A fresh one
        // for each case keeps the expected count at one.
        TraceCapture trace;
        auto stats = make<Statistics>();
        // A failed load offers no state to wait for, so the queue is drained for a fixed time
        // before checking that nothing was bound.
        support::drainFor(50ms);
        EXPECT_FALSE(stats->isBound());
        EXPECT_EQ(trace.count("statistics: the bridge module did not load"), 1u);
        EXPECT_FALSE(stats->loadingLoaded());
        // Counting goes on without the bridge, but nothing is written. The store is shared by the
        // three cases, so the zero below covers the earlier ones too, and each new wrapper counts
        // from 1 again.
        stats->matchOnLoaded();
        EXPECT_EQ(stats->get_num_game_amount(), 1);
        EXPECT_EQ(store_.writeCount(), 0);
    }
}

}  // namespace
