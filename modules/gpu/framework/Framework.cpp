#include "modules/gpu/framework/Framework.h"

#include <cmath>

#include "core/utils/Trace.h"
#include "modules/gpu/framework/Painter.h"
#include "modules/gpu/framework/Texture.h"

namespace modules::gpu::framework {

using core::types::make;
using core::types::Ref;

Framework::Framework(SDL_Renderer* renderer, RootClass rootClass, double stageWidth, double stageHeight)
    : renderer_(renderer),
      device_(make<RenderDevice>(renderer)),
      root_class_(std::move(rootClass)),
      stage_(make<Sprite>()),
      stage_width_(stageWidth),
      stage_height_(stageHeight),
      viewport_{0, 0, stageWidth, stageHeight} {
    stage_->on_stage_ = true;
}

Framework::~Framework() { dispose(); }

void Framework::fail(const std::string& why) {
    // The listener may drop the last other handle of the framework.
    Ref<Framework> keep(this);
    TRACE("GPU layer: ", why);
    running_ = false;
    if (onError) {
        auto listener = onError;
        listener(why);
    }
}

void Framework::start() {
    if (disposed_) return;
    Ref<Framework> keep(this);
    ++revision_;
    if (root_) {
        running_ = true;
        return;
    }
    // The device must make and draw a texture before anything relies on it.
    platform::BitmapData probe(1, 1, true, 0);
    SDL_Texture* t = device_->upload(probe);
    if (!t) {
        fail(std::string("the drawing device makes no texture: ") + SDL_GetError());
        return;
    }
    SDL_DestroyTexture(t);
    root_ = root_class_ ? root_class_() : make<Sprite>();
    if (!root_) root_ = make<Sprite>();
    stage_->addChild(root_);
    running_ = true;
    if (onRootCreated) {
        auto listener = onRootCreated;
        listener();
    }
}

void Framework::dispose() {
    if (disposed_) return;
    disposed_ = true;
    running_ = false;
    ++revision_;
    device_->shutdown();
    renderer_ = nullptr;
}

void Framework::handleEvent(const SDL_Event& e) {
    if (disposed_ || e.type != SDL_RENDER_DEVICE_RESET) return;
    if (!handleLostContext) {
        fail("the drawing device was reset");
        return;
    }
    TRACE("GPU layer: the drawing device was reset; textures are made again");
    if (!device_->restore()) fail("the drawing device cannot make its textures again");
}

bool Framework::changed() const {
    return drawn_.own != revision_ || drawn_.scene != stage_->revision() || drawn_.textures != device_->revision();
}

void Framework::render() {
    const bool unchanged = !changed();
    draw_calls_ = quads_ = 0;
    drawn_ = {revision_, stage_->revision(), device_->revision()};
    if (!running_ || disposed_ || !renderer_ || !(stage_width_ > 0) || !(stage_height_ > 0)) {
        sent_ = false;
        return;
    }
    // Window pixels to the renderer's own (they differ on dense screens).
    int out_w = 0, out_h = 0, win_w = 0, win_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    if (unchanged && sent_ && out_w == sent_w_ && out_h == sent_h_) {
        // The same scene on the same output (a frame the window asked for):
        // what the last frame sent goes again, without walking the tree.
        SDL_RenderSetViewport(renderer_, nullptr);
        draw_calls_ = Painter::resend(renderer_, buffers_);
        quads_ = buffers_.sentQuads;
        return;
    }
    if (SDL_Window* w = SDL_RenderGetWindow(renderer_)) SDL_GetWindowSize(w, &win_w, &win_h);
    const double px = win_w > 0 ? double(out_w) / win_w : 1, py = win_h > 0 ? double(out_h) / win_h : 1;
    const Viewport& v = viewport_;
    const Affine toDevice{v.width / stage_width_ * px, 0, 0, v.height / stage_height_ * py, v.x * px, v.y * py};
    SDL_RenderSetViewport(renderer_, nullptr);
    Painter painter(renderer_, int(std::lround(v.x * px)), int(std::lround(v.y * py)),
                    int(std::lround((v.x + v.width) * px)), int(std::lround((v.y + v.height) * py)), &buffers_);
    painter.setBackdrop(backdrop_);
    stage_->paint(painter, toDevice, 1, platform::BlendMode::Normal);
    painter.finish();
    draw_calls_ = painter.drawCalls();
    quads_ = painter.quads();
    sent_ = true;
    sent_w_ = out_w;
    sent_h_ = out_h;
    // Taken after the frame: text pictures made while drawing count as drawn.
    drawn_ = {revision_, stage_->revision(), device_->revision()};
}

}  // namespace modules::gpu::framework
