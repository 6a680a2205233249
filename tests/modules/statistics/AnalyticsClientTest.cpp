/*
 * Runs the analytics client against an HTTP server on the loopback address, and checks its JSON
 * text and its endpoint rule without a connection. Messages go from the calling thread into a
 * bounded queue, from which a worker posts them one after the other. The tests therefore wait
 * twice: for the server to have the request, then for the client's own counter, which moves only
 * after the answer. Holding the server's answer keeps the worker busy, so that what is queued,
 * dropped or abandoned can be counted exactly.
 */
#include "modules/statistics/AnalyticsClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/utils/TraceCapture.h"
#include "support/LoopbackServer.h"

namespace {

using namespace std::chrono_literals;
using core::types::make;
using core::types::Ref;
using modules::statistics::AnalyticsClient;
using support::LoopbackRecordingServer;
using support::LoopbackServer;
using testing_support::TraceCapture;

// The tests search headers and trace lines for this text, so it must not turn up there by chance.
const std::string kKey = "0123456789abcdef0123456789abcdef";

// The total of 20 s lies well above the 5 s allowed in QuitEndsTheWorkerWithinItsWait, so that
// test cannot pass merely because the held request timed out.
AnalyticsClient::Options to(const std::string& endpoint) {
    AnalyticsClient::Options o;
    o.endpoint = endpoint;
    o.connectTimeoutMs = 2000;
    o.totalTimeoutMs = 20000;
    return o;
}

// Keeps the server's order, so one comparison checks both the content and the sequence.
std::vector<std::string> bodies(const LoopbackRecordingServer& server) {
    std::vector<std::string> out;
    for (const auto& r : server.requests()) out.push_back(r.body);
    return out;
}

// Polls on the calling thread and asks done() before looking at the clock, so a condition that
// already holds succeeds even with a limit of 0. Returns false once the limit has passed; callers
// must assert on it.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

TEST(AnalyticsClientBody, NamesAreEscapedAndKeptWhole) {
    struct Case {
        std::string name;
        std::string quoted;
    };
    const Case cases[] = {
        {"Loading_loaded", "\"Loading_loaded\""},
        {"Booster_1+1_Bakery_3", "\"Booster_1+1_Bakery_3\""},
        {"coins_purchased_\"x\"\\y", "\"coins_purchased_\\\"x\\\"\\\\y\""},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8D\xB0", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8D\xB0\""},
        {"a\nb\tc\x01", "\"a\\nb\\tc\\u0001\""},
        {"broken\xC3", "\"broken\\ufffd\""},
        {"over\xC0\xAFlong", "\"over\\ufffd\\ufffdlong\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AnalyticsClient::quote(c.name), c.quoted);
    }
    EXPECT_EQ(AnalyticsClient::eventBody(1073741823, "Game_Win_PetStore_2"),
              R"({"user_id":1073741823,"event":"Game_Win_PetStore_2"})");
    // An id of 0 is written out like any other, not left out.
    EXPECT_EQ(AnalyticsClient::applicationAddedBody(0), R"({"user_id":0,"application_added":true})");
}

TEST(AnalyticsClientBody, OnlyHttpsOrLoopbackHttpIsAnEndpoint) {
    struct Case {
        const char* endpoint;
        bool accepted;
    };
    // The host must match as a whole: 127.0.0.1.example.test only begins like the loopback
    // address. A user name in the address, an empty host, and spaces or line breaks are refused
    // even with https, as a line break could add a header to the request.
    const Case cases[] = {
        {"https://events.example.test/track", true},
        {"https://events.example.test:8443", true},
        {"http://127.0.0.1:8080/e", true},
        {"http://localhost/e", true},
        {"http://[::1]:9/e", true},
        {"http://events.example.test/track", false},  // the key would travel in the clear
        {"http://127.0.0.1.example.test/", false},
        {"https://user:pw@events.example.test/", false},
        {"ftp://events.example.test/", false},
        {"https:///path", false},
        {"https://events.example.test/a b", false},
        {"https://events.example.test/\r\nX: y", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endpoint);
        EXPECT_EQ(AnalyticsClient::acceptedEndpoint(c.endpoint), c.accepted);
    }
}

TEST(AnalyticsClient, WithoutAnEndpointItSendsNothing) {
    for (const char* endpoint : {"", "http://events.example.test/track"}) {
        // Made before the client, so that a line traced by the constructor is caught too.
        TraceCapture trace;
        AnalyticsClient client(kKey, to(endpoint));
        EXPECT_FALSE(client.enabled());
        client.trackApplicationAdded(1);
        client.trackEvent(1, "Loading_loaded");
        // With the client disabled, messages are not even counted as dropped.
        EXPECT_EQ(client.delivered() + client.failed() + client.dropped(), 0u);
        // One line for the client's whole life, not one per message, and it must not repeat the
        // refused endpoint.
        ASSERT_EQ(trace.lines.size(), 1u);
        EXPECT_EQ(trace.lines[0].find("example"), std::string::npos) << trace.lines[0];
    }
}

TEST(AnalyticsClient, PostsEachMessageWithTheKeyInAHeaderOnly) {
    LoopbackRecordingServer server;
    // Outlives the client in the block below, so lines traced while it shuts down are searched for
    // the key as well.
    TraceCapture trace;
    {
        auto client = make<AnalyticsClient>(kKey, to(server.url("/track")));
        client->trackApplicationAdded(77);
        client->trackEvent(77, "OutOfCoins_\"BUY\"_+1_\xC3\xA9");
        ASSERT_TRUE(server.waitFor(2));
        // The server has the request before the client has the answer, so waitFor() alone would
        // not settle this counter.
        ASSERT_TRUE(waitUntil([&] { return client->delivered() == 2; }));
    }
    const auto got = server.requests();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].body, R"({"user_id":77,"application_added":true})");
    EXPECT_EQ(got[1].body, "{\"user_id\":77,\"event\":\"OutOfCoins_\\\"BUY\\\"_+1_\xC3\xA9\"}");
    for (const auto& r : got) {
        // The exact request line, together with the exact bodies above, shows that the key is in
        // neither the address nor the content.
        EXPECT_EQ(r.line, "POST /track HTTP/1.1");
        EXPECT_NE(r.headers.find("X-Api-Key: " + kKey + "\r\n"), std::string::npos) << r.headers;
        EXPECT_NE(r.headers.find("Content-Type: application/json"), std::string::npos);
    }
    for (const auto& line : trace.lines) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
}

// The main thread never waits for the network: while the service sits on a
// request, more messages queue up, and then all of them go out in order.
TEST(AnalyticsClient, AHeldRequestHoldsNobodyAndTheOrderStays) {
    LoopbackRecordingServer server;
    server.hold();
    auto client = make<AnalyticsClient>(kKey, to(server.url("/e")));
    client->trackApplicationAdded(5);
    // The first message must be in flight before the others are queued; otherwise the count of 1
    // below would prove nothing.
    ASSERT_TRUE(server.waitFor(1));
    std::vector<std::string> expected = {AnalyticsClient::applicationAddedBody(5)};
    for (int i = 1; i <= 20; ++i) {
        const std::string name = "Slide_Bakery_" + std::to_string(i);
        client->trackEvent(5, name);
        expected.push_back(AnalyticsClient::eventBody(5, name));
    }
    // Twenty messages are waiting, yet no second request has begun: the worker sends one at a
    // time.
    EXPECT_EQ(server.count(), 1u);
    EXPECT_EQ(client->delivered(), 0u);
    server.release();
    ASSERT_TRUE(server.waitFor(expected.size()));
    ASSERT_TRUE(waitUntil([&] { return client->delivered() == expected.size(); }));
    EXPECT_EQ(bodies(server), expected);
    // Holds only while the default queueLimit has room for the 20 waiting messages.
    EXPECT_EQ(client->dropped(), 0u);
}

TEST(AnalyticsClient, AFullQueueDropsAndTracesOnce) {
    LoopbackRecordingServer server;
    server.hold();
    AnalyticsClient::Options o = to(server.url("/e"));
    // The message being sent takes no place in the queue. Of the ten that follow, e0 to e3 fill
    // the four places and e4 to e9 are dropped, which makes 6: the newest are lost, not the
    // oldest.
    o.queueLimit = 4;
    auto client = make<AnalyticsClient>(kKey, o);
    client->trackEvent(1, "held");
    ASSERT_TRUE(server.waitFor(1));  // the worker sits on it; the queue is empty
    TraceCapture trace;
    for (int i = 0; i < 10; ++i) client->trackEvent(1, "e" + std::to_string(i));
    EXPECT_EQ(client->dropped(), 6u);
    EXPECT_EQ(trace.count("queue is full"), 1u);
    server.release();
    // The held message and the four queued ones.
    ASSERT_TRUE(server.waitFor(5));
    ASSERT_TRUE(waitUntil([&] { return client->delivered() == 5; }));
    const std::vector<std::string> expected = {AnalyticsClient::eventBody(1, "held"), AnalyticsClient::eventBody(1, "e0"),
                                               AnalyticsClient::eventBody(1, "e1"), AnalyticsClient::eventBody(1, "e2"),
                                               AnalyticsClient::eventBody(1, "e3")};
    EXPECT_EQ(bodies(server), expected);
    // Room again: the next message goes, and a later overflow traces anew.
    client->trackEvent(1, "after");
    ASSERT_TRUE(server.waitFor(6));
}

TEST(AnalyticsClient, ARefusedConnectionLosesOnlyItsMessage) {
    // Nothing listens on this port yet; the server made further down takes the same one, so the
    // same client finds it there.
    const int port = LoopbackServer::closedPort();
    auto client = make<AnalyticsClient>(kKey, to("http://127.0.0.1:" + std::to_string(port) + "/e"));
    client->trackEvent(3, "lost");
    ASSERT_TRUE(waitUntil([&] { return client->failed() == 1; }));
    LoopbackRecordingServer server(200, port);
    ASSERT_EQ(server.port(), port);
    // The capture opens after failed() has reached 1, so the trace expected below has to come out
    // later than that count.
    TraceCapture trace;
    client->trackEvent(3, "kept");
    ASSERT_TRUE(server.waitFor(1));
    ASSERT_TRUE(waitUntil([&] { return client->delivered() == 1; }));
    EXPECT_EQ(bodies(server), std::vector<std::string>{AnalyticsClient::eventBody(3, "kept")});
    EXPECT_EQ(trace.count("not reaching the service"), 1u);
    // The port stands for the endpoint here, which must not appear in the trace.
    for (const auto& line : trace.lines) EXPECT_EQ(line.find(std::to_string(port)), std::string::npos) << line;
}

TEST(AnalyticsClient, AnErrorAnswerCountsAsLost) {
    LoopbackRecordingServer server(503);
    auto client = make<AnalyticsClient>(kKey, to(server.url("/e")));
    client->trackEvent(3, "a");
    client->trackEvent(3, "b");
    ASSERT_TRUE(waitUntil([&] { return client->failed() == 2; }));
    // Two requests for two messages: an error answer is not followed by another try.
    EXPECT_EQ(server.count(), 2u);
}

// At quit the worker gets a bounded time for what is queued, then gives up
// on a service that never answers.
TEST(AnalyticsClient, QuitEndsTheWorkerWithinItsWait) {
    LoopbackRecordingServer server;
    server.hold();
    AnalyticsClient::Options o = to(server.url("/e"));
    o.quitWaitMs = 200;
    auto client = make<AnalyticsClient>(kKey, o);
    for (int i = 0; i < 3; ++i) client->trackEvent(1, "e");
    // From here one message is in flight and two are queued.
    ASSERT_TRUE(server.waitFor(1));
    const auto start = std::chrono::steady_clock::now();
    // Drops the only reference, so the client's destructor runs here and must return although the
    // answer never comes.
    client.reset();
    // The held request would last the server's whole life (a minute).
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    // The two queued messages were given up, not sent after the wait.
    EXPECT_EQ(server.count(), 1u);
}

TEST(AnalyticsClient, QuitLetsTheQueueGoOutFirst) {
    LoopbackRecordingServer server;
    AnalyticsClient::Options o = to(server.url("/e"));
    // Far more than five local requests need, so the wait does not cut the queue short.
    o.quitWaitMs = 10000;
    {
        AnalyticsClient client(kKey, o);
        for (int i = 0; i < 5; ++i) client.trackEvent(1, "e" + std::to_string(i));
    }
    // Needs no waitFor(): the destructor at the end of the block returns only after the queue has
    // gone out.
    EXPECT_EQ(server.count(), 5u);
}

}  // namespace
