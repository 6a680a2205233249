#pragma once
// One-shot requests over HTTP GET: texts, and the bytes of files such as
// pictures.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "platform/Service.h"

namespace platform {

class Http : public Service<Http> {
public:
    using Complete = std::function<void(const std::string& body)>;
    using Error = std::function<void(const std::string& message)>;

    // Starts a GET of `url`. Exactly one of the two callbacks runs, once, on
    // the main thread at a later MainQueue drain: never inside this call.
    // `onComplete` gets the body of a reply whose status is below 400;
    // everything else (a status of 400 or more, an address that is not http
    // or https, a refused connection, a time-out, a body over the size
    // limit) goes to `onError` with a short description. Either callback may
    // be empty.
    virtual void get(const std::string& url, Complete onComplete, Error onError) = 0;

    // A GET whose reply is taken as bytes, as they came (the body string
    // holds them unchanged), with a limit of its own on the body: a longer
    // reply goes to `onError`, as does everything `get` refuses. A
    // transport that can stop the transfer at the limit does so; this one
    // checks the finished body.
    virtual void getBytes(const std::string& url, std::size_t maxBytes, Complete onComplete, Error onError) {
        get(
            url,
            [maxBytes, onComplete = std::move(onComplete), onError](const std::string& body) {
                if (body.size() > maxBytes) {
                    if (onError) onError("reply body over " + std::to_string(maxBytes) + " bytes");
                } else if (onComplete) {
                    onComplete(body);
                }
            },
            onError);
    }
};

}  // namespace platform
