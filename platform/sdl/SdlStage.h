#pragma once
// The application stage on the desktop: one resizable SDL2 window in the
// design's portrait proportion, sized at start to fit the screen. Display
// frames run at 60 per second whatever the monitor refreshes at: through
// vsync where the monitor runs at 60 Hz, through timed waits elsewhere.
// Focus changes become "deactivate" / "activate", size changes "resize", F11
// toggles full screen; closing the window, or SIGINT / SIGTERM, ends the run
// with "unload".

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/FramePacer.h"
#include "platform/Stage.h"
#include "platform/WindowRenderer.h"
#include "platform/sdl/WindowPicture.h"

namespace platform::sdl {

// It is also the window's drawing device (WindowRenderer), which the program
// installs beside it.
class SdlStage : public Stage, public WindowRenderer {
public:
    SdlStage(std::string title, int designWidth, int designHeight);
    ~SdlStage() override;
    SdlStage(const SdlStage&) = delete;
    SdlStage& operator=(const SdlStage&) = delete;

    // Opens the window (and SDL's video). False, with the reason, when no
    // window can be made.
    bool open(std::string& error);
    // The size the window opens at, instead of the largest of the design's
    // proportion that fits the screen (before `open`; 0 x 0: fitted).
    void setOpenSize(int width, int height) {
        open_width_ = width;
        open_height_ = height;
    }

    // Runs display frames until the window closes, the process is asked to
    // quit or `requestQuit` is called; "unload" is the last event.
    void run();
    // Runs at most `frames` display frames (for tests); false once unloaded.
    bool runFrames(int frames);
    // Ends the run after the current display frame. Safe from any thread.
    void requestQuit();

    // Services that read SDL's events (input, the GPU layer) see each one
    // before the stage. A hook stays until it is removed by the number
    // `addEventHook` gave.
    using EventHook = WindowRenderer::EventHook;
    int addEventHook(EventHook hook) override;
    void removeEventHook(int id) override;
    // Draws over the backdrop, just before each frame is presented (one
    // display back end at a time). With `changed`, a still picture costs
    // nothing: a frame is drawn and presented only when `changed` says the
    // back end's picture changed since the last presented frame, or when
    // the window needs its picture again (the first frame, an expose, a
    // size change, full screen, a new backdrop or hook, a lost device).
    // Without it every frame is drawn and presented.
    using DrawHook = WindowRenderer::DrawHook;
    using ChangeHook = WindowRenderer::ChangeHook;
    void setDrawHook(DrawHook hook, ChangeHook changed = nullptr) override;
    const DrawHook& drawHook() const override { return draw_; }
    const ChangeHook& changeHook() const override { return changed_; }
    // The picture made in memory that the window shows while no draw hook
    // is set (null: none; the native display list's): asked every frame
    // whether it changed, and shown, as a draw hook with `changed` is, only
    // then or when the window needs its picture again: through the window
    // surface, or drawn into the renderer's frame where the window gives no
    // surface. Frames shown through the surface are timed by the pacer,
    // never by vsync. Held, not owned.
    void setPicture(WindowPicture* picture);
    // Reads each finished frame as the window shows it, as it goes out
    // (screenshots and tests): opaque 0xAARRGGBB words, `width` a row. The
    // next frame is presented for it.
    using ReadHook = std::function<void(const uint32_t* pixels, int width, int height)>;
    void setReadHook(ReadHook hook);
    // The next frame is drawn and presented whatever the back end says.
    void redraw() { redraw_ = true; }
    // Frames presented since the window opened.
    long presentedFrames() const { return presented_; }

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const override { return renderer_; }
    const FramePacer& pacer() const { return pacer_; }

    int stageWidth() const override { return width_; }
    int stageHeight() const override { return height_; }
    bool fullScreen() const override { return full_screen_; }
    void setFullScreen(bool on) override;
    void setBackdrop(uint32_t rgb) override {
        if (rgb != backdrop_) redraw_ = true;
        backdrop_ = rgb;
    }
    uint32_t backdrop() const override { return backdrop_; }

private:
    bool frame();
    void handle(const SDL_Event& e);
    void readSize();
    void chooseVsync();
    // False when the frame was left as it stands.
    bool present();
    // Hands the frame in the renderer, or the window surface, to the reader.
    void readRenderer();
    void readSurface();
    void close();

    std::string title_;
    int design_width_;
    int design_height_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool video_ = false;
    bool signals_ = false;
    int width_ = 0;
    int height_ = 0;
    int open_width_ = 0;
    int open_height_ = 0;
    bool full_screen_ = false;
    uint32_t backdrop_ = 0xF3E6D0;
    FramePacer pacer_;
    double next_frame_ = 0;
    struct Hook {
        int id;
        EventHook fn;
    };
    std::vector<Hook> hooks_;
    int next_hook_ = 1;
    DrawHook draw_;
    ChangeHook changed_;
    WindowPicture* picture_ = nullptr;
    ReadHook read_;
    std::vector<uint32_t> read_pixels_;
    // Whether the last frame presented went through the renderer, which
    // may wait for the display (vsync); the window surface never does.
    bool through_renderer_ = false;
    bool redraw_ = true;
    long presented_ = 0;
};

}  // namespace platform::sdl
