/*
 * Each request becomes a Job that passes from the caller through `incoming` to the worker's
 * `running` list, and ends in a task on the main queue that calls one of its two callbacks. The
 * mutex covers only the hand-over and the stop flag; the transfers belong to the worker alone
 * until the destructor has joined it. A request that fails before its transfer starts is reported
 * through the same queue.
 */
#include "platform/sdl/CurlHttp.h"


#include <algorithm>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/utils/Trace.h"
#include "platform/MainQueue.h"
#include "platform/WebAddress.h"
#include "platform/curl/CurlLibrary.h"

namespace platform::sdl {

namespace {

// Must keep its address while its transfer is attached: libcurl holds raw pointers to the job and
// to `errorText`, so the lists store pointers and not jobs by value.
struct Job {
    std::string url;
    Http::Complete onComplete;
    Http::Error onError;
    CURL* easy = nullptr;
    std::string body;
    std::size_t maxBody = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    Job& job = *static_cast<Job*>(user);
    const size_t n = size * count;
    // Checked before appending, so the body never passes the limit: with maxBody 10 and 8 bytes
    // held, a chunk of 2 is kept and a chunk of 3 aborts.
    if (job.body.size() + n > job.maxBody) {
        job.tooLarge = true;
        return 0;  // aborts the transfer
    }
    job.body.append(data, n);
    return n;
}

// libcurl and what it brings (TLS, name resolution, compression: a score
// of libraries) is loaded on the first request, not at start: most runs
// make none for a while, and the first frame does not wait for them.
const curl::CurlLibrary& lib() { return curl::CurlLibrary::get(); }

}  // namespace

struct CurlHttp::Impl {
    Options options;
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::vector<std::unique_ptr<Job>> incoming;  // guarded by mutex
    bool stopping = false;                        // guarded by mutex
    std::vector<std::unique_ptr<Job>> running;    // worker only, then the destructor
    std::thread worker;
    bool engineTried = false;  // main thread only

    // Loads the library and starts the worker, on the first request.
    bool startEngine();
    void run();
    bool start(Job& job);
    void finish(CURL* easy, CURLcode code);
    static void deliver(std::unique_ptr<Job> job, bool ok, std::string text);
};

CurlHttp::CurlHttp() : CurlHttp(Options{}) {}

CurlHttp::CurlHttp(Options options) : impl_(std::make_unique<Impl>()) {
    // The queue must outlive the worker that posts to it.
    MainQueue::instance();
    impl_->options = options;
}

bool CurlHttp::Impl::startEngine() {
    // `multi` doubles as the result of the first try, so after a failure later requests fail at
    // once without another load.
    if (engineTried) return multi != nullptr;
    engineTried = true;
    if (lib().loaded) multi = lib().multi_init();
    if (!multi) {
        TRACE("http: no transfer engine; every request will fail");
        return false;
    }
    // Started last, because run() uses `multi` without a lock.
    worker = std::thread([this] { run(); });
    return true;
}

CurlHttp::~CurlHttp() {
    {
        // The flag is set before the wake-up, so the woken worker finds it at the top of its loop.
        // A wake-up sent while the worker is not polling makes its next poll return at once, so it
        // is not lost.
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->stopping = true;
    }
    if (impl_->multi) lib().multi_wakeup(impl_->multi);
    if (impl_->worker.joinable()) impl_->worker.join();
    // Only after the join may this thread touch `running`. Handles leave `multi` before they are
    // cleaned up, and `multi` goes last; jobs still in `incoming` have no handle yet.
    for (auto& job : impl_->running) {
        lib().multi_remove_handle(impl_->multi, job->easy);
        lib().easy_cleanup(job->easy);
    }
    impl_->running.clear();
    impl_->incoming.clear();
    if (impl_->multi) lib().multi_cleanup(impl_->multi);
}

void CurlHttp::get(const std::string& url, Complete onComplete, Error onError) {
    start(url, impl_->options.maxBodyBytes, std::move(onComplete), std::move(onError));
}

void CurlHttp::getBytes(const std::string& url, std::size_t maxBytes, Complete onComplete, Error onError) {
    // A caller can lower the limit but not raise it: under the default of 8 MiB, asking for 1 MiB
    // gives 1 MiB and asking for 16 MiB gives 8 MiB.
    start(url, std::min(maxBytes, impl_->options.maxBodyBytes), std::move(onComplete), std::move(onError));
}

void CurlHttp::start(const std::string& url, std::size_t maxBytes, Complete onComplete, Error onError) {
    auto job = std::make_unique<Job>();
    job->url = url;
    job->onComplete = std::move(onComplete);
    job->onError = std::move(onError);
    job->maxBody = maxBytes;
    if (!impl_->startEngine()) {
        Impl::deliver(std::move(job), false, "no transfer engine");
        return;
    }
    if (!WebAddress::isValid(url)) {
        Impl::deliver(std::move(job), false, "address refused");
        return;
    }
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->incoming.push_back(std::move(job));
    }
    lib().multi_wakeup(impl_->multi);
}

// Hands the outcome to the main thread. The job moves into the task, so its
// callbacks (which may hold the engine's handles) are run and destroyed there
// and never on the worker.
void CurlHttp::Impl::deliver(std::unique_ptr<Job> job, bool ok, std::string text) {
    // A lambda holding a unique_ptr could not be copied; one holding a shared_ptr can.
    std::shared_ptr<Job> done(std::move(job));
    MainQueue::instance().post([done = std::move(done), ok, text = std::move(text)] {
        if (ok) {
            if (done->onComplete) done->onComplete(text);
        } else if (done->onError) {
            done->onError(text);
        }
    });
}

// On false, `easy` is either null or a handle that was not attached; run() cleans it up.
bool CurlHttp::Impl::start(Job& job) {
    job.easy = lib().easy_init();
    if (!job.easy) return false;
    CURL* e = job.easy;
    lib().easy_setopt(e, CURLOPT_URL, job.url.c_str());
    lib().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    lib().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    lib().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    lib().easy_setopt(e, CURLOPT_MAXREDIRS, options.maxRedirects);
    lib().easy_setopt(e, CURLOPT_HTTPGET, 1L);
    lib().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    lib().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    lib().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    lib().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    lib().easy_setopt(e, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    // Stops early when the server announces too large a size. libcurl takes 0 as no limit here, so
    // with maxBody 0 only writeBody refuses the data.
    lib().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.maxBody));
    lib().easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    lib().easy_setopt(e, CURLOPT_WRITEFUNCTION, writeBody);
    lib().easy_setopt(e, CURLOPT_WRITEDATA, &job);
    lib().easy_setopt(e, CURLOPT_ERRORBUFFER, job.errorText);
    return lib().multi_add_handle(multi, e) == CURLM_OK;
}

void CurlHttp::Impl::finish(CURL* easy, CURLcode code) {
    auto it = running.begin();
    while (it != running.end() && (*it)->easy != easy) ++it;
    if (it == running.end()) return;
    std::unique_ptr<Job> job = std::move(*it);
    running.erase(it);
    lib().multi_remove_handle(multi, easy);

    // The status lives in the handle, so it is read before the cleanup.
    long status = 0;
    lib().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    lib().easy_cleanup(easy);
    job->easy = nullptr;

    std::string message;
    // Asked first, because an abort by writeBody comes back as a general write error that would
    // hide the reason.
    if (job->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        message = "reply body over " + std::to_string(job->maxBody) + " bytes";
    } else if (code != CURLE_OK) {
        message = job->errorText[0] ? job->errorText : lib().easy_strerror(code);
    } else if (status >= 400) {
        // libcurl reports a 404 as a completed transfer, so it becomes a failure here and its body
        // is dropped.
        message = "HTTP status " + std::to_string(status);
    }
    if (message.empty()) {
        // Moved out beforehand: within one call, `job` could be emptied before `job->body` is
        // read.
        std::string body = std::move(job->body);
        deliver(std::move(job), true, std::move(body));
    } else {
        deliver(std::move(job), false, std::move(message));
    }
}

void CurlHttp::Impl::run() {
    for (;;) {
        std::vector<std::unique_ptr<Job>> fresh;
        {
            // Held only for the swap, so callers do not wait for transfers.
            std::lock_guard<std::mutex> lock(mutex);
            if (stopping) return;
            fresh.swap(incoming);
        }
        for (auto& job : fresh) {
            if (start(*job)) {
                running.push_back(std::move(job));
            } else {
                if (job->easy) lib().easy_cleanup(job->easy);
                job->easy = nullptr;
                deliver(std::move(job), false, "request could not be started");
            }
        }

        int active = 0;
        lib().multi_perform(multi, &active);
        int left = 0;
        while (CURLMsg* msg = lib().multi_info_read(multi, &left)) {
            // Detaching the handle in finish() invalidates `msg`, so its fields are passed by
            // value and not read afterwards.
            if (msg->msg == CURLMSG_DONE) finish(msg->easy_handle, msg->data.result);
        }
        // Sleeps until a socket is ready, a time-out is due or get() or the
        // destructor wakes it.
        lib().multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

}  // namespace platform::sdl
