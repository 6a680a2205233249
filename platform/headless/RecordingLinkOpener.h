#pragma once
// Keeps the addresses it is asked to open, in order, and opens nothing.

#include <string>
#include <vector>

#include "platform/LinkOpener.h"

namespace platform::headless {

class RecordingLinkOpener : public LinkOpener {
public:
    bool openLink(const std::string& address) override {
        opened.push_back(address);
        return result;
    }

    std::vector<std::string> opened;
    // What `openLink` answers.
    bool result = true;
};

}  // namespace platform::headless
