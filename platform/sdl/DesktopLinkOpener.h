#pragma once
// Opens an address with the desktop's opener program (`xdg-open`). The
// address is handed over as the program's one argument, without a shell in
// between, so nothing in it is interpreted, and only an address that passes
// the program's address check (platform/WebAddress.h) is handed over. The
// child is reaped in the background.

#include <string>

#include "platform/LinkOpener.h"

namespace platform::sdl {

class DesktopLinkOpener : public LinkOpener {
public:
    // `program` is looked up on PATH.
    explicit DesktopLinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}

    bool openLink(const std::string& address) override;

private:
    std::string program_;
};

}  // namespace platform::sdl
