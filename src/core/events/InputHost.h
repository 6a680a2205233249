#pragma once
// What the pointer and key handlers (MouseEvent, KeyboardEvent) need of the
// program that runs them: the window, the root of the node tree, whether the
// loop is paused, and how window pixels map to design units. The frame loop
// installs its own for the run; the handlers never reach up to it, so the
// events stay below the display and the frame loop. With none installed
// there is no root to send to and nothing is paused.

#include "core/types/Point.h"
#include "platform/Service.h"

namespace core::display {
class Clip;
}
namespace platform {
class Stage;
}

namespace core::events {

class InputHost : public platform::Service<InputHost> {
public:
    // The window the input belongs to; null before start.
    virtual platform::Stage* window() const = 0;
    // The root node; null before start.
    virtual core::display::Clip* root() const = 0;
    virtual bool paused() const = 0;
    // Hover is off (a device without a pointer of its own).
    virtual bool hoverOff() const = 0;
    // The root container's offset in window pixels and the pointer's
    // correction factors (0 before the first layout).
    virtual core::types::Point rootPosition() const = 0;
    virtual core::types::Point rootScale() const = 0;
};

}  // namespace core::events
