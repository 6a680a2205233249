#pragma once
// The hand-off from worker threads to the main thread. Transports that work
// on threads of their own (HTTP, sockets, sound completion) post closures
// here; the frame loop drains the queue on the main thread once per display
// frame, so every notification reaches engine code on the one game thread.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace platform {

class MainQueue {
public:
    using Task = std::function<void()>;

    // The queue that the frame loop drains.
    static MainQueue& instance();

    MainQueue() = default;
    MainQueue(const MainQueue&) = delete;
    MainQueue& operator=(const MainQueue&) = delete;

    // Any thread. The task runs on the main thread at a later drain, in
    // posting order. A worker should move its results in and keep no copy:
    // the task is run and destroyed on the main thread.
    void post(Task task);

    // Main thread. Runs the tasks queued at the moment of the call, in
    // order; tasks they post wait for the next drain. Returns how many ran.
    std::size_t drain();

    // Any thread. Waits at most `limit` for a task to be queued; true when
    // one is. Lets a test (or an idle loop) sleep instead of spinning.
    bool wait(std::chrono::milliseconds limit);

    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<Task> tasks_;
};

}  // namespace platform
