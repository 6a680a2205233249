/*
 * Turns a synchronous load into a reported one: loadNow runs inside the call, on the caller's
 * thread, and just its outcome travels through the main queue.
 */
#include "platform/ModuleLoader.h"

#include <memory>

#include "platform/MainQueue.h"

namespace platform {

using core::types::Object;
using core::types::Ref;

void ModuleLoader::load(Bytes bytes, Domain domain, Complete complete, Failed failed) {
    std::string error;
    Ref<Object> root = loadNow(bytes, domain, error);
    MainQueue::instance().post([root, error, complete = std::move(complete), failed = std::move(failed)] {
        if (root) {
            if (complete) complete(root);
        } else if (failed) {
            failed(error);
        }
    });
}

}  // namespace platform
