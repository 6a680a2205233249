// The adapters between the nodes and the GPU layer, read from the calls they
// make on a scripted GPU root: every node write reaches the layer at once,
// containers keep their inner sprite at position 0, pictures and texts are
// made from the node's drawable.

#include <gtest/gtest.h>

#include <map>

#include "ScriptedGpu.h"
#include "core/display/Clip.h"
#include "core/display/Sprite.h"
#include "core/display/TextField.h"
#include "core/display/TimelineTestSupport.h"
#include "core/gpu/classes/GpuDisplayBackend.h"
#include "platform/BitmapData.h"

namespace test_gpu_classes {
namespace {

using core::display::Clip;
using core::display::IDisplayBackend;
using core::display::clip::ClipCache;
using core::gpu::classes::GpuDisplayBackend;
using core::gpu::classes::GpuSprite;
using Lines = std::vector<std::string>;

class GpuAdaptersTest : public ::testing::Test {
protected:
    GpuAdaptersTest() : backend(gpu.root) { previous = IDisplayBackend::install(&backend); }
    ~GpuAdaptersTest() override { IDisplayBackend::install(previous); }

    Ref<Clip> node(const std::string& name) {
        auto c = Clip::create<Clip>();
        c->set_name(name);
        return c;
    }
    static GpuSprite& container(Clip& c) { return *static_cast<GpuSprite*>(c.getContainer()); }
    static std::string item(Clip& c) { return ScriptedGpu::text(container(c).item); }

    ScriptedGpu gpu;
    GpuDisplayBackend backend;
    IDisplayBackend* previous = nullptr;
};

TEST_F(GpuAdaptersTest, AContainerComesWithItsInnerSpriteAtPositionZero) {
    auto made = backend.createContainer();
    EXPECT_EQ(gpu.take(), (Lines{"createSprite -> s1", "createSprite -> s2", "addChildIn s1 s2"}));
    auto& sprite = static_cast<GpuSprite&>(*made);
    ASSERT_EQ(sprite.children.size(), 1u);
    EXPECT_EQ(ScriptedGpu::text(sprite.children[0]->item), "s2");
    EXPECT_EQ(sprite.getChildAt(0), nullptr);
}

struct WriteCase {
    const char* name;
    void (*write)(Clip&);
    const char* line;  // with "@" for the container's item
};

class GpuWriteThroughTest : public GpuAdaptersTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(GpuWriteThroughTest, ANodeWriteReachesTheLayerAtOnce) {
    auto n = node("n");
    gpu.take();
    GetParam().write(*n);
    std::string want = GetParam().line;
    want.replace(want.find('@'), 1, item(*n));
    EXPECT_EQ(gpu.take(), Lines{want});
}

INSTANTIATE_TEST_SUITE_P(
    Writes, GpuWriteThroughTest,
    ::testing::Values(
        WriteCase{"X", [](Clip& c) { c.set_x(10); }, "setX @ 10"},
        WriteCase{"Y", [](Clip& c) { c.set_y(-4.5); }, "setY @ -4.5"},
        WriteCase{"ScaleX", [](Clip& c) { c.set_scaleX(2); }, "setScaleX @ 2"},
        WriteCase{"ScaleY", [](Clip& c) { c.set_scaleY(0.25); }, "setScaleY @ 0.25"},
        // Degrees on the node, radians on the layer: 90 is pi / 2.
        WriteCase{"Rotation", [](Clip& c) { c.set_rotation(90); }, "setRotation @ 1.5707963267948966"},
        WriteCase{"Alpha", [](Clip& c) { c.set_alpha(0.5); }, "setAlpha @ 0.5"},
        WriteCase{"Visible", [](Clip& c) { c.set_visible(false); }, "setVisible @ false"},
        WriteCase{"BlendMode", [](Clip& c) { c.set_blendMode(Clip::BLEND_MODE_ADD); }, "setBlendMode @ add"},
        WriteCase{"Mask", [](Clip& c) { c.setMaskRect(1, 2, 30, 40); }, "setClipRect @ rect(1,2,30,40)"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

// Writes pass through one argument list the bridge keeps: a write the layer
// makes while answering another gets a list of its own, and the list holds
// no handle once the write is done.
TEST_F(GpuAdaptersTest, AWriteFromInsideAWriteKeepsBothArgumentLists) {
    Ref<Clip> inner;
    std::vector<std::string> seen;
    gpu.root->set("setX", Function::of([&](const std::vector<Value>& a) {
                      seen.push_back("setX " + ScriptedGpu::text(a.at(0)) + " " + ScriptedGpu::text(a.at(1)));
                      if (a.at(1).toNumber() == 1) inner->set_y(7);
                      // The outer list is untouched by the write made inside.
                      seen.push_back("after " + ScriptedGpu::text(a.at(0)) + " " + ScriptedGpu::text(a.at(1)));
                      return Value();
                  }));
    // The bridge looks its operations up when it is made: a new backend.
    GpuDisplayBackend again(gpu.root);
    IDisplayBackend::install(&again);
    auto a = node("a");
    auto b = node("b");
    gpu.take();
    seen.clear();
    inner = b;
    const int before = container(*b).item.asObject()->refCount();
    a->set_x(1);
    EXPECT_EQ(seen, (Lines{"setX " + item(*a) + " 1", "after " + item(*a) + " 1"}));
    EXPECT_EQ(gpu.take(), (Lines{"setY " + item(*b) + " 7"}));
    EXPECT_EQ(container(*b).item.asObject()->refCount(), before);
    b->set_x(2);
    EXPECT_EQ(seen.back(), "after " + item(*b) + " 2");
    IDisplayBackend::install(&backend);
}

TEST_F(GpuAdaptersTest, ClearingTheMaskClearsTheClipRectangle) {
    auto n = node("n");
    n->setMaskRect(0, 0, 5, 5);
    gpu.take();
    n->clearMask();
    EXPECT_EQ(gpu.take(), Lines{"setClipRect " + item(*n) + " null"});
}

TEST_F(GpuAdaptersTest, ChildrenStandBehindTheInnerSpriteAndFollowTheModel) {
    auto parent = node("p");
    auto a = node("a"), b = node("b"), c = node("c");
    for (auto& k : {a, b, c}) parent->addChild(k);
    const std::string P = item(*parent), A = item(*a), B = item(*b), C = item(*c);
    gpu.take();
    GpuSprite& shown = container(*parent);
    auto order = [&] {
        std::string s;
        for (size_t i = 1; i < shown.children.size(); ++i) s += ScriptedGpu::text(shown.children[i]->item) + " ";
        return s;
    };
    EXPECT_EQ(order(), A + " " + B + " " + C + " ");

    // A swap to index 0 moves the child's container to position 1 and the
    // child it swapped with to the place it left, so the layer shows the
    // model's order (C, B, A) at once.
    parent->setChildIndex(c, 0);
    EXPECT_EQ(gpu.take(), (Lines{"setSpriteChildIndex " + P + " " + C + " 1",
                                 "setSpriteChildIndex " + P + " " + A + " 3"}));
    EXPECT_EQ(order(), C + " " + B + " " + A + " ");

    // Sorted to C, A, B: C's container at 1, A's at 2, B's at 3.
    const std::map<std::string, int> rank{{"c", 0}, {"a", 1}, {"b", 2}};
    parent->sortChildren([&](const Clip& l, const Clip& r) { return rank.at(*l.get_name()) < rank.at(*r.get_name()); });
    gpu.take();
    EXPECT_EQ(order(), C + " " + A + " " + B + " ");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shown.getChildAt(i), parent->get_children()[i]->getContainer()) << i;
    // In order already: a re-sync moves nothing.
    parent->___updateNativeChilds();
    EXPECT_TRUE(gpu.take().empty());
    EXPECT_EQ(shown.getChildAt(3), nullptr);

    parent->removeChild(a);
    EXPECT_EQ(gpu.take(), Lines{"removeChildFrom " + P + " " + A});
    EXPECT_EQ(order(), C + " " + B + " ");
}

TEST_F(GpuAdaptersTest, APictureFetchesItsAtlasBitmapOnlyWhileTheAtlasIsMissing) {
    // A region of the GPU form: the atlas index and the rectangle, and the
    // atlas bitmap the image store hands out.
    timeline_test::ImageTable regions;
    regions.regions[7] = make<ClipCache>(make<platform::BitmapData>(64, 64), 4, 20, 0, 16, 16);
    auto first = Clip::create<core::display::Sprite>(7);
    Lines lines = gpu.take();
    ASSERT_GE(lines.size(), 3u);
    const std::string P = item(*first);
    EXPECT_EQ(Lines(lines.end() - 3, lines.end()),
              (Lines{"isAtlas 4", "createImage 7 4 handle 20 0 16 16 -> i3", "addChildIn " + P + " i3"}));
    // Position 1, after the inner sprite.
    EXPECT_EQ(container(*first).children.size(), 2u);

    gpu.atlases.insert(4);
    auto second = Clip::create<core::display::Sprite>(7);
    lines = gpu.take();
    EXPECT_EQ(Lines(lines.end() - 3, lines.end()),
              (Lines{"isAtlas 4", "createImage 7 4 null 20 0 16 16 -> i6", "addChildIn " + item(*second) + " i6"}));
}

TEST_F(GpuAdaptersTest, ATextIsMadeFromItsDrawableAndMeasuredByItsBounds) {
    auto field = Clip::create<core::display::TextField>(200, 40, "Go", 20, "16711680", "center", "", false, true, 0);
    Lines lines = gpu.take();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "createTextField 200 40 Go Arial 20 16711680 center -> t3");
    field->set_text("Again");
    EXPECT_EQ(gpu.take(), Lines{"textFieldSetText t3 Again"});
    EXPECT_EQ(field->get_textWidth(), 30);
    EXPECT_EQ(field->get_textHeight(), 12);
}

}  // namespace
}  // namespace test_gpu_classes
