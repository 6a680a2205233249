#pragma once
// A TCP connection for UTF-8 text that reports what happens on its own
// dispatcher (no owner node): "connect", "close" (ended by the other side),
// "message" with the text that arrived, "error" and "error_security" with the
// transport's description. Events run on the main thread, each on
// `eventDispatcher` only.
//
// A character split between two arrivals is held back until its last byte
// comes, so every "message" carries whole characters; an arrival that
// completes no character gives no "message". Bytes that are not UTF-8 arrive
// as U+FFFD.

#include <memory>
#include <string>

#include "core/events/EventDispatcher.h"
#include "core/types/RefCounted.h"

namespace platform {
class TcpConnection;
}

namespace core::types {

class NetSocket : public RefCounted {
public:
    static constexpr const char* EVENT_CONNECT = "connect";
    static constexpr const char* EVENT_CLOSE = "close";
    static constexpr const char* EVENT_MESSAGE = "message";
    static constexpr const char* EVENT_ERROR = "error";
    static constexpr const char* EVENT_ERROR_SECURITY = "error_security";

    // Starts connecting at once.
    NetSocket(const std::string& host, int port);
    ~NetSocket() override;
    NetSocket(const NetSocket&) = delete;
    NetSocket& operator=(const NetSocket&) = delete;

    // Writes the text's bytes as they stand (no length, no terminator).
    // Nothing when the socket is gone or not connected.
    void send(const std::string& text);
    bool isConnect() const;
    // Ends the connection; the socket and its subscriptions stay.
    void close();
    // Ends the object's use: drops the subscriptions, closes and forgets the
    // socket. Afterwards nothing is dispatched or sent.
    void clear();

    // The transport's connection; null after `clear`.
    std::shared_ptr<platform::TcpConnection> f_socket;
    Ref<events::EventDispatcher> eventDispatcher;

private:
    void handleConnect();
    void handleClose();
    void handleData(const std::string& bytes);
    void handleError(const char* type, const std::string& message);

    // The first bytes of a character whose rest has not arrived yet.
    std::string tail_;
};

}  // namespace core::types
