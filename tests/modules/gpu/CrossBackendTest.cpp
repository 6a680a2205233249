// The same scenes on both display layers: the native display list
// (composited with cairo) and the GPU layer (the GPU root's objects drawn by
// OpenGL through SDL's offscreen driver). Each scene is described once and
// built on both; the two pictures must agree pixel for pixel within a small
// tolerance. Both are kept as cross_<scene>_native.png and
// cross_<scene>_gpu.png in this build folder.

#include <cmath>
#include <numbers>
#include <optional>

#include "modules/gpu/GpuRootFixture.h"
#include "platform/headless/RecordingDisplayList.h"

namespace test_gpu {
namespace {

using core::types::Rectangle;
using modules::gpu::framework::DisplayNode;
using modules::gpu::framework::Sprite;
using platform::BitmapData;
using platform::TextFormat;
using platform::headless::RecordingDisplayList;

// Regions of the test atlas (support::testAtlas).
struct Region {
    // The index matters on the GPU side only, where images of one atlas with the same index share
    // the rectangle named first. Different rectangles therefore need different indexes.
    int index, x, y, w, h;
};
constexpr Region RED{1, 0, 0, 16, 16}, BLUE{2, 20, 0, 16, 16}, BAR{3, 0, 20, 20, 10};

// One object of a scene: a group, a picture or a text, each in a container
// of its own that carries its look, as the scene graph lays nodes out.
struct Item {
    enum Kind { Group, Picture, Text } kind = Group;
    // Rotation is in degrees, as the native containers take it; the GPU builder converts it to
    // radians.
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    std::string blend = "normal";
    std::optional<Rectangle> mask;
    Region region{};
    std::string text;
    TextFormat format;
    double width = 0, height = 0;
    std::vector<Item> children;
    // After the children are in: move child `moveChild` to `moveTo`.
    int moveChild = -1, moveTo = 0;
};

Item picture(Region r, double x, double y) {
    Item i;
    i.kind = Item::Picture;
    i.region = r;
    i.x = x;
    i.y = y;
    return i;
}

Item group(std::vector<Item> children, double x = 0, double y = 0) {
    Item i;
    i.children = std::move(children);
    i.x = x;
    i.y = y;
    return i;
}

// The field is 200 wide, the full stage at x = 0, so centred text sits around x = 100 and
// right-aligned text ends near the right edge.
Item text(const std::string& t, uint32_t colour, platform::TextAlign align, double x, double y) {
    Item i;
    i.kind = Item::Text;
    i.text = t;
    i.format.font = "Arial";
    i.format.size = 24;
    i.format.color = colour;
    i.format.align = align;
    i.width = 200;
    i.height = 40;
    i.x = x;
    i.y = y;
    return i;
}

// Changes its own copy and returns it, so an altered item can be written in place inside a scene's
// nested list.
template <class F>
Item with(Item i, F f) {
    f(i);
    return i;
}

struct SceneCase {
    // Becomes part of the test's name and of the picture files' names, so it must be unique and
    // hold only characters GoogleTest accepts.
    const char* name;
    std::vector<Item> items;
};

// ---- The native display list --------------------------------------------

class NativeBuilder {
public:
    NativeBuilder(RecordingDisplayList& list, const Ref<BitmapData>& atlas) : list_(list), atlas_(atlas) {}

    // Sets the look on a container, puts the picture or text inside it, then builds the children
    // by recursion. The result is still unattached: the caller adds it to its parent or to the
    // stage.
    Ref<platform::DisplayContainer> build(const Item& item) {
        auto c = list_.createContainer();
        c->setX(item.x);
        c->setY(item.y);
        c->setScaleX(item.scaleX);
        c->setScaleY(item.scaleY);
        c->setRotation(item.rotation);
        c->setAlpha(item.alpha);
        c->setBlendMode(item.blend);
        if (item.mask) c->setMask(*item.mask);
        if (item.kind == Item::Picture) {
            auto b = list_.createBitmap(atlas_);
            b->setSourceRect(item.region.x, item.region.y, item.region.w, item.region.h);
            c->addChild(b);
        } else if (item.kind == Item::Text) {
            auto t = list_.createTextField();
            t->setFormat(item.format);
            t->setWidth(item.width);
            t->setHeight(item.height);
            t->setText(item.text);
            c->addChild(t);
        }
        std::vector<Ref<platform::DisplayContainer>> kids;
        for (const auto& k : item.children) {
            kids.push_back(build(k));
            c->addChild(kids.back());
        }
        // Done after the loop, once all siblings are in. The indexes match the item list only for
        // a group: a picture or text already holds its own content as child 0.
        if (item.moveChild >= 0) c->setChildIndex(kids[item.moveChild], item.moveTo);
        return c;
    }

private:
    RecordingDisplayList& list_;
    Ref<BitmapData> atlas_;
};

// ---- The GPU layer -----------------------------------------------------------

class GpuBuilder {
public:
    GpuBuilder(GpuRoot& root, const Ref<BitmapData>& atlas) : root_(root), atlas_(atlas) {}

    // Mirrors NativeBuilder::build step by step, so a property added to Item has to be handled in
    // both, or the two pictures drift apart.
    Ref<Sprite> build(const Item& item) {
        auto c = root_.createSprite();
        c->setX(item.x);
        c->setY(item.y);
        c->setScaleX(item.scaleX);
        c->setScaleY(item.scaleY);
        c->setRotation(item.rotation * std::numbers::pi / 180);
        c->setAlpha(item.alpha);
        c->setBlendMode(platform::blendModeFromName(item.blend));
        // The pointer leads into the scene's own item, held by the test parameter, so it stays
        // valid until the picture is taken.
        if (item.mask) root_.setClipRect(c.get(), &*item.mask);
        if (item.kind == Item::Picture) {
            const Region& r = item.region;
            // Each picture names atlas 2, so the first one makes the atlas and later ones reuse
            // it.
            root_.addChildIn(c.get(), root_.createImage(r.index, 2, atlas_, r.x, r.y, r.w, r.h));
        } else if (item.kind == Item::Text) {
            // Picked by the numeric value of the alignment, so the order here has to follow that
            // of TextAlign.
            static const char* aligns[] = {"left", "center", "right"};
            root_.addChildIn(c.get(), root_.createTextField(int(item.width), int(item.height), item.text,
                                                            item.format.font, int(item.format.size),
                                                            item.format.color, aligns[int(item.format.align)]));
        }
        std::vector<Ref<Sprite>> kids;
        for (const auto& k : item.children) {
            kids.push_back(build(k));
            root_.addChildIn(c.get(), kids.back());
        }
        if (item.moveChild >= 0) root_.setSpriteChildIndex(c.get(), kids[item.moveChild], item.moveTo);
        return c;
    }

private:
    GpuRoot& root_;
    Ref<BitmapData> atlas_;
};

// The fixture's default window is 200 by 200, the size given to the native list, so pixels can be
// compared one to one.
class CrossBackendTest : public GpuRootFixture, public ::testing::WithParamInterface<SceneCase> {
protected:
    static std::string fileName(const char* side) {
        return std::string("cross_") + GetParam().name + "_" + side + ".png";
    }
};

TEST_P(CrossBackendTest, BothLayersDrawTheSamePicture) {
    auto atlas = support::testAtlas();
    RecordingDisplayList list(200, 200);
    list.enableRendering();
    // The GPU window is white where nothing is drawn, so the native side needs the same opaque
    // white; otherwise the uncovered area alone would break the limit.
    list.compositor()->setBackground(0xFFFFFFFFu);
    NativeBuilder native(list, atlas);
    for (const auto& item : GetParam().items) list.stage()->addChild(native.build(item));
    list.present();
    list.writePng(fileName("native"));

    start();
    GpuBuilder gpu(*root, atlas);
    for (const auto& item : GetParam().items) root->addInRoot(gpu.build(item));
    const support::Shot shot = window.shoot();
    shot.save(fileName("gpu"));

    // Edges of turned, scaled and antialiased shapes may differ a little;
    // everything else within a few steps of each channel.
    int off = 0, worst = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            const uint32_t a = list.pixel(x, y), b = shot.at(x, y);
            int d = 0;
            // Takes the largest difference over the three colour bytes and leaves out alpha, the
            // top byte. The casts to int keep a negative difference from wrapping. For example
            // 0xF0 against 0xFF gives 15 and counts as off, while 8 still passes.
            for (int s = 0; s < 24; s += 8) d = std::max(d, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
            worst = std::max(worst, d);
            off += d > 8;
        }
    }
    // Half a percent of the pixels may be off. The largest difference goes into the message only,
    // so a single edge pixel may differ a lot.
    EXPECT_LE(off, 200) << off << " pixels differ by more than 8 (of 40000); the largest difference is " << worst;
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, CrossBackendTest,
    ::testing::Values(
        SceneCase{"Alpha",
                  {picture(RED, 10, 10), picture(BLUE, 40, 10),
                   with(group({picture(RED, 0, 0)}, 70, 10), [](Item& i) { i.alpha = 0.5; })}},
        SceneCase{"RotationAndScale",
                  {with(picture(BAR, 100, 100), [](Item& i) { i.rotation = 90; }),
                   with(picture(RED, 10, 100),
                        [](Item& i) {
                            i.scaleX = 2;
                            i.scaleY = 2;
                        }),
                   with(picture(RED, 160, 140), [](Item& i) { i.rotation = 45; }),
                   with(picture(BAR, 20, 160),
                        [](Item& i) {
                            // The 20 by 10 bar shrinks to 12.5 by 6.25, so its right and bottom
                            // edges fall inside pixels.
                            i.scaleX = 0.625;
                            i.scaleY = 0.625;
                        })}},
        SceneCase{"Mask",
                  {with(group({picture(BAR, 0, 0), picture(RED, 4, 4)}, 120, 10),
                        [](Item& i) { i.mask = Rectangle(2, 2, 12, 10); }),
                   with(group({picture(RED, 0, 0)}, 20, 120),
                        [](Item& i) {
                            i.scaleX = 2;
                            i.scaleY = 2;
                            i.mask = Rectangle(0, 0, 10, 10);
                        })}},
        SceneCase{"AddBlending",
                  {picture(RED, 10, 60), with(picture(BLUE, 10, 60), [](Item& i) { i.blend = "add"; }),
                   with(picture(BAR, 30, 60), [](Item& i) { i.blend = "add"; })}},
        SceneCase{"Texts",
                  {with(picture(BAR, 0, 150),
                        [](Item& i) {
                            // Stretches the bar to 200 by 50 at y = 150, a backdrop for the white
                            // text at y = 155, which would not show on the white background.
                            i.scaleX = 10;
                            i.scaleY = 5;
                        }),
                   text("Red text", 0xFF0000, platform::TextAlign::Left, 0, 100),
                   text("White text", 0xFFFFFF, platform::TextAlign::Center, 0, 155),
                   text("Right", 0x000000, platform::TextAlign::Right, 0, 20)}},
        SceneCase{"ChildOrder",
                  {with(group({picture(RED, 0, 0), picture(BAR, 8, 0), picture(BLUE, 4, 4)}, 10, 170),
                        [](Item& i) {
                            // Red, bar, blue becomes bar, red, blue, so red now covers the bar
                            // where they overlap, from x = 8 to 16 within the group.
                            i.moveChild = 1;
                            i.moveTo = 0;
                        })}}),
    [](const ::testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace test_gpu
