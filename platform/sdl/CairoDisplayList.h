#pragma once
// The native display list on the desktop: the tree is drawn with the cairo
// compositor at window resolution and shown in the window in one of two
// ways, as the stage's window picture (WindowPicture.h):
//
// - through the window surface (`setWindow`): the changed rectangles are
//   converted into the surface and only they are pushed to the screen. With
//   SDL's framebuffer acceleration off (SdlStage::open) this goes straight
//   to the display server, never through an OpenGL texture, and is the
//   cheapest way by far (bench/app's presentation ways);
// - through the window's renderer: one streaming texture of the window's
//   size, of which only the changed rectangles are uploaded, copied into
//   the renderer's frame. The way of a window that has no surface to give.
//
// Without either the list draws offscreen at the size given to
// `setStageSize`.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/DisplayList.h"
#include "platform/cairo/CairoCompositor.h"
#include "platform/sdl/WindowPicture.h"

namespace platform::sdl {

class CairoDisplayList : public DisplayList, public WindowPicture {
public:
    explicit CairoDisplayList(SDL_Renderer* renderer = nullptr, int width = 640, int height = 1136);
    ~CairoDisplayList() override;
    CairoDisplayList(const CairoDisplayList&) = delete;
    CairoDisplayList& operator=(const CairoDisplayList&) = delete;

    // The renderer to show the picture through (null: offscreen). The size
    // then follows its window's, and the picture is drawn at the renderer's
    // output resolution.
    void setRenderer(SDL_Renderer* renderer);
    // The window whose surface shows the picture (null: none); the size
    // then follows the surface's. Where the window gives no surface, the
    // list forgets it (traced) and `show` declines.
    void setWindow(SDL_Window* window);
    // The size when drawing offscreen.
    void setStageSize(int width, int height);
    // In window units, which are the window's pixels but on high-density
    // screens.
    int stageWidth() const override { return width_; }
    int stageHeight() const override { return height_; }

    // The colour under everything, 0xRRGGBB.
    void setBackdrop(uint32_t rgb);

    // Draws what changed (and uploads it to the renderer's texture).
    void present() override { update(); }
    // `present`; true when the picture changed since the last call (or the
    // texture is new): the stage's change hook.
    bool update() override;
    bool show(bool whole) override;
    // `present`, then copies the picture into the renderer's frame.
    void draw(SDL_Renderer* renderer) override;
    // The renderer lost its textures (SDL_RENDER_TARGETS_RESET or
    // SDL_RENDER_DEVICE_RESET): the next frame makes and fills a new one.
    void texturesLost();

    cairo::CairoCompositor& compositor() { return compositor_; }

private:
    void followRenderer();
    // False when the window gives no surface.
    bool followWindow();
    void fitTo(int pixelWidth, int pixelHeight, int unitWidth, int unitHeight);
    void dropTexture();
    void copyToSurface(const SDL_Rect& r);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool upload_all_ = true;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    // The rectangles changed since the picture was last shown.
    std::vector<SDL_Rect> unshown_;
    bool show_all_ = true;
    int width_, height_;
    cairo::CairoCompositor compositor_;
};

}  // namespace platform::sdl
