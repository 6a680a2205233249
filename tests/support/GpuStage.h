#pragma once
// A real SDL window for tests of the GPU layer, on SDL's offscreen driver
// (an OpenGL renderer on Mesa): installed as the application stage with the
// desktop text service, sized by the test, and able to catch the next
// frame's pixels and keep them as a PNG in the test's build folder.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/Stage.h"
#include "support/PixelCheck.h"
#include "platform/TextService.h"
#include "platform/sdl/SdlStage.h"
#include "platform/sdl/TtfTextService.h"

namespace support {

// One frame's pixels, opaque 0xAARRGGBB.
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height ? pixels[size_t(y) * width + x] : 0;
    }
    // Kept under the name in the current folder (the test's build folder).
    bool save(const std::string& name) const {
        if (pixels.empty()) return false;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels.data()), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_ARGB8888);
        const bool ok = s && IMG_SavePNG(s, name.c_str()) == 0;
        SDL_FreeSurface(s);
        return ok;
    }
};

// A pixel a test expects: where, which colour, how near.
struct Probe {
    int x, y;
    uint32_t argb;
    int tolerance = 0;
};

inline void expectPixels(const Shot& shot, std::initializer_list<Probe> probes) {
    for (const Probe& p : probes) EXPECT_TRUE(near(shot.at(p.x, p.y), p.argb, p.tolerance)) << "at " << p.x << ", " << p.y;
}

// A small atlas: an opaque red square, a half-transparent blue square and
// an opaque green bar, with gaps between them.
inline core::types::Ref<platform::BitmapData> testAtlas(int size = 64) {
    auto a = core::types::make<platform::BitmapData>(size, size);
    a->fillRect(0, 0, 16, 16, 0xFFFF0000u);
    a->fillRect(20, 0, 16, 16, 0x800000FFu);
    a->fillRect(0, 20, 20, 10, 0xFF00FF00u);
    return a;
}

class GpuStage {
public:
    // Opens the window and installs it and the text service; `ready()`
    // tells whether it worked.
    GpuStage(int width, int height) : stage_("gpu test", width, height) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // The offscreen driver's drawing surface keeps the size the window
        // opened at: a window resized later draws only part of itself.
        stage_.setOpenSize(width, height);
        ready_ = stage_.open(error_);
        stage_.setBackdrop(0xFFFFFF);
    }
    GpuStage(const GpuStage&) = delete;
    GpuStage& operator=(const GpuStage&) = delete;

    bool ready() const { return ready_; }
    const std::string& error() const { return error_; }
    platform::sdl::SdlStage& stage() { return stage_; }
    platform::sdl::TtfTextService& text() { return text_; }

    // Resizes the window; the stage hears of it at the next frame, which
    // this runs. (On the offscreen driver the picture keeps the first size.)
    void setSize(int width, int height) {
        SDL_SetWindowSize(stage_.window(), width, height);
        stage_.runFrames(1);
    }
    void frames(int n) { stage_.runFrames(n); }

    // Runs one frame and keeps what it showed.
    Shot shoot() {
        Shot shot;
        stage_.setReadHook([&shot](const uint32_t* pixels, int width, int height) {
            shot.width = width;
            shot.height = height;
            shot.pixels.assign(pixels, pixels + size_t(width) * height);
        });
        stage_.runFrames(1);
        stage_.setReadHook(nullptr);
        return shot;
    }
    // `shoot`, kept as "<prefix>_<test name>.png".
    Shot shootAs(const std::string& prefix) {
        Shot shot = shoot();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? info->name() : "shot";
        for (char& ch : name)
            if (ch == '/') ch = '_';
        shot.save(prefix + "_" + name + ".png");
        return shot;
    }

private:
    platform::sdl::SdlStage stage_;
    platform::sdl::TtfTextService text_;
    platform::Stage::Scope stage_scope_{&stage_};
    platform::WindowRenderer::Scope window_scope_{&stage_};
    platform::TextService::Scope text_scope_{&text_};
    bool ready_ = false;
    std::string error_;
};

}  // namespace support
