#include "platform/sdl/SdlStage.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "core/utils/Trace.h"

namespace platform::sdl {

namespace {

// Set from the signal handler or any thread; the loop reads it every frame.
std::atomic<bool> quit_asked{false};
struct sigaction old_int, old_term;

extern "C" void onQuitSignal(int) { quit_asked.store(true); }

double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void sleepUntilMs(double when) {
    const double wait = when - nowMs();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait));
}

}  // namespace

SdlStage::SdlStage(std::string title, int designWidth, int designHeight)
    : title_(std::move(title)), design_width_(designWidth), design_height_(designHeight), pacer_(FRAME_RATE) {}

SdlStage::~SdlStage() { close(); }

bool SdlStage::open(std::string& error) {
    if (window_) return true;
    // The stage turns SIGINT and SIGTERM into the end of the run itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A window surface (the native display list's picture, or that of SDL's
    // software renderer) goes straight to the display server. Left to
    // itself, SDL pushes every window surface through an OpenGL texture of
    // its own, which for a picture that changes in small rectangles costs
    // two orders of magnitude more CPU a frame, ~90 MiB of driver and a
    // slower start (bench/app's presentation ways). The environment's
    // SDL_FRAMEBUFFER_ACCELERATION still decides where it is set.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    video_ = true;
    // Keeps the GL library loaded for the whole run, so that closing a
    // window (or the renderer's probing) does not unload the graphics
    // drivers with it; nothing to do where there is no GL.
    static const bool gl_kept = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)gl_kept;

    SDL_Rect usable{0, 0, design_width_, design_height_};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    Size size = fitToScreen(usable.w, usable.h, design_width_, design_height_);
    if (open_width_ > 0 && open_height_ > 0) size = Size{open_width_, open_height_};
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                               size.height, SDL_WINDOW_RESIZABLE);
    if (!window_) {
        error = SDL_GetError();
        close();
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = SDL_GetError();
        close();
        return false;
    }
    chooseVsync();
    readSize();

    struct sigaction sa {};
    sa.sa_handler = onQuitSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &old_int);
    sigaction(SIGTERM, &sa, &old_term);
    signals_ = true;
    quit_asked.store(false);
    return true;
}

void SdlStage::close() {
    if (signals_) {
        sigaction(SIGINT, &old_int, nullptr);
        sigaction(SIGTERM, &old_term, nullptr);
        signals_ = false;
    }
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    // SDL's video stays up until the process ends. The system's graphics
    // drivers that it loads keep allocations they never free; unloading them
    // would only turn that memory into leaks.
    video_ = false;
}

void SdlStage::chooseVsync() {
    // Vsync paces us only where the monitor itself runs at our rate.
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    bool sixty = false;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0)
        sixty = mode.refresh_rate >= FRAME_RATE - 1 && mode.refresh_rate <= FRAME_RATE + 1;
    const bool on = sixty && SDL_RenderSetVSync(renderer_, 1) == 0;
    if (!on) SDL_RenderSetVSync(renderer_, 0);
    pacer_.setVsync(on);
}

void SdlStage::readSize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    width_ = w;
    height_ = h;
}

int SdlStage::addEventHook(EventHook hook) {
    if (!hook) return 0;
    hooks_.push_back(Hook{next_hook_, std::move(hook)});
    return next_hook_++;
}

void SdlStage::removeEventHook(int id) {
    for (auto it = hooks_.begin(); it != hooks_.end(); ++it) {
        if (it->id == id) {
            hooks_.erase(it);
            return;
        }
    }
}

void SdlStage::setDrawHook(DrawHook hook, ChangeHook changed) {
    draw_ = std::move(hook);
    changed_ = std::move(changed);
    redraw_ = true;
}

void SdlStage::setPicture(WindowPicture* picture) {
    if (picture != picture_) redraw_ = true;
    picture_ = picture;
}

void SdlStage::setReadHook(ReadHook hook) {
    // A new reader waits for no change.
    if (hook) redraw_ = true;
    read_ = std::move(hook);
}

void SdlStage::setFullScreen(bool on) {
    if (!window_ || on == full_screen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        TRACE("full screen: ", SDL_GetError());
        return;
    }
    full_screen_ = on;
    redraw_ = true;
    dispatchEvent(FULL_SCREEN, on);
    const int w = width_, h = height_;
    readSize();
    if (w != width_ || h != height_) dispatchEvent(RESIZE);
}

void SdlStage::requestQuit() { quit_asked.store(true); }

void SdlStage::handle(const SDL_Event& e) {
    // The hooks of this moment, each looked up again: a hook may remove
    // itself or another one.
    std::vector<int> ids;
    for (const auto& h : hooks_) ids.push_back(h.id);
    for (int id : ids) {
        for (const auto& h : hooks_) {
            if (h.id != id) continue;
            EventHook fn = h.fn;
            fn(e);
            break;
        }
    }
    switch (e.type) {
        case SDL_QUIT:
            quit_asked.store(true);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            redraw_ = true;
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) setFullScreen(!full_screen_);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    dispatchEvent(ACTIVATE);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    dispatchEvent(DEACTIVATE);
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    redraw_ = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    redraw_ = true;
                    const int w = width_, h = height_;
                    readSize();
                    if (w != width_ || h != height_) dispatchEvent(RESIZE);
                    break;
                }
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    chooseVsync();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    quit_asked.store(true);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

bool SdlStage::present() {
    // Asked every frame, so that the back end keeps its own account.
    WindowPicture* picture = draw_ ? nullptr : picture_;
    const bool changed = picture ? picture->update() : !changed_ || changed_();
    if (!changed && !redraw_) return false;
    const bool whole = redraw_;
    redraw_ = false;
    ++presented_;
    through_renderer_ = false;
    if (picture) {
        // The reader sees the frame as it goes out: the surface holds it
        // only once it is shown.
        if (picture->show(whole)) {
            if (read_) readSurface();
            return true;
        }
    }
    through_renderer_ = true;
    SDL_SetRenderDrawColor(renderer_, (backdrop_ >> 16) & 0xFF, (backdrop_ >> 8) & 0xFF, backdrop_ & 0xFF, 0xFF);
    SDL_RenderClear(renderer_);
    if (draw_) {
        // Held for the call: a hook may replace itself.
        const DrawHook draw = draw_;
        draw(renderer_);
    } else if (picture) {
        picture->draw(renderer_);
    }
    if (read_) readRenderer();
    SDL_RenderPresent(renderer_);
    return true;
}

void SdlStage::readRenderer() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    read_pixels_.assign(size_t(w) * h, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, read_pixels_.data(), w * 4) != 0) return;
    const ReadHook read = read_;
    read(read_pixels_.data(), w, h);
}

void SdlStage::readSurface() {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s || s->w <= 0 || s->h <= 0) return;
    read_pixels_.assign(size_t(s->w) * s->h, 0);
    if (SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_ARGB8888,
                          read_pixels_.data(), s->w * 4) != 0)
        return;
    // A surface without alpha leaves its padding byte as it found it.
    for (uint32_t& p : read_pixels_) p |= 0xFF000000u;
    const ReadHook read = read_;
    read(read_pixels_.data(), s->w, s->h);
}

bool SdlStage::frame() {
    if (!window_ || unloaded()) return false;
    SDL_Event e;
    while (!quit_asked.load() && SDL_PollEvent(&e)) handle(e);
    if (quit_asked.load()) {
        runUnload();
        return false;
    }
    runDisplayFrame();
    const bool shown = present();
    // A frame shown through the window surface was not paced by the display.
    next_frame_ = pacer_.frameDone(nowMs(), shown && through_renderer_);
    return true;
}

bool SdlStage::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        sleepUntilMs(next_frame_);
        if (!frame()) return false;
    }
    return !unloaded();
}

void SdlStage::run() {
    while (runFrames(1)) {
    }
    if (!unloaded()) runUnload();
}

}  // namespace platform::sdl
