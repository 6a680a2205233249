/*
 * Makes scripted connections and remembers them for the test.
 */
#include "platform/headless/HeadlessTcpSocket.h"

namespace platform::headless {

std::shared_ptr<TcpConnection> HeadlessTcpSocket::connect(const std::string& host, int port,
                                                          TcpConnection::Handlers handlers) {
    auto c = std::make_shared<HeadlessTcpConnection>(host, port);
    c->setHandlers(std::move(handlers));
    // Kept as a weak pointer, so this list does not prolong the connection's life: the caller must
    // hold the returned pointer.
    connections.push_back(c);
    return c;
}

std::shared_ptr<HeadlessTcpConnection> HeadlessTcpSocket::last() const {
    return connections.empty() ? nullptr : connections.back().lock();
}

}  // namespace platform::headless
