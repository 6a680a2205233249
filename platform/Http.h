#pragma once
// One-shot text requests over HTTP GET.

#include <functional>
#include <string>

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
};

}  // namespace platform
