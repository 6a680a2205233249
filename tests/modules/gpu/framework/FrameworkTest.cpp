// The GPU framework on a real OpenGL renderer: the scene tree and its stage
// membership, batching into draw calls, and textures that go away.

#include <gtest/gtest.h>

#include "modules/gpu/framework/Framework.h"
#include "modules/gpu/framework/Image.h"
#include "modules/gpu/framework/TextField.h"
#include "modules/gpu/framework/TextureAtlas.h"
#include "support/GpuStage.h"

namespace test_gpu_framework {
namespace {

using core::types::make;
using core::types::Ref;
using namespace modules::gpu::framework;

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.ready()) << window.error();
        gpu = make<Framework>(window.stage().renderer(), nullptr, 200, 200);
        gpu->start();
        ASSERT_TRUE(gpu->root());
        atlasA = atlas();
        atlasB = atlas();
    }
    Ref<TextureAtlas> atlas() {
        auto a = make<TextureAtlas>(make<Texture>(gpu->device(), *support::testAtlas()));
        a->addRegion("red", 0, 0, 16, 16);
        a->addRegion("blue", 20, 0, 16, 16);
        return a;
    }
    Ref<Image> image(const Ref<TextureAtlas>& a, double x, const Ref<Sprite>& parent = nullptr) {
        auto i = make<Image>(*a->getRegion("red"));
        i->setX(x);
        (parent ? parent : gpu->root())->addChild(i);
        return i;
    }
    int drawCalls() {
        gpu->render();
        return gpu->drawCalls();
    }

    support::GpuStage window{200, 200};
    Ref<Framework> gpu;
    Ref<TextureAtlas> atlasA, atlasB;
};

TEST_F(FrameworkTest, OneDrawCallPerRunOfOneAtlasAndBlendMode) {
    // Pictures of one atlas in a row, across containers: one call.
    auto group = make<Sprite>();
    gpu->root()->addChild(group);
    for (int i = 0; i < 10; ++i) image(atlasA, i * 5, i % 2 ? group : nullptr);
    EXPECT_EQ(drawCalls(), 1);
    EXPECT_EQ(gpu->quads(), 10);

    // Another atlas, then the first again: three runs.
    image(atlasB, 0);
    image(atlasA, 0);
    EXPECT_EQ(drawCalls(), 3);

    // A change of blend mode starts a run; an inherited one does not.
    auto added = image(atlasA, 0);
    added->setBlendMode(platform::BlendMode::Add);
    EXPECT_EQ(drawCalls(), 4);
    // The group (drawn first) now adds: its run splits from the next one.
    group->setBlendMode(platform::BlendMode::Add);
    EXPECT_EQ(drawCalls(), 5);
}

TEST_F(FrameworkTest, AClipRectangleStartsARunAndHiddenObjectsDrawNothing) {
    image(atlasA, 0);
    auto clipped = make<Sprite>();
    clipped->setClipRect(Sprite::Rect{0, 0, 8, 8});
    gpu->root()->addChild(clipped);
    image(atlasA, 10, clipped);
    image(atlasA, 20);
    EXPECT_EQ(drawCalls(), 3);
    // A clip outside the window leaves nothing to draw: one run again.
    clipped->setX(500);
    EXPECT_EQ(drawCalls(), 1);
    EXPECT_EQ(gpu->quads(), 2);
    auto hidden = image(atlasB, 0);
    hidden->setVisible(false);
    auto clear = image(atlasB, 0);
    clear->setAlpha(0);
    EXPECT_EQ(drawCalls(), 1);
}

TEST_F(FrameworkTest, ADisposedTextureDrawsNothingAndTheEndFreesEveryTexture) {
    auto kept = image(atlasA, 0);
    image(atlasB, 20);
    atlasB->dispose();
    EXPECT_EQ(drawCalls(), 1);
    EXPECT_EQ(gpu->device()->textureCount(), 1);
    gpu->dispose();
    EXPECT_EQ(gpu->device()->textureCount(), 0);
    EXPECT_FALSE(kept->drawable());
    EXPECT_EQ(drawCalls(), 0);
}

TEST_F(FrameworkTest, ATextIsRasterisedAgainOnlyWhenItsSizeOnScreenOrItsTextChanges) {
    platform::TextFormat format;
    format.size = 20;
    auto text = make<TextField>(gpu->device(), 180, 30, "Score", format);
    gpu->root()->addChild(text);
    EXPECT_EQ(drawCalls(), 1);
    EXPECT_EQ(drawCalls(), 1);
    EXPECT_EQ(text->rasterCount(), 1);
    text->setX(17);  // moved: the same picture
    drawCalls();
    EXPECT_EQ(text->rasterCount(), 1);
    text->setScaleX(1.5);
    drawCalls();
    EXPECT_EQ(text->rasterCount(), 2);
    text->setText("Score 10");
    drawCalls();
    EXPECT_EQ(text->rasterCount(), 3);
    const auto b = text->textBounds();
    EXPECT_EQ(b.x, platform::TextService::GUTTER);
    EXPECT_GT(b.width, 40);
    EXPECT_GT(b.height, 15);
}

TEST_F(FrameworkTest, TheStageHearsObjectsJoinAndLeaveWithTheirSubtrees) {
    std::vector<std::string> heard;
    auto outer = make<Sprite>(), inner = make<Sprite>();
    auto leaf = make<Image>(*atlasA->getRegion("red"));
    leaf->stageListener = [&](bool on) { heard.push_back(on ? "on" : "off"); };
    inner->addChild(leaf);
    outer->addChild(inner);
    EXPECT_TRUE(heard.empty());
    gpu->root()->addChild(outer);
    gpu->stage()->addChild(outer);  // moved between parents on the stage: off, on
    outer->removeFromParent();
    EXPECT_EQ(heard, (std::vector<std::string>{"on", "off", "on", "off"}));
    // Below itself, or twice: refused, or moved to the top.
    inner->addChild(outer);
    EXPECT_EQ(outer->numChildren(), 1);
    auto other = make<Sprite>();
    outer->addChild(other);
    outer->addChild(inner);
    EXPECT_EQ(outer->getChildAt(1), inner.get());
    outer->setChildIndex(inner, -5);
    EXPECT_EQ(outer->getChildAt(0), inner.get());
}

}  // namespace
}  // namespace test_gpu_framework
