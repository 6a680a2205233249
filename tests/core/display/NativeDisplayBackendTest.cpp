// The scene graph mirrored onto the native display list: which objects a
// node owns there, how they are laid out, and which calls reach the list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NativeSceneSupport.h"
#include "SceneTestSupport.h"
#include "core/display/TextField.h"
#include "core/display/clip/Graphics.h"

namespace native_scene {
namespace {

using core::display::TextField;
using core::display::clip::Graphics;
using platform::DisplayObject;

using scene_test::Headless;

class NativeBackend : public NativeScene {
protected:
    // The labels of a display container's children, bottom first.
    static std::string order(const platform::DisplayContainer& c) {
        std::string s;
        for (const auto& k : c.children()) s += (s.empty() ? "" : " ") + k->label();
        return s;
    }
    static std::string containersOf(const Clip& parent) {
        std::string s;
        for (const auto& k : parent.get_children()) s += (s.empty() ? "" : " ") + native(*k).container()->label();
        return s;
    }
    std::vector<std::string> callsSince(size_t from) const {
        return {list.calls().begin() + static_cast<long>(from), list.calls().end()};
    }
};

// Bottom to top: the children sprite (made with the first child), then the
// own drawable; the mask is the container's own clip.
TEST_F(NativeBackend, ContainerLayout) {
    auto pic = sprite(root, GREEN, 10, 20);
    NativeDisplayObject& n = native(*pic);
    ASSERT_TRUE(n.bitmap());
    EXPECT_EQ(n.bitmap()->width(), 40);
    EXPECT_EQ(n.bitmap()->height(), 10);
    EXPECT_FALSE(n.childs());
    EXPECT_EQ(order(*n.container()), n.bitmap()->label());
    group(pic);
    ASSERT_TRUE(n.childs());
    EXPECT_EQ(order(*n.container()), n.childs()->label() + " " + n.bitmap()->label());
    pic->set_graphics(make<Graphics>(RED));
    EXPECT_EQ(order(*n.container()), n.childs()->label() + " " + n.bitmap()->label());
    EXPECT_TRUE(n.bitmap()->smoothing());
    EXPECT_EQ(n.container()->x(), 10);
    EXPECT_EQ(n.container()->y(), 20);

    pic->setMaskRect(1, 2, 3, 4);
    ASSERT_TRUE(n.container()->hasMask());
    EXPECT_EQ(n.container()->mask().width, 3);
    pic->clearMask();
    EXPECT_FALSE(n.container()->hasMask());
    // The root's container is what the window shows.
    EXPECT_EQ(order(*list.stage()), native(*root).container()->label());
}

TEST_F(NativeBackend, TreeOperationsFollowTheModel) {
    auto p = group(root);
    auto a = group(p, 2), b = group(p, 1), c = group(p, 0);
    EXPECT_EQ(order(*native(*p).childs()), containersOf(*p));

    p->removeChild(b);
    EXPECT_EQ(order(*native(*p).childs()), containersOf(*p));
    // The child keeps its objects and is linked again as it was.
    const std::string bLabel = native(*b).container()->label();
    p->addChild(b);
    EXPECT_EQ(native(*b).container()->label(), bLabel);
    EXPECT_EQ(order(*native(*p).childs()), containersOf(*p));

    for (const auto& [child, index] : std::vector<std::pair<Ref<Clip>, int>>{{a, 2}, {c, 0}, {b, 1}, {a, 0}}) {
        p->setChildIndex(child, index);
        EXPECT_EQ(order(*native(*p).childs()), containersOf(*p)) << "swap to " << index;
    }
    p->sortChildren([](const Clip& l, const Clip& r) { return l.get_x() < r.get_x(); });
    EXPECT_EQ(p->get_children().front(), c);
    EXPECT_EQ(order(*native(*p).childs()), containersOf(*p));
}

// A write reaches the list once per change; a headless node writes nothing
// and makes no objects of its own.
TEST_F(NativeBackend, WritesOnlyChangesAndNothingHeadless) {
    auto n = group(root);
    const std::string id = native(*n).container()->label();
    list.clearCalls();
    n->set_x(5);
    n->set_x(5);
    n->set_rotation(90);
    n->set_rotation(90);
    n->set_alpha(2);  // clamped to 1, as it was
    n->set_blendMode("add");
    n->set_blendMode("add");
    n->set_visible(true);
    EXPECT_EQ(list.calls(), (std::vector<std::string>{id + " x 5", id + " rotation 90", id + " blend add"}));

    auto h = Clip::create<Headless>();
    EXPECT_FALSE(h->get_container());
    list.clearCalls();
    h->set_x(3);
    h->setMaskRect(0, 0, 4, 4);
    h->set_graphics(make<Graphics>(RED));
    EXPECT_TRUE(list.calls().empty());
    EXPECT_FALSE(h->get_container());

    // Below a mirrored parent it gets an empty container, which stays empty.
    root->addChild(h);
    ASSERT_TRUE(h->get_container());
    const size_t mark = list.calls().size();
    h->set_y(9);
    h->set_graphics(make<Graphics>(GREEN));
    EXPECT_TRUE(callsSince(mark).empty());
    // A child of a headless node is not linked anywhere.
    auto below = group(h);
    EXPECT_TRUE(below->get_abstractClass());
    EXPECT_EQ(native(*h).container()->numChildren(), 0);
}

// A node shows one drawable: a later `set_graphics` replaces the first one
// on the list, and null or an empty drawable takes it away.
TEST_F(NativeBackend, SecondDrawableReplacesTheFirst) {
    auto n = group(root);
    NativeDisplayObject& o = native(*n);
    const auto shown = [&] {
        std::vector<DisplayObject::Kind> kinds;
        for (const auto& k : o.container()->children()) kinds.push_back(k->kind());
        return kinds;
    };
    using K = DisplayObject::Kind;
    n->set_graphics(make<Graphics>(RED));
    EXPECT_EQ(shown(), std::vector<K>{K::Bitmap});
    n->set_graphics(make<Graphics>(YELLOW));
    EXPECT_EQ(shown(), std::vector<K>{K::Bitmap});
    EXPECT_EQ(o.bitmap()->width(), 40);

    auto text = make<Graphics>(-1);
    text->setTextField("Hi", "16711680", "Arial", 20, 100, 30, "right", true, true, 0);
    n->set_graphics(text);
    EXPECT_EQ(shown(), std::vector<K>{K::Text});
    ASSERT_TRUE(o.textField());
    EXPECT_EQ(o.textField()->text(), "Hi");
    EXPECT_EQ(o.textField()->format().color, 0xFF0000u);
    EXPECT_EQ(o.textField()->format().align, platform::TextAlign::Right);
    EXPECT_TRUE(o.textField()->selectable());
    EXPECT_TRUE(o.textField()->multiline());
    EXPECT_TRUE(n->get_text_field());

    n->set_graphics(make<Graphics>(-1));
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(n->get_text_field());
    n->set_graphics(make<Graphics>(BLUE));
    n->set_graphics(nullptr);
    EXPECT_TRUE(shown().empty());
    // The box follows the drawable: only the origin is left.
    EXPECT_EQ(n->get_rect().width, 0);
}

TEST_F(NativeBackend, TextNodeWritesItsText) {
    auto t = Clip::create<TextField>(120, 30, "Level %", 20, "16777215", "center", "", false, false, 0);
    root->addChild(t);
    NativeDisplayObject& o = native(*t);
    ASSERT_TRUE(o.textField());
    EXPECT_EQ(o.textField()->format().font, "Arial");
    EXPECT_EQ(o.textField()->format().align, platform::TextAlign::Center);
    EXPECT_EQ(o.textField()->width(), 120);
    t->setValue(core::types::Array::of({3}));
    EXPECT_EQ(o.textField()->text(), "Level 3");
    const double shortWidth = t->get_textWidth();
    t->set_text("Level 3 of many more");
    EXPECT_GT(t->get_textWidth(), shortWidth);
}

}  // namespace
}  // namespace native_scene
