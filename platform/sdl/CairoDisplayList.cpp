#include "platform/sdl/CairoDisplayList.h"

#include <cstring>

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

void CairoDisplayList::setWindow(SDL_Window* window) {
    window_ = window;
    surface_ = nullptr;
    unshown_.clear();
    show_all_ = true;
    if (!window_) return;
    // The surface itself is asked for at the first frame: while another
    // back end draws the window, it has none.
    int w = 0, h = 0, ww = 0, wh = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    SDL_GetWindowSize(window_, &ww, &wh);
    fitTo(w, h, ww, wh);
}

void CairoDisplayList::setStageSize(int width, int height) {
    if (renderer_ || window_) return;
    compositor_.resize(width, height);
    width_ = compositor_.width();
    height_ = compositor_.height();
}

void CairoDisplayList::setBackdrop(uint32_t rgb) { compositor_.setBackground(0xFF000000u | (rgb & 0xFFFFFFu)); }

void CairoDisplayList::texturesLost() {
    dropTexture();
    upload_all_ = true;
}

void CairoDisplayList::fitTo(int pixelWidth, int pixelHeight, int unitWidth, int unitHeight) {
    if (pixelWidth != compositor_.width() || pixelHeight != compositor_.height()) {
        compositor_.resize(pixelWidth, pixelHeight);
        dropTexture();
    }
    // The tree is in window units; a window of more pixels than units (a
    // high-density screen) is drawn at its full resolution.
    width_ = unitWidth > 0 ? unitWidth : pixelWidth;
    height_ = unitHeight > 0 ? unitHeight : pixelHeight;
    stage()->setScaleX(width_ > 0 ? double(pixelWidth) / width_ : 1);
    stage()->setScaleY(height_ > 0 ? double(pixelHeight) / height_ : 1);
}

void CairoDisplayList::followRenderer() {
    if (!renderer_) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
    int ww = 0, wh = 0;
    if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) SDL_GetWindowSize(window, &ww, &wh);
    fitTo(w, h, ww, wh);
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

bool CairoDisplayList::followWindow() {
    // The window makes its surface again after a size change; asking for it
    // each frame costs nothing while it stands.
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s) {
        TRACE("the window gives no surface (", SDL_GetError(), "): the display list draws through its renderer");
        window_ = nullptr;
        surface_ = nullptr;
        return false;
    }
    if (s != surface_ || s->w != compositor_.width() || s->h != compositor_.height()) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        fitTo(s->w, s->h, ww, wh);
        surface_ = s;
        show_all_ = true;
    }
    return true;
}

bool CairoDisplayList::update() {
    const bool onSurface = window_ && followWindow();
    if (!onSurface) followRenderer();
    const auto& changed = compositor_.compose(*stage());
    if (onSurface) {
        for (const auto& r : changed) unshown_.push_back(SDL_Rect{r.x, r.y, r.width, r.height});
        return show_all_ || !changed.empty();
    }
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

void CairoDisplayList::copyToSurface(const SDL_Rect& r) {
    const auto* base = reinterpret_cast<const uint8_t*>(compositor_.pixels());
    const int stride = compositor_.stride();
    const uint8_t* from = base + size_t(r.y) * stride + size_t(r.x) * 4;
    const Uint32 format = surface_->format->format;
    uint8_t* to = static_cast<uint8_t*>(surface_->pixels) + size_t(r.y) * surface_->pitch +
                  size_t(r.x) * surface_->format->BytesPerPixel;
    // The picture is opaque: its premultiplied words are the colours, and a
    // surface of the same byte order takes them as they stand.
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        for (int row = 0; row < r.h; ++row)
            std::memcpy(to + size_t(row) * surface_->pitch, from + size_t(row) * stride, size_t(r.w) * 4);
        return;
    }
    SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, from, stride, format, to, surface_->pitch);
}

bool CairoDisplayList::show(bool whole) {
    if (!window_ || !surface_) return false;
    if (whole || show_all_) unshown_.assign(1, SDL_Rect{0, 0, compositor_.width(), compositor_.height()});
    const bool locked = SDL_MUSTLOCK(surface_);
    if (locked && SDL_LockSurface(surface_) != 0) return true;
    for (const SDL_Rect& r : unshown_) copyToSurface(r);
    if (locked) SDL_UnlockSurface(surface_);
    show_all_ = false;
    if (!unshown_.empty() && SDL_UpdateWindowSurfaceRects(window_, unshown_.data(), int(unshown_.size())) != 0) {
        // The surface went meanwhile; the next frame shows all of the new one.
        TRACE("the window surface was not shown: ", SDL_GetError());
        show_all_ = true;
    }
    unshown_.clear();
    return true;
}

void CairoDisplayList::draw(SDL_Renderer* renderer) {
    setRenderer(renderer);
    update();
    if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
}

}  // namespace platform::sdl
