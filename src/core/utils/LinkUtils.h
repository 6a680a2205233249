#pragma once
// Opening a web address in the system browser.

#include <string_view>

namespace core::utils {

class LinkUtils {
public:
    // Opens the address in a new browser window. Only http and https
    // addresses are opened; anything else is traced and refused. Returns
    // whether the address was handed to the platform.
    static bool open(std::string_view address);
    // An address that passes the program's one address check
    // (platform/WebAddress.h): http or https, a host, no blanks, control or
    // bidirectional-format characters, non-ASCII only percent-encoded.
    static bool isWebAddress(std::string_view address);
};

}  // namespace core::utils
