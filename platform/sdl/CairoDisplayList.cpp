#include "platform/sdl/CairoDisplayList.h"

#include "core/utils/Trace.h"

namespace platform::sdl {

CairoDisplayList::CairoDisplayList(SDL_Renderer* renderer, int width, int height)
    : width_(width), height_(height), compositor_(width, height) {
    setBackdrop(0);
    setRenderer(renderer);
}

CairoDisplayList::~CairoDisplayList() { dropTexture(); }

void CairoDisplayList::dropTexture() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
}

void CairoDisplayList::setRenderer(SDL_Renderer* renderer) {
    if (renderer == renderer_) return;
    dropTexture();
    renderer_ = renderer;
    followRenderer();
}

void CairoDisplayList::setStageSize(int width, int height) {
    if (renderer_) return;
    compositor_.resize(width, height);
    width_ = compositor_.width();
    height_ = compositor_.height();
}

void CairoDisplayList::setBackdrop(uint32_t rgb) { compositor_.setBackground(0xFF000000u | (rgb & 0xFFFFFFu)); }

void CairoDisplayList::texturesLost() {
    dropTexture();
    upload_all_ = true;
}

void CairoDisplayList::followRenderer() {
    if (!renderer_) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
    if (w != compositor_.width() || h != compositor_.height()) {
        compositor_.resize(w, h);
        dropTexture();
    }
    // The tree is in window units; a window of more pixels than units (a
    // high-density screen) is drawn at its full resolution.
    int ww = 0, wh = 0;
    if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) SDL_GetWindowSize(window, &ww, &wh);
    width_ = ww > 0 ? ww : w;
    height_ = wh > 0 ? wh : h;
    stage()->setScaleX(width_ > 0 ? double(w) / width_ : 1);
    stage()->setScaleY(height_ > 0 ? double(h) / height_ : 1);
    if (!texture_ && w > 0 && h > 0) {
        // Cairo's ARGB32 words are SDL's ARGB8888 on every machine.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!texture_) {
            TRACE("no texture for the display list: ", SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        upload_all_ = true;
    }
}

bool CairoDisplayList::update() {
    followRenderer();
    const auto& changed = compositor_.compose(*stage());
    if (!texture_) return !changed.empty();
    const auto* base = reinterpret_cast<const uint8_t*>(compositor_.pixels());
    int stride = compositor_.stride();
    if (upload_all_) {
        SDL_UpdateTexture(texture_, nullptr, base, stride);
        upload_all_ = false;
        return true;
    }
    // Only the damaged rectangles go to the texture.
    for (const auto& r : changed) {
        SDL_Rect rect{r.x, r.y, r.width, r.height};
        SDL_UpdateTexture(texture_, &rect, base + size_t(r.y) * stride + size_t(r.x) * 4, stride);
    }
    return !changed.empty();
}

void CairoDisplayList::draw(SDL_Renderer* renderer) {
    setRenderer(renderer);
    update();
    if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
}

}  // namespace platform::sdl
