// Scenes of nodes drawn through the GPU module loaded from its embedded
// bytes into a fresh code domain, on a real OpenGL renderer (SDL's offscreen
// driver): pictures of an atlas, alpha, rotation, scale, a mask, "add"
// blending, red and white text and the child order after `setChildIndex`.
// Each frame is kept as gpu_scene_<test>.png in this build folder.

#include <gtest/gtest.h>

#include "config/GpuMovieBytes.h"
#include "core/display/Clip.h"
#include "core/display/Sprite.h"
#include "core/display/TextField.h"
#include "core/display/TimelineTestSupport.h"
#include "core/gpu/classes/GpuDisplayBackend.h"
#include "platform/ModuleHost.h"
#include "platform/sdl/DlModuleLoader.h"
#include "support/GpuStage.h"

namespace test_gpu_classes {
namespace {

using core::display::Clip;
using core::display::IDisplayBackend;
using core::display::Sprite;
using core::display::TextField;
using core::display::clip::ClipCache;
using core::gpu::classes::GpuDisplayBackend;
using core::gpu::classes::GpuSprite;
using core::types::Function;
using core::types::make;
using core::types::Object;
using core::types::Ref;
using core::types::Value;
using support::near;

// Image indices of the test atlas (atlas index 2): the red square, the
// half-transparent blue square and the green bar.
constexpr int RED = 1, BLUE = 2, BAR = 3;

class GpuSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.ready()) << window.error();
        std::string error;
        gpu = loader.loadNow(config::GpuMovieBytes::data(), platform::ModuleLoader::Domain::Fresh, error);
        ASSERT_TRUE(gpu) << error;
        gpu->set("on_start", Function::of([this](const std::vector<Value>&) {
                     ++starts;
                     return Value();
                 }));
        call("addToStage", {platform::ModuleHost::ofCurrent()});
        ASSERT_EQ(starts, 1);
        backend = std::make_unique<GpuDisplayBackend>(gpu);
        old_backend = IDisplayBackend::install(backend.get());
        auto atlas = support::testAtlas();
        auto& regions = images.regions;
        regions[RED] = make<ClipCache>(atlas, 2, 0, 0, 16, 16);
        regions[BLUE] = make<ClipCache>(atlas, 2, 20, 0, 16, 16);
        regions[BAR] = make<ClipCache>(atlas, 2, 0, 20, 20, 10);
        scene = Clip::create<Clip>();
        scene->set_root(scene.get());
        call("addInRoot", {static_cast<GpuSprite*>(scene->getContainer())->item});
    }
    void TearDown() override {
        scene = nullptr;
        IDisplayBackend::install(old_backend);
        if (gpu) call("remove", {});
    }
    Value call(const char* op, std::vector<Value> args) { return gpu->get(op).asFunction()->call(args); }

    Ref<Clip> picture(const Ref<Clip>& parent, int index, double x, double y) {
        auto s = Clip::create<Sprite>(index);
        s->set_x(x);
        s->set_y(y);
        parent->addChild(s);
        return s;
    }
    Ref<Clip> group(double x = 0, double y = 0) {
        auto c = Clip::create<Clip>();
        c->set_x(x);
        c->set_y(y);
        scene->addChild(c);
        return c;
    }
    support::Shot shot() { return window.shootAs("gpu_scene"); }

    support::GpuStage window{200, 200};
    platform::sdl::DlModuleLoader loader;
    Ref<Object> gpu;
    int starts = 0;
    std::unique_ptr<GpuDisplayBackend> backend;
    IDisplayBackend* old_backend = nullptr;
    timeline_test::ImageTable images;
    Ref<Clip> scene;
};

TEST_F(GpuSceneTest, AtlasRegionsAndAlpha) {
    picture(scene, RED, 10, 10);
    picture(scene, BLUE, 40, 10);
    auto faded = group();
    faded->set_alpha(0.5);
    picture(faded, RED, 70, 10);
    const support::Shot s = shot();
    support::expectPixels(s, {
        {15, 15, 0xFFFF0000u, 0},
        {10, 10, 0xFFFF0000u, 0},
        {25, 25, 0xFFFF0000u, 0},
        {26, 26, 0xFFFFFFFFu, 0},
        {9, 9, 0xFFFFFFFFu, 0},
        {45, 15, 0xFF7F7FFFu, 3},
        {75, 15, 0xFFFF7F7Fu, 3},
        {57, 15, 0xFFFFFFFFu, 0},  // the atlas gap next to a region is not drawn
    });
}

TEST_F(GpuSceneTest, PlacementWritesReachTheLayersObjectsWithoutItsOperations) {
    // The module's placement operations, were they used, would say so; a
    // back end made now finds them.
    std::vector<std::string> heard;
    for (const char* op : {"setX", "setY", "setScaleX", "setScaleY", "setRotation", "setAlpha", "setVisible"})
        gpu->set(op, Function::of([&heard, op](const std::vector<Value>&) {
                     heard.push_back(op);
                     return Value();
                 }));
    GpuDisplayBackend direct(gpu);
    IDisplayBackend::install(&direct);
    // The scene's container is made again by this back end.
    call("addInRoot", {static_cast<GpuSprite*>(scene->getContainer())->item});
    auto moved = picture(scene, RED, 10, 10);
    moved->set_x(50);
    moved->set_scaleX(2);  // x 50..82, y 10..26
    moved->set_alpha(0.5);
    auto turned = picture(scene, BAR, 100, 100);
    turned->set_rotation(90);  // x 90..100, y 100..120
    picture(scene, BLUE, 10, 60)->set_visible(false);
    const support::Shot s = shot();
    scene = nullptr;
    EXPECT_TRUE(heard.empty()) << heard.front();
    support::expectPixels(s, {
        {15, 15, 0xFFFFFFFFu, 0},
        {52, 15, 0xFFFF7F7Fu, 3},
        {80, 24, 0xFFFF7F7Fu, 3},
        {84, 15, 0xFFFFFFFFu, 0},
        {95, 110, 0xFF00FF00u, 0},
        {101, 110, 0xFFFFFFFFu, 0},
        {15, 65, 0xFFFFFFFFu, 0},
    });
}

TEST_F(GpuSceneTest, RotationAndScale) {
    auto turned = picture(scene, BAR, 100, 100);
    turned->set_rotation(90);  // x 90..100, y 100..120
    auto big = picture(scene, RED, 10, 100);
    big->set_scaleX(2);
    big->set_scaleY(2);  // x 10..42, y 100..132
    auto tilted = picture(scene, RED, 160, 140);
    tilted->set_rotation(45);
    const support::Shot s = shot();
    support::expectPixels(s, {
        {95, 110, 0xFF00FF00u, 0},
        {101, 110, 0xFFFFFFFFu, 0},
        {89, 110, 0xFFFFFFFFu, 0},
        {41, 131, 0xFFFF0000u, 0},
        {43, 133, 0xFFFFFFFFu, 0},
        {160, 151, 0xFFFF0000u, 0},  // the turned square's centre
        {170, 142, 0xFFFFFFFFu, 0},  // beside its top corner
    });
}

TEST_F(GpuSceneTest, AMaskClipsTheContainer) {
    auto masked = group(120, 10);
    picture(masked, RED, 0, 0);
    masked->setMaskRect(0, 0, 8, 16);
    const support::Shot s = shot();
    EXPECT_TRUE(near(s.at(123, 15), 0xFFFF0000u, 0));
    EXPECT_TRUE(near(s.at(130, 15), 0xFFFFFFFFu, 0));
}

TEST_F(GpuSceneTest, AddBlending) {
    picture(scene, RED, 10, 60);
    auto added = picture(scene, BLUE, 10, 60);
    added->set_blendMode(Clip::BLEND_MODE_ADD);
    const support::Shot s = shot();
    EXPECT_TRUE(near(s.at(15, 65), 0xFFFF0080u));
}

TEST_F(GpuSceneTest, RedAndWhiteText) {
    auto backdrop = picture(scene, BAR, 0, 150);
    backdrop->set_scaleX(10);
    backdrop->set_scaleY(5);  // green, y 150..200
    auto red = Clip::create<TextField>(200, 40, "Red text", 24, "16711680", "left", "", false, false, 0);
    red->set_y(100);
    scene->addChild(red);
    auto white = Clip::create<TextField>(200, 40, "White text", 24, "16777215", "center", "", false, false, 0);
    white->set_y(155);
    scene->addChild(white);
    const support::Shot s = shot();
    int reds = 0, whites = 0;
    for (int y = 100; y < 140; ++y)
        for (int x = 0; x < 200; ++x) {
            const uint32_t p = s.at(x, y);
            reds += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 60 && (p & 0xFF) < 60;
        }
    for (int y = 155; y < 195; ++y)
        for (int x = 0; x < 200; ++x) whites += near(s.at(x, y), 0xFFFFFFFFu, 40) ? 1 : 0;
    EXPECT_GT(reds, 150);
    EXPECT_GT(whites, 150);
    // Measured by the same text service on both back ends.
    EXPECT_GT(red->get_textWidth(), 60);
    EXPECT_LT(red->get_textWidth(), 196);
    EXPECT_GT(red->get_textHeight(), 20);
}

TEST_F(GpuSceneTest, ChildOrderAfterSetChildIndex) {
    auto parent = group(10, 170);
    auto below = picture(parent, RED, 0, 0);
    auto above = picture(parent, BAR, 8, 0);  // x 18..38 over the square's 10..26
    EXPECT_TRUE(near(window.shoot().at(20, 175), 0xFF00FF00u, 0));
    // The bar to the bottom: the red square shows over it.
    parent->setChildIndex(above, 0);
    const support::Shot s = shot();
    EXPECT_TRUE(near(s.at(20, 175), 0xFFFF0000u, 0));
    EXPECT_TRUE(near(s.at(30, 175), 0xFF00FF00u, 0));
}

}  // namespace
}  // namespace test_gpu_classes
