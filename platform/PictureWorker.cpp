#include "platform/PictureWorker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/MainQueue.h"

namespace platform {

using core::types::Ref;

namespace {

struct Job {
    std::string bytes;
    PictureDecoder::Limits limits;
    PictureWorker::Done done;
};

}  // namespace

struct PictureWorker::Impl {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::unique_ptr<Job>> jobs;  // guarded by mutex
    bool stopping = false;                  // guarded by mutex
    std::thread thread;

    void run() {
        for (;;) {
            std::unique_ptr<Job> job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stopping || !jobs.empty(); });
                if (stopping) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            std::string why;
            Ref<BitmapData> bitmap = PictureDecoder::decode(reinterpret_cast<const uint8_t*>(job->bytes.data()),
                                                            job->bytes.size(), job->limits, why);
            job->bytes = std::string();
            // The job (and its callback, which may hold the engine's handles)
            // moves into the task: it is run and destroyed on the main thread.
            // The bitmap is not touched here again after the hand-over.
            std::shared_ptr<Job> handed(std::move(job));
            MainQueue::instance().post(
                [handed = std::move(handed), bitmap = std::move(bitmap), why = std::move(why)]() mutable {
                    if (handed->done) handed->done(std::move(bitmap), why);
                });
        }
    }
};

PictureWorker& PictureWorker::instance() {
    static PictureWorker worker;
    return worker;
}

PictureWorker::PictureWorker() : impl_(std::make_unique<Impl>()) {
    // The queue must outlive the worker that posts to it.
    MainQueue::instance();
    impl_->thread = std::thread([impl = impl_.get()] { impl->run(); });
}

PictureWorker::~PictureWorker() {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->wake.notify_all();
    if (impl_->thread.joinable()) impl_->thread.join();
    impl_->jobs.clear();
}

void PictureWorker::decode(std::string bytes, const PictureDecoder::Limits& limits, Done done) {
    auto job = std::make_unique<Job>(Job{std::move(bytes), limits, std::move(done)});
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->jobs.push_back(std::move(job));
    }
    impl_->wake.notify_one();
}

}  // namespace platform
