/*
 * Moves a transport's notifications to the main thread and turns them into handler calls there.
 * Each post function packs its kind and text into a MainQueue task; when the task runs, deliver
 * first updates the state and then calls the matching handler. The flags connected_ and ended_ are
 * touched on the main thread alone, so they need no lock.
 */
#include "platform/TcpConnection.h"

#include <utility>

#include "core/utils/Trace.h"
#include "platform/MainQueue.h"

namespace platform {

void TcpConnection::send(std::string_view bytes) {
    if (!connected_) {
        TRACE("socket: send while not connected, ", bytes.size(), " bytes dropped");
        return;
    }
    if (bytes.empty()) return;
    write(std::string(bytes));
}

void TcpConnection::close() {
    // Set before shutdown(), so that deliver drops both the tasks already queued and whatever the
    // transport posts while it stops.
    ended_ = true;
    connected_ = false;
    shutdown();
}

void TcpConnection::postConnect() { post(Kind::Connect, {}); }
void TcpConnection::postClose() { post(Kind::Close, {}); }
void TcpConnection::postData(std::string bytes) { post(Kind::Data, std::move(bytes)); }
void TcpConnection::postError(std::string message) { post(Kind::Error, std::move(message)); }
void TcpConnection::postSecurityError(std::string message) {
    post(Kind::SecurityError, std::move(message));
}

void TcpConnection::post(Kind kind, std::string text) {
    // Empty until a shared_ptr owns the object: a notification posted from a constructor would be
    // lost.
    std::weak_ptr<TcpConnection> self = weak_from_this();
    MainQueue::instance().post([self, kind, text = std::move(text)] {
        if (std::shared_ptr<TcpConnection> c = self.lock()) c->deliver(kind, text);
    });
}

void TcpConnection::deliver(Kind kind, const std::string& text) {
    if (ended_) return;
    if (kind == Kind::Connect) {
        // Set before the handler runs, so that onConnect can already send.
        connected_ = true;
    } else if (kind != Kind::Data) {
        ended_ = true;
        connected_ = false;
    }
    // Each handler is called through a copy: it may replace the handlers or
    // drop the last outside handle (the caller holds one for the call).
    switch (kind) {
        case Kind::Connect:
            if (auto h = handlers_.onConnect) h();
            break;
        case Kind::Close:
            if (auto h = handlers_.onClose) h();
            break;
        case Kind::Data:
            if (auto h = handlers_.onData) h(text);
            break;
        case Kind::Error:
            if (auto h = handlers_.onError) h(text);
            break;
        case Kind::SecurityError:
            if (auto h = handlers_.onSecurityError) h(text);
            break;
    }
}

}  // namespace platform
