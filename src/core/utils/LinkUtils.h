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
    // An http or https address (scheme in any case) with something after
    // "//" and no control characters.
    static bool isWebAddress(std::string_view address);
};

}  // namespace core::utils
