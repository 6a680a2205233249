// Callbacks that the GPU root hands out (its operations, an image's stage
// listener, the framework's start and error reports) called after the root
// is gone: each does nothing. Under the sanitizer build this also proves
// that none touches the freed root.

#include <gtest/gtest.h>

#include "GpuRootFixture.h"
#include "modules/gpu/framework/Framework.h"

namespace test_gpu {
namespace {

class GpuRootLateCallbackTest : public GpuRootFixture {};

TEST_F(GpuRootLateCallbackTest, CallbacksAfterTheRootIsGoneDoNothing) {
    start();
    ASSERT_EQ(starts, 1);
    Ref<Function> createSprite = root->get("createSprite").asFunction();
    Ref<Function> resize = root->get("resize").asFunction();
    ASSERT_TRUE(createSprite);
    EXPECT_TRUE(createSprite->call({}).isHandle());
    auto sprite = stageSprite();
    Ref<modules::gpu::framework::Image> image = root->createImage(0, 0, support::testAtlas(), 0, 0, 8, 8);
    ASSERT_TRUE(image && image->stageListener);
    Ref<modules::gpu::framework::Framework> framework = root->_gpu;
    ASSERT_TRUE(framework);
    auto onError = framework->onError;
    auto onRootCreated = framework->onRootCreated;

    root->remove();
    root = nullptr;  // the last owner: the root is freed here

    EXPECT_TRUE(createSprite->call({}).isNull());
    EXPECT_TRUE(resize->call({Value(640), Value(1136), Value(true)}).isNull());
    image->stageListener(true);
    image->stageListener(false);
    if (onError) onError("a late device report");
    if (onRootCreated) onRootCreated();
    window.frames(2);  // the window's hooks were removed with the root
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(errors, 0);
}

}  // namespace
}  // namespace test_gpu
