#pragma once
// HTTP for tests: replies scripted by address. Like the real transport, the
// outcome is posted to MainQueue and arrives at the next drain.

#include <map>
#include <string>
#include <vector>

#include "platform/Http.h"

namespace platform::headless {

class HeadlessHttp : public Http {
public:
    // The next requests of `url` complete with `body`.
    void reply(const std::string& url, std::string body);
    // The next requests of `url` fail with `message`.
    void fail(const std::string& url, std::string message);

    // An address without a scripted reply fails with "no reply scripted".
    void get(const std::string& url, Complete onComplete, Error onError) override;

    // Every address asked for, in order.
    std::vector<std::string> requests;

private:
    struct Reply {
        bool ok = false;
        std::string text;
    };
    std::map<std::string, Reply> replies_;
};

}  // namespace platform::headless
