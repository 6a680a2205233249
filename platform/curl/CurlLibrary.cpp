#include "platform/curl/CurlLibrary.h"

#include <dlfcn.h>

#include <type_traits>

#include "core/utils/Trace.h"

namespace platform::curl {

namespace {

CurlLibrary open() {
    CurlLibrary l;
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        TRACE("http: libcurl could not be loaded: ", dlerror());
        return l;
    }
    bool all = true;
    auto find = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
        all = all && fn;
    };
    CURLcode (*global_init)(long) = nullptr;
    find(global_init, "curl_global_init");
    find(l.multi_init, "curl_multi_init");
    find(l.multi_wakeup, "curl_multi_wakeup");
    find(l.multi_add_handle, "curl_multi_add_handle");
    find(l.multi_remove_handle, "curl_multi_remove_handle");
    find(l.multi_cleanup, "curl_multi_cleanup");
    find(l.multi_perform, "curl_multi_perform");
    find(l.multi_info_read, "curl_multi_info_read");
    find(l.multi_poll, "curl_multi_poll");
    find(l.easy_init, "curl_easy_init");
    find(l.easy_setopt, "curl_easy_setopt");
    find(l.easy_getinfo, "curl_easy_getinfo");
    find(l.easy_cleanup, "curl_easy_cleanup");
    find(l.easy_strerror, "curl_easy_strerror");
    find(l.slist_append, "curl_slist_append");
    find(l.slist_free_all, "curl_slist_free_all");
    if (!all) {
        TRACE("http: the loaded libcurl lacks functions this program calls");
        return CurlLibrary{};
    }
    // Stays loaded for the whole run: its global state outlives transfers.
    l.loaded = global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!l.loaded) TRACE("http: libcurl could not be initialised");
    return l;
}

}  // namespace

const CurlLibrary& CurlLibrary::get() {
    static const CurlLibrary l = open();
    return l;
}

}  // namespace platform::curl
