#include "platform/headless/HeadlessModuleLoader.h"

namespace platform::headless {

using core::types::Object;
using core::types::Ref;

void HeadlessModuleLoader::provide(Bytes bytes, Maker make) { known_.push_back({bytes, std::move(make)}); }

Ref<Object> HeadlessModuleLoader::loadNow(Bytes bytes, Domain domain, std::string& error) {
    requests_.push_back({bytes.data(), bytes.size(), domain});
    for (const auto& k : known_) {
        if (k.bytes.data() == bytes.data() && k.bytes.size() == bytes.size()) {
            Ref<Object> root = k.make ? k.make() : nullptr;
            if (!root) error = "module entry gave no root object";
            return root;
        }
    }
    error = "not a shared object";
    return nullptr;
}

}  // namespace platform::headless
