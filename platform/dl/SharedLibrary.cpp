/*
 * Wraps dlopen and dlsym: the constructor opens the library and `symbol` looks names up in it,
 * both tracing what fails.
 */
#include "platform/dl/SharedLibrary.h"

#include <dlfcn.h>

#include "core/utils/Trace.h"

namespace platform::dl {

SharedLibrary::SharedLibrary(const char* file, const char* what) : what_(what) {
    handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        TRACE(what_, ": ", file, " could not be loaded: ", why ? why : "no reason given");
    }
}

void* SharedLibrary::symbol(const char* name) {
    void* fn = handle_ ? dlsym(handle_, name) : nullptr;
    if (handle_ && !fn) TRACE(what_, ": the loaded library lacks ", name);
    // Stays false after one miss, whatever later lookups find.
    complete_ = complete_ && fn;
    return fn;
}

}  // namespace platform::dl
