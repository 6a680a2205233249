// Properties and their write-through to the back end; headless nodes.

#include <cmath>

#include "SceneTestSupport.h"

using namespace scene_test;
using core::display::RecordingDisplayObject;

namespace {

// Gives null if the node has no container or the container is of another type, so tests of
// headless nodes check the result before using it.
RecordingDisplayObject* box(const Ref<Clip>& c) {
    return dynamic_cast<RecordingDisplayObject*>(c->get_container().get());
}

}  // namespace

using ClipProperties = SceneTest;

TEST_F(ClipProperties, ANewNodeWritesEveryPropertyOnceAndEndsFullyDirty) {
    auto n = Clip::create<Clip>();
    // take() hands over the lines written since the previous call, which is why later tests call
    // it once just to drop the construction lines.
    EXPECT_EQ(backend.take(),
              (std::vector<std::string>{"#1 new", "#1 visible true", "#1 alpha 1", "#1 scaleX 1",
                                        "#1 scaleY 1", "#1 x 0", "#1 y 0", "#1 rotation 0"}));
    EXPECT_EQ(n->get_params_recalc(), Clip::UPDATE_ALL);
    EXPECT_TRUE(n->get_visible());
    EXPECT_FALSE(n->get_globalVisible());
    EXPECT_EQ(n->get_blendMode(), "normal");
    EXPECT_EQ(n->get_root(), nullptr);
    EXPECT_EQ(n->get_currentFrame(), 0);
    EXPECT_EQ(n->get_play_state(), Clip::STATE_STOP);
    EXPECT_FALSE(n->get_name().has_value());
    EXPECT_TRUE(n->get_transform().unchanged);
}

// All cases share one node, so each starts from the values the earlier ones left. An empty list
// means that the setter must not reach the back end.
TEST_F(ClipProperties, SettersWriteThroughOnlyOnAChange) {
    auto n = Clip::create<Clip>();
    backend.take();
    struct Case {
        const char* what;
        std::function<void()> set;
        std::vector<std::string> lines;
    } cases[] = {
        {"x unchanged", [&] { n->set_x(0); }, {}},
        {"x", [&] { n->set_x(5); }, {"#1 x 5"}},
        {"x again", [&] { n->set_x(5); }, {}},
        {"y", [&] { n->set_y(-2.5); }, {"#1 y -2.5"}},
        {"scaleX", [&] { n->set_scaleX(2); }, {"#1 scaleX 2"}},
        {"scaleY", [&] { n->set_scaleY(0.5); }, {"#1 scaleY 0.5"}},
        {"scaleY again", [&] { n->set_scaleY(0.5); }, {}},
        {"rotation", [&] { n->set_rotation(90); }, {"#1 rotation 90"}},
        {"-630 folds to the stored 90", [&] { n->set_rotation(-630); }, {}},
        {"450 folds to -270", [&] { n->set_rotation(450); }, {"#1 rotation -270"}},
        {"alpha", [&] { n->set_alpha(0.25); }, {"#1 alpha 0.25"}},
        {"visible", [&] { n->set_visible(false); }, {"#1 visible false"}},
        {"visible again", [&] { n->set_visible(false); }, {}},
        {"blend mode", [&] { n->set_blendMode(Clip::BLEND_MODE_ADD); }, {"#1 blendMode add"}},
        {"blend mode again", [&] { n->set_blendMode("add"); }, {}},
        {"mask", [&] { n->setMaskRect(1, 2, 3, 4); }, {"#1 mask 1 2 3 4"}},
        {"mask cleared", [&] { n->clearMask(); }, {"#1 mask none"}},
        {"no mask to clear", [&] { n->clearMask(); }, {}},
    };
    for (const auto& c : cases) {
        c.set();
        EXPECT_EQ(backend.take(), c.lines) << c.what;
    }
}

// Values from -360 to 360 stay as they are. Beyond that the stored value is the remainder by 360,
// less 360 for a positive angle or plus 360 for a negative one: 400 leaves 40 and gives -320, and
// 720 leaves 0 and gives -360. The result can therefore have the opposite sign.
TEST_F(ClipProperties, RotationFoldsIntoPlusMinus360) {
    struct Case {
        double in, stored;
    } cases[] = {
        {400, -320}, {-400, 320},    {720, -360},      {-720, 360}, {360, 360},  {-360, -360},
        {0, 0},      {359.5, 359.5}, {1080.5, -359.5}, {-361, 359}, {361, -359},
    };
    for (const auto& c : cases) {
        auto n = Clip::create<Clip>();
        // The setter returns the folded value, not the one passed in.
        EXPECT_EQ(n->set_rotation(c.in), c.stored) << c.in;
        EXPECT_EQ(n->get_rotation(), c.stored) << c.in;
    }
}

// At alpha 1, an input of 1.5 clamps to 1, equals the stored value and writes nothing. Comparing
// first would see 1.5 against 1 and send a needless write.
TEST_F(ClipProperties, AlphaIsClampedBeforeItIsCompared) {
    struct Case {
        double start, in, stored;
        bool written;
    } cases[] = {
        {1, 1.5, 1, false},     {1, -1, 0, true},    {0, -1, 0, false},
        {0.5, 0.5, 0.5, false}, {1, 0.3, 0.3, true},
    };
    for (const auto& c : cases) {
        auto n = Clip::create<Clip>();
        n->set_alpha(c.start);
        // Drops the lines from construction and from the start value, so that only the tested call
        // is counted.
        backend.take();
        EXPECT_EQ(n->set_alpha(c.in), c.stored) << c.in;
        EXPECT_EQ(n->get_alpha(), c.stored) << c.in;
        EXPECT_EQ(backend.take().size(), c.written ? 1u : 0u) << c.in;
    }
}

TEST_F(ClipProperties, TreeOperationsLinkTheContainers) {
    auto p = named("p");
    auto a = named("a"), b = named("b");
    p->addChild(a);
    p->addChild(b);
    // The containers' order has to follow the children's order, as labels joined by a space.
    EXPECT_EQ(box(p)->childOrder(), box(a)->label() + " " + box(b)->label());
    backend.take();
    p->removeChild(a);
    EXPECT_EQ(backend.take(),
              std::vector<std::string>{box(p)->label() + " remove " + box(a)->label()});
    EXPECT_EQ(box(p)->childOrder(), box(b)->label());
    EXPECT_EQ(box(a)->x, 0);  // the removed node keeps its objects
}

TEST_F(ClipProperties, AHeadlessSubtreeMakesNoBackEndCall) {
    // Headless before its base construction: no container at all.
    auto early = Clip::create<Headless>();
    EXPECT_EQ(backend.created(), 0);
    EXPECT_EQ(early->get_container(), nullptr);

    auto parent = named("parent");
    auto h = named("h");
    auto kid = named("kid");
    h->addChild(kid);
    parent->addChild(h);
    auto late = named("late");  // made mirrored, added below later
    // Set after the containers were made, and it has to reach the kid already below h. From here
    // on changes may touch the model only.
    h->set_abstractClass(true);
    EXPECT_TRUE(kid->get_abstractClass());
    backend.take();
    // The count is kept next to the journal to show that no display object is created either.
    const int made = backend.created();

    h->set_x(3);
    h->set_rotation(45);
    h->set_alpha(0.5);
    h->set_visible(false);
    h->set_visible(true);
    h->set_blendMode("screen");
    h->setMaskRect(0, 0, 5, 5);
    h->clearMask();
    kid->set_scaleX(2);
    // This node was mirrored until now. Joining a headless parent makes it headless too, and its
    // existing container stays unlinked.
    h->addChild(late);
    h->setChildIndex(late, 0);
    h->removeChild(kid);
    h->addChild(kid);
    h->addChild(early);
    early->set_y(8);
    // The comparison calls all children equal, so their order has to survive the sort.
    h->sortChildren([](const Clip&, const Clip&) { return false; });
    EXPECT_EQ(backend.take(), std::vector<std::string>{});
    EXPECT_EQ(backend.created(), made);
    EXPECT_TRUE(late->get_abstractClass());
    EXPECT_EQ(box(late)->parent, nullptr);  // not linked below a headless parent
    EXPECT_EQ(h->get_x(), 3);                     // the model still follows
    // Putting late at 0 gives "late kid", removing and adding kid leaves that order, and early
    // comes last. It has no name and shows as a question mark.
    EXPECT_EQ(childNames(*h), "late kid ?");

    // A headless node added to a mirrored parent gets an empty container,
    // which the parent links in.
    auto shell = named("shell");
    auto lone = Clip::create<Headless>();
    backend.take();
    shell->addChild(lone);
    ASSERT_NE(box(lone), nullptr);
    EXPECT_EQ(backend.take(),
              (std::vector<std::string>{box(lone)->label() + " new",
                                        box(shell)->label() + " add " + box(lone)->label()}));
    // Having a container does not make the node mirrored: its own properties are still not
    // written.
    lone->set_x(2);
    EXPECT_EQ(backend.take(), std::vector<std::string>{});
}

TEST_F(ClipProperties, WithoutABackEndNodesKeepTheirModelOnly) {
    // The installed back end is shared by all nodes, so the previous one is kept and put back
    // below. The checks in between are EXPECT ones, which do not leave the test early and skip
    // that step.
    auto* saved = core::display::IDisplayBackend::install(nullptr);
    auto p = named("p");
    auto c = named("c");
    p->addChild(c);
    c->set_x(4);
    p->removeChild(c);
    EXPECT_EQ(p->get_container(), nullptr);
    EXPECT_EQ(c->get_x(), 4);
    core::display::IDisplayBackend::install(saved);
    // The journal is read after the restore and must hold nothing from the nodes made in the
    // meantime.
    EXPECT_TRUE(backend.journal().empty());
}
