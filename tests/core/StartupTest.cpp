#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StartupFixture.h"
#include "core/gpu/classes/GpuBridge.h"
#include "core/display/IDisplayBackend.h"
#include "core/display/NativeDisplayObject.h"
#include "core/display/clip/IImageSource.h"
#include "core/types/Function.h"
#include "core/utils/Trace.h"
#include "platform/headless/RecordingDisplayList.h"

namespace {

using config::BaseRoot;
using config::Options;
using core::Stage;
using core::types::Function;
using core::types::make;
using core::types::Object;
using core::types::Ref;
using core::types::Value;

class StartupTest : public test_core::StartupFixture {};

TEST_F(StartupTest, WaitsForAWindowWithASize) {
    stage.setSize(0, 1136, false);
    core::Boot::run([] { Stage::start(); });
    stage.frames(3);
    EXPECT_FALSE(core::Boot::started());
    stage.setSize(640, 0, false);
    stage.frame();
    EXPECT_FALSE(core::Boot::started());
    stage.setSize(640, 1136, false);
    stage.frame();
    EXPECT_TRUE(core::Boot::started());
    EXPECT_TRUE(Stage::root);
    // The retry is gone once started: only the started program's listeners.
    EXPECT_EQ(stage.listenerCount(), kWindowListeners);
}

TEST_F(StartupTest, TheRootIsBuiltInOrder) {
    boot();
    ASSERT_TRUE(Stage::root);
    // The root is the engine's root and the application root, named so.
    EXPECT_EQ(BaseRoot::base_root.get(), Stage::root.get());
    EXPECT_EQ(Stage::root->get_name(), "root");
    // Its timeline was built before the application root looked up the
    // labels.
    EXPECT_EQ(Stage::root->get_totalFrames(), 43);
    EXPECT_EQ(BaseRoot::FRAME_HEADBAND, 1);
    EXPECT_EQ(BaseRoot::FRAME_LOBBY, 20);
    EXPECT_EQ(BaseRoot::FRAME_GAME, 41);
    // It became its own root last, so it asked for the intro: forward play.
    EXPECT_EQ(Stage::root->get_root(), Stage::root.get());
    EXPECT_EQ(Stage::root->get_prev_frame_index(), 1);
    EXPECT_EQ(Stage::root->get_play_state(), BaseRoot::STATE_PLAY);
    // The first resize was applied.
    EXPECT_EQ(Stage::root_scale.x, 1);
    EXPECT_EQ(Stage::root_scale.y, 1);
}

TEST_F(StartupTest, ScreensSlideAndARepeatedRequestRebuildsInPlace) {
    boot();
    clock.set(0);
    stage.frame();  // intro
    auto& root = Stage::root;
    ASSERT_EQ(root->get_currentFrame(), 1);
    root->setFrame(BaseRoot::FRAME_LOBBY);
    for (int i = 0; i < 19; ++i) stage.frame();
    EXPECT_EQ(root->get_currentFrame(), 20);
    EXPECT_FALSE(root->isPlay());
    root->setFrame(BaseRoot::FRAME_GAME);
    for (int i = 0; i < 21; ++i) stage.frame();
    EXPECT_EQ(root->get_currentFrame(), 41);
    root->setFrame(BaseRoot::FRAME_LOBBY);  // back from the match: backward
    EXPECT_EQ(root->get_play_state(), BaseRoot::STATE_PLAY_BACK);
    for (int i = 0; i < 21; ++i) stage.frame();
    EXPECT_EQ(root->get_currentFrame(), 20);
    EXPECT_TRUE(root->get_first_play());
    // The same screen again: rebuilt at once, per-tick listeners dropped.
    int stops = 0;
    root->get_eventDispatcher()->addEventListener(
        BaseRoot::EVENT_STOP, core::events::Listener::of(nullptr, "stops", [&](core::events::Event&) { ++stops; }));
    root->setFrame(BaseRoot::FRAME_LOBBY);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(root->get_currentFrame(), 20);
    // Only the root's own one stays: the coin shop's restore poll.
    EXPECT_EQ(core::events::Event::event_dispatcher()->getCount(core::events::Event::UPDATE), 1);
}

struct ResizeCase {
    const char* name;
    int width, height;
    bool stretchable;
    double pos_x, pos_y;      // root_position
    double corr_x, corr_y;    // root_scale
    double scale_x, scale_y;  // the root container's scale
};
void PrintTo(const ResizeCase& c, std::ostream* os) { *os << c.name; }

class ResizeTest : public test_core::StartupFixture, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(ResizeTest, ScalesTheWindowContainerNotTheRoot) {
    const ResizeCase& c = GetParam();
    Options::STRETCHABLE = c.stretchable;
    boot();
    int resizes = 0;
    Stage::root->get_eventDispatcher()->addEventListener(
        core::events::Event::RESIZE, core::events::Listener::of(nullptr, "resizes", [&](core::events::Event& e) {
            ++resizes;
            EXPECT_EQ(e.target.get(), Stage::root.get());
        }));
    stage.setSize(c.width, c.height);
    EXPECT_EQ(resizes, 1);
    EXPECT_DOUBLE_EQ(Stage::root_position.x, c.pos_x);
    EXPECT_DOUBLE_EQ(Stage::root_position.y, c.pos_y);
    EXPECT_DOUBLE_EQ(Stage::root_scale.x, c.corr_x);
    EXPECT_DOUBLE_EQ(Stage::root_scale.y, c.corr_y);
    auto* container = Stage::root->___getNativeContainer();
    EXPECT_DOUBLE_EQ(container->scaleX, c.scale_x);
    EXPECT_DOUBLE_EQ(container->scaleY, c.scale_y);
    EXPECT_DOUBLE_EQ(container->x, c.pos_x);
    EXPECT_DOUBLE_EQ(container->y, c.pos_y);
    // A full-screen switch lays out again as well.
    stage.setFullScreen(true);
    EXPECT_EQ(resizes, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ResizeTest,
    ::testing::Values(ResizeCase{"letterbox 1280 x 1136", 1280, 1136, false, 320, 0, 0.5, 1, 1, 1},
                      ResizeCase{"stretched 750 x 1334", 750, 1334, true, 0, 0, 1, 1, 1.171875, 1334.0 / 1136},
                      ResizeCase{"letterbox 750 x 1334", 750, 1334, false, 0, (1334 - 1136 * 1.171875) / 2,
                                 1, 1.171875 / (1334.0 / 1136), 1.171875, 1.171875}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(StartupTest, AZeroSizedWindowKeepsTheLastLayout) {
    boot();
    stage.setSize(750, 1334);
    const double sx = Stage::root->___getNativeContainer()->scaleX;
    int resizes = 0;
    Stage::root->get_eventDispatcher()->addEventListener(
        core::events::Event::RESIZE, core::events::Listener::of(nullptr, "resizes", [&](core::events::Event&) { ++resizes; }));
    for (auto [w, h] : {std::pair{0, 0}, std::pair{0, 500}, std::pair{500, 0}}) {
        stage.setSize(w, h);
        EXPECT_EQ(Stage::root->___getNativeContainer()->scaleX, sx);
    }
    EXPECT_EQ(resizes, 0);
}

// On the native display list start-up puts the native back end in force,
// the root's container joins the list's stage and carries the window's fit,
// and the render pass and the image store exist.
TEST_F(StartupTest, OnTheNativeDisplayListTheRootJoinsTheWindow) {
    platform::headless::RecordingDisplayList list(640, 1136);
    platform::DisplayList::install(&list);
    boot();
    ASSERT_TRUE(core::display::IDisplayBackend::current());
    ASSERT_EQ(list.stage()->numChildren(), 1);
    auto* shown = dynamic_cast<core::display::NativeDisplayObject*>(Stage::root->___getNativeContainer()->display.get());
    ASSERT_TRUE(shown);
    EXPECT_EQ(list.stage()->getChildAt(0), shown->container().get());
    // It holds the root node's own container, which stays in design units.
    EXPECT_EQ(shown->getChildAt(0), Stage::root->getContainer());
    stage.setSize(1280, 1136);
    EXPECT_DOUBLE_EQ(shown->container()->scaleX(), 2);
    EXPECT_DOUBLE_EQ(shown->container()->scaleY(), 1);
    EXPECT_TRUE(Stage::render);
    EXPECT_EQ(Stage::render->window_rec.width, 640);
    EXPECT_TRUE(core::display::clip::IImageSource::current());
    frameAt(10);
    // A reset takes the back end away with the root.
    Stage::resetStatics();
    EXPECT_FALSE(core::display::IDisplayBackend::current());
    EXPECT_FALSE(core::display::clip::IImageSource::current());
    platform::DisplayList::install(nullptr);
}

// A scripted GPU module: its root answers like the real one and reports
// through the callbacks the program sets.
class GpuStartTest : public test_core::StartupFixture {
protected:
    enum class Attach { Starts, Waits, Fails };
    void SetUp() override {
        StartupFixture::SetUp();
        Stage::gpu_module_bytes = bytes_;
        loader.provide(bytes_, [this] { return makeGpu(); });
        core::utils::Trace::sink() = [this](const std::string& line) { traces.push_back(line); };
    }
    void TearDown() override {
        core::utils::Trace::sink() = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
        StartupFixture::TearDown();
    }
    Ref<Object> makeGpu() {
        Ref<Object> g = make<Object>();
        Object* self = g.get();  // the test holds the root for the whole case
        auto op = [this](const char* name, Value result) {
            return Function::of([this, name, result](const std::vector<Value>& a) {
                std::string line = name;
                for (const auto& v : a) line += " " + v.toText();
                calls.push_back(line);
                return result;
            });
        };
        // The display operations the nodes' adapters call answer quietly.
        for (int i = 0; i < core::gpu::classes::GpuBridge::OP_COUNT; ++i)
            g->set(core::gpu::classes::GpuBridge::name(core::gpu::classes::GpuBridge::Op(i)),
                   Function::of([](const std::vector<Value>&) { return Value(make<Object>()); }));
        g->set("isApp", op("isApp", true));
        g->set("resize", op("resize", Value()));
        g->set("removeFromStage", op("removeFromStage", Value()));
        g->set("addToStage", Function::of([this, self](const std::vector<Value>&) {
                   calls.push_back("addToStage");
                   if (attach == Attach::Starts) report(self, "on_start");
                   if (attach == Attach::Fails) report(self, "on_error");
                   return Value();
               }));
        gpu_root = g;
        return g;
    }
    static void report(Object* gpu, const char* callback) {
        Ref<Function> f = gpu->get(callback).asFunction();
        if (f) f->call({});
    }
    void startWithGpu() {
        Stage::usingGpu = true;
        boot();
        EXPECT_FALSE(Stage::root);  // the load completes on the main loop
        clock.set(0);
        stage.frame();
    }

    const unsigned char bytes_[4] = {0x7f, 'E', 'L', 'F'};
    Attach attach = Attach::Starts;
    Ref<Object> gpu_root;
    std::vector<std::string> calls;
    std::vector<std::string> traces;
};

// The GPU layer is on from the start: a program that says nothing about it
// loads the GPU module and starts on it.
TEST_F(GpuStartTest, TheGpuLayerIsOnFromTheStart) {
    Stage::resetStatics();
    EXPECT_TRUE(Stage::usingGpu);
    Stage::gpu_module_bytes = bytes_;
    boot();
    clock.set(0);
    stage.frame();
    // The GPU module once; the root's services load their own modules.
    size_t gpuLoads = 0;
    for (const auto& r : loader.requests()) gpuLoads += r.data == bytes_ ? 1 : 0;
    EXPECT_EQ(gpuLoads, 1u);
    ASSERT_TRUE(Stage::root);
    EXPECT_TRUE(Stage::usingGpu);
}

TEST_F(GpuStartTest, StartsOnTheGpuLayerWhenItComesUp) {
    attach = Attach::Waits;
    startWithGpu();
    ASSERT_EQ(loader.requests().size(), 1u);
    EXPECT_EQ(loader.requests()[0].domain, platform::ModuleLoader::Domain::Fresh);
    EXPECT_TRUE(Stage::isApp);
    EXPECT_EQ(Stage::gpu.get(), gpu_root.get());
    // Waiting for the GPU layer: no root, no ticks.
    stage.frames(3);
    EXPECT_FALSE(Stage::root);
    EXPECT_EQ(ticks, 0);
    report(gpu_root.get(), "on_start");
    ASSERT_TRUE(Stage::root);
    EXPECT_TRUE(Stage::usingGpu);
    EXPECT_EQ(calls, (std::vector<std::string>{"isApp", "addToStage", "resize 640 1136 true"}));
    clock.set(20);
    stage.frame();
    EXPECT_EQ(ticks, 1);
}

TEST_F(GpuStartTest, AFailureDuringTheAttachStartsOnTheNativeDisplayList) {
    attach = Attach::Fails;
    startWithGpu();
    ASSERT_TRUE(Stage::root);
    EXPECT_FALSE(Stage::usingGpu);
    EXPECT_EQ(calls, (std::vector<std::string>{"isApp", "addToStage", "removeFromStage"}));
    EXPECT_TRUE(gpu_root->get("on_start").isNull());  // a late start report is ignored
    // The fall-back ran inside that display frame, before its enter-frame.
    EXPECT_EQ(ticks, 1);
}

TEST_F(GpuStartTest, AnErrorAfterStartDoesNotStartAgain) {
    startWithGpu();
    Ref<core::Root> first = Stage::root;
    ASSERT_TRUE(first);
    report(gpu_root.get(), "on_error");
    report(gpu_root.get(), "on_start");
    EXPECT_EQ(Stage::root.get(), first.get());
    EXPECT_EQ(stage.listenerCount(), kWindowListeners);
    // The tree goes over to the native display list; the late start report
    // finds no callback.
    EXPECT_FALSE(Stage::usingGpu);
    EXPECT_EQ(traces.size(), 1u);
}

TEST_F(GpuStartTest, AModuleThatDoesNotLoadTakesTheSameFallBack) {
    const unsigned char other[] = {1, 2, 3};
    Stage::gpu_module_bytes = other;
    startWithGpu();
    ASSERT_TRUE(Stage::root);
    EXPECT_FALSE(Stage::usingGpu);
    EXPECT_FALSE(Stage::gpu);
    EXPECT_EQ(traces.size(), 1u);
}

}  // namespace
