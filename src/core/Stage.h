#pragma once
// Start-up and the frame loop. All static: `start` loads the GPU layer (or
// goes straight to `init` on the native display list), `init` makes the root
// and listens to the window, and every display frame `update` runs the logic
// ticks that are due: one tick per 1/60 s of elapsed time, at most 3 more per
// display frame, at least one per display frame, none while paused.

#include <memory>
#include <span>
#include <vector>

#include "core/Render.h"
#include "core/Root.h"
#include "core/display/IDisplayBackend.h"
#include "core/types/Function.h"
#include "core/types/Object.h"
#include "core/types/Point.h"
#include "core/types/Value.h"
#include "core/utils/Static.h"

namespace platform {
class Stage;
}

namespace core {

class Stage {
public:
    // The window: size and events.
    static inline core::utils::Static<platform::Stage*> stage{nullptr};
    // The single root node, set by its constructor.
    static inline core::utils::Static<core::types::Ref<Root>> root;
    // The render pass, called once per display frame.
    static inline core::utils::Static<core::types::Ref<Render>> render;
    // Nodes are mirrored onto the GPU layer; on from the start, cleared by
    // the fall-back (and by whoever wants the native display list before
    // `start`).
    static inline core::utils::Static<bool> usingGpu{true};
    // The root object of the GPU module, called by operation name.
    static inline core::utils::Static<core::types::Ref<core::types::Object>> gpu;
    // The GPU module's answer to "isApp" at load.
    static inline core::utils::Static<bool> isApp{false};
    static inline core::utils::Static<bool> pause{false};
    static constexpr int MAX_FRAME_RANGE = 3;
    // The clock at the last display frame in ms; -1 before the first.
    static inline core::utils::Static<double> update_time{-1};
    // Display frames per second measured at the last frame.
    static inline core::utils::Static<double> fps{60};
    // Ticks due, growing with the time; never reset.
    static inline core::utils::Static<double> frame_must_be{0};
    // Ticks run so far; never reset.
    static inline core::utils::Static<double> frame_real{0};
    // Offset of the root container in window pixels, and the pointer's
    // correction factors.
    static inline core::utils::Static<core::types::Point> root_position{0, 0};
    static inline core::utils::Static<core::types::Point> root_scale{0, 0};

    // The embedded bytes of the GPU module (GpuMovieBytes), set by the
    // program before it starts.
    static inline core::utils::Static<std::span<const unsigned char>> gpu_module_bytes;

    static void start();
    static void gpu_load_complete(const core::types::Ref<core::types::Object>& module_root);
    static void init();
    static void enterFrame();
    static void update();
    static void calc_fps();
    static void resize();
    static void setPause(bool p);
    static void activate();
    static void deactivate();
    static void unload();

    // Calls an operation of the GPU module by name; null without it.
    static core::types::Value callGpu(const char* name, const std::vector<core::types::Value>& args);
    // The program's end: the tree leaves the root, the window listeners and
    // the installed back ends go, and every registered static of every class
    // (core::utils::Statics) is back at its start value, so the program can
    // start again in the same process (tests do, many times).
    static void resetStatics();

private:
    static void gpuFailed();
    // The nodes' objects made again on the native display list.
    static void switchToNative();
    static void tick();
    static inline core::utils::Static<bool> initialised_{false};
    // The display back end installed by `init`.
    static inline core::utils::Static<std::unique_ptr<core::display::IDisplayBackend>> display_backend_;
};

}  // namespace core
