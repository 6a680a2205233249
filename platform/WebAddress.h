#pragma once
// The one check of every address that comes from outside the program before
// it is opened in the browser or fetched: links (core::utils::LinkUtils and
// the desktop opener) and downloads (the image store and the HTTP
// transport) all ask it, so what one of them accepts the others accept.
//
// An address passes when it is
//   - "http://" or "https://" (the scheme in any case), then
//   - a host: letters, digits, "-", "." and "_" (a name in its ASCII form),
//     or an IPv6 address in brackets, after an optional "user@" and before
//     an optional ":port" of up to five digits, then
//   - anything after the host ("/", "?" or "#" first),
// and when, in the whole of it, every byte is printable ASCII (no blanks, no
// control characters: a character outside ASCII is taken only as it would
// be percent-encoded), every "%" starts a "%XX" form, and no "%XX" form
// spells a bidirectional-format character (the marks and overrides that
// make a text show in another order than it is read, so that a link looks
// like another place).

#include <string_view>

namespace platform {

class WebAddress {
public:
    static bool isValid(std::string_view address);
};

}  // namespace platform
