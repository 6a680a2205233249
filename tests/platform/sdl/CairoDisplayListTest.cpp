#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/sdl/CairoDisplayList.h"

using core::types::make;
using namespace platform;
using platform::sdl::CairoDisplayList;

namespace {

// A hidden window of SDL's offscreen driver with a software renderer.
class PresentTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        window = SDL_CreateWindow("test", 0, 0, 120, 200, SDL_WINDOW_HIDDEN);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer) GTEST_SKIP() << SDL_GetError();
    }
    void TearDown() override {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // One display frame as the stage runs it: clear, draw hook, read back.
    std::vector<uint32_t> frame(CairoDisplayList& list) {
        SDL_SetRenderDrawColor(renderer, 1, 2, 3, 255);
        SDL_RenderClear(renderer);
        list.draw(renderer);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        std::vector<uint32_t> px(size_t(w) * h);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4);
        SDL_RenderPresent(renderer);
        return px;
    }
    int differences(const std::vector<uint32_t>& shown, CairoDisplayList& list) {
        int n = 0;
        auto& c = list.compositor();
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) n += shown[size_t(y) * c.width() + x] != c.pixel(x, y);
        return n;
    }

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

}  // namespace

// The window shows the composed picture over the backdrop, also after
// changes that upload only a part of it.
TEST_F(PresentTest, WindowShowsThePicture) {
    CairoDisplayList list(renderer);
    EXPECT_EQ(list.stageWidth(), 120);
    EXPECT_EQ(list.stageHeight(), 200);
    list.setBackdrop(0x102030);
    auto root = list.createContainer();
    list.stage()->addChild(root);
    auto a = list.createBitmap(make<BitmapData>(30, 30, true, 0xFFFF0000u));
    auto b = list.createBitmap(make<BitmapData>(30, 30, true, 0x8000FF00u));
    b->setX(50);
    b->setY(100);
    root->addChild(a);
    root->addChild(b);

    auto shown = frame(list);
    EXPECT_EQ(shown[5 * 120 + 5], 0xFFFF0000u);
    EXPECT_EQ(shown[199 * 120 + 119], 0xFF102030u);
    EXPECT_EQ(differences(shown, list), 0);

    a->setX(60);
    b->setRotation(30);
    shown = frame(list);
    EXPECT_EQ(shown[5 * 120 + 5], 0xFF102030u);
    EXPECT_EQ(shown[5 * 120 + 65], 0xFFFF0000u);
    EXPECT_EQ(differences(shown, list), 0);

    // Nothing changed: the same picture again; lost textures are made anew.
    EXPECT_EQ(frame(list), shown);
    list.texturesLost();
    EXPECT_EQ(frame(list), shown);
}

TEST(CairoDisplayList, OffscreenWithoutRenderer) {
    CairoDisplayList list(nullptr, 64, 32);
    EXPECT_EQ(list.stageWidth(), 64);
    list.setStageSize(10, 20);
    EXPECT_EQ(list.stageHeight(), 20);
    auto b = list.createBitmap(make<BitmapData>(4, 4, true, 0xFF00FF00u));
    list.stage()->addChild(b);
    list.present();
    EXPECT_EQ(list.compositor().pixel(1, 1), 0xFF00FF00u);
    EXPECT_EQ(list.compositor().pixel(5, 5), 0xFF000000u);
}
