/*
 * Runs the curl client against an HTTP server on the loopback interface and checks which of the
 * two callbacks comes, and when. request() starts a transfer and binds its callbacks to an
 * Outcome; the tests then pump the main loop until that Outcome is filled. The callbacks hold the
 * Outcome by reference, so it has to live until the request has ended or the client is gone.
 */
#include "platform/sdl/CurlHttp.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/LoopbackServer.h"
#include "support/MainLoop.h"

namespace {

using namespace std::chrono_literals;
using platform::sdl::CurlHttp;
using support::LoopbackHttpServer;

// `calls` counts both callbacks together, so a request that reports twice, or as success and
// failure, shows as 2. The optionals tell an empty body from no body.
struct Outcome {
    int calls = 0;
    std::optional<std::string> body;
    std::optional<std::string> error;
};

// A GET, or with a limit of its own a byte GET, whose outcome lands in `out`.
void request(CurlHttp& http, const std::string& url, Outcome& out, std::size_t limit = 0) {
    auto done = [&out](const std::string& b) {
        ++out.calls;
        out.body = b;
    };
    auto failed = [&out](const std::string& e) {
        ++out.calls;
        out.error = e;
    };
    // Zero means a plain GET, so a byte GET with a limit of 0 cannot be made through this helper.
    if (limit)
        http.getBytes(url, limit, done, failed);
    else
        http.get(url, done, failed);
}

// 300 ms ends the request for a page that takes 3 s, and 64 bytes is well under the 1000-byte
// page, so both limits are hit without a long wait.
CurlHttp::Options quick() {
    CurlHttp::Options o;
    o.connectTimeoutMs = 2000;
    o.totalTimeoutMs = 300;
    o.maxBodyBytes = 64;
    return o;
}

TEST(CurlHttp, DeliversTheBodyOnTheMainThreadAfterGetReturns) {
    LoopbackHttpServer server({{"/hello", {200, "h\xC3\xA9llo w\xC3\xB6rld", {}}}});
    CurlHttp http(quick());
    Outcome out;
    request(http, server.url("/hello"), out);
    EXPECT_EQ(out.calls, 0);
    ASSERT_TRUE(support::drainUntil([&] { return out.calls > 0; }));
    // Goes on pumping after the first callback, to catch a second one.
    support::drainFor(50ms);
    EXPECT_EQ(out.calls, 1);
    EXPECT_EQ(out.body, "h\xC3\xA9llo w\xC3\xB6rld");
}

struct Failure {
    const char* name;
    std::string path;       // on the test server; empty for `url`
    std::string url;        // used as it stands when `path` is empty
    std::string mentions;   // part of the error text
};

TEST(CurlHttp, ReportsEveryFailureAsAnErrorAndNeverAsSuccess) {
    LoopbackHttpServer server({{"/broken", {500, "oops", {}}},
                               {"/gone", {410, "", {}}},
                               {"/slow", {200, "late", 3s}},
                               {"/big", {200, std::string(1000, 'x'), {}}}},
                              8);
    const std::string refused = "http://127.0.0.1:" + std::to_string(support::LoopbackServer::closedPort()) + "/";
    // An empty `mentions` matches every text, as find("") gives 0; those cases ask just for some
    // error. "imed out" fits either case of the first letter.
    const Failure cases[] = {
        {"404", "/missing", "", "404"},
        {"500", "/broken", "", "500"},
        {"410 without body", "/gone", "", "410"},
        {"time-out", "/slow", "", "imed out"},
        {"body over the limit", "/big", "", "64 bytes"},
        {"refused", "", refused, ""},
        {"other scheme", "", "ftp://127.0.0.1/x", ""},
        {"local file", "", "file:///etc/hostname", ""},
        {"not an address", "", "::::", ""},
    };
    CurlHttp http(quick());
    // Sized before the requests start: the callbacks keep references to the elements, which growth
    // would move.
    std::vector<Outcome> outs(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        request(http, cases[i].path.empty() ? cases[i].url : server.url(cases[i].path), outs[i]);
    ASSERT_TRUE(support::drainUntil([&] {
        for (auto& o : outs)
            if (o.calls == 0) return false;
        return true;
    }));
    support::drainFor(50ms);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(outs[i].calls, 1);
        EXPECT_FALSE(outs[i].body.has_value());
        ASSERT_TRUE(outs[i].error.has_value());
        EXPECT_NE(outs[i].error->find(cases[i].mentions), std::string::npos) << *outs[i].error;
    }
}

TEST(CurlHttp, DroppingTheClientStopsRunningRequestsWithoutCallbacks) {
    LoopbackHttpServer server({{"/slow", {200, "late", 5s}}});
    Outcome out;
    {
        CurlHttp::Options o = quick();
        // Longer than the server's 5 s, so that no time-out can end the request before the client
        // goes at the end of the block.
        o.totalTimeoutMs = 10000;
        CurlHttp http(o);
        request(http, server.url("/slow"), out);
        support::drainFor(100ms);
    }
    support::drainFor(50ms);
    EXPECT_EQ(out.calls, 0);
}

}  // namespace

namespace {

// Bytes come back unchanged, NUL and high bytes included, and each request
// may have a smaller limit than the client's own.
TEST(CurlHttp, GetBytesKeepsTheBytesAndItsOwnLimit) {
    // The length is given because the NUL after PNG would end a C string at 4 bytes.
    const std::string binary("\x89PNG\0\x01\xFF\xFE", 8);
    LoopbackHttpServer server({{"/bin", {200, binary, {}}}, {"/forty", {200, std::string(40, 'x'), {}}}}, 8);
    CurlHttp http(quick());
    // 39 against a body of 40 is one byte too few, while 40 is just enough: a body as long as the
    // limit is still allowed.
    struct Case {
        const char* path;
        std::size_t limit;
        bool ok;
    } cases[] = {{"/bin", 8, true}, {"/forty", 40, true}, {"/forty", 39, false}, {"/forty", 1000, true}};
    for (const auto& c : cases) {
        Outcome out;
        request(http, server.url(c.path), out, c.limit);
        ASSERT_TRUE(support::drainUntil([&] { return out.calls > 0; }));
        EXPECT_EQ(out.body.has_value(), c.ok) << c.path << " " << c.limit;
        if (c.ok && std::string(c.path) == "/bin") {
            EXPECT_EQ(*out.body, binary);
        }
    }
}

}  // namespace
