#pragma once
// Small servers on 127.0.0.1 for transport tests. Each listens on an
// ephemeral port and serves each connection on a thread of its own; it stops
// accepting by itself after `maxConnections` connections or its lifetime,
// and stops everything when destroyed. Sessions wait in short steps and give
// up when the server stops.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace support {

using namespace std::chrono_literals;

class LoopbackServer {
public:
    // Serves one accepted connection; `stop` turns true when the server is
    // being destroyed.
    using Session = std::function<void(int fd, const std::atomic<bool>& stop)>;

    // On `port`, or on an ephemeral one for 0.
    explicit LoopbackServer(Session session, int maxConnections = 4,
                            std::chrono::milliseconds lifetime = 15s, int port = 0)
        : session_(std::move(session)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(listen_, 8) != 0)
            return;
        socklen_t len = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this, maxConnections, lifetime] { serve(maxConnections, lifetime); });
    }

    ~LoopbackServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (auto& s : sessions_) s.join();
        if (listen_ >= 0) ::close(listen_);
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    int served() const { return served_; }

    // Reads what is there, waiting at most `limit` for the first bytes. Empty
    // at the end of the stream, on a time-out or when stopped.
    static std::string readSome(int fd, const std::atomic<bool>& stop, std::chrono::milliseconds limit = 3s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!stop && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
        }
        return {};
    }

    static bool writeAll(int fd, const std::string& data) {
        size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

    // Waits `d` in short steps; false when the server stops meanwhile.
    static bool pause(const std::atomic<bool>& stop, std::chrono::milliseconds d) {
        const auto deadline = std::chrono::steady_clock::now() + d;
        while (std::chrono::steady_clock::now() < deadline) {
            if (stop) return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    // A port on which nothing listens (bound, then let go).
    static int closedPort() {
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(s);
        return ntohs(a.sin_port);
    }

private:
    void serve(int maxConnections, std::chrono::milliseconds lifetime) {
        const auto deadline = std::chrono::steady_clock::now() + lifetime;
        while (!stop_ && served_ < maxConnections && std::chrono::steady_clock::now() < deadline) {
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            ++served_;
            sessions_.emplace_back([this, fd] {
                session_(fd, stop_);
                ::close(fd);
            });
        }
    }

    Session session_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> served_{0};
    std::thread thread_;
    std::vector<std::thread> sessions_;  // accepting thread only, then the destructor
};

// An HTTP/1.1 server with fixed replies by path; an unknown path is a 404.
class LoopbackHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        // Time to wait before answering.
        std::chrono::milliseconds delay{0};
    };

    explicit LoopbackHttpServer(std::map<std::string, Reply> routes, int maxConnections = 4)
        : routes_(std::move(routes)),
          server_([this](int fd, const std::atomic<bool>& stop) { answer(fd, stop); }, maxConnections) {}

    int port() const { return server_.port(); }
    // Connections accepted so far (one per request: each reply closes it).
    int served() const { return server_.served(); }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port()) + path;
    }

private:
    void answer(int fd, const std::atomic<bool>& stop) {
        std::string head;
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
            std::string more = LoopbackServer::readSome(fd, stop);
            if (more.empty()) return;
            head += more;
        }
        // "GET /path HTTP/1.1"
        const size_t a = head.find(' '), b = head.find(' ', a + 1);
        const std::string path = a == std::string::npos ? "" : head.substr(a + 1, b - a - 1);
        Reply r{404, "not here", {}};
        if (auto it = routes_.find(path); it != routes_.end()) r = it->second;
        if (r.delay.count() > 0 && !LoopbackServer::pause(stop, r.delay)) return;
        LoopbackServer::writeAll(fd, "HTTP/1.1 " + std::to_string(r.status) +
                                         " Reply\r\nContent-Type: text/plain; charset=utf-8\r\n"
                                         "Content-Length: " +
                                         std::to_string(r.body.size()) + "\r\nConnection: close\r\n\r\n" +
                                         r.body);
    }

    std::map<std::string, Reply> routes_;
    LoopbackServer server_;
};

// An HTTP/1.1 server that records every request whole (head and body, read
// by Content-Length) and answers each with an empty reply of `status`,
// keeping the connection open for the next one. While held, it reads a
// request and waits with the answer until released, as a slow service does.
class LoopbackRecordingServer {
public:
    struct Request {
        std::string line;     // "POST /path HTTP/1.1"
        std::string headers;  // the header lines as sent
        std::string body;
    };

    explicit LoopbackRecordingServer(int status = 200, int port = 0, int maxConnections = 16)
        : status_(status),
          server_([this](int fd, const std::atomic<bool>& stop) { serve(fd, stop); }, maxConnections, 60s,
                  port) {}

    int port() const { return server_.port(); }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port()) + path;
    }

    void hold() { held_ = true; }
    void release() { held_ = false; }
    // Requests read so far (answered or held).
    size_t count() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_.size();
    }
    std::vector<Request> requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    // Waits (off the main thread's queue) until `n` requests were read.
    bool waitFor(size_t n, std::chrono::milliseconds limit = 5s) const {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (count() < n) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

private:
    void serve(int fd, const std::atomic<bool>& stop) {
        std::string buf;
        for (;;) {
            size_t headEnd;
            while ((headEnd = buf.find("\r\n\r\n")) == std::string::npos) {
                std::string more = LoopbackServer::readSome(fd, stop, 10s);
                if (more.empty()) return;
                buf += more;
            }
            Request r;
            const size_t lineEnd = buf.find("\r\n");
            r.line = buf.substr(0, lineEnd);
            r.headers = buf.substr(lineEnd + 2, headEnd - lineEnd - 2);
            size_t length = 0;
            std::string lower = r.headers;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (size_t at = lower.find("content-length:"); at != std::string::npos)
                length = std::stoul(lower.substr(at + 15));
            buf.erase(0, headEnd + 4);
            while (buf.size() < length) {
                std::string more = LoopbackServer::readSome(fd, stop, 10s);
                if (more.empty()) return;
                buf += more;
            }
            r.body = buf.substr(0, length);
            buf.erase(0, length);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                requests_.push_back(std::move(r));
            }
            while (held_)
                if (!LoopbackServer::pause(stop, 5ms)) return;
            if (!LoopbackServer::writeAll(fd, "HTTP/1.1 " + std::to_string(status_) +
                                                  " Reply\r\nContent-Length: 0\r\n\r\n"))
                return;
        }
    }

    const int status_;
    std::atomic<bool> held_{false};
    mutable std::mutex mutex_;
    std::vector<Request> requests_;  // guarded by mutex_
    LoopbackServer server_;          // last: its sessions use the members above
};

// Sends back everything it reads until the client hangs up.
inline LoopbackServer::Session echoSession() {
    return [](int fd, const std::atomic<bool>& stop) {
        for (;;) {
            std::string got = LoopbackServer::readSome(fd, stop);
            if (got.empty() || !LoopbackServer::writeAll(fd, got)) return;
        }
    };
}

}  // namespace support
