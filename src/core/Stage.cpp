#include "core/Stage.h"

#include <algorithm>
#include <optional>

#include "config/Options.h"
#include "core/Boot.h"
#include "core/Fonts.h"
#include "core/ImageData.h"
#include "core/SoundData.h"
#include "core/display/NativeDisplayBackend.h"
#include "core/display/common/Button.h"
#include "core/events/Event.h"
#include "core/events/EventDispatcher.h"
#include "core/events/InputHost.h"
#include "core/events/KeyboardEvent.h"
#include "core/events/MouseEvent.h"
#include "core/gpu/classes/GpuDisplayBackend.h"
#include "core/utils/Static.h"
#include "core/utils/TimeUtils.h"
#include "core/utils/Trace.h"
#include "platform/ModuleHost.h"
#include "platform/DisplayList.h"
#include "platform/ModuleLoader.h"
#include "platform/Stage.h"

namespace core {

using config::Options;
using core::events::Event;
using core::events::EventDispatcher;
using core::types::Function;
using core::types::make;
using core::types::Object;
using core::types::Point;
using core::types::Ref;
using core::types::Value;

namespace {

// The native display back end, made by `init` when the nodes go to the
// native display list and no other back end is in force.
std::optional<core::display::NativeDisplayBackend> native_backend;

// The window listeners that `init` adds and `unload` removes.
core::utils::Static<std::vector<platform::Subscription>> window_listeners;

void removeListeners() { window_listeners.clear(); }

Ref<Function> handler(void (*fn)()) {
    return Function::of([fn](const std::vector<Value>&) {
        fn();
        return Value();
    });
}

// What the pointer and key handlers see of the frame loop.
class FrameLoopInput : public core::events::InputHost {
public:
    platform::Stage* window() const override { return Stage::stage; }
    core::display::Clip* root() const override { return Stage::root.get(); }
    bool paused() const override { return Stage::pause; }
    bool hoverOff() const override { return Stage::isApp; }
    Point rootPosition() const override { return Stage::root_position; }
    Point rootScale() const override { return Stage::root_scale; }
};
FrameLoopInput frame_loop_input;
core::utils::Static<std::unique_ptr<core::events::InputHost::Scope>> input_host;

void listen(const char* type, void (*fn)()) {
    window_listeners.push_back(Stage::stage->listen(type, [fn](const Value&) { fn(); }));
}

}  // namespace

Value Stage::callGpu(const char* name, const std::vector<Value>& args) {
    if (!gpu) return Value();
    Ref<Function> op = gpu->get(name).asFunction();
    if (!op) {
        TRACE("GPU module has no operation ", name);
        return Value();
    }
    return op->call(args);
}

void Stage::start() {
    stage = platform::Stage::current();
    render = make<Render>();
    ImageData::init();
    SoundData::init();
    if (usingGpu) {
        platform::ModuleLoader* loader = platform::ModuleLoader::current();
        if (!loader) {
            TRACE("no module loader: the native display list is used");
            gpuFailed();
        } else {
            loader->load(gpu_module_bytes, platform::ModuleLoader::Domain::Fresh, &Stage::gpu_load_complete,
                         [](const std::string& why) {
                             // The module's bytes are part of the program; a
                             // load that fails anyway takes the fall-back.
                             TRACE("GPU module did not load (", why, "): the native display list is used");
                             gpuFailed();
                         });
        }
    } else {
        init();
    }
    Fonts::init();
}

void Stage::gpu_load_complete(const Ref<Object>& module_root) {
    gpu = module_root;
    isApp = callGpu("isApp", {}).toBool();
    gpu->set("on_start", handler(&Stage::init));
    gpu->set("on_error", handler(&Stage::gpuFailed));
    // Joining the window starts the GPU layer; it answers through on_start
    // or on_error, possibly before this call returns. A module in a fresh
    // code domain has platform services of its own: it is handed ours.
    callGpu("addToStage", {Value(platform::ModuleHost::ofCurrent())});
}

void Stage::gpuFailed() {
    if (gpu) {
        gpu->set("on_start", Value());  // a late start report is ignored
        callGpu("removeFromStage", {});
    }
    const bool wasGpu = usingGpu;
    usingGpu = false;
    if (!initialised_) {
        init();
        return;
    }
    // The GPU layer failed after it had started: start-up is over and does
    // not run again, but the tree goes over to the native display list.
    if (wasGpu) switchToNative();
}

void Stage::switchToNative() {
    TRACE("GPU layer failed after start: the native display list shows the tree");
    if (display_backend_ && core::display::IDisplayBackend::current() == display_backend_.get())
        core::display::IDisplayBackend::install(nullptr);
    if (!core::display::IDisplayBackend::current() && platform::DisplayList::current()) native_backend.emplace();
    display_backend_.reset();
    if (!root) return;
    Ref<Root> keep = root;
    keep->remirror();
    keep->attachDisplay();
    resize();
    // A preload the GPU layer had under way ends as it does on the native
    // display list.
    ImageData::finishPendingLoad();
}

void Stage::init() {
    if (initialised_) {
        TRACE("start-up asked to run a second time; ignored");
        return;
    }
    initialised_ = true;
    // Nodes mirror themselves onto the back end in force from their first
    // write on, so it is chosen before the root is made.
    if (usingGpu && gpu) {
        display_backend_ = std::make_unique<core::gpu::classes::GpuDisplayBackend>(gpu);
        core::display::IDisplayBackend::install(display_backend_.get());
    }
    if (!usingGpu && !core::display::IDisplayBackend::current() && platform::DisplayList::current())
        native_backend.emplace();
    Root::create<Root>();
    input_host = std::make_unique<core::events::InputHost::Scope>(&frame_loop_input);
    core::events::MouseEvent::init();
    core::events::KeyboardEvent::init();
    // On the native display list the window is aligned to the top left and
    // does no scaling of its own: the SDL stage does neither.
    listen(platform::Stage::ENTER_FRAME, &Stage::enterFrame);
    listen(platform::Stage::DEACTIVATE, &Stage::deactivate);
    listen(platform::Stage::ACTIVATE, &Stage::activate);
    listen(platform::Stage::RESIZE, &Stage::resize);
    listen(platform::Stage::FULL_SCREEN, &Stage::resize);
    resize();
    listen(platform::Stage::UNLOAD, &Stage::unload);
}

void Stage::enterFrame() { update(); }

void Stage::calc_fps() {
    double elapsed = 0;
    const double now = core::utils::TimeUtils::getTime();
    if (update_time >= 0) elapsed = now - update_time;
    update_time = now;
    // A clock that stood still (or, against its promise, went back) adds
    // nothing; neither does a paused frame.
    if (elapsed <= 0 || pause) return;
    fps = 1000 / elapsed;
    frame_must_be += std::min(Options::FRAME_RADE / fps, double(MAX_FRAME_RANGE));
}

void Stage::tick() {
    const Ref<EventDispatcher>& ticks = Event::event_dispatcher();
    ticks->invoke(make<Event>(Event::ANIMATION));
    ticks->invoke(make<Event>(Event::UPDATE));
    SoundData::update();
    frame_real += 1;
}

void Stage::update() {
    calc_fps();
    if (pause) return;
    do {
        tick();
    } while (frame_real < frame_must_be);
    core::events::MouseEvent::update();
    if (render) render->render(root.get());
}

void Stage::resize() {
    if (!stage || !root) return;
    const double w = stage->stageWidth(), h = stage->stageHeight();
    // A minimised or zero-sized window has no scale to give: keep the last.
    if (w <= 0 || h <= 0) return;
    const double sx = w / Options::WINDOW_WIDTH, sy = h / Options::WINDOW_HEIGHT;
    double scale_x = sx, scale_y = sy;
    if (Options::STRETCHABLE) {
        root_position = Point(0, 0);
        root_scale = Point(1, 1);
    } else {
        const double m = std::min(sx, sy);
        root_position = Point((w - Options::WINDOW_WIDTH * m) / 2, (h - Options::WINDOW_HEIGHT * m) / 2);
        root_scale = Point(m / sx, m / sy);
        scale_x = scale_y = m;
    }
    auto* container = root->___getNativeContainer();
    container->setScaleX(scale_x);
    container->setScaleY(scale_y);
    container->setX(root_position.x);
    container->setY(root_position.y);
    if (usingGpu) callGpu("resize", {Options::WINDOW_WIDTH, Options::WINDOW_HEIGHT, Options::STRETCHABLE.get()});
    Ref<Root> keep = root;
    keep->get_eventDispatcher()->invoke(make<Event>(Event::RESIZE), EventDispatcher::INVOKE_TYPE_UP);
}

void Stage::setPause(bool p) {
    if (pause == p) return;
    pause = p;
    SoundData::soundPause(p);
}

void Stage::deactivate() {
    if (Options::FOCUS_PAUSE) setPause(true);
}

void Stage::activate() {
    if (Options::FOCUS_PAUSE) setPause(false);
}

void Stage::unload() {
    ImageData::unload();
    removeListeners();
}

void Stage::resetStatics() {
    // The tree leaves the root first, so that every node ends its
    // subscriptions (and the links they make between nodes) as it goes.
    if (root) {
        Ref<Root> keep = root;
        keep->set_root(nullptr);
    }
    // Then what reaches outside the statics: listeners on the window and
    // the installed back ends.
    core::events::MouseEvent::resetStatics();
    core::events::KeyboardEvent::resetStatics();
    SoundData::unload();
    removeListeners();
    if (display_backend_ && core::display::IDisplayBackend::current() == display_backend_.get())
        core::display::IDisplayBackend::install(nullptr);
    Event::event_dispatcher()->clear();
    native_backend.reset();
    ImageData::resetStatics();
    Boot::resetStatics();
    // Every static field of every class back to its start value.
    core::utils::Statics::resetAll();
}

}  // namespace core
