// Scenes of nodes drawn headless through the native back end, written as
// PNG into the build folder and checked pixel by pixel (white background).

#include <gtest/gtest.h>

#include "NativeSceneSupport.h"
#include "core/display/TextField.h"

namespace native_scene {
namespace {

using core::display::TextField;
using support::near;

class NativeRender : public NativeScene {};

TEST_F(NativeRender, OpaqueAndHalfTransparentRegionsAndAlpha) {
    sprite(root, RED, 10, 10);
    sprite(root, BLUE, 40, 10);
    sprite(root, RED, 70, 10)->set_alpha(0.5);
    // Alpha of a group reaches its children.
    auto faded = group(root, 100, 10);
    faded->set_alpha(0.5);
    sprite(faded, GREEN, 0, 0);
    shot();

    EXPECT_TRUE(near(at(10, 10), 0xFFFF0000u, 0));
    EXPECT_TRUE(near(at(25, 25), 0xFFFF0000u, 0));
    EXPECT_TRUE(near(at(26, 26), 0xFFFFFFFFu, 0));
    EXPECT_TRUE(near(at(45, 15), 0xFF7F7FFFu));
    EXPECT_TRUE(near(at(75, 15), 0xFFFF7F7Fu));
    EXPECT_TRUE(near(at(120, 15), 0xFF7FFF7Fu));
    // Only the region is shown, not its neighbours on the atlas.
    EXPECT_TRUE(near(at(57, 15), 0xFFFFFFFFu, 0));
}

TEST_F(NativeRender, RotationAndScale) {
    sprite(root, GREEN, 100, 50)->set_rotation(90);  // x 90..100, y 50..90
    auto big = sprite(root, RED, 10, 100);
    big->set_scaleX(3);
    big->set_scaleY(2);  // x 10..58, y 100..132
    // Turned and scaled through the parent.
    auto turned = group(root, 150, 150);
    turned->set_rotation(180);
    turned->set_scaleX(2);
    sprite(turned, RED, 0, 0);  // x 118..150, y 134..150
    shot();

    EXPECT_TRUE(near(at(95, 70), 0xFF00FF00u, 0));
    EXPECT_TRUE(near(at(95, 45), 0xFFFFFFFFu, 0));
    EXPECT_TRUE(near(at(105, 55), 0xFFFFFFFFu, 0));
    EXPECT_TRUE(near(at(55, 128), 0xFFFF0000u, 0));
    EXPECT_TRUE(near(at(61, 128), 0xFFFFFFFFu, 0));
    EXPECT_TRUE(near(at(55, 135), 0xFFFFFFFFu, 0));
    EXPECT_TRUE(near(at(120, 140), 0xFFFF0000u, 0));
    EXPECT_TRUE(near(at(152, 140), 0xFFFFFFFFu, 0));
    EXPECT_TRUE(near(at(120, 131), 0xFFFFFFFFu, 0));
}

// The mask is the node's box in its own space and clips its children; a
// cleared mask shows them whole again.
TEST_F(NativeRender, MaskClipsAndClears) {
    auto clipped = group(root, 20, 20);
    clipped->set_scaleX(2);
    clipped->setMaskRect(5, 5, 20, 10);  // x 30..70, y 25..35
    sprite(clipped, YELLOW, 0, 0);
    auto later = group(root, 120, 20);
    later->setMaskRect(0, 0, 10, 10);
    sprite(later, YELLOW, 0, 0);
    later->clearMask();
    shot();

    EXPECT_EQ(count(0, 0, 110, 200, [](uint32_t c) { return near(c, 0xFFFFFF00u, 0) ? 1 : 0; }), 40 * 10);
    EXPECT_TRUE(near(at(31, 26), 0xFFFFFF00u, 0));
    EXPECT_TRUE(near(at(69, 34), 0xFFFFFF00u, 0));
    EXPECT_TRUE(near(at(25, 30), 0xFFFFFFFFu, 0));
    EXPECT_TRUE(near(at(50, 40), 0xFFFFFFFFu, 0));
    EXPECT_TRUE(near(at(155, 55), 0xFFFFFF00u, 0));
}

TEST_F(NativeRender, AddBlending) {
    sprite(root, BLACK, 0, 0);
    sprite(root, RED, 10, 10);
    auto light = sprite(root, GREEN, 20, 12);
    light->set_blendMode(Clip::BLEND_MODE_ADD);
    shot();

    EXPECT_TRUE(near(at(22, 15), 0xFFFFFF00u, 0));  // red + green
    EXPECT_TRUE(near(at(40, 15), 0xFF00FF00u, 0));  // green + black
    EXPECT_TRUE(near(at(58, 20), 0xFF00FF00u, 0));
    EXPECT_TRUE(near(at(62, 15), 0xFF000000u, 0));
    // Back to normal: the green covers the red.
    light->set_blendMode(Clip::BLEND_MODE_NORMAL);
    list.present();
    EXPECT_TRUE(near(at(22, 15), 0xFF00FF00u, 0));
}

// Text drawables in the two colours the content uses, red on white and
// white on black.
TEST_F(NativeRender, RedAndWhiteText) {
    auto redText = Clip::create<TextField>(180, 40, "Score 1234", 28, "16711680", "left", "HelveticaNeue", false,
                                          false, 0);
    redText->set_x(10);
    redText->set_y(10);
    root->addChild(redText);
    sprite(root, BLACK, 10, 80);
    auto whiteText = Clip::create<TextField>(84, 40, "Go!", 28, "16777215", "center", "Times New Roman", false,
                                            false, 0);
    whiteText->set_x(10);
    whiteText->set_y(80);
    root->addChild(whiteText);
    shot();

    const auto reddish = [](uint32_t c) {
        return support::red(c) > 200 && support::green(c) < 60 && support::blue(c) < 60 ? 1 : 0;
    };
    const auto whitish = [](uint32_t c) { return support::green(c) > 200 && support::blue(c) > 200 ? 1 : 0; };
    EXPECT_GT(count(10, 10, 190, 50, reddish), 150);
    EXPECT_EQ(count(10, 10, 190, 50, [](uint32_t c) { return support::green(c) > 200 && support::red(c) < 100; }),
              0);
    EXPECT_GT(count(10, 80, 94, 120, whitish), 60);
    // Centred: the glyphs keep off the box's left and right edges.
    EXPECT_EQ(count(10, 80, 25, 120, whitish), 0);
    EXPECT_EQ(count(79, 80, 94, 120, whitish), 0);
    // The laid-out size comes from the same text service.
    EXPECT_GT(redText->get_textWidth(), 60);
    EXPECT_LT(redText->get_textWidth(), 180);
}

// After a swap of two children the back end draws the model's order at once:
// the child a touch would find (the last in the model whose box holds the
// point) is the one drawn on top.
TEST_F(NativeRender, ChildOrderAfterSetChildIndex) {
    auto p = group(root, 50, 50);
    auto red = sprite(p, RED, 0, 0);
    auto green = sprite(p, GREEN, 0, 0);
    auto yellow = sprite(p, YELLOW, 0, 0);
    auto black = sprite(p, BLACK, 0, 0);
    const struct {
        Clip* child;
        int index;
    } swaps[] = {{red.get(), 3}, {yellow.get(), 0}, {black.get(), 3}, {green.get(), 1}};
    const auto colourOf = [&](const Clip* c) {
        return c == red.get() ? 0xFFFF0000u : c == green.get() ? 0xFF00FF00u : c == yellow.get() ? 0xFFFFFF00u
                                                                                                  : 0xFF000000u;
    };
    for (const auto& s : swaps) {
        p->setChildIndex(Ref<Clip>(s.child), s.index);
        shot();
        // Where all four overlap, and where only the bigger three do.
        for (const auto& [x, y] : {std::pair{52, 52}, std::pair{75, 55}}) {
            Clip* touched = nullptr;
            for (const auto& c : p->get_children())
                if (c->hitTestPoint(x - 50, y - 50)) touched = c.get();
            ASSERT_TRUE(touched);
            EXPECT_TRUE(near(at(x, y), colourOf(touched), 0)) << "after moving to " << s.index;
        }
    }
}

}  // namespace
}  // namespace native_scene
