/*
 * Starts an asynchronous module load and passes its root object on at most once. The loader owns a
 * ticket and the two callbacks hold it weakly; finish clears the ticket, so a callback from a
 * replaced, completed or destroyed load finds no owner and returns. The callbacks reach the loader
 * only through that ticket.
 */
#include "core/utils/BridgeLoader.h"

#include <exception>

#include "core/utils/Trace.h"

namespace core::utils {

using core::types::Object;
using core::types::Ref;

BridgeLoader::~BridgeLoader() {
    if (ticket_) ticket_->owner = nullptr;
}

void BridgeLoader::finish() {
    if (ticket_) ticket_->owner = nullptr;
    ticket_.reset();
}

void BridgeLoader::load(platform::ModuleLoader::Bytes bytes, platform::ModuleLoader::Domain domain,
                        Bound bound) {
    finish();
    platform::ModuleLoader* loader = platform::ModuleLoader::current();
    if (!loader) {
        TRACE(service_, ": no module loader; the service stays off");
        return;
    }
    auto ticket = std::make_shared<Ticket>(Ticket{this});
    ticket_ = ticket;
    std::weak_ptr<Ticket> weak = ticket;
    // `bound` may end its wrapper, and this loader with it: nothing of the
    // loader is touched after the call.
    auto complete = [weak, service = service_, bound = std::move(bound)](const Ref<Object>& root) {
        auto t = weak.lock();
        if (!t || !t->owner) return;
        // Finishing first makes pending() false while bound runs, and lets bound start another
        // load without having it cleared afterwards.
        t->owner->finish();
        try {
            bound(root);
        } catch (const std::exception& e) {
            TRACE(service, ": binding the bridge failed: ", e.what());
        } catch (...) {
            TRACE(service, ": binding the bridge failed");
        }
    };
    auto failed = [weak, service = service_](const std::string& reason) {
        auto t = weak.lock();
        if (!t || !t->owner) return;
        t->owner->finish();
        TRACE(service, ": the bridge module did not load (", reason, "); the service stays off");
    };
    try {
        loader->load(bytes, domain, std::move(complete), std::move(failed));
    } catch (const std::exception& e) {
        // Without this, a load that threw while starting would stay pending.
        finish();
        TRACE(service_, ": starting the bridge load failed: ", e.what());
    }
}

}  // namespace core::utils
