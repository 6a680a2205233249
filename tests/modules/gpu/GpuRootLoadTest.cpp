// The load queue: atlases made and released one step per display frame (or
// per LOAD_INTERVAL), removals first, each list from its end, progress
// after each step.

#include <algorithm>

#include "config/ImageFiles.h"
#include "modules/gpu/GpuRootFixture.h"

namespace test_gpu {
namespace {

using core::types::Array;

// The atlas lists of every root frame (the generated registry) joined in
// frame order, repeats dropped, as the image store hands them over.
std::vector<int> allRootFrames() {
    std::vector<int> out;
    const auto& frames = config::ImageFiles::by_frames;
    EXPECT_EQ(frames->length(), 43u);
    for (const Value& f : frames->items)
        for (const Value& v : f.asArray()->items)
            if (std::find(out.begin(), out.end(), v.toInt()) == out.end()) out.push_back(v.toInt());
    return out;
}

class GpuRootLoadTest : public GpuRootFixture {
protected:
    void SetUp() override {
        GpuRootFixture::SetUp();
        start();
        onProgress = Function::of([this](const std::vector<Value>& a) {
            progress.push_back(a.at(0).toText() + "/" + a.at(1).toText());
            return Value();
        });
    }
    void load(const std::vector<int>& list, double seconds = 0) {
        auto items = make<Array>(std::vector<Value>(list.begin(), list.end()));
        root->get("loadTextures").asFunction()->call({items, seconds, getBitmap, onProgress});
    }
    // Shows an image of each atlas, then takes it off again: counted, at 0.
    void showAndHide(std::initializer_list<int> atlases) {
        auto container = stageSprite();
        for (int a : atlases) {
            auto image = root->createImage(100 + a, a, support::testAtlas(), 0, 0, 16, 16);
            container->addChild(image);
            container->removeChild(image);
        }
    }

    Ref<Function> onProgress;
    std::vector<std::string> progress;
};

TEST_F(GpuRootLoadTest, EveryRootFrameLoadsOneAtlasPerDisplayFrameFromTheEnd) {
    const std::vector<int> list = allRootFrames();
    ASSERT_EQ(list, (std::vector<int>{0, 4, 6, 8, 7, 5, 9, 2, 3, 1, 12, 11, 10, 13, 14, 18, 15, 16, 17, 19}));
    load(list);
    EXPECT_EQ(root->total_load, 20);
    EXPECT_TRUE(progress.empty());
    for (int frame = 1; frame <= 20; ++frame) {
        window.frames(1);
        ASSERT_EQ(progress.size(), size_t(frame)) << "one step per display frame";
        EXPECT_EQ(progress.back(), std::to_string(frame) + "/20");
    }
    std::vector<std::string> want;
    for (auto it = list.rbegin(); it != list.rend(); ++it) want.push_back(std::to_string(*it));
    EXPECT_EQ(announced, want);  // 19 first, 0 last, each once
    // No image shows them yet: they exist without textures, and the image
    // store was asked for no pixels.
    EXPECT_TRUE(fetched.empty());
    for (int a = 0; a < 20; ++a) {
        EXPECT_TRUE(root->isAtlas(a)) << a;
        EXPECT_FALSE(root->isResident(a)) << a;
    }
    // The load is over: later frames do nothing.
    EXPECT_FALSE(root->on_load_progress);
    window.frames(2);
    EXPECT_EQ(progress.size(), 20u);
}

TEST_F(GpuRootLoadTest, RemovalsComeFirstAndOnlyUnusedCountedAtlasesGo) {
    showAndHide({3, 5, 7});
    // Atlas 7 is back on the stage; 9 exists but was never counted.
    auto image7 = root->createImage(7, 7, nullptr, 0, 0, 16, 16);
    stageSprite()->addChild(image7);
    root->createAtlas(9, support::testAtlas());
    announced.clear();
    fetched.clear();

    load({2, 1});
    EXPECT_EQ(root->remove_atlas_list, (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(root->total_load, 5);
    window.frames(5);
    EXPECT_EQ(progress, (std::vector<std::string>{"1/5", "2/5", "3/5", "4/5", "5/5"}));
    // Removals from the end of the list, then the additions from theirs;
    // an atlas still in use stays but is announced all the same.
    EXPECT_EQ(announced, (std::vector<std::string>{"7", "5", "3", "1", "2"}));
    EXPECT_TRUE(root->isAtlas(7));
    EXPECT_EQ(uses(7), 1);
    EXPECT_FALSE(root->isAtlas(5));
    EXPECT_FALSE(root->isAtlas(3));
    EXPECT_EQ(uses(5), std::nullopt);
    EXPECT_EQ(uses(3), std::nullopt);
    EXPECT_TRUE(root->isAtlas(9));
    EXPECT_TRUE(fetched.empty());  // 1 and 2 made without textures
    EXPECT_TRUE(root->isAtlas(1));
    EXPECT_TRUE(root->isAtlas(2));
    EXPECT_TRUE(image7->drawable());
}

TEST_F(GpuRootLoadTest, SecondsSpaceTheStepsInWholeDisplayFrames) {
    load({4, 6}, 0.08);  // 0.04 s a step: every third frame
    EXPECT_DOUBLE_EQ(root->LOAD_INTERVAL, 0.04);
    std::vector<size_t> seen;
    for (int frame = 0; frame < 6; ++frame) {
        window.frames(1);
        seen.push_back(progress.size());
    }
    EXPECT_EQ(seen, (std::vector<size_t>{1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(progress, (std::vector<std::string>{"1/2", "2/2"}));
}

// A layer torn down mid-load runs no more steps and lets its functions go.
TEST_F(GpuRootLoadTest, RemoveEndsARunningLoad) {
    load({4, 6, 7});
    window.frames(1);
    ASSERT_EQ(progress.size(), 1u);
    root->remove();
    EXPECT_FALSE(root->on_load_progress);
    EXPECT_FALSE(root->on_get_bitmap_data);
    window.frames(3);
    EXPECT_EQ(progress.size(), 1u);
}

TEST_F(GpuRootLoadTest, AnEmptyLoadReportsCompletionAtOnce) {
    load({}, 1);
    EXPECT_EQ(progress, (std::vector<std::string>{"0/0"}));
    EXPECT_FALSE(root->on_load_progress);
    EXPECT_EQ(root->LOAD_INTERVAL, 0);  // no division by zero
    window.frames(3);
    EXPECT_EQ(progress.size(), 1u);
}

TEST_F(GpuRootLoadTest, AnAtlasThatExistsStillTakesAStepWithoutBeingFetchedOrAnnounced) {
    root->createAtlas(4, support::testAtlas());
    announced.clear();
    load({4, 0});
    window.frames(2);
    EXPECT_EQ(progress, (std::vector<std::string>{"1/2", "2/2"}));
    EXPECT_TRUE(fetched.empty());  // 0 is shown nowhere yet
    EXPECT_EQ(announced, std::vector<std::string>{"0"});
}

// An atlas whose images are on the stage when its step comes is made with
// its pixels at once.
TEST_F(GpuRootLoadTest, AnAtlasShownWhenItsStepComesIsMadeWithItsPixels) {
    auto image = root->createImage(3, 3, nullptr, 0, 0, 16, 16);  // no atlas, no bitmap: not kept
    ASSERT_FALSE(root->isAtlas(3));
    stageSprite()->addChild(image);
    load({3, 5});
    window.frames(2);
    EXPECT_EQ(fetched, std::vector<int>{3});
    EXPECT_TRUE(root->isResident(3));
    EXPECT_FALSE(root->isResident(5));
    EXPECT_TRUE(root->isAtlas(5));
}

TEST_F(GpuRootLoadTest, ANewLoadReplacesTheRunningOne) {
    load({1, 2, 3});
    window.frames(1);
    load({8});
    window.frames(3);
    EXPECT_EQ(progress, (std::vector<std::string>{"1/3", "1/1"}));
    EXPECT_TRUE(root->isAtlas(3));
    EXPECT_TRUE(root->isAtlas(8));
    EXPECT_FALSE(root->isAtlas(1));
}

}  // namespace
}  // namespace test_gpu
