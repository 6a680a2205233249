#pragma once
// Loads a bridge module: a shared object carried inside the executable as
// bytes. A module is entered through one exported C function,
// `tol_module_root` (see modules/ModuleEntry.h), which hands over its root
// object: an `Object` whose items are the module's operations (Functions)
// and properties, reached by name and called without static types.
//
// A fresh code domain keeps the module's symbols to itself; the
// application's own domain makes them visible to the program and to modules
// loaded later.

#include <cstddef>
#include <functional>
#include <span>
#include <string>

#include "core/types/Object.h"
#include "core/types/Value.h"
#include "platform/Service.h"

namespace platform {

class ModuleLoader : public Service<ModuleLoader> {
public:
    enum class Domain { Fresh, Application };
    using Bytes = std::span<const unsigned char>;
    using Complete = std::function<void(const core::types::Ref<core::types::Object>& root)>;
    using Failed = std::function<void(const std::string& reason)>;

    // The name of the exported entry function.
    static constexpr const char* ENTRY = "tol_module_root";

    // Loads at once. Returns the module's root, or null with the reason in
    // `error` when the bytes are no loadable module or the entry fails.
    virtual core::types::Ref<core::types::Object> loadNow(Bytes bytes, Domain domain, std::string& error) = 0;

    // Loads and reports on the main loop, at its next drain, through exactly
    // one of the two callbacks, the way a load completes in the background.
    // Never inside this call; a test loader may report later still, or never.
    virtual void load(Bytes bytes, Domain domain, Complete complete, Failed failed);
};

}  // namespace platform
