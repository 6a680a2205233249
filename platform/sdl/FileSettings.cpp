/*
 * Finds the settings path, reads the whole file into memory and hands the text to `parse`, all
 * within the constructor; later `get` calls look only at the parsed values.
 */
#include "platform/sdl/FileSettings.h"

#include <fstream>

#include "core/utils/Trace.h"
#include "platform/sdl/XdgDirectory.h"

namespace platform::sdl {

std::string FileSettings::configHome() { return xdgDirectory("XDG_CONFIG_HOME", "/.config"); }

std::string FileSettings::defaultPath() {
    const std::string home = configHome();
    return home.empty() ? std::string() : home + "/tol_vane/settings";
}

FileSettings::FileSettings() : FileSettings(defaultPath()) {}

FileSettings::FileSettings(const std::string& path) {
    if (path.empty()) {
        TRACE("settings: no config directory; every setting is unset");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        TRACE("settings: no file ", path, "; every setting is unset");
        return;
    }
    std::string text;
    char buf[4096];
    // The last block is usually short: read() then fails, but gcount() still counts its bytes, so
    // they are kept. A 5000-byte file comes as 4096 and then 904.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<size_t>(in.gcount()));
        if (text.size() > MAX_BYTES) {
            TRACE("settings: ", path, " is over ", MAX_BYTES, " bytes; every setting is unset");
            return;
        }
    }
    values_ = parse(text, path);
}

}  // namespace platform::sdl
