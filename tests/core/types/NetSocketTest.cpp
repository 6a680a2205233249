/*
 * Checks which events a socket dispatches and which bytes it sends, first over a scripted
 * connection and then over a real loopback connection. A transport has to be installed before the
 * socket is made, since construction already opens the connection through it. The scripted peer's
 * actions and the socket's events meet on the main queue, so a test scripts some arrivals, drains
 * the queue and then compares the recorded events in order. Whoever installs a transport puts the
 * previous one back at the end.
 */
#include "core/types/NetSocket.h"

#include <gtest/gtest.h>

#include "core/events/EventData.h"
#include "platform/headless/HeadlessTcpSocket.h"
#include "platform/sdl/PosixTcpSocket.h"
#include "support/LoopbackServer.h"
#include "support/MainLoop.h"

namespace {

using namespace std::chrono_literals;
using core::events::Event;
using core::events::EventData;
using core::events::Listener;
using core::types::make;
using core::types::NetSocket;
using core::types::Ref;
using platform::MainQueue;
using platform::headless::HeadlessTcpSocket;

// Every event of the five types that a socket dispatched, as "type" or
// "type:data".
struct Recorder {
    std::vector<std::string> seen;

    // The listeners keep a pointer to this recorder, so it has to stay alive and in place for as
    // long as the socket can dispatch.
    void listen(NetSocket& s) {
        for (const char* type : {NetSocket::EVENT_CONNECT, NetSocket::EVENT_CLOSE, NetSocket::EVENT_MESSAGE,
                                 NetSocket::EVENT_ERROR, NetSocket::EVENT_ERROR_SECURITY})
            s.eventDispatcher->addEventListener(type, Listener::of(nullptr, "recorder", [this](Event& e) {
                // Events without data fail the cast and are recorded by type alone, such as
                // "connect"; a message holding "ab" becomes "message:ab".
                auto* d = dynamic_cast<EventData*>(&e);
                seen.push_back(d ? e.type + ":" + d->data.toText() : e.type);
            }));
    }
};

class NetSocketScripted : public ::testing::Test {
protected:
    // Work left over from an earlier test is drained first so that it cannot reach this one. The
    // scripted transport goes in before the socket is made, and the recorder is attached before
    // the peer does anything, so no event is missed. If the last assertion fails, the test body is
    // skipped but TearDown still runs.
    void SetUp() override {
        MainQueue::instance().drain();
        previous_ = platform::TcpSocket::install(&sockets_);
        socket_ = make<NetSocket>("example.test", 4242);
        recorder_.listen(*socket_);
        peer_ = sockets_.last();
        ASSERT_TRUE(peer_);
    }
    // The handles go first and the queue is drained while `sockets_` is still installed. The
    // previous transport must be back before the fixture is destroyed, or the global pointer would
    // refer to a dead member.
    void TearDown() override {
        socket_.reset();
        peer_.reset();
        MainQueue::instance().drain();
        platform::TcpSocket::install(previous_);
    }

    HeadlessTcpSocket sockets_;
    platform::TcpSocket* previous_ = nullptr;
    Ref<NetSocket> socket_;
    // Shared ownership lets the tests read `sent` and `shutdowns` even after the socket has let go
    // of its connection.
    std::shared_ptr<platform::headless::HeadlessTcpConnection> peer_;
    Recorder recorder_;
};

TEST_F(NetSocketScripted, ConnectsToTheGivenAddressAndReportsEachArrivalAsOneMessage) {
    EXPECT_EQ(peer_->host, "example.test");
    EXPECT_EQ(peer_->port, 4242);
    EXPECT_FALSE(socket_->isConnect());
    peer_->accept();
    MainQueue::instance().drain();
    EXPECT_TRUE(socket_->isConnect());
    // Both arrivals are queued before the next drain, yet they stay two messages and are not
    // joined.
    peer_->receive("ab");
    peer_->receive("c");
    peer_->hangUp();
    MainQueue::instance().drain();
    EXPECT_EQ(recorder_.seen, (std::vector<std::string>{"connect", "message:ab", "message:c", "close"}));
    EXPECT_FALSE(socket_->isConnect());
}

// An incomplete tail is held back and put in front of the next arrival. C3 waits for A9, then F0
// 9F waits through 98 until 80 completes the four bytes. An arrival that completes no character
// dispatches nothing. A byte that cannot start a character, FF, is replaced by U+FFFD, which is EF
// BF BD in UTF-8.
TEST_F(NetSocketScripted, KeepsCharactersSplitBetweenArrivalsWhole) {
    peer_->accept();
    peer_->receive("a\xC3");          // "é" cut after its first byte
    // The literal is split because a hex escape takes as many hex digits as follow, and "b" is one
    // of them.
    peer_->receive("\xA9" "b\xF0\x9F");  // ... and a 4-byte one cut twice
    peer_->receive("\x98");           // completes nothing: no message
    peer_->receive("\x80!");
    peer_->receive("\xFF");           // not UTF-8
    MainQueue::instance().drain();
    EXPECT_EQ(recorder_.seen, (std::vector<std::string>{"connect", "message:a", "message:\xC3\xA9" "b",
                                                        "message:\xF0\x9F\x98\x80!",
                                                        "message:\xEF\xBF\xBD"}));
}

TEST_F(NetSocketScripted, ReportsErrorsWithTheTransportsDescription) {
    peer_->fail("connection refused");
    MainQueue::instance().drain();
    EXPECT_EQ(recorder_.seen, (std::vector<std::string>{"error:connection refused"}));
    EXPECT_FALSE(socket_->isConnect());

    // A second socket becomes the transport's last connection, while `peer_` still refers to the
    // first. It needs its own recorder to keep the two event lists apart.
    auto other = make<NetSocket>("example.test", 843);
    Recorder r;
    r.listen(*other);
    sockets_.last()->failSecurity("not allowed");
    MainQueue::instance().drain();
    EXPECT_EQ(r.seen, (std::vector<std::string>{"error_security:not allowed"}));
}

TEST_F(NetSocketScripted, SendsTheTextsBytesOnlyWhileConnected) {
    // Text sent before the connection is up is dropped, not kept for later: "early" is absent from
    // the bytes the peer finally holds.
    socket_->send("early");
    peer_->accept();
    MainQueue::instance().drain();
    socket_->send("h\xC3\xA9");
    socket_->send("");
    socket_->send("llo");
    EXPECT_EQ(peer_->sent, "h\xC3\xA9llo");
}

TEST_F(NetSocketScripted, CloseEndsTheConnectionButKeepsTheSocket) {
    peer_->accept();
    MainQueue::instance().drain();
    // This arrival is queued but not yet dispatched when the socket closes, and it must not
    // surface afterwards. A local close raises no "close" event either, unlike the peer hanging
    // up.
    peer_->receive("late");
    socket_->close();
    MainQueue::instance().drain();
    EXPECT_FALSE(socket_->isConnect());
    EXPECT_TRUE(socket_->f_socket);
    EXPECT_EQ(peer_->shutdowns, 1);
    socket_->send("x");
    EXPECT_EQ(peer_->sent, "");
    EXPECT_EQ(recorder_.seen, (std::vector<std::string>{"connect"}));
}

// Unlike close, clear also gives up `f_socket`. Every later call is then harmless, and repeating
// clear or close does not shut the connection down a second time.
TEST_F(NetSocketScripted, AfterClearNothingIsDispatchedSentOrClosed) {
    peer_->accept();
    MainQueue::instance().drain();
    peer_->receive("on its way");
    socket_->clear();
    EXPECT_FALSE(socket_->f_socket);
    EXPECT_FALSE(socket_->isConnect());
    EXPECT_EQ(peer_->shutdowns, 1);
    socket_->send("x");
    socket_->close();
    socket_->clear();
    MainQueue::instance().drain();
    EXPECT_EQ(peer_->sent, "");
    EXPECT_EQ(peer_->shutdowns, 1);
    EXPECT_EQ(recorder_.seen, (std::vector<std::string>{"connect"}));
}

TEST_F(NetSocketScripted, AListenerMayDropTheLastHandleToItsSocket) {
    // The handle released here is the last one, so the socket has to survive its own dispatch. The
    // second arrival is already queued by then and must be discarded with it.
    socket_->eventDispatcher->addEventListener(NetSocket::EVENT_MESSAGE,
                                               Listener::of(nullptr, "drop", [this](Event&) { socket_.reset(); }));
    peer_->accept();
    peer_->receive("one");
    peer_->receive("two");
    MainQueue::instance().drain();
    EXPECT_FALSE(socket_);
    EXPECT_EQ(recorder_.seen, (std::vector<std::string>{"connect", "message:one"}));
}

// With no transport installed there is no connection object, and send and close simply return.
TEST(NetSocket, WithoutATransportItIsInertFromTheStart) {
    auto* previous = platform::TcpSocket::install(nullptr);
    auto s = make<NetSocket>("127.0.0.1", 1);
    EXPECT_FALSE(s->f_socket);
    EXPECT_FALSE(s->isConnect());
    s->send("x");
    s->close();
    platform::TcpSocket::install(previous);
}

// Over real sockets: the server sends a text cut inside a character, waits
// for the client's word that the first part was read, then sends the rest.
TEST(NetSocket, OverLoopbackASplitCharacterArrivesWholeAndEchoesComeBack) {
    using support::LoopbackServer;
    // TCP keeps no message boundaries, so without the wait for "next" both halves could arrive in
    // one read and the split would go untested.
    LoopbackServer server([](int fd, const std::atomic<bool>& stop) {
        if (!LoopbackServer::writeAll(fd, "caf\xC3")) return;
        if (LoopbackServer::readSome(fd, stop) != "next") return;
        if (!LoopbackServer::writeAll(fd, "\xA9 \xE2\x82")) return;
        if (LoopbackServer::readSome(fd, stop) != "next") return;
        if (!LoopbackServer::writeAll(fd, "\xAC")) return;
        // Then an echo of whatever comes.
        for (std::string got; !(got = LoopbackServer::readSome(fd, stop)).empty();)
            if (!LoopbackServer::writeAll(fd, got)) return;
    });
    platform::sdl::PosixTcpSocket sockets;
    auto* previous = platform::TcpSocket::install(&sockets);
    MainQueue::instance().drain();
    {
        // The inner block destroys the recorder and the socket before the previous transport is
        // put back.
        auto s = make<NetSocket>("127.0.0.1", server.port());
        Recorder r;
        r.listen(*s);
        int messages = 0;
        s->eventDispatcher->addEventListener(NetSocket::EVENT_MESSAGE, Listener::of(nullptr, "ack", [&](Event&) {
            // The third message gets no answer because the server is echoing by then, and "next"
            // would come back as an extra message.
            if (++messages <= 2) s->send("next");
        }));
        ASSERT_TRUE(support::drainUntil([&] { return messages == 3; }));
        EXPECT_EQ(r.seen, (std::vector<std::string>{"connect", "message:caf", "message:\xC3\xA9 ",
                                                    "message:\xE2\x82\xAC"}));
        s->send("\xE6\x97\xA5\xE6\x9C\xAC");
        std::string echoed;
        // The echo may arrive in several pieces, so the text is rebuilt on each poll. Entries 0 to
        // 3 are the connect and the three messages already checked, 8 is the length of "message:",
        // and the two characters take 3 bytes each.
        ASSERT_TRUE(support::drainUntil([&] {
            echoed.clear();
            for (size_t i = 4; i < r.seen.size(); ++i) echoed += r.seen[i].substr(8);
            return echoed.size() >= 6;
        }));
        EXPECT_EQ(echoed, "\xE6\x97\xA5\xE6\x9C\xAC");
        s->clear();
    }
    platform::TcpSocket::install(previous);
}

}  // namespace
