#pragma once
// The native display list on the desktop: the tree is drawn with the cairo
// compositor at window resolution and shown through the stage's SDL
// renderer, as one streaming texture of the window's size of which only the
// changed rectangles are uploaded.
//
// The stage calls `draw` with its renderer once per display frame, just
// before it presents (its draw hook). Without a renderer the list draws
// offscreen at the size given to `setStageSize`.

#include <SDL.h>

#include <cstdint>

#include "platform/DisplayList.h"
#include "platform/cairo/CairoCompositor.h"

namespace platform::sdl {

class CairoDisplayList : public DisplayList {
public:
    explicit CairoDisplayList(SDL_Renderer* renderer = nullptr, int width = 640, int height = 1136);
    ~CairoDisplayList() override;
    CairoDisplayList(const CairoDisplayList&) = delete;
    CairoDisplayList& operator=(const CairoDisplayList&) = delete;

    // The renderer to show the picture through (null: offscreen). The size
    // then follows its window's, and the picture is drawn at the renderer's
    // output resolution.
    void setRenderer(SDL_Renderer* renderer);
    // The size when drawing offscreen.
    void setStageSize(int width, int height);
    // In window units, which are the window's pixels but on high-density
    // screens.
    int stageWidth() const override { return width_; }
    int stageHeight() const override { return height_; }

    // The colour under everything, 0xRRGGBB.
    void setBackdrop(uint32_t rgb);

    // Draws what changed and uploads it to the window's texture.
    void present() override { update(); }
    // `present`; true when the picture changed since the last call (or the
    // texture is new): the stage's change hook.
    bool update();
    // `present`, then copies the picture into the renderer's frame.
    void draw(SDL_Renderer* renderer);
    // The renderer lost its textures (SDL_RENDER_TARGETS_RESET or
    // SDL_RENDER_DEVICE_RESET): the next frame makes and fills a new one.
    void texturesLost();

    cairo::CairoCompositor& compositor() { return compositor_; }

private:
    void followRenderer();
    void dropTexture();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool upload_all_ = true;
    int width_, height_;
    cairo::CairoCompositor compositor_;
};

}  // namespace platform::sdl
