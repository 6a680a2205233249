#pragma once
// Hands a web address to the desktop, which opens it in the browser.

#include <string>

#include "platform/Service.h"

namespace platform {

class LinkOpener : public Service<LinkOpener> {
public:
    // Opens the address (already checked to be http or https). Returns
    // whether it could be handed over; the browser's own outcome is not
    // known.
    virtual bool openLink(const std::string& address) = 0;
};

}  // namespace platform
