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
    std::vector<Known> known_;
    std::vector<Request> requests_;
};

}  // namespace platform::headless
