// Tree operations: adding, removing, reordering and finding children.

#include "SceneTestSupport.h"

using namespace scene_test;

namespace {

class Marker : public Clip {
    TOL_NODE(Marker, Clip)
};
class SubMarker : public Marker {
    TOL_NODE(SubMarker, Marker)
};

Ref<Clip> withChildren(const std::vector<std::string>& names) {
    auto p = named("p");
    for (const auto& n : names) p->addChild(named(n));
    return p;
}

}  // namespace

using ClipTree = SceneTest;

TEST_F(ClipTree, AddAppendsInPaintOrderAndLinksTheParent) {
    auto p = named("p");
    auto a = named("a"), b = named("b");
    p->addChild(a);
    p->addChild(b);
    EXPECT_EQ(childNames(*p), "a b");
    EXPECT_EQ(a->get_parent(), p.get());
    EXPECT_EQ(p->get_numChildren(), 2);
    EXPECT_EQ(p->getChildAt(1), b);
    EXPECT_EQ(p->getChildIndex(b.get()), 1);
    EXPECT_EQ(p->getChildIndex(named("x").get()), -1);
    EXPECT_EQ(p->getChildAt(2), nullptr);
    EXPECT_EQ(p->getChildAt(-1), nullptr);
}

TEST_F(ClipTree, RequestsThatDoNotApplyChangeNothingAndFireNothing) {
    auto p = withChildren({"a", "b", "c"});
    auto a = p->getChildAt(0);
    auto stranger = named("s");
    EventLog log;
    log.watch(*p);

    struct Case {
        const char* what;
        std::function<void()> op;
    } cases[] = {
        {"add a child again", [&] { p->addChild(a); }},
        {"remove a non-child", [&] { p->removeChild(stranger); }},
        {"remove null", [&] { p->removeChild(nullptr); }},
        {"removeChildAt -1", [&] { p->removeChildAt(-1); }},
        {"removeChildAt past the end", [&] { p->removeChildAt(3); }},
        {"setChildIndex of a non-child", [&] { p->setChildIndex(stranger, 0); }},
        {"setChildIndex past the end", [&] { p->setChildIndex(a, 3); }},
        {"changeChildIndex past the end", [&] { p->changeChildIndex(a, 7); }},
        {"add itself", [&] { p->addChild(p); }},
        {"add its own ancestor", [&] { a->addChild(p); }},
        {"add null", [&] { p->addChild(nullptr); }},
    };
    for (const auto& c : cases) {
        c.op();
        EXPECT_EQ(childNames(*p), "a b c") << c.what;
        EXPECT_EQ(log.text(), "") << c.what;
        EXPECT_EQ(p->get_parent(), nullptr) << c.what;
    }
}

TEST_F(ClipTree, RemovalUnlinksAndTheNodeLivesOn) {
    auto p = withChildren({"a", "b", "c"});
    auto b = p->getChildAt(1);
    p->removeChild(b);
    EXPECT_EQ(childNames(*p), "a c");
    EXPECT_EQ(b->get_parent(), nullptr);
    b->set_x(5);  // still usable
    EXPECT_EQ(b->get_x(), 5);

    p->removeChildAt(0);
    EXPECT_EQ(childNames(*p), "c");
    p->getChildAt(0)->remove();
    EXPECT_EQ(childNames(*p), "");
    p->remove();  // no parent: nothing
}

TEST_F(ClipTree, ClearRemovesEveryChildFirstToLast) {
    auto p = withChildren({"a", "b", "c"});
    EventLog log;
    for (const auto& c : p->get_children()) log.watch(*c, {Event::REMOVED_FROM_ROOT});
    log.watch(*p, {Event::REMOVED});
    auto root = makeRoot();
    root->addChild(p);
    p->clear();
    EXPECT_EQ(p->get_numChildren(), 0);
    EXPECT_EQ(log.text(),
              "p:removed a:removed_from_root p:removed b:removed_from_root p:removed "
              "c:removed_from_root");
}

TEST_F(ClipTree, SetChildIndexSwapsTwoChildren) {
    struct Case {
        const char* child;
        int index;
        const char* after;
    } cases[] = {
        {"A", 3, "D B C A"}, {"D", -2, "D B C A"}, {"B", 2, "A C B D"},
        {"C", 0, "C B A D"}, {"B", 1, "A B C D"},  {"A", 4, "A B C D"},  // past the end: ignored
    };
    for (const auto& c : cases) {
        auto p = withChildren({"A", "B", "C", "D"});
        p->setChildIndex(p->getChildByName(c.child), c.index);
        EXPECT_EQ(childNames(*p), c.after) << c.child << " to " << c.index;
    }
}

// The back end shows the swapped order at once, so what is drawn on top is
// what the hit test finds.
TEST_F(ClipTree, SetChildIndexKeepsTheBackEndInStep) {
    struct Case {
        const char* child;
        int index;
    } cases[] = {{"A", 3}, {"D", 0}, {"B", 2}, {"C", 1}, {"B", 1}};
    for (const auto& c : cases) {
        auto p = withChildren({"A", "B", "C", "D"});
        p->setChildIndex(p->getChildByName(c.child), c.index);
        auto* pc = dynamic_cast<core::display::RecordingDisplayObject*>(p->get_container().get());
        ASSERT_TRUE(pc);
        std::string want;
        for (const auto& k : p->get_children()) {
            if (!want.empty()) want += ' ';
            want += dynamic_cast<core::display::RecordingDisplayObject*>(k->get_container().get())->label();
        }
        EXPECT_EQ(pc->childOrder(), want) << c.child << " to " << c.index;
    }
}

TEST_F(ClipTree, ChangeChildIndexKeepsTheOthersInOrder) {
    struct Case {
        const char* child;
        int index;
        const char* after;
    } cases[] = {
        {"A", 3, "B C D A"},
        {"D", 0, "D A B C"},
        {"B", 2, "A C B D"},
        {"C", 2, "A B C D"},
    };
    for (const auto& c : cases) {
        auto p = withChildren({"A", "B", "C", "D"});
        p->changeChildIndex(p->getChildByName(c.child), c.index);
        EXPECT_EQ(childNames(*p), c.after) << c.child << " to " << c.index;
    }
}

TEST_F(ClipTree, SortChildrenReordersModelAndBackEnd) {
    auto p = withChildren({"c", "a", "b"});
    p->sortChildren([](const Clip& l, const Clip& r) { return *l.get_name() < *r.get_name(); });
    EXPECT_EQ(childNames(*p), "a b c");
    auto* pc = dynamic_cast<core::display::RecordingDisplayObject*>(p->get_container().get());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pc->getChildAt(i), p->getChildAt(i)->get_container().get());
}

TEST_F(ClipTree, FindingByNameAndByClass) {
    auto root = named("top");
    auto mid = Clip::create<Marker>();
    mid->set_name("mid");
    auto p = named("p");
    root->addChild(mid);
    mid->addChild(p);
    auto sub = Clip::create<SubMarker>();
    p->addChild(named("x"));
    p->addChild(sub);
    p->addChild(named("x"));
    p->addChild(Clip::create<Marker>());

    EXPECT_EQ(p->getChildByName("x"), p->getChildAt(0));
    EXPECT_EQ(p->getChildByName("X"), nullptr);
    EXPECT_EQ(root->getChildByName("p"), nullptr);  // direct children only
    EXPECT_EQ(p->findChild<Marker>(), sub);         // subclasses count
    EXPECT_EQ(p->findChildren<Marker>().size(), 2u);
    EXPECT_EQ(p->findChild<SubMarker>(), sub);
    EXPECT_EQ(root->findChild<SubMarker>(), nullptr);
    EXPECT_EQ(sub->findParent<Marker>(), mid);  // nearest ancestor, not itself
    EXPECT_EQ(sub->findParent<SubMarker>(), nullptr);
    EXPECT_EQ(mid->findParent<Marker>(), nullptr);
}

TEST_F(ClipTree, AddingANodeHeldByAnotherParentMovesIt) {
    auto root = makeRoot();
    auto p1 = named("p1"), p2 = named("p2");
    root->addChild(p1);
    root->addChild(p2);
    auto n = named("n");
    p1->addChild(n);
    EventLog log;
    log.watch(*p1);
    log.watch(*p2);
    log.watch(*n);

    p2->addChild(n);
    EXPECT_EQ(childNames(*p1), "");
    EXPECT_EQ(childNames(*p2), "n");
    EXPECT_EQ(n->get_parent(), p2.get());
    EXPECT_EQ(log.text(), "p1:removed n:removed_from_root p2:added n:added_TO_ROOT");

    // The back end follows: the node's container hangs below p2's only.
    auto* c1 = dynamic_cast<core::display::RecordingDisplayObject*>(p1->get_container().get());
    auto* c2 = dynamic_cast<core::display::RecordingDisplayObject*>(p2->get_container().get());
    EXPECT_TRUE(c1->children.empty());
    ASSERT_EQ(c2->children.size(), 1u);
    EXPECT_EQ(c2->children[0].get(), n->get_container().get());
}

TEST_F(ClipTree, ParentGoingAwayClearsTheLinksOfChildrenHeldElsewhere) {
    Ref<Clip> kept;
    {
        auto p = named("p");
        kept = named("k");
        p->addChild(kept);
    }
    EXPECT_EQ(kept->get_parent(), nullptr);

    Ref<Clip> leaf;
    {
        auto root = makeRoot();
        auto mid = named("mid");
        root->addChild(mid);
        leaf = named("leaf");
        mid->addChild(leaf);
        EXPECT_EQ(leaf->get_root(), root.get());
        mid = nullptr;
    }
    EXPECT_EQ(leaf->get_root(), nullptr);
    EXPECT_FALSE(leaf->get_globalVisible());
}
