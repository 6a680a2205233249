#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/sdl/CairoDisplayList.h"
#include "platform/sdl/SdlStage.h"

using core::types::make;
using namespace platform;
using platform::sdl::CairoDisplayList;

namespace {

// How the test wires the list to the stage.
enum class Way {
    DrawHook,           // the list drawn from the stage's draw hook, into the renderer
    PictureOnRenderer,  // the stage's window picture, with no window surface: a texture on the renderer
    PictureOnSurface,   // the stage's window picture through the window surface (the program's way)
};

const char* nameOf(Way way) {
    switch (way) {
        case Way::DrawHook:
            return "DrawHook";
        case Way::PictureOnRenderer:
            return "PictureOnRenderer";
        case Way::PictureOnSurface:
            return "PictureOnSurface";
    }
    return "";
}
std::string wayName(const ::testing::TestParamInfo<Way>& info) { return nameOf(info.param); }
void PrintTo(Way way, std::ostream* out) { *out << nameOf(way); }

// The desktop stage (SDL's offscreen driver in tests) showing the list as
// the test's way wires it; what the window shows is read back by the
// stage's reader as each frame goes out.
class PresentTest : public ::testing::TestWithParam<Way> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        stage.setOpenSize(openWidth(), openHeight());
        std::string error;
        if (!stage.open(error)) GTEST_SKIP() << "no SDL video: " << error;
        list.setBackdrop(stage.backdrop());
        stage.setReadHook([this](const uint32_t* pixels, int w, int h) {
            width = w;
            height = h;
            shown.assign(pixels, pixels + size_t(w) * h);
        });
        wire(true);
    }
    void TearDown() override {
        stage.setPicture(nullptr);
        stage.setDrawHook(nullptr);
    }
    virtual int openWidth() const { return 640; }
    virtual int openHeight() const { return 1136; }
    // With `changed`, a frame is presented only when the list changed.
    void wire(bool changed) {
        switch (GetParam()) {
            case Way::DrawHook:
                if (changed)
                    stage.setDrawHook([this](SDL_Renderer* r) { list.draw(r); }, [this] { return list.update(); });
                else
                    stage.setDrawHook([this](SDL_Renderer* r) { list.draw(r); });
                break;
            case Way::PictureOnRenderer:
                stage.setPicture(&list);
                break;
            case Way::PictureOnSurface:
                list.setWindow(stage.window());
                stage.setPicture(&list);
                break;
        }
    }
    // Pixels that the window and the compositor's picture disagree on (all
    // of them when their sizes differ).
    long differences() {
        auto& c = list.compositor();
        if (width != c.width() || height != c.height()) return long(c.width()) * c.height() + 1;
        long n = 0;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) n += shown[size_t(y) * width + x] != c.pixel(x, y);
        return n;
    }
    // On the surface way, the window surface itself holds what was read.
    void expectOnSurface() {
        if (GetParam() != Way::PictureOnSurface) return;
        SDL_Surface* s = SDL_GetWindowSurface(stage.window());
        ASSERT_TRUE(s);
        ASSERT_EQ(s->w, width);
        ASSERT_EQ(s->h, height);
        std::vector<uint32_t> held(size_t(s->w) * s->h);
        SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_ARGB8888, held.data(),
                          s->w * 4);
        for (uint32_t& p : held) p |= 0xFF000000u;
        EXPECT_EQ(held, shown);
    }
    void expose() {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(stage.window());
        e.window.event = SDL_WINDOWEVENT_EXPOSED;
        SDL_PushEvent(&e);
    }
    uint32_t at(int x, int y) const { return shown[size_t(y) * width + x]; }

    platform::sdl::SdlStage stage{"display list test", 640, 1136};
    CairoDisplayList list;
    std::vector<uint32_t> shown;
    int width = 0, height = 0;
};

}  // namespace

// The window shows the composed picture over the backdrop at window size,
// also after changes that show only a part of it.
TEST_P(PresentTest, WindowShowsThePicture) {
    wire(false);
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
    expectOnSurface();

    a->setX(60);
    b->setRotation(30);
    ASSERT_TRUE(stage.runFrames(1));
    EXPECT_EQ(at(5, 5), 0xFF000000u | stage.backdrop());
    EXPECT_EQ(at(65, 5), 0xFFFF0000u);
    EXPECT_EQ(differences(), 0);
    expectOnSurface();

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
TEST_P(PresentTest, StillPictureIsNotPresentedAgain) {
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
    expectOnSurface();

    struct Case {
        const char* name;
        std::function<void()> apply;
        // The offscreen driver's OpenGL picture keeps the size the window
        // opened at: after a size change on the renderer only the
        // presenting is looked at. The window surface follows the size.
        bool sameSize;
        // The window surface holds no textures to lose.
        bool rendererOnly = false;
    };
    const Case cases[] = {
        {"exposed", [this] { expose(); }, true},
        {"lost textures", [this] { list.texturesLost(); }, true, true},
        {"resized", [this] { SDL_SetWindowSize(stage.window(), 320, 568); }, false},
        {"full screen", [this] { stage.setFullScreen(true); }, false},
    };
    for (const Case& c : cases) {
        if (c.rendererOnly && GetParam() == Way::PictureOnSurface) continue;
        ASSERT_TRUE(stage.runFrames(3));
        const long before = stage.presentedFrames();
        shown.clear();
        c.apply();
        ASSERT_TRUE(stage.runFrames(1));
        EXPECT_EQ(stage.presentedFrames(), before + 1) << c.name;
        if (c.sameSize || GetParam() == Way::PictureOnSurface) {
            EXPECT_EQ(differences(), 0) << c.name;
            expectOnSurface();
        }
        ASSERT_TRUE(stage.runFrames(3));
        EXPECT_EQ(stage.presentedFrames(), before + 1) << c.name;
    }
    if (GetParam() == Way::PictureOnSurface) {
        EXPECT_EQ(width, stage.stageWidth());
        EXPECT_EQ(list.stageWidth(), stage.stageWidth());
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, PresentTest,
                         ::testing::Values(Way::DrawHook, Way::PictureOnRenderer, Way::PictureOnSurface), wayName);

namespace {

// A small window, so that each frame can be compared whole.
class RandomPresentTest : public PresentTest {
protected:
    int openWidth() const override { return 120; }
    int openHeight() const override { return 200; }
};

}  // namespace

// Random moves, hides, re-orders, re-parentings, exposes and size changes:
// after every frame the window shows exactly the compositor's picture,
// though most frames push only the rectangles that changed.
TEST_P(RandomPresentTest, EveryFrameShowsThePicture) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        auto pick = [&random](int n) { return int(random() % unsigned(n)); };
        auto group = list.createContainer();
        list.stage()->addChild(group);
        std::vector<core::types::Ref<DisplayObject>> bits;
        for (int i = 0; i < 6; ++i) {
            const uint32_t colour = 0xFF000000u | (random() & 0xFFFFFFu);
            auto b = list.createBitmap(make<BitmapData>(8 + pick(30), 8 + pick(30), true,
                                                        i % 2 ? colour : (colour & 0x00FFFFFFu) | 0x80000000u));
            b->setX(pick(120));
            b->setY(pick(200));
            if (i < 3)
                list.stage()->addChild(b);
            else
                group->addChild(b);
            bits.push_back(b);
        }
        for (int frame = 0; frame < 25; ++frame) {
            auto& b = bits[size_t(pick(int(bits.size())))];
            switch (pick(7)) {
                case 0:
                case 1:
                    b->setX(pick(140) - 10);
                    b->setY(pick(220) - 10);
                    break;
                case 2:
                    b->setVisible(!b->visible());
                    break;
                case 3:
                    b->setRotation(pick(360));
                    break;
                case 4:
                    if (pick(2))
                        group->addChild(b);
                    else
                        list.stage()->addChild(b);
                    break;
                case 5:
                    expose();
                    break;
                case 6:
                    if (pick(4) == 0) SDL_SetWindowSize(stage.window(), 100 + pick(40), 180 + pick(40));
                    break;
            }
            shown.clear();
            ASSERT_TRUE(stage.runFrames(1));
            if (shown.empty()) continue;  // nothing changed: nothing presented
            if (GetParam() == Way::PictureOnSurface) {
                ASSERT_EQ(differences(), 0) << "frame " << frame;
                expectOnSurface();
            }
        }
        list.stage()->removeChild(group);
        for (auto& b : bits)
            if (b->parent()) b->parent()->removeChild(b);
        ASSERT_TRUE(stage.runFrames(1));
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, RandomPresentTest, ::testing::Values(Way::PictureOnSurface), wayName);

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
