#pragma once
// TCP for tests: connections that a test plays the other side of. The
// scripting calls post their notifications to MainQueue, as a transport on
// its own thread would; they arrive at the next drain.

#include <memory>
#include <string>
#include <vector>

#include "platform/TcpSocket.h"

namespace platform::headless {

class HeadlessTcpConnection : public TcpConnection {
public:
    HeadlessTcpConnection(std::string host, int port) : host(std::move(host)), port(port) {}

    // The other side's moves.
    void accept() { postConnect(); }
    void receive(std::string bytes) { postData(std::move(bytes)); }
    void hangUp() { postClose(); }
    void fail(std::string message) { postError(std::move(message)); }
    void failSecurity(std::string message) { postSecurityError(std::move(message)); }

    const std::string host;
    const int port;
    // Every byte written, in order.
    std::string sent;
    // How many times this side stopped the transport.
    int shutdowns = 0;

protected:
    void write(std::string bytes) override { sent += bytes; }
    void shutdown() override { ++shutdowns; }
};

class HeadlessTcpSocket : public TcpSocket {
public:
    std::shared_ptr<TcpConnection> connect(const std::string& host, int port,
                                           TcpConnection::Handlers handlers) override;

    // The most recent connection while its owner still holds it, else null.
    std::shared_ptr<HeadlessTcpConnection> last() const;

    // Every connection opened, held weakly.
    std::vector<std::weak_ptr<HeadlessTcpConnection>> connections;
};

}  // namespace platform::headless
