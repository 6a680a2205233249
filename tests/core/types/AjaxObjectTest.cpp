/*
 * Checks how a text request reports its outcome: a request starts when the object is made, and its
 * result reaches one of two callbacks only when the main queue is drained. The fixture answers
 * from scripted replies, while the last test fetches from a local server through the curl
 * transport. The transport is a process-wide setting, so each test that installs one puts the
 * previous one back at its end.
 */
#include "core/types/AjaxObject.h"

#include <gtest/gtest.h>

#include "platform/headless/HeadlessHttp.h"
#include "platform/sdl/CurlHttp.h"
#include "support/LoopbackServer.h"
#include "support/MainLoop.h"

namespace {

using core::types::AjaxObject;
using core::types::Function;
using core::types::make;
using core::types::Ref;
using core::types::Value;
using platform::MainQueue;

// Records the calls of the two callbacks as "complete:<body>" / "error:<text>".
struct Calls {
    std::vector<std::string> seen;
    // Both callbacks capture this, so a Calls object must stay where it is and outlive the
    // delivery of its requests.
    Ref<Function> complete = Function::of([this](const std::vector<Value>& a) {
        seen.push_back("complete:" + a.at(0).toText());
        return Value();
    });
    Ref<Function> error = Function::of([this](const std::vector<Value>& a) {
        seen.push_back("error:" + a.at(0).toText());
        return Value();
    });
};

class AjaxObjectScripted : public ::testing::Test {
protected:
    void SetUp() override {
        MainQueue::instance().drain();
        previous_ = platform::Http::install(&http_);
        http_.reply("http://example.test/a", "alpha");
        // A lone E9 byte is not valid UTF-8, so this body is expected to arrive with U+FFFD (EF BF
        // BD) in its place.
        http_.reply("http://example.test/latin1", "caf\xE9");
        http_.fail("http://example.test/down", "HTTP status 503");
    }
    void TearDown() override {
        MainQueue::instance().drain();
        platform::Http::install(previous_);
    }

    platform::headless::HeadlessHttp http_;
    platform::Http* previous_ = nullptr;
};

TEST_F(AjaxObjectScripted, StartsAtOnceAndCallsExactlyOneCallbackOnceLater) {
    const struct {
        std::string url;
        std::string expect;
    } cases[] = {
        {"http://example.test/a", "complete:alpha"},
        {"http://example.test/latin1", "complete:caf\xEF\xBF\xBD"},
        {"http://example.test/down", "error:"},
        {"http://example.test/unscripted", "error:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        Calls calls;
        {
            // The only named reference ends with this block, before the queue is drained, so
            // delivery must not depend on the caller keeping the object.
            auto a = make<AjaxObject>(c.url, "ignored", calls.complete, calls.error);
            EXPECT_EQ(http_.requests.back(), c.url);
            EXPECT_EQ(a->loader, &http_);
        }
        EXPECT_TRUE(calls.seen.empty());
        MainQueue::instance().drain();
        // A second drain would expose a callback that was queued twice.
        MainQueue::instance().drain();
        EXPECT_EQ(calls.seen, std::vector<std::string>{c.expect});
    }
}

TEST_F(AjaxObjectScripted, AbsentCallbacksAreSkipped) {
    Calls calls;
    // Each request here lacks the callback its outcome needs: the failing one has only complete,
    // the succeeding one only error.
    make<AjaxObject>("http://example.test/down", "", calls.complete);
    make<AjaxObject>("http://example.test/a", "", nullptr, calls.error);
    MainQueue::instance().drain();
    EXPECT_TRUE(calls.seen.empty());
}

TEST(AjaxObject, WithoutATransportTheRequestFails) {
    auto* previous = platform::Http::install(nullptr);
    Calls calls;
    auto a = make<AjaxObject>("http://example.test/a", "", calls.complete, calls.error);
    EXPECT_EQ(a->loader, nullptr);
    MainQueue::instance().drain();
    EXPECT_EQ(calls.seen, std::vector<std::string>{"error:"});
    platform::Http::install(previous);
}

TEST(AjaxObject, OverLoopbackAnErrorStatusGoesToOnError) {
    support::LoopbackHttpServer server({{"/text", {200, "fine", {}}}, {"/missing", {404, "not found page", {}}}});
    platform::sdl::CurlHttp http;
    auto* previous = platform::Http::install(&http);
    MainQueue::instance().drain();
    Calls ok, missing;
    make<AjaxObject>(server.url("/text"), "", ok.complete, ok.error);
    make<AjaxObject>(server.url("/missing"), "", missing.complete, missing.error);
    // The replies may come in either order, so the wait ends once both have been recorded.
    EXPECT_TRUE(support::drainUntil([&] { return !ok.seen.empty() && !missing.seen.empty(); }));
    EXPECT_EQ(ok.seen, std::vector<std::string>{"complete:fine"});
    // The 404 page's body is not handed on; the error callback gets an empty text.
    EXPECT_EQ(missing.seen, std::vector<std::string>{"error:"});
    platform::Http::install(previous);
}

}  // namespace
