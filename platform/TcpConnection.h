#pragma once
// One TCP client connection. The transport behind it may work on a thread
// of its own; every notification is handed to the main thread through
// MainQueue, and the handlers run there only. A connection is held by a
// shared_ptr; pending notifications hold it weakly, so dropping the last
// handle silences it at once.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class TcpConnection : public std::enable_shared_from_this<TcpConnection> {
public:
    struct Handlers {
        std::function<void()> onConnect;
        // The other side ended the connection.
        std::function<void()> onClose;
        // The bytes that had arrived when the transport last read.
        std::function<void(const std::string& bytes)> onData;
        std::function<void(const std::string& message)> onError;
        std::function<void(const std::string& message)> onSecurityError;
    };

    TcpConnection() = default;
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;
    virtual ~TcpConnection() = default;

    // Main thread, as are all the members below.
    void setHandlers(Handlers handlers) { handlers_ = std::move(handlers); }
    // True from the connect notification until a close, an error or close().
    bool connected() const { return connected_; }
    // Queues the bytes and flushes them; ignored (with a trace line) when not
    // connected.
    void send(std::string_view bytes);
    // Ends the connection from this side. No close notification follows, and
    // nothing that was still on its way is delivered.
    void close();

protected:
    // Implementations: pass the bytes on to the peer; stop the transport.
    virtual void write(std::string bytes) = 0;
    virtual void shutdown() = 0;

    // Any thread: hand a notification to the main thread.
    void postConnect();
    void postClose();
    void postData(std::string bytes);
    void postError(std::string message);
    void postSecurityError(std::string message);

private:
    enum class Kind { Connect, Close, Data, Error, SecurityError };
    void post(Kind kind, std::string text);
    void deliver(Kind kind, const std::string& text);

    Handlers handlers_;
    bool connected_ = false;
    // Set by close() and after a close or error notification: nothing more
    // is delivered.
    bool ended_ = false;
};

}  // namespace platform
