/*
 * Runs each connection on its own worker thread and lets other threads steer it through a small
 * shared state. Callers append to the outbox or set the stop flag under the mutex, then write a
 * byte to a pipe; the worker polls that pipe together with the socket, so either one ends its wait
 * early. The worker alone opens, reads, writes and closes the socket, and passes results on as
 * posted notifications. The order is fixed: handlers are set, then the worker starts, and
 * destruction stops and joins it before the pipe is closed.
 */
#include "platform/sdl/PosixTcpSocket.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/MainQueue.h"

namespace platform::sdl {

namespace {

std::string errorText(const char* what, int err) {
    return std::string(what) + ": " + std::strerror(err);
}

class PosixTcpConnection : public TcpConnection {
public:
    // Both ends are non-blocking: a full pipe must not stall a caller, and draining must end when
    // the pipe is empty. If the pipe cannot be made, both ends are -1 and start() reports it.
    explicit PosixTcpConnection(PosixTcpSocket::Options options) : options_(options) {
        if (::pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
    }

    // The worker uses the pipe, the mutex and the outbox, so it is joined before any of them is
    // closed or destroyed.
    ~PosixTcpConnection() override {
        stop();
        if (worker_.joinable()) worker_.join();
        for (int fd : wake_)
            if (fd >= 0) ::close(fd);
    }

    void start(std::string host, int port) {
        if (wake_[0] < 0) {
            postError("socket: no wake-up channel");
            return;
        }
        worker_ = std::thread([this, host = std::move(host), port] { run(host, port); });
    }

protected:
    void write(std::string bytes) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            outbox_ += bytes;
        }
        wake();
    }

    void shutdown() override { stop(); }

private:
    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake();
    }

    void wake() {
        if (wake_[1] < 0) return;
        const char b = 1;
        // The result does not matter when the pipe is full: a byte is already waiting there and
        // wakes the worker just as well.
        [[maybe_unused]] ssize_t n = ::write(wake_[1], &b, 1);
    }

    bool stopping() {
        std::lock_guard<std::mutex> lock(mutex_);
        return stopping_;
    }

    void drainWake() {
        char buf[64];
        while (::read(wake_[0], buf, sizeof buf) > 0) {
        }
    }

    // Waits for `events` on fd, or a wake-up; returns the fd's revents, 0 on
    // a wake-up or time-out.
    short waitFor(int fd, short events, int timeoutMs) {
        pollfd fds[2] = {{fd, events, 0}, {wake_[0], POLLIN, 0}};
        int r;
        do {
            r = ::poll(fds, 2, timeoutMs);
        } while (r < 0 && errno == EINTR);
        // Drained before the caller looks at the shared state again, so a byte written after this
        // point ends the next wait and no change is missed.
        if (fds[1].revents) drainWake();
        return r > 0 ? fds[0].revents : 0;
    }

    // Returns a connected socket, or -1 after posting the error (or when
    // stopped).
    int open(const std::string& host, int port) {
        if (host.empty() || port <= 0 || port > 65535) {
            postError("socket: bad address " + host + ":" + std::to_string(port));
            return -1;
        }
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_NUMERICSERV;
        addrinfo* found = nullptr;
        const std::string service = std::to_string(port);
        if (int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0) {
            postError(std::string("socket: cannot resolve ") + host + ": " + ::gai_strerror(rc));
            return -1;
        }
        std::string failure = "socket: no address for " + host;
        // One deadline covers all addresses together: with 10000 ms, a first address that fails
        // after 4000 ms leaves 6000 ms for the others. Resolving is over by now and is not
        // counted.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.connectTimeoutMs);
        int fd = -1;
        for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
            if (stopping()) break;
            int s = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
            if (s < 0) {
                failure = errorText("socket", errno);
                continue;
            }
            int rc = ::connect(s, a->ai_addr, a->ai_addrlen);
            if (rc != 0 && errno == EINPROGRESS) {
                // Stays ETIMEDOUT if the deadline passes first; otherwise SO_ERROR replaces it
                // with 0 for success or the reason for the failure.
                int err = ETIMEDOUT;
                for (;;) {
                    if (stopping()) {
                        err = ECANCELED;
                        break;
                    }
                    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now());
                    if (left.count() <= 0) break;
                    // A 0 may be just a wake-up, for instance from a write queued early, so the
                    // loop checks the stop flag and the time again.
                    if (waitFor(s, POLLOUT, static_cast<int>(left.count())) != 0) {
                        socklen_t len = sizeof err;
                        if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
                        break;
                    }
                }
                rc = err == 0 ? 0 : -1;
                errno = err;
            }
            if (rc == 0) {
                fd = s;
            } else {
                failure = errorText("socket: connect", errno);
                ::close(s);
            }
        }
        ::freeaddrinfo(found);
        if (fd < 0 && !stopping()) postError(failure);
        return fd;
    }

    void run(const std::string& host, int port) {
        const int fd = open(host, port);
        if (fd < 0) return;
        if (stopping()) {
            ::close(fd);
            return;
        }
        postConnect();
        std::string pending;  // taken from the outbox, not yet written
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stopping_) break;
                pending += outbox_;
                outbox_.clear();
            }
            // POLLOUT is asked for only with bytes to send; an idle socket is nearly always
            // writable and the loop would spin.
            const short got = waitFor(fd, pending.empty() ? POLLIN : POLLIN | POLLOUT, -1);
            // A hang-up or an error is also handled by reading: recv() yields the remaining bytes
            // and then the end or the error code.
            if (got & POLLIN || got & (POLLHUP | POLLERR)) {
                if (!readAvailable(fd)) break;
            }
            if (got & POLLOUT && !pending.empty()) {
                // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a
                // SIGPIPE that would end the program. A partial send keeps the rest: 600 of 1000
                // bytes sent leave 400 pending.
                ssize_t n = ::send(fd, pending.data(), pending.size(), MSG_NOSIGNAL);
                if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                    postError(errorText("socket: send", errno));
                    break;
                }
                if (n > 0) pending.erase(0, static_cast<std::size_t>(n));
            }
        }
        ::close(fd);
    }

    // Reads everything there is now and posts it as one notification.
    // False when the connection has ended (close or error posted).
    bool readAvailable(int fd) {
        std::string bytes;
        char buf[16384];
        // Keeps a peer that sends without pause from holding the worker here; poll reports the
        // unread rest again on the next round.
        while (bytes.size() < options_.maxReadBytes) {
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n > 0) {
                bytes.append(buf, static_cast<std::size_t>(n));
                continue;
            }
            if (n == 0) {
                if (!bytes.empty()) postData(std::move(bytes));
                postClose();
                return false;
            }
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) break;
            if (!bytes.empty()) postData(std::move(bytes));
            postError(errorText("socket: receive", errno));
            return false;
        }
        if (!bytes.empty()) postData(std::move(bytes));
        return true;
    }

    PosixTcpSocket::Options options_;
    int wake_[2] = {-1, -1};
    std::mutex mutex_;
    std::string outbox_;     // guarded by mutex_
    bool stopping_ = false;  // guarded by mutex_
    std::thread worker_;
};

}  // namespace

PosixTcpSocket::PosixTcpSocket() : PosixTcpSocket(Options{}) {}

PosixTcpSocket::PosixTcpSocket(Options options) : options_(options) {
    // The queue must outlive the workers that post to it.
    MainQueue::instance();
}

std::shared_ptr<TcpConnection> PosixTcpSocket::connect(const std::string& host, int port,
                                                       TcpConnection::Handlers handlers) {
    auto c = std::make_shared<PosixTcpConnection>(options_);
    c->setHandlers(std::move(handlers));
    // Started last: start() or the new worker may post an error right away, and the handlers must
    // be in place by then.
    c->start(host, port);
    return c;
}

}  // namespace platform::sdl
