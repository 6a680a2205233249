/*
 * Turns the callbacks of a TCP connection into events on `eventDispatcher`. The constructor
 * installs the handlers and starts the connection; received bytes pass through a streaming UTF-8
 * decoder, with `tail_` carrying an unfinished character from one chunk to the next. Once `clear`
 * has run, the object has no connection and sending or closing does nothing.
 */
#include "core/types/NetSocket.h"

#include <utility>

#include "core/events/Event.h"
#include "core/events/EventData.h"
#include "core/utils/Trace.h"
#include "core/utils/Utf8.h"
#include "platform/TcpConnection.h"
#include "platform/TcpSocket.h"

namespace core::types {

NetSocket::NetSocket(const std::string& host, int port) : eventDispatcher(make<events::EventDispatcher>()) {
    platform::TcpSocket* sockets = platform::TcpSocket::current();
    if (!sockets) {
        // Only the trace tells of this: no error event is sent, and `f_socket` stays null, so
        // `isConnect` answers false.
        TRACE("NetSocket: no TCP transport; ", host, ":", port, " not connected");
        return;
    }
    // The handlers hold this object plainly: it drops them before it goes
    // (clear, destructor), and they run only on the main thread.
    platform::TcpConnection::Handlers h;
    h.onConnect = [this] { handleConnect(); };
    h.onClose = [this] { handleClose(); };
    h.onData = [this](const std::string& bytes) { handleData(bytes); };
    h.onError = [this](const std::string& message) { handleError(EVENT_ERROR, message); };
    h.onSecurityError = [this](const std::string& message) { handleError(EVENT_ERROR_SECURITY, message); };
    f_socket = sockets->connect(host, port, std::move(h));
}

NetSocket::~NetSocket() { clear(); }

void NetSocket::send(const std::string& text) {
    if (f_socket) f_socket->send(text);
}

bool NetSocket::isConnect() const { return f_socket && f_socket->connected(); }

// Unlike `clear`, this leaves the handlers and `tail_` in place, so listeners can still hear from
// the connection afterwards.
void NetSocket::close() {
    if (f_socket) f_socket->close();
}

void NetSocket::clear() {
    if (!f_socket) return;
    // The connection is moved to a local first, so calls that come back here find no socket, while
    // the local keeps it alive to the end. The handlers go before `close`, or closing could call
    // into an object that is being destroyed.
    std::shared_ptr<platform::TcpConnection> s = std::move(f_socket);
    f_socket.reset();
    s->setHandlers({});
    s->close();
    tail_.clear();
}

// Each handler holds this object for the dispatch: a listener may drop the
// last outside handle.

void NetSocket::handleConnect() {
    Ref<NetSocket> keep(this);
    eventDispatcher->invoke(make<events::Event>(EVENT_CONNECT));
}

void NetSocket::handleClose() {
    Ref<NetSocket> keep(this);
    // Bytes left here can no longer be completed, and kept they would be joined to unrelated data.
    if (!tail_.empty()) {
        TRACE("NetSocket: connection ended inside a character; ", tail_.size(), " bytes dropped");
        tail_.clear();
    }
    eventDispatcher->invoke(make<events::Event>(EVENT_CLOSE));
}

void NetSocket::handleData(const std::string& bytes) {
    Ref<NetSocket> keep(this);
    // The two bytes of "é", C3 A9, may arrive in separate chunks: C3 waits in `tail_` until A9
    // comes. A chunk that completes no character gives an empty text and no event. Chunks are not
    // split or joined into messages here, so a listener must find message borders itself.
    std::string text = utils::Utf8::decodeStream(tail_, bytes);
    if (text.empty()) return;
    eventDispatcher->invoke(make<events::EventData>(EVENT_MESSAGE, Value(std::move(text))));
}

// Both kinds of error come here and differ only in the event type; the connection and `tail_` are
// left as they are.
void NetSocket::handleError(const char* type, const std::string& message) {
    Ref<NetSocket> keep(this);
    TRACE("NetSocket: ", type, ": ", message);
    eventDispatcher->invoke(make<events::EventData>(type, Value(message)));
}

}  // namespace core::types
