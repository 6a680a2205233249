#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/sdl/CairoDisplayList.h"
#include "platform/sdl/SdlStage.h"

using core::types::make;
using namespace platform;
using platform::sdl::CairoDisplayList;

namespace {

// The desktop stage (SDL's offscreen driver in tests) drawing the list from
// its draw hook, as the program wires them.
class PresentTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        if (!stage.open(error)) GTEST_SKIP() << "no SDL video: " << error;
        list.setBackdrop(stage.backdrop());
        stage.setDrawHook([this](SDL_Renderer* r) { drawAndRead(r); });
    }
    // Draws the list into the frame and keeps what the window shows.
    void drawAndRead(SDL_Renderer* r) {
        list.draw(r);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r, &w, &h);
        width = w;
        shown.assign(size_t(w) * h, 0);
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(), w * 4);
    }
    // Pixels that the window and the compositor's picture disagree on.
    int differences() {
        int n = 0;
        auto& c = list.compositor();
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) n += shown[size_t(y) * width + x] != c.pixel(x, y);
        return n;
    }
    uint32_t at(int x, int y) const { return shown[size_t(y) * width + x]; }

    platform::sdl::SdlStage stage{"display list test", 640, 1136};
    CairoDisplayList list;
    std::vector<uint32_t> shown;
    int width = 0;
};

}  // namespace

// The window shows the composed picture over the backdrop at window size,
// also after changes that upload only a part of it.
TEST_F(PresentTest, WindowShowsThePicture) {
    auto root = list.createContainer();
    list.stage()->addChild(root);
    auto a = list.createBitmap(make<BitmapData>(30, 30, true, 0xFFFF0000u));
    auto b = list.createBitmap(make<BitmapData>(30, 30, true, 0x8000FF00u));
    b->setX(50);
    b->setY(100);
    root->addChild(a);
    root->addChild(b);

    ASSERT_TRUE(stage.runFrames(1));
    EXPECT_EQ(list.stageWidth(), stage.stageWidth());
    EXPECT_EQ(list.stageHeight(), stage.stageHeight());
    EXPECT_EQ(at(5, 5), 0xFFFF0000u);
    EXPECT_EQ(at(200, 300), 0xFF000000u | stage.backdrop());
    EXPECT_EQ(differences(), 0);

    a->setX(60);
    b->setRotation(30);
    ASSERT_TRUE(stage.runFrames(1));
    EXPECT_EQ(at(5, 5), 0xFF000000u | stage.backdrop());
    EXPECT_EQ(at(65, 5), 0xFFFF0000u);
    EXPECT_EQ(differences(), 0);

    // Nothing changed: the same picture again; lost textures are made anew.
    auto before = shown;
    ASSERT_TRUE(stage.runFrames(1));
    EXPECT_EQ(shown, before);
    list.texturesLost();
    ASSERT_TRUE(stage.runFrames(1));
    EXPECT_EQ(shown, before);
}

// Wired as the program wires it, with the list's change hook: a still
// picture is neither drawn nor presented, a change is presented on the next
// frame, and so is whatever makes the window need its picture again.
TEST_F(PresentTest, StillPictureIsNotPresentedAgain) {
    stage.setDrawHook([this](SDL_Renderer* r) { drawAndRead(r); }, [this] { return list.update(); });
    auto a = list.createBitmap(make<BitmapData>(30, 30, true, 0xFFFF0000u));
    list.stage()->addChild(a);
    ASSERT_TRUE(stage.runFrames(3));
    const long settled = stage.presentedFrames();
    ASSERT_TRUE(stage.runFrames(20));
    EXPECT_EQ(stage.presentedFrames(), settled);

    a->setX(100);
    ASSERT_TRUE(stage.runFrames(1));
    EXPECT_EQ(stage.presentedFrames(), settled + 1);
    EXPECT_EQ(at(105, 5), 0xFFFF0000u);
    EXPECT_EQ(at(5, 5), 0xFF000000u | stage.backdrop());
    EXPECT_EQ(differences(), 0);

    auto expose = [this] {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(stage.window());
        e.window.event = SDL_WINDOWEVENT_EXPOSED;
        SDL_PushEvent(&e);
    };
    struct Case {
        const char* name;
        std::function<void()> apply;
        // The offscreen driver's picture keeps the size the window opened
        // at: after a size change only the presenting is looked at.
        bool sameSize;
    };
    const Case cases[] = {
        {"exposed", expose, true},
        {"lost textures", [this] { list.texturesLost(); }, true},
        {"resized", [this] { SDL_SetWindowSize(stage.window(), 320, 568); }, false},
        {"full screen", [this] { stage.setFullScreen(true); }, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(stage.runFrames(3));
        const long before = stage.presentedFrames();
        shown.clear();
        c.apply();
        ASSERT_TRUE(stage.runFrames(1));
        EXPECT_EQ(stage.presentedFrames(), before + 1) << c.name;
        if (c.sameSize) {
            EXPECT_EQ(differences(), 0) << c.name;
        }
        ASSERT_TRUE(stage.runFrames(3));
        EXPECT_EQ(stage.presentedFrames(), before + 1) << c.name;
    }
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
