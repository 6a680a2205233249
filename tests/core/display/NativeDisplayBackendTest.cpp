// The scene graph mirrored onto the native display list: which objects a
// node owns there, how they are laid out, and which calls reach the list.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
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

// Placement, alpha and visibility written in random orders, mixed with reads
// of matrices and bounds, re-parenting, re-ordering, removals, headless
// nodes and changes of back end: every node's container shows what the
// node holds, a headless node's container is not written, and a node
// written after a change of back end has a container of the new one.
TEST_F(NativeBackend, PlacementWritesFollowRandomChangesAndBackEndSwitches) {
    const std::vector<double> places{0, 5, 12.5, -7}, scales{1, 0.5, 2, -1}, turns{0, 90, 400, -30, -725};
    const std::vector<double> alphas{0, 0.5, 1, 2, -1};
    for (unsigned seed = 0; seed < 300; ++seed) {
        std::mt19937 rng(seed);
        const auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
        std::vector<Ref<Clip>> nodes{root};
        const auto make_node = [&] {
            const size_t kind = pick(6);
            Ref<Clip> n = kind == 0   ? Ref<Clip>(Clip::create<Headless>())
                          : kind < 3 ? Ref<Clip>(Clip::create<Sprite>(static_cast<int>(pick(4))))
                                     : Clip::create<Clip>();
            nodes[pick(nodes.size())]->addChild(n);
            nodes.push_back(n);
        };
        for (int i = 0; i < 8; ++i) make_node();
        // Back ends installed on top of the fixture's, the last one in force.
        std::vector<std::unique_ptr<core::display::NativeDisplayBackend>> others;
        // Each node's container when the back end last changed (held, so
        // that no new object takes its place in memory).
        std::map<const Clip*, Ref<core::display::IDisplayObject>> before_switch;
        // What a headless node's container showed when first seen headless.
        std::map<const Clip*, std::pair<Ref<core::display::IDisplayObject>, std::vector<double>>> frozen;
        for (int step = 0; step < 60; ++step) {
            Clip& n = *nodes[pick(nodes.size())];
            const size_t op = pick(14);
            const auto placement = [](const Clip& c) {
                return std::vector<double>{c.get_x(),     c.get_y(),     c.get_scaleX(),
                                           c.get_scaleY(), c.get_rotation(), c.get_alpha(),
                                           c.get_visible() ? 1.0 : 0.0};
            };
            const std::vector<double> was = placement(n);
            switch (op) {
            case 0: n.set_x(places[pick(places.size())]); break;
            case 1: n.set_y(places[pick(places.size())]); break;
            case 2: n.set_scaleX(scales[pick(scales.size())]); break;
            case 3: n.set_scaleY(scales[pick(scales.size())]); break;
            case 4: n.set_rotation(turns[pick(turns.size())]); break;
            case 5: n.set_alpha(alphas[pick(alphas.size())]); break;
            case 6: n.set_visible(pick(2) == 0); break;
            case 7:
                n.get_globalTransform();
                n.get_global_rect();
                n.get_width();
                break;
            case 8: nodes[pick(nodes.size())]->addChild(Ref<Clip>(&n)); break;
            case 9: n.remove(); break;
            case 10:
                if (n.get_parent()) n.get_parent()->setChildIndex(Ref<Clip>(&n), static_cast<int>(pick(4)));
                break;
            case 11: make_node(); break;
            case 12:
                if (pick(3) == 0) {
                    others.push_back(std::make_unique<core::display::NativeDisplayBackend>());
                    before_switch.clear();
                    for (const auto& c : nodes) before_switch[c.get()] = c->get_container();
                }
                break;
            default:
                if (pick(4) == 0) root->remirror();
                break;
            }
            const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step);
            if (op <= 6 && placement(n) != was && !n.get_abstractClass() && before_switch.count(&n)) {
                ASSERT_NE(n.get_container(), before_switch[&n]) << where << ": an old container written";
            }
            for (const auto& c : nodes) {
                auto* o = dynamic_cast<NativeDisplayObject*>(c->get_container().get());
                if (!o) continue;
                const platform::DisplayContainer& k = *o->container();
                const std::vector<double> shown{k.x(), k.y(), k.scaleX(), k.scaleY(), k.rotation(), k.alpha(),
                                                k.visible() ? 1.0 : 0.0};
                if (c->get_abstractClass()) {
                    auto& [seen_in, seen] = frozen[c.get()];
                    if (seen_in != c->get_container()) seen_in = c->get_container(), seen = shown;
                    ASSERT_EQ(shown, seen) << where << ": headless written";
                } else
                    ASSERT_EQ(shown, placement(*c)) << where;
            }
        }
        for (const auto& c : nodes) c->remove();
        while (!others.empty()) others.pop_back();
    }
}

}  // namespace
}  // namespace native_scene
