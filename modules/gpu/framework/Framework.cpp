#include "modules/gpu/framework/Framework.h"

#include <algorithm>
#include <cmath>

#include "core/utils/Trace.h"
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
    return drawn_.own != revision_ || drawn_.scene != stage_->revision() || drawn_.list != list_.revision() ||
           drawn_.textures != device_->revision();
}

void Framework::render() {
    const bool unchanged = !changed();
    // What the list was last made from: anything else rebuilds it.
    const bool same = sent_ && drawn_.own == revision_ && drawn_.textures == device_->revision();
    draw_calls_ = quads_ = 0;
    drawn_ = {revision_, stage_->revision(), list_.revision(), device_->revision()};
    if (!running_ || disposed_ || !renderer_ || !(stage_width_ > 0) || !(stage_height_ > 0)) {
        sent_ = false;
        return;
    }
    // Window pixels to the renderer's own (they differ on dense screens).
    int out_w = 0, out_h = 0, win_w = 0, win_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    const bool sameOutput = out_w == sent_w_ && out_h == sent_h_;
    SDL_RenderSetViewport(renderer_, nullptr);
    if (rebuild_ || !(unchanged && sent_ && sameOutput)) {
        if (SDL_Window* w = SDL_RenderGetWindow(renderer_)) SDL_GetWindowSize(w, &win_w, &win_h);
        const double px = win_w > 0 ? double(out_w) / win_w : 1, py = win_h > 0 ? double(out_h) / win_h : 1;
        const Viewport& v = viewport_;
        DrawState top;
        top.m = {v.width / stage_width_ * px, 0, 0, v.height / stage_height_ * py, v.x * px, v.y * py};
        const int x0 = int(std::lround(v.x * px)), y0 = int(std::lround(v.y * py));
        top.clip = {x0, y0, std::max(x0, int(std::lround((v.x + v.width) * px))),
                    std::max(y0, int(std::lround((v.y + v.height) * py)))};
        const bool rebuild = rebuild_ || !same || !sameOutput || stage_->relisted();
        rebuild_ = false;
        list_.setBackdrop(backdrop_);
        // Between rebuilds, a pass over the records (which redoes the whole
        // when a record's object is gone).
        if (rebuild || !list_.update()) {
            list_.begin(top);
            stage_->draw(list_, top);
            list_.end();
        }
        sent_ = true;
        sent_w_ = out_w;
        sent_h_ = out_h;
    }
    // An unchanged scene on the same output (a frame the window asked for)
    // sends again what the last frame sent, without walking the tree.
    draw_calls_ = list_.submit(renderer_);
    quads_ = list_.quads();
    // Taken after the frame: text pictures made while drawing count as drawn.
    drawn_ = {revision_, stage_->revision(), list_.revision(), device_->revision()};
}

}  // namespace modules::gpu::framework
