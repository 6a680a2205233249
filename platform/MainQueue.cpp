/*
 * Passes closures between threads through one mutex-guarded deque, holding the lock while tasks
 * move in or out but not while one runs.
 */
#include "platform/MainQueue.h"

#include <utility>

namespace platform {

MainQueue& MainQueue::instance() {
    static MainQueue queue;
    return queue;
}

void MainQueue::post(Task task) {
    if (!task) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    posted_.notify_all();
}

std::size_t MainQueue::drain() {
    std::deque<Task> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Running from a separate batch lets a task call post, which would otherwise deadlock on
        // mutex_.
        batch.swap(tasks_);
    }
    std::size_t ran = 0;
    while (!batch.empty()) {
        Task task = std::move(batch.front());
        batch.pop_front();
        task();
        ++ran;
    }
    return ran;
}

bool MainQueue::wait(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    return posted_.wait_for(lock, limit, [this] { return !tasks_.empty(); });
}

std::size_t MainQueue::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}

}  // namespace platform
