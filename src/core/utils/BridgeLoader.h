#pragma once
// Loads the bridge module of a service wrapper (analytics, coin shop, social
// login) and hands the module's root object to the wrapper.
//
// The module comes as bytes embedded in the program and goes into the code
// domain the wrapper asks for. The root object reaches `bound` on a later
// turn of the main loop (a drain of MainQueue), never inside `load`, so a
// wrapper that starts its load in its constructor is whole before it binds.
// A load that fails, or a program without a module loader, is traced with
// the service's name and `bound` never runs: the service stays off. An
// exception out of `bound` is traced and dropped.
//
// The loader is a member of its wrapper: once it is destroyed a pending
// completion is dropped, so `bound` may hold its wrapper by a plain pointer.

#include <functional>
#include <memory>
#include <string>

#include "core/types/Object.h"
#include "platform/ModuleLoader.h"

namespace core::utils {

class BridgeLoader {
public:
    using Bound = std::function<void(const core::types::Ref<core::types::Object>& root)>;

    // `service` names the wrapper in trace lines.
    explicit BridgeLoader(std::string service) : service_(std::move(service)) {}
    ~BridgeLoader();
    BridgeLoader(const BridgeLoader&) = delete;
    BridgeLoader& operator=(const BridgeLoader&) = delete;

    // Starts the load. A second call while one is pending replaces it: only
    // the later one can complete.
    void load(platform::ModuleLoader::Bytes bytes, platform::ModuleLoader::Domain domain, Bound bound);

    // Whether a load was started and has neither completed nor failed.
    bool pending() const { return ticket_ != nullptr; }

private:
    struct Ticket {
        BridgeLoader* owner;
    };
    void finish();

    std::string service_;
    std::shared_ptr<Ticket> ticket_;
};

}  // namespace core::utils
