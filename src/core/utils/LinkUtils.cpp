/*
 * Hands a web address to the platform's link opener once it passes the address check; a refusal or
 * an absent opener is traced and gives false.
 */
#include "core/utils/LinkUtils.h"

#include <string>

#include "core/utils/Trace.h"
#include "platform/LinkOpener.h"
#include "platform/WebAddress.h"

namespace core::utils {

bool LinkUtils::isWebAddress(std::string_view address) {
    return platform::WebAddress::isValid(address);
}

bool LinkUtils::open(std::string_view address) {
    // Checked first, so a malformed address never reaches the opener.
    if (!isWebAddress(address)) {
        TRACE("link refused: not a well-formed http or https address");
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
