/*
 * Answers `get` from a map of scripted outcomes, one for each address, where a later `reply` or
 * `fail` replaces an earlier one. Callbacks run from MainQueue, not inside `get`.
 */
#include "platform/headless/HeadlessHttp.h"

#include <utility>

#include "platform/MainQueue.h"

namespace platform::headless {

void HeadlessHttp::reply(const std::string& url, std::string body) {
    replies_[url] = Reply{true, std::move(body)};
}

void HeadlessHttp::fail(const std::string& url, std::string message) {
    replies_[url] = Reply{false, std::move(message)};
}

void HeadlessHttp::get(const std::string& url, Complete onComplete, Error onError) {
    requests.push_back(url);
    Reply r{false, "no reply scripted"};
    if (auto it = replies_.find(url); it != replies_.end()) r = it->second;
    // The outcome is copied now, so scripting the address again before the drain does not alter
    // this request.
    MainQueue::instance().post([r = std::move(r), onComplete = std::move(onComplete),
                                onError = std::move(onError)] {
        if (r.ok) {
            if (onComplete) onComplete(r.text);
        } else if (onError) {
            onError(r.text);
        }
    });
}

}  // namespace platform::headless
