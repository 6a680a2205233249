/*
 * Opens real TCP connections over the loopback interface and checks which callbacks they report,
 * and in what order. Each test gives a connection the handlers of a Log, lets the main thread
 * deliver queued work through the support helpers, and then compares the whole event list, so a
 * surplus report fails as well as a missing one. The tests cover an echoed exchange, a hang-up by
 * the server, failed connects and a connection dropped with reports still pending.
 */
#include "platform/sdl/PosixTcpSocket.h"

#include <gtest/gtest.h>

#include "support/LoopbackServer.h"
#include "support/MainLoop.h"

namespace {

using namespace std::chrono_literals;
using platform::TcpConnection;
using platform::sdl::PosixTcpSocket;
using support::LoopbackServer;

// What a connection reported, in order.
struct Log {
    std::vector<std::string> events;
    std::string data;

    // The handlers capture this, so a Log must keep its address and stay alive for as long as they
    // can be called.
    TcpConnection::Handlers handlers() {
        TcpConnection::Handlers h;
        h.onConnect = [this] { events.push_back("connect"); };
        h.onClose = [this] { events.push_back("close"); };
        // Bytes are joined instead of logged as events, because TCP may split or merge them and
        // the event list must not depend on that.
        h.onData = [this](const std::string& b) { data += b; };
        h.onError = [this](const std::string& m) { events.push_back("error"); };
        h.onSecurityError = [this](const std::string& m) { events.push_back("security"); };
        return h;
    }
    bool has(const char* e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
};

TEST(PosixTcpSocket, EchoesBytesAndStaysQuietAfterClosingItself) {
    LoopbackServer server(support::echoSession());
    PosixTcpSocket sockets;
    Log log;
    auto c = sockets.connect("127.0.0.1", server.port(), log.handlers());
    EXPECT_FALSE(c->connected());
    c->send("too early");  // not connected yet: dropped
    ASSERT_TRUE(support::drainUntil([&] { return log.has("connect"); }));
    EXPECT_TRUE(c->connected());
    // Two- and four-byte UTF-8 characters: 6 + 2 + 1 + 4 = 13 bytes, and size() counts bytes, as
    // the wait below needs.
    const std::string text = "hello \xC3\xBC \xF0\x9F\x98\x80";
    c->send(text);
    ASSERT_TRUE(support::drainUntil([&] { return log.data.size() >= text.size(); }));
    EXPECT_EQ(log.data, text);
    c->close();
    EXPECT_FALSE(c->connected());
    // A wrong close report would come late, so time is given for it before the list is compared.
    support::drainFor(100ms);
    EXPECT_EQ(log.events, (std::vector<std::string>{"connect"}));
}

TEST(PosixTcpSocket, ReportsTheOtherSideHangingUp) {
    LoopbackServer server([](int fd, const std::atomic<bool>&) { LoopbackServer::writeAll(fd, "bye"); });
    PosixTcpSocket sockets;
    Log log;
    auto c = sockets.connect("127.0.0.1", server.port(), log.handlers());
    ASSERT_TRUE(support::drainUntil([&] { return log.has("close"); }));
    EXPECT_EQ(log.events, (std::vector<std::string>{"connect", "close"}));
    EXPECT_EQ(log.data, "bye");
    EXPECT_FALSE(c->connected());
}

TEST(PosixTcpSocket, ReportsFailuresToConnectAsErrors) {
    struct Case {
        const char* name;
        std::string host;
        int port;
    };
    const Case cases[] = {
        {"refused", "127.0.0.1", LoopbackServer::closedPort()},
        {"port 0", "127.0.0.1", 0},
        {"port too large", "127.0.0.1", 70000},
        {"no host", "", 80},
    };
    PosixTcpSocket sockets;
    // Sized up front: the handlers point into these elements, and a growing vector would move
    // them.
    std::vector<Log> logs(std::size(cases));
    std::vector<std::shared_ptr<TcpConnection>> conns;
    for (size_t i = 0; i < std::size(cases); ++i)
        conns.push_back(sockets.connect(cases[i].host, cases[i].port, logs[i].handlers()));
    ASSERT_TRUE(support::drainUntil([&] {
        for (auto& l : logs)
            if (l.events.empty()) return false;
        return true;
    }));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(logs[i].events, (std::vector<std::string>{"error"}));
        EXPECT_FALSE(conns[i]->connected());
    }
}

TEST(PosixTcpSocket, DroppingTheConnectionSilencesWhatWasOnItsWay) {
    LoopbackServer server([](int fd, const std::atomic<bool>& stop) {
        LoopbackServer::writeAll(fd, "unread");
        LoopbackServer::pause(stop, 200ms);
    });
    PosixTcpSocket sockets;
    Log log;
    // Emptied first, so that the wait below wakes for this connection's work and not for leftovers
    // of an earlier test.
    platform::MainQueue::instance().drain();
    auto c = sockets.connect("127.0.0.1", server.port(), log.handlers());
    // Let the worker connect and read without delivering anything yet.
    ASSERT_TRUE(platform::MainQueue::instance().wait(2s));
    // The first notice may be the connect alone; the pause gives the bytes time to arrive too.
    std::this_thread::sleep_for(50ms);
    c.reset();
    support::drainFor(50ms);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(log.data, "");
}

}  // namespace
