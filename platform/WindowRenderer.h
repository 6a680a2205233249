#pragma once
// The window's drawing device, for a display back end that draws with it
// directly (the GPU layer): the window's SDL renderer, the SDL events the
// window reads, and the moment in each frame to draw. Installed by the
// program beside the stage it belongs to, and handed to a module through the
// module host (platform/ModuleHost.h). Headless there is none.
//
// The SDL types are only named here: this header includes no SDL header, so
// the engine may see it; only code that draws (the GPU module, the desktop
// platform) uses them.

#include <functional>

#include "platform/Service.h"

struct SDL_Renderer;
union SDL_Event;

namespace platform {

class WindowRenderer : public Service<WindowRenderer> {
public:
    // The window's renderer; null while the window is not open.
    virtual SDL_Renderer* renderer() const = 0;

    // Sees each SDL event the window reads, before the stage does, until
    // removed by the number it was given under.
    using EventHook = std::function<void(const SDL_Event&)>;
    virtual int addEventHook(EventHook hook) = 0;
    virtual void removeEventHook(int id) = 0;

    // Draws over the backdrop, just before each frame is presented (one
    // back end at a time; null: none). With `changed`, a frame is drawn and
    // presented only when it says the picture changed (or the window needs
    // its picture again); without it, every frame.
    using DrawHook = std::function<void(SDL_Renderer*)>;
    using ChangeHook = std::function<bool()>;
    virtual void setDrawHook(DrawHook hook, ChangeHook changed = nullptr) = 0;
    // The hooks set now (empty for none), so that one who replaces them can
    // put them back.
    virtual const DrawHook& drawHook() const = 0;
    virtual const ChangeHook& changeHook() const = 0;
};

}  // namespace platform
