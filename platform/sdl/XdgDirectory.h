#pragma once
// The XDG base directories of the desktop services (data for the store,
// config for the settings).

#include <cstdlib>
#include <string>

namespace platform::sdl {

// The directory that `variable` names when it holds an absolute path, else
// $HOME followed by `underHome` ("/.local/share", "/.config"); empty when
// neither is usable. Unset and empty values are the same.
inline std::string xdgDirectory(const char* variable, const char* underHome) {
    const char* xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + underHome;
    return {};
}

}  // namespace platform::sdl
