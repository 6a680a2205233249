#include "modules/gpu/framework/Painter.h"

#include <algorithm>
#include <cmath>

#include "core/utils/Trace.h"

namespace modules::gpu::framework {

Painter::Painter(SDL_Renderer* renderer, int x0, int y0, int x1, int y1) : renderer_(renderer) {
    vertices_.reserve(4 * 256);
    indices_.reserve(6 * 256);
    clips_.push_back({x0, y0, std::max(x0, x1), std::max(y0, y1)});
    useClip(clips_.back());
}

Painter::~Painter() { finish(); }

void Painter::useClip(const Box& box) {
    // The same box again keeps the batch going.
    if (clip_set_ && box.x0 == applied_.x0 && box.y0 == applied_.y0 && box.x1 == applied_.x1 &&
        box.y1 == applied_.y1)
        return;
    flush();
    applied_ = box;
    clip_set_ = true;
    SDL_Rect r{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
    SDL_RenderSetClipRect(renderer_, &r);
}

void Painter::flush() {
    if (indices_.empty()) return;
    if (SDL_SetTextureBlendMode(texture_, blend_) != 0) TRACE("GPU layer: blend mode refused: ", SDL_GetError());
    if (SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size())) != 0)
        TRACE("GPU layer: draw failed: ", SDL_GetError());
    ++draw_calls_;
    vertices_.clear();
    indices_.clear();
}

void Painter::quad(SDL_Texture* texture, int texW, int texH, double sx, double sy, double sw, double sh, double w,
                   double h, const Affine& m, double alpha, SDL_BlendMode blend) {
    if (!texture || texW <= 0 || texH <= 0 || !(w > 0) || !(h > 0)) return;
    if (texture != texture_ || blend != blend_) {
        flush();
        texture_ = texture;
        blend_ = blend;
    }
    const Uint8 a = static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    const SDL_Color colour{a, a, a, a};
    const float u0 = float(sx / texW), v0 = float(sy / texH);
    const float u1 = float((sx + sw) / texW), v1 = float((sy + sh) / texH);
    const double xs[4] = {0, w, w, 0}, ys[4] = {0, 0, h, h};
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) {
        double px, py;
        m.apply(xs[i], ys[i], px, py);
        vertices_.push_back(SDL_Vertex{{float(px), float(py)}, colour, {us[i], vs[i]}});
    }
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
    ++quads_;
}

bool Painter::pushClip(double x0, double y0, double x1, double y1) {
    const Box& outer = clips_.back();
    Box b{int(std::lround(x0)), int(std::lround(y0)), int(std::lround(x1)), int(std::lround(y1))};
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) b = {0, 0, 0, 0};
    b.x0 = std::max(b.x0, outer.x0);
    b.y0 = std::max(b.y0, outer.y0);
    b.x1 = std::min(b.x1, outer.x1);
    b.y1 = std::min(b.y1, outer.y1);
    if (b.x1 <= b.x0 || b.y1 <= b.y0) return false;
    clips_.push_back(b);
    useClip(b);
    return true;
}

void Painter::popClip() {
    if (clips_.size() <= 1) return;
    clips_.pop_back();
    useClip(clips_.back());
}

void Painter::finish() {
    if (finished_) return;
    finished_ = true;
    flush();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace modules::gpu::framework
