#pragma once
// TCP client connections over POSIX sockets. Each connection has a worker
// thread that resolves, connects (non-blocking, with a time-out), reads
// whatever arrives and writes what was queued; notifications go to the main
// thread through MainQueue.

#include <memory>
#include <string>

#include "platform/TcpSocket.h"

namespace platform::sdl {

class PosixTcpSocket : public TcpSocket {
public:
    struct Options {
        int connectTimeoutMs = 10000;
        // The most bytes handed over in one data notification.
        std::size_t maxReadBytes = 1u << 20;
    };

    PosixTcpSocket();
    explicit PosixTcpSocket(Options options);

    std::shared_ptr<TcpConnection> connect(const std::string& host, int port,
                                           TcpConnection::Handlers handlers) override;

private:
    Options options_;
};

}  // namespace platform::sdl
