#pragma once
// A module loader for tests: the test names, for given bytes, the root object
// that loading them yields; bytes it does not know fail to load, as a damaged
// module would.

#include <functional>
#include <vector>

#include "platform/ModuleLoader.h"

namespace platform::headless {

class HeadlessModuleLoader : public ModuleLoader {
public:
    using Maker = std::function<core::types::Ref<core::types::Object>()>;

    // Loading exactly these bytes (same address and size) calls `make`.
    void provide(Bytes bytes, Maker make);

    core::types::Ref<core::types::Object> loadNow(Bytes bytes, Domain domain, std::string& error) override;

    // While held, loads asked for wait: nothing is loaded and no completion
    // is posted until `release`, which starts them in order (their
    // completions then come at the next drain). A load never released never
    // completes.
    void load(Bytes bytes, Domain domain, Complete complete, Failed failed) override;
    void hold() { holding_ = true; }
    void release();
    size_t held() const { return held_.size(); }

    // Every load asked for, in order.
    struct Request {
        const unsigned char* data;
        size_t size;
        Domain domain;
    };
    const std::vector<Request>& requests() const { return requests_; }

private:
    struct Known {
        Bytes bytes;
        Maker make;
    };
    struct Held {
        Bytes bytes;
        Domain domain;
        Complete complete;
        Failed failed;
    };
    std::vector<Known> known_;
    std::vector<Request> requests_;
    bool holding_ = false;
    std::vector<Held> held_;
};

}  // namespace platform::headless
