#pragma once
// libcurl's functions that this program calls, looked up in the library
// opened on first use (`get`), not linked: it brings TLS, name resolution
// and compression libraries that a run without transfers never needs. The
// library is initialised once and stays loaded for the whole run.

#include <curl/curl.h>

namespace platform::curl {

struct CurlLibrary {
    // Opened, every function found, and initialised.
    bool loaded = false;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_wakeup)(CURLM*) = nullptr;
    CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
    CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
    CURLMcode (*multi_poll)(CURLM*, struct curl_waitfd*, unsigned int, int, int*) = nullptr;
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
    void (*slist_free_all)(curl_slist*) = nullptr;

    // The library, opened and initialised at the first call (thread-safe);
    // `loaded` is false, with a trace line, when it cannot be.
    static const CurlLibrary& get();
};

}  // namespace platform::curl
