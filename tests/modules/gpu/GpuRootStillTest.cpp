// A still GPU scene costs no drawing: frames go on at the stage's pace, but
// the window is drawn and presented again only when the scene changed, or
// when the window needs its picture again (an expose, a size change).

#include <SDL.h>

#include <functional>

#include "modules/gpu/GpuRootFixture.h"

namespace test_gpu {
namespace {

class GpuRootStillTest : public GpuRootFixture {};

void pushWindowEvent(SDL_Window* w, Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(w);
    e.window.event = event;
    SDL_PushEvent(&e);
}

TEST_F(GpuRootStillTest, PresentsOnlyWhatChangedAndWhatTheWindowAsksFor) {
    start();
    ASSERT_TRUE(root->_gpu);
    auto& stage = window.stage();
    auto layer = stageSprite();
    auto image = root->createImage(0, 0, support::testAtlas(), 0, 0, 16, 16);
    ASSERT_TRUE(image);
    layer->addChild(image);
    window.frames(2);
    const long settled = stage.presentedFrames();

    // Still: frames run, nothing is presented, also when the same values are
    // written again.
    int entered = 0;
    auto count = Function::of([&](const std::vector<Value>&) {
        ++entered;
        return Value();
    });
    stage.addEventListener(platform::Stage::ENTER_FRAME, count);
    image->setX(image->x());
    image->setAlpha(image->alpha());
    image->setVisible(true);
    window.frames(20);
    EXPECT_EQ(entered, 20);
    EXPECT_EQ(stage.presentedFrames(), settled);

    // Each kind of change is presented on the very next frame, once.
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    auto other = root->createSprite();
    const Change changes[] = {
        {"moved", [&] { image->setX(40); }},
        {"faded", [&] { image->setAlpha(0.5); }},
        {"hidden", [&] { image->setVisible(false); }},
        {"added", [&] { layer->addChild(other); }},
        {"reordered", [&] { layer->setChildIndex(other, 0); }},
        {"removed", [&] { layer->removeChild(other); }},
        {"clipped", [&] { layer->setClipRect(modules::gpu::framework::Sprite::Rect{0, 0, 10, 10}); }},
        {"exposed", [&] { pushWindowEvent(stage.window(), SDL_WINDOWEVENT_EXPOSED); }},
        {"backdrop", [&] { stage.setBackdrop(0x123456); }},
        {"resized", [&] { SDL_SetWindowSize(stage.window(), 220, 200); }},
        {"full screen", [&] { stage.setFullScreen(true); }},
    };
    for (const Change& c : changes) {
        window.frames(3);
        const long before = stage.presentedFrames();
        c.apply();
        window.frames(1);
        EXPECT_EQ(stage.presentedFrames(), before + 1) << c.name;
        window.frames(5);
        EXPECT_EQ(stage.presentedFrames(), before + 1) << c.name;
    }

    // A change off the stage shows nothing new.
    const long before = stage.presentedFrames();
    other->setX(99);
    window.frames(3);
    EXPECT_EQ(stage.presentedFrames(), before);
    stage.removeEventListener(platform::Stage::ENTER_FRAME, count);
}

TEST_F(GpuRootStillTest, TheChangedNodeIsWhatTheNextFrameShows) {
    start();
    ASSERT_TRUE(root->_gpu);
    auto image = root->createImage(0, 0, support::testAtlas(), 0, 0, 16, 16);
    stageSprite()->addChild(image);
    window.frames(30);
    // The frame that presents the move is the one read (a reader set now
    // would itself ask for a frame, so it is set before the still period).
    support::Shot shot;
    long shots = 0;
    window.stage().setReadHook([&](const uint32_t* pixels, int width, int height) {
        ++shots;
        shot.width = width;
        shot.height = height;
        shot.pixels.assign(pixels, pixels + size_t(width) * height);
    });
    window.frames(10);
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(shot.at(4, 4), 0xFFFF0000u);
    image->setX(100);
    image->setY(50);
    window.frames(1);
    EXPECT_EQ(shots, 2);
    support::expectPixels(shot, {{104, 54, 0xFFFF0000u}, {4, 4, 0xFFFFFFFFu}});
    window.stage().setReadHook(nullptr);
}

}  // namespace
}  // namespace test_gpu
