#pragma once
// The analytics client of the analytics bridge: sends each tracked message
// as one small JSON body in an HTTP POST to the configured endpoint, on one
// worker thread of its own, and forgets it. Nothing comes back to the
// caller: no answer, no error, no retry.
//
//   event:              {"user_id":<id>,"event":"<name>"}
//   application added:  {"user_id":<id>,"application_added":true}
//
// The API key goes in the request header "X-Api-Key", never in the address,
// and is never traced; nor is the endpoint. Messages leave in the order they
// were tracked. The queue is bounded: a message that finds it full is
// dropped (traced once per run of drops). Every transfer has connect and
// total time-outs. Only https is used, with the peer's certificate and name
// checked, except plain http to this machine's own loopback address (a
// local collector; tests). Without an endpoint, or with one of any other
// form, the client is off and sends nothing.
//
// Destroying the client waits at most `quitWaitMs` for what is still queued
// (and the transfer running) to go out; then the worker drops the rest and
// ends.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "core/types/RefCounted.h"

namespace modules::statistics {

class AnalyticsClient : public core::types::RefCounted {
public:
    struct Options {
        // The address messages are posted to; empty: off.
        std::string endpoint;
        std::size_t queueLimit = 64;
        long connectTimeoutMs = 5000;
        long totalTimeoutMs = 10000;
        long quitWaitMs = 1000;
    };

    AnalyticsClient(std::string apiKey, Options options);
    ~AnalyticsClient() override;
    AnalyticsClient(const AnalyticsClient&) = delete;
    AnalyticsClient& operator=(const AnalyticsClient&) = delete;

    // Main thread; never blocks on the network.
    void trackEvent(double userId, const std::string& name);
    void trackApplicationAdded(double userId);

    // Whether messages are sent at all.
    bool enabled() const { return enabled_; }

    // Counts, for tests and the trace: answered below 400; lost to a
    // transport error or an answer of 400 or more; dropped at a full queue.
    std::size_t delivered() const { return delivered_; }
    std::size_t failed() const { return failed_; }
    std::size_t dropped() const { return dropped_; }

    // The JSON bodies (exposed for tests).
    static std::string eventBody(double userId, const std::string& name);
    static std::string applicationAddedBody(double userId);
    // A JSON string literal of the text, quotes included.
    static std::string quote(const std::string& text);
    // Whether the client would send to this endpoint.
    static bool acceptedEndpoint(const std::string& endpoint);

private:
    void enqueue(std::string body);
    void run();

    const std::string apiKey_;
    const Options options_;
    bool enabled_ = false;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> queue_;  // guarded by mutex_
    bool stopping_ = false;          // guarded by mutex_
    bool busy_ = false;              // guarded by mutex_: a transfer is running
    std::atomic<bool> abort_{false};
    bool dropTraced_ = false;        // main thread
    bool failureTraced_ = false;     // main thread
    std::atomic<std::size_t> delivered_{0}, failed_{0}, dropped_{0};
    std::thread worker_;
};

}  // namespace modules::statistics
