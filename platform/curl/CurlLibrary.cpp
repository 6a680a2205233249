/*
 * Fills a table of libcurl function pointers at run time and hands every caller the same copy.
 * `get` builds it on its first call through `open`, which looks the functions up, runs
 * curl_global_init and keeps the outcome in `loaded`. Check `loaded` before calling through a
 * pointer.
 */
#include "platform/curl/CurlLibrary.h"

#include "core/utils/Trace.h"
#include "platform/dl/SharedLibrary.h"

namespace platform::curl {

namespace {

CurlLibrary open() {
    CurlLibrary l;
    platform::dl::SharedLibrary lib("libcurl.so.4", "http");
    CURLcode (*global_init)(long) = nullptr;
    lib.find(global_init, "curl_global_init");
    lib.find(l.multi_init, "curl_multi_init");
    lib.find(l.multi_wakeup, "curl_multi_wakeup");
    lib.find(l.multi_add_handle, "curl_multi_add_handle");
    lib.find(l.multi_remove_handle, "curl_multi_remove_handle");
    lib.find(l.multi_cleanup, "curl_multi_cleanup");
    lib.find(l.multi_perform, "curl_multi_perform");
    lib.find(l.multi_info_read, "curl_multi_info_read");
    lib.find(l.multi_poll, "curl_multi_poll");
    lib.find(l.easy_init, "curl_easy_init");
    lib.find(l.easy_setopt, "curl_easy_setopt");
    lib.find(l.easy_getinfo, "curl_easy_getinfo");
    lib.find(l.easy_cleanup, "curl_easy_cleanup");
    lib.find(l.easy_strerror, "curl_easy_strerror");
    lib.find(l.slist_append, "curl_slist_append");
    lib.find(l.slist_free_all, "curl_slist_free_all");
    // One missing function discards the whole table, since `global_init` itself may be null here
    // and must not be called.
    if (!lib.complete()) return CurlLibrary{};
    // Stays loaded for the whole run: its global state outlives transfers.
    l.loaded = global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    // After this failure the pointers are set, yet `loaded` stays false.
    if (!l.loaded) TRACE("http: libcurl could not be initialised");
    return l;
}

}  // namespace

const CurlLibrary& CurlLibrary::get() {
    static const CurlLibrary l = open();
    return l;
}

}  // namespace platform::curl
