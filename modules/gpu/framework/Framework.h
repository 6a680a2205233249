#pragma once
// The GPU 2D framework: a retained scene of sprites, images cut from
// texture atlases and text fields, drawn every frame into the window's SDL
// renderer as batched textured quads.
//
// The framework owns the stage, the top of the scene; at start it makes the
// root object (of the class it was made with) and puts it on the stage.
// What the stage shows is the stage's coordinates, stageWidth x
// stageHeight of them, stretched over the viewport, a rectangle of the
// window in window pixels.
//
// A device reset (the driver lost every texture) is survived when lost
// contexts are handled: each texture makes its pixels again from its
// source. Otherwise, or when that fails, the error listener hears of it;
// so it does when the device cannot draw at start.

#include <SDL.h>

#include <functional>
#include <string>

#include "core/types/RefCounted.h"
#include "modules/gpu/framework/DrawList.h"
#include "modules/gpu/framework/RenderDevice.h"
#include "modules/gpu/framework/Sprite.h"

namespace modules::gpu::framework {

class Framework : public core::types::RefCounted {
public:
    using RootClass = std::function<core::types::Ref<Sprite>()>;

    Framework(SDL_Renderer* renderer, RootClass rootClass, double stageWidth, double stageHeight);
    ~Framework() override;
    Framework(const Framework&) = delete;
    Framework& operator=(const Framework&) = delete;

    // Heard when the first start has made the root object and put it on
    // the stage.
    std::function<void()> onRootCreated;
    // Heard when the drawing device fails (at start or later).
    std::function<void(const std::string& why)> onError;
    // Restore the textures after a device reset rather than fail.
    bool handleLostContext = false;

    // The first start checks the device and makes the root; a later one
    // only resumes drawing.
    void start();
    // Stops drawing; the scene stays.
    void stop() {
        running_ = false;
        ++revision_;
    }
    bool running() const { return running_; }
    // Frees every texture; the framework draws nothing more.
    void dispose();
    bool disposed() const { return disposed_; }

    const core::types::Ref<Sprite>& stage() const { return stage_; }
    const core::types::Ref<Sprite>& root() const { return root_; }
    const core::types::Ref<RenderDevice>& device() const { return device_; }

    struct Viewport {
        double x = 0, y = 0, width = 0, height = 0;
    };
    void setViewport(const Viewport& v) {
        if (v.x != viewport_.x || v.y != viewport_.y || v.width != viewport_.width || v.height != viewport_.height)
            ++revision_;
        viewport_ = v;
    }
    const Viewport& viewport() const { return viewport_; }
    void setStageSize(double width, double height) {
        if (width != stage_width_ || height != stage_height_) ++revision_;
        stage_width_ = width;
        stage_height_ = height;
    }
    double stageWidth() const { return stage_width_; }
    double stageHeight() const { return stage_height_; }

    // The colour the renderer is cleared to under the scene (0xRRGGBB):
    // what "erase" shows through.
    void setBackdrop(uint32_t rgb) {
        if (rgb != backdrop_) ++revision_;
        backdrop_ = rgb;
    }
    // Draws one frame over what the renderer holds. Only what changed since
    // the last frame is drawn again into the draw list; a change of which
    // objects are drawn or in what order (and of the viewport, the
    // textures, the output) rebuilds it from the whole tree.
    void render();
    // Makes the next frame rebuild the draw list from the whole tree.
    void rebuildDrawList() { rebuild_ = true; }
    // The draw list of the last frame drawn.
    const DrawList& drawList() const { return list_; }
    // Whether a frame drawn now would differ from the last one `render`
    // drew: the scene, its textures, the viewport or the state changed.
    bool changed() const;
    // Reads the renderer's events: a device reset.
    void handleEvent(const SDL_Event& e);

    // Of the last frame drawn.
    int drawCalls() const { return draw_calls_; }
    int quads() const { return quads_; }

private:
    void fail(const std::string& why);

    SDL_Renderer* renderer_;
    core::types::Ref<RenderDevice> device_;
    RootClass root_class_;
    core::types::Ref<Sprite> stage_;
    core::types::Ref<Sprite> root_;
    double stage_width_, stage_height_;
    Viewport viewport_;
    uint32_t backdrop_ = 0;
    bool running_ = false;
    bool disposed_ = false;
    int draw_calls_ = 0;
    int quads_ = 0;
    DrawList list_;
    bool rebuild_ = true;
    // Whether the list holds the last frame's draw calls, made for an
    // output of this size.
    bool sent_ = false;
    int sent_w_ = 0, sent_h_ = 0;
    // Changes of the framework's own state, and what the last frame drew.
    unsigned long revision_ = 1;
    struct Drawn {
        unsigned long own = 0, scene = 0, list = 0, textures = 0;
    } drawn_;
};

}  // namespace modules::gpu::framework
