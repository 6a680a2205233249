#include "platform/sdl/DesktopLinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "core/utils/Trace.h"
#include "platform/WebAddress.h"

extern char** environ;

namespace platform::sdl {

bool DesktopLinkOpener::openLink(const std::string& address) {
    // The opener program reads far more than web addresses (files, other
    // schemes, options): only what the program's address check passes goes.
    if (!WebAddress::isValid(address)) {
        TRACE("link refused: not a well-formed http or https address");
        return false;
    }
    std::vector<char*> argv = {const_cast<char*>(program_.c_str()), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    int err = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
    if (err != 0) {
        TRACE("cannot start ", program_, ": ", std::strerror(err));
        return false;
    }
    // The opener returns quickly; wait for it off the main thread so that it
    // leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace platform::sdl
