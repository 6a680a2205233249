#pragma once
// How a display object is combined with what lies below it, chosen by the
// names the scene graph uses ("normal", "add", ...). An unknown name counts
// as "normal".

#include <string>
#include <string_view>

namespace platform {

enum class BlendMode {
    Normal,
    Add,
    Multiply,
    Screen,
    Layer,
    Darken,
    Lighten,
    Difference,
    Subtract,
    Invert,
    Alpha,
    Erase,
    Overlay,
    Hardlight,
};

// The mode of a name; Normal for a name that is none of them.
BlendMode blendModeFromName(std::string_view name);
// The name of a mode, as `blendModeFromName` reads it.
const char* blendModeName(BlendMode mode);

// Whether the mode draws otherwise than "normal" on the display back ends:
// "add", "multiply", "screen" and "erase". An object's mode reaches every
// picture below it that names none of these itself; the other modes
// ("normal" among them) name none and draw with the mode in force above.
bool blendModeDrawsOwn(BlendMode mode);

}  // namespace platform
