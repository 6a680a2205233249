#pragma once
// HTTP GET over libcurl. One worker thread runs every transfer; results are
// handed to the main thread through MainQueue. Only addresses that pass the
// program's address check (platform/WebAddress.h), http and https also on
// redirects, peers' certificates checked, with connect and total time-outs
// and a limit on the body size. libcurl itself is loaded, and the worker
// started, on the first request.

#include <cstddef>
#include <memory>
#include <string>

#include "platform/Http.h"

namespace platform::sdl {

class CurlHttp : public Http {
public:
    struct Options {
        long connectTimeoutMs = 10000;
        long totalTimeoutMs = 30000;
        std::size_t maxBodyBytes = 8u << 20;
        long maxRedirects = 5;
    };

    CurlHttp();
    explicit CurlHttp(Options options);
    // Stops the worker; requests still running are dropped without a callback.
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    void get(const std::string& url, Complete onComplete, Error onError) override;
    // Stops the transfer as soon as the body passes the smaller of
    // `maxBytes` and the transport's own limit.
    void getBytes(const std::string& url, std::size_t maxBytes, Complete onComplete, Error onError) override;

private:
    void start(const std::string& url, std::size_t maxBytes, Complete onComplete, Error onError);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::sdl
