/*
 * Plays a module loader from a table that pairs byte ranges with functions making root objects.
 * While `holding_` is set, `load` queues its arguments; otherwise it passes them to the base
 * class.
 */
#include "platform/headless/HeadlessModuleLoader.h"

namespace platform::headless {

using core::types::Object;
using core::types::Ref;

void HeadlessModuleLoader::provide(Bytes bytes, Maker make) { known_.push_back({bytes, std::move(make)}); }

Ref<Object> HeadlessModuleLoader::loadNow(Bytes bytes, Domain domain, std::string& error) {
    requests_.push_back({bytes.data(), bytes.size(), domain});
    for (const auto& k : known_) {
        // Compares address and size, not contents: an equal copy elsewhere does not match. If a
        // range was provided twice, the first entry wins.
        if (k.bytes.data() == bytes.data() && k.bytes.size() == bytes.size()) {
            Ref<Object> root = k.make ? k.make() : nullptr;
            if (!root) error = "module entry gave no root object";
            return root;
        }
    }
    error = "not a shared object";
    return nullptr;
}

void HeadlessModuleLoader::load(Bytes bytes, Domain domain, Complete complete, Failed failed) {
    if (holding_) {
        held_.push_back({bytes, domain, std::move(complete), std::move(failed)});
        return;
    }
    ModuleLoader::load(bytes, domain, std::move(complete), std::move(failed));
}

void HeadlessModuleLoader::release() {
    holding_ = false;
    std::vector<Held> held;
    // The queue is emptied before the loop, so a load held meanwhile cannot disturb the list being
    // walked.
    held.swap(held_);
    for (auto& h : held) ModuleLoader::load(h.bytes, h.domain, std::move(h.complete), std::move(h.failed));
}

}  // namespace platform::headless
