/*
 * Posts small JSON messages over HTTP from one worker thread, so that callers do not wait for the
 * network. The constructor starts the worker only when the endpoint and the key are usable;
 * otherwise the tracking calls do nothing. Those calls build a body and queue it under `mutex_`;
 * `run` takes bodies off one by one and sends each with the lock released. `wake_` serves both
 * directions: it tells the worker of work or a quit, and the destructor that the worker is idle. A
 * message that fails is counted and not sent again.
 */
#include "modules/statistics/AnalyticsClient.h"

#include <cctype>
#include <chrono>
#include <utility>

#include "core/types/Numbers.h"
#include "core/utils/Trace.h"
#include "platform/WebAddress.h"
#include "platform/curl/CurlLibrary.h"

namespace modules::statistics {

namespace {

// The reply is not read.
size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

// Used on the API key: a line break in it would end its header line and begin another.
bool hasControl(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// Length of the well-formed UTF-8 sequence at s[i], or 0.
size_t utf8Length(const std::string& s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    size_t n = 0;
    // The range allowed for the second byte. Some lead bytes narrow it, to shut out overlong forms
    // (E0, F0), surrogates (ED) and values above U+10FFFF (F4): C3 A9 gives 2, E0 80 80 gives 0.
    unsigned lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as broken.
    if (i + n > s.size()) return 0;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
    return n;
}

bool loopbackHost(std::string_view host) {
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

}  // namespace

std::string AnalyticsClient::quote(const std::string& text) {
    static const char* const hex = "0123456789abcdef";
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const size_t n = utf8Length(text, i);
            if (n) {
                out.append(text, i, n);
                i += n;
            } else {
                out += "\\ufffd";  // a broken byte; the body stays valid JSON
                // Only one byte is passed over, and the next is judged by itself: E2 82 followed
                // by "A" gives two replacement characters and then the "A".
                ++i;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    return out + "\"";
}

std::string AnalyticsClient::eventBody(double userId, const std::string& name) {
    return "{\"user_id\":" + core::types::Numbers::toText(userId) + ",\"event\":" + quote(name) + "}";
}

std::string AnalyticsClient::applicationAddedBody(double userId) {
    return "{\"user_id\":" + core::types::Numbers::toText(userId) + ",\"application_added\":true}";
}

bool AnalyticsClient::acceptedEndpoint(const std::string& endpoint) {
    if (!platform::WebAddress::isValid(endpoint)) return false;
    std::string scheme = endpoint.substr(0, endpoint.find(':'));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The 3 steps over "://", which `isValid` must have made sure of.
    const std::string_view rest = std::string_view(endpoint).substr(scheme.size() + 3);
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    // No credentials in the address: the key travels in its header only.
    if (host.find('@') != std::string_view::npos) return false;
    if (scheme == "https") return true;
    // A bracketed IPv6 host has colons of its own, so it is cut after the bracket: "[::1]:8080"
    // gives "[::1]", while "localhost:8080" is cut at the colon.
    if (!host.empty() && host.front() == '[')
        host = host.substr(0, host.find(']') + 1);
    else
        host = host.substr(0, host.find(':'));
    return loopbackHost(host);
}

AnalyticsClient::AnalyticsClient(std::string apiKey, Options options)
    : apiKey_(std::move(apiKey)), options_(std::move(options)) {
    if (options_.endpoint.empty()) {
        TRACE("analytics: no endpoint is set; nothing is sent");
        return;
    }
    if (!acceptedEndpoint(options_.endpoint)) {
        TRACE("analytics: the endpoint is neither https nor http on this machine's loopback; nothing is sent");
        return;
    }
    if (apiKey_.empty() || hasControl(apiKey_)) {
        TRACE("analytics: no usable API key is set; nothing is sent");
        return;
    }
    // libcurl is opened and initialised here, on the main thread, only when
    // something is to be sent: a run with analytics off never loads it.
    platform::curl::CurlLibrary::get();
    enabled_ = true;
    // Started last: `run` reads the endpoint and the key without a lock, so both must be settled
    // by now.
    worker_ = std::thread([this] { run(); });
}

AnalyticsClient::~AnalyticsClient() {
    // No worker was started when the constructor turned the settings down.
    if (!worker_.joinable()) return;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // This alone does not stop the sending: the worker goes on until the queue is empty.
        stopping_ = true;
        wake_.notify_all();
        // What is queued may go out for a while; then the transfer running
        // is cut short and the rest dropped.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.quitWaitMs);
        // The wait releases the lock, which the worker needs to take the next body. `busy_` covers
        // the message that has left the queue but is still on its way.
        wake_.wait_until(lock, deadline, [this] { return queue_.empty() && !busy_; });
        abort_ = true;
        queue_.clear();
        wake_.notify_all();
    }
    // Outside the lock's scope, since the worker must take the mutex once more before it can end.
    worker_.join();
}

void AnalyticsClient::trackEvent(double userId, const std::string& name) {
    if (enabled_) enqueue(eventBody(userId, name));
}

void AnalyticsClient::trackApplicationAdded(double userId) {
    if (enabled_) enqueue(applicationAddedBody(userId));
}

void AnalyticsClient::enqueue(std::string body) {
    // The worker only counts failures; the first is traced here, on the caller's thread, when the
    // next message comes.
    if (!failureTraced_ && failed_ > 0) {
        failureTraced_ = true;
        TRACE("analytics: messages are not reaching the service; they are lost");
    }
    bool full;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The newest message is the one lost. With a limit of 2, a third is dropped while two
        // wait; the one being sent no longer counts.
        full = queue_.size() >= options_.queueLimit;
        if (!full) queue_.push_back(std::move(body));
    }
    if (full) {
        ++dropped_;
        // One trace for each unbroken run of drops: the next message accepted resets the flag.
        if (!dropTraced_) TRACE("analytics: the send queue is full; messages are dropped");
        dropTraced_ = true;
        return;
    }
    dropTraced_ = false;
    wake_.notify_all();
}

void AnalyticsClient::run() {
    const platform::curl::CurlLibrary& c = platform::curl::CurlLibrary::get();
    // If libcurl is not loaded both handles stay null; the loop below still empties the queue and
    // counts each message as failed.
    CURL* easy = c.loaded ? c.easy_init() : nullptr;
    CURLM* multi = c.loaded ? c.multi_init() : nullptr;
    curl_slist* headers = nullptr;
    if (easy && multi) {
        // The fifth character tells the schemes apart: "s" in https, ":" in http. The scheme may
        // be in capitals.
        const bool plain = std::tolower(static_cast<unsigned char>(options_.endpoint[4])) != 's';
        headers = c.slist_append(headers, "Content-Type: application/json");
        headers = c.slist_append(headers, ("X-Api-Key: " + apiKey_).c_str());
        // An empty value removes the header libcurl may add to larger bodies, which would make it
        // wait for the server's go-ahead.
        headers = c.slist_append(headers, "Expect:");
        c.easy_setopt(easy, CURLOPT_URL, options_.endpoint.c_str());
        c.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, plain ? "http" : "https");
        // A redirect is not followed, so the key header is not carried on to another address.
        c.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        // Keeps libcurl from using signals for its timeouts, which does not suit a program with
        // several threads.
        c.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        c.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        c.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        c.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
        c.easy_setopt(easy, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
        c.easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        c.easy_setopt(easy, CURLOPT_USERAGENT, "tol_vane");
        c.easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
        c.easy_setopt(easy, CURLOPT_POST, 1L);
    }
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || abort_ || !queue_.empty(); });
        // On a quit with bodies still queued the loop goes on; it ends on an abort or once nothing
        // is left.
        if (abort_ || queue_.empty()) break;
        std::string body = std::move(queue_.front());
        queue_.pop_front();
        // Set under the same lock as the removal, so the destructor cannot find an empty queue and
        // take the worker for idle.
        busy_ = true;
        lock.unlock();

        bool ok = false;
        if (easy && multi) {
            // libcurl keeps this pointer without copying the text; `body` has to live until the
            // handle is removed below.
            c.easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
            c.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
            c.multi_add_handle(multi, easy);
            bool done = false;
            CURLcode result = CURLE_OK;
            // Driven in steps through the multi interface, as a blocking call could not look at
            // `abort_` along the way.
            while (!done && !abort_) {
                int running = 0;
                c.multi_perform(multi, &running);
                int left = 0;
                while (CURLMsg* m = c.multi_info_read(multi, &left))
                    if (m->msg == CURLMSG_DONE) {
                        done = true;
                        result = m->data.result;
                    }
                // Short steps, so that a quit is seen soon.
                if (!done) c.multi_poll(multi, nullptr, 0, 50, nullptr);
            }
            // The handle is reused, and must leave before it can be added again; after an abort
            // this also ends the transfer.
            c.multi_remove_handle(multi, easy);
            long status = 0;
            c.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            // libcurl reports success for an HTTP error reply too, hence the status check: 204
            // counts as delivered, 500 as failed. An aborted transfer has `done` false and fails.
            ok = done && result == CURLE_OK && status < 400;
        }
        if (ok) ++delivered_;
        else ++failed_;

        lock.lock();
        busy_ = false;
        // Wakes the destructor, which may be waiting for the last message to finish.
        wake_.notify_all();
    }
    lock.unlock();
    if (multi) c.multi_cleanup(multi);
    if (easy) c.easy_cleanup(easy);
    // Freed after the handle, which refers to the list without owning it.
    if (headers) c.slist_free_all(headers);
}

}  // namespace modules::statistics
