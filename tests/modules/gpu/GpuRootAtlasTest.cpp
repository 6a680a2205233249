// Atlases made on first use and announced once, regions shared by image
// index, use counting by the images on the GPU stage, and what an image
// draws from once its atlas has been released.

#include <SDL.h>

#include "modules/gpu/GpuRootFixture.h"

namespace test_gpu {
namespace {

using core::types::Array;

class GpuRootAtlasTest : public GpuRootFixture {
protected:
    void SetUp() override {
        GpuRootFixture::SetUp();
        start();
    }
    // A load of the list with 0 seconds, run to its end.
    void load(const Ref<Array>& list) {
        int steps = 0;
        auto progress = Function::of([&](const std::vector<Value>&) {
            ++steps;
            return Value();
        });
        root->get("loadTextures").asFunction()->call({list, 0, getBitmap, progress});
        while (root->on_load_progress) window.frames(1);
    }
};

TEST_F(GpuRootAtlasTest, TwoImagesOfOneAtlasMakeItOnceAndOneIndexSharesItsRegion) {
    auto a = root->createImage(10, 6, support::testAtlas(), 0, 0, 16, 16);
    auto b = root->createImage(10, 6, support::testAtlas(), 20, 0, 16, 16);
    auto c = root->createImage(11, 6, support::testAtlas(), 20, 0, 16, 16);
    EXPECT_EQ(announced, std::vector<std::string>{"6"});
    ASSERT_TRUE(root->isAtlas(6));
    EXPECT_EQ(root->textures_atlas[6]->regionCount(), 2);
    EXPECT_EQ(a->region().texture.get(), c->region().texture.get());
    // The second image of index 10 shows the region the first one named.
    EXPECT_EQ(b->region().x, 0);
    EXPECT_EQ(a->name, "6");
    // Never on the stage: not counted.
    EXPECT_EQ(uses(6), std::nullopt);
    // A later atlas bitmap is ignored.
    root->createAtlas(6, support::testAtlas(8));
    EXPECT_EQ(announced.size(), 1u);
}

TEST_F(GpuRootAtlasTest, ImagesCountTheirAtlasWhileOnTheStage) {
    auto container = root->createSprite();
    auto image = root->createImage(1, 4, support::testAtlas(), 0, 0, 16, 16);
    auto other = root->createImage(2, 4, nullptr, 20, 0, 16, 16);
    root->addChildIn(container.get(), image);
    EXPECT_EQ(uses(4), std::nullopt);  // the container is not on the stage yet
    root->addInRoot(container);
    EXPECT_EQ(uses(4), 1);
    root->removeChildFrom(container.get(), image);
    root->addChildIn(container.get(), image);
    EXPECT_EQ(uses(4), 1);  // on, off and on again
    root->addChildIn(container.get(), other);
    EXPECT_EQ(uses(4), 2);
    GpuGameRoot::game_root->removeChild(container);
    EXPECT_EQ(uses(4), 0);
}

// An atlas released while its image is off the stage: the image never
// draws from the freed texture, and on its return the atlas is made again.
TEST_F(GpuRootAtlasTest, AnImageReturningAfterItsAtlasWasReleasedDrawsFromANewAtlas) {
    auto container = stageSprite();
    auto image = root->createImage(1, 5, support::testAtlas(), 0, 0, 16, 16);
    image->setX(50);
    image->setY(50);
    container->addChild(image);
    container->removeChild(image);
    load(make<Array>());
    EXPECT_FALSE(root->isAtlas(5));
    EXPECT_TRUE(image->region().texture->disposed());
    EXPECT_FALSE(image->drawable());
    announced.clear();

    container->addChild(image);
    EXPECT_TRUE(root->isAtlas(5));
    EXPECT_EQ(announced, std::vector<std::string>{"5"});
    EXPECT_EQ(fetched, std::vector<int>{5});
    EXPECT_EQ(uses(5), 1);
    ASSERT_TRUE(image->drawable());
    EXPECT_EQ(image->region().texture.get(), root->textures_atlas[5]->texture().get());
    const support::Shot shot = window.shootAs("gpu");
    EXPECT_TRUE(support::near(shot.at(55, 55), 0xFFFF0000u, 0));
    EXPECT_TRUE(support::near(shot.at(70, 55), 0xFFFFFFFFu, 0));
}

// Every atlas made again is announced once more, so the image store frees
// the copy it made for it; an atlas released before the reset is not, and
// one that holds no texture (made by the load while unused) stays so until
// an image of it joins the stage.
TEST_F(GpuRootAtlasTest, ADeviceResetMakesTheAtlasesAgainFromTheImageStore) {
    load(Array::of({3, 4, 7}));
    auto image = root->createImage(1, 3, nullptr, 20, 0, 16, 16);
    image->setX(10);
    image->setY(10);
    stageSprite()->addChild(image);
    window.frames(1);
    ASSERT_TRUE(root->isResident(3));
    load(Array::of({3, 4}));  // 7 was never shown: it stays
    root->textures_atlas[4]->dispose();
    root->textures_atlas[4] = nullptr;
    auto late = root->createImage(2, 7, nullptr, 20, 0, 16, 16);
    late->setX(40);
    late->setY(10);
    fetched.clear();
    announced.clear();
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&reset);
    const support::Shot shot = window.shoot();
    EXPECT_EQ(fetched, (std::vector<int>{3}));
    EXPECT_EQ(announced, (std::vector<std::string>{"3"}));
    EXPECT_EQ(errors, 0);
    EXPECT_TRUE(image->drawable());
    EXPECT_TRUE(support::near(shot.at(15, 15), 0xFF7F7FFFu));  // half blue over white
    EXPECT_TRUE(root->isAtlas(7));
    EXPECT_FALSE(root->isResident(7));

    fetched.clear();
    announced.clear();
    stageSprite()->addChild(late);
    const support::Shot after = window.shoot();
    EXPECT_EQ(fetched, (std::vector<int>{7}));
    EXPECT_EQ(announced, (std::vector<std::string>{"7"}));
    EXPECT_TRUE(late->drawable());
    EXPECT_TRUE(support::near(after.at(45, 15), 0xFF7F7FFFu));
}

TEST_F(GpuRootAtlasTest, AnAtlasWithoutABitmapIsNotKeptAndNotAnnounced) {
    auto image = root->createImage(1, 8, nullptr, 0, 0, 16, 16);
    EXPECT_FALSE(root->isAtlas(8));
    EXPECT_TRUE(announced.empty());
    EXPECT_FALSE(image->drawable());
    // With the image store's function the next use makes it.
    load(make<Array>());
    root->createImage(1, 8, nullptr, 0, 0, 16, 16);
    EXPECT_TRUE(root->isAtlas(8));
    EXPECT_EQ(announced, std::vector<std::string>{"8"});
    // The first image shows it once it joins the stage.
    stageSprite()->addChild(image);
    EXPECT_TRUE(image->drawable());
}

}  // namespace
}  // namespace test_gpu
