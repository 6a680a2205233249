#pragma once
// The desktop settings: the file "settings" in the folder "tol_vane" under
// the XDG config directory ($XDG_CONFIG_HOME when it holds an absolute path,
// else $HOME/.config; unset and empty are the same). Read once, when made;
// a missing or unreadable file leaves every value unset. The file's form is
// the settings text of platform/Settings.h.

#include <string>

#include "platform/Settings.h"

namespace platform::sdl {

class FileSettings : public platform::Settings {
public:
    FileSettings();
    // Reads the given file instead (tests).
    explicit FileSettings(const std::string& path);

    std::string get(Key key) const override { return values_.get(key); }

    // The config directory; empty when neither variable is usable.
    static std::string configHome();
    // The settings file's path; empty when there is no config directory.
    static std::string defaultPath();

    // A longer file is no settings file of this program; it is not read.
    static constexpr std::size_t MAX_BYTES = 64 * 1024;

private:
    Values values_;
};

}  // namespace platform::sdl
