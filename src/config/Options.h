#pragma once
// The program's static settings.

#include <string>
#include "core/utils/Static.h"

namespace config {

class Options {
public:
    // Every screen is laid out in 640 x 1136 design units.
    static constexpr int WINDOW_WIDTH = 640;
    static constexpr int WINDOW_HEIGHT = 1136;
    // Logic ticks per second.
    static constexpr int FRAME_RADE = 60;
    // Seconds per logic tick; all game time is counted in it.
    static inline core::utils::Static<double> IFPS{1.0 / FRAME_RADE};
    // The font of a text field made with an empty font name.
    static inline const std::string DEFAULT_FONT = "Arial";
    // Pause the loop and the music while the window has no focus.
    static inline core::utils::Static<bool> FOCUS_PAUSE{true};
    // The name of the local key/value store.
    static inline const std::string DIR_SHARED = "tol_vane";
    // true: the design space is stretched to the window on each axis;
    // false: scaled uniformly and centred.
    static inline core::utils::Static<bool> STRETCHABLE{true};
};

}  // namespace config
