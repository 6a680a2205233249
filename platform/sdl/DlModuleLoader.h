#pragma once
// Loads bridge modules with the system's dynamic loader: the bytes go into
// an anonymous, sealed memory file, which `dlopen` maps with every symbol
// bound at once (a missing one fails the load, not a later call). A fresh
// code domain is RTLD_LOCAL, the application's own RTLD_GLOBAL. Every load
// maps a new copy, even of the same bytes. A module stays mapped for the
// rest of the run: its objects may be held anywhere.

#include "platform/ModuleLoader.h"

namespace platform::sdl {

class DlModuleLoader : public ModuleLoader {
public:
    core::types::Ref<core::types::Object> loadNow(Bytes bytes, Domain domain, std::string& error) override;
};

}  // namespace platform::sdl
