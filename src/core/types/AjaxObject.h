#pragma once
// A one-shot HTTP GET of a text. The request starts in the constructor;
// later exactly one of the two callbacks runs, once, on the main thread:
// `on_complete` with the body, or `on_error` with the empty text when the
// request fails (an HTTP status of 400 or more counts as a failure). There is
// no cancel: the callbacks run even when the object itself has been dropped.

#include <string>

#include "core/types/Function.h"
#include "core/types/RefCounted.h"

namespace platform {
class Http;
}

namespace core::types {

class AjaxObject : public RefCounted {
public:
    // `unused` is accepted and ignored. Either callback may be null.
    AjaxObject(const std::string& url, const std::string& unused, Ref<Function> on_complete,
               Ref<Function> on_error = nullptr);

    // The transport that carries the request; null when none is installed
    // (the request then fails).
    platform::Http* loader = nullptr;
    // Called with the response body as text (valid UTF-8).
    Ref<Function> on_complete;
    // Called with the empty text.
    Ref<Function> on_error;
};

}  // namespace core::types
