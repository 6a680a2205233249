#include "core/utils/LinkUtils.h"

#include <string>

#include "core/utils/Trace.h"
#include "platform/LinkOpener.h"

namespace core::utils {

namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool LinkUtils::isWebAddress(std::string_view address) {
    size_t rest;
    if (startsWithNoCase(address, "http://"))
        rest = 7;
    else if (startsWithNoCase(address, "https://"))
        rest = 8;
    else
        return false;
    if (address.size() == rest) return false;
    for (char c : address) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

bool LinkUtils::open(std::string_view address) {
    if (!isWebAddress(address)) {
        TRACE("not an http or https address, not opened");
        return false;
    }
    auto* opener = platform::LinkOpener::current();
    if (!opener) {
        TRACE("no link opener installed");
        return false;
    }
    return opener->openLink(std::string(address));
}

}  // namespace core::utils
