#pragma once
// Opens TCP client connections.

#include <memory>
#include <string>

#include "platform/Service.h"
#include "platform/TcpConnection.h"

namespace platform {

class TcpSocket : public Service<TcpSocket> {
public:
    // Starts connecting to host:port. The outcome arrives later through the
    // handlers: connect, or an error (refused, unknown host, time-out, bad
    // port). Never null.
    virtual std::shared_ptr<TcpConnection> connect(const std::string& host, int port,
                                                   TcpConnection::Handlers handlers) = 0;
};

}  // namespace platform
