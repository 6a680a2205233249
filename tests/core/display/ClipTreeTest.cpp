// Tree operations: adding, removing, reordering and finding children.

#include <functional>
#include <random>

#include "SceneTestSupport.h"

using namespace scene_test;

namespace {

// Two levels below Clip give the class lookups something to tell apart: a search for Marker has to
// accept a SubMarker, while a search for SubMarker has to pass over a plain Marker.
class Marker : public Clip {
    TOL_NODE(Marker, Clip)
};
class SubMarker : public Marker {
    TOL_NODE(SubMarker, Marker)
};

// Children are appended in the order given, so a name's position in the list is its child index:
// {"a", "b", "c"} puts "c" at 2. An empty list gives a bare node named "p".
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
    // The unnamed node lives until the end of this statement and is only looked up by its pointer,
    // so it has no parent and gives -1.
    EXPECT_EQ(p->getChildIndex(named("x").get()), -1);
    EXPECT_EQ(p->getChildAt(2), nullptr);
    EXPECT_EQ(p->getChildAt(-1), nullptr);
}

// The rows share one tree and one log, so each request has to leave "a b c" untouched for the next
// row to start from the same state. Indexes 3 and 7 are past the end of a three-child list, whose
// last valid index is 2.
TEST_F(ClipTree, RequestsThatDoNotApplyChangeNothingAndFireNothing) {
    auto p = withChildren({"a", "b", "c"});
    auto a = p->getChildAt(0);
    auto stranger = named("s");
    EventLog log;
    // Watching starts once the children are in place, so their own additions are not in the log
    // and it can be expected to be empty.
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
        // This catches the two cycle rows. If p could be added to itself or below its own child a,
        // p would end up with a parent although its child list might still read "a b c".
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

// The expected text fixes two orders at once: children go from first to last, and for each one the
// parent's removed event comes before that child's removed_from_root. The next child is not
// touched until both have fired.
TEST_F(ClipTree, ClearRemovesEveryChildFirstToLast) {
    auto p = withChildren({"a", "b", "c"});
    EventLog log;
    // The filters keep the log to the two events under test, so adding p to the root afterwards
    // leaves no entries in it.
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

// The child trades places with whichever one sits at the index, and the rest stay put: A to 3
// exchanges A and D, giving "D B C A". A negative index counts as 0, so D to -2 gives the same
// result. Index 4 equals the child count and is refused, not clamped to 3.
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
        // Each row gets a fresh tree, because the expected orders are all written as changes to "A
        // B C D".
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
    // The wanted order is read from the model after the swap, not written out, so this loop checks
    // only that the two sides agree. Whether the order itself is right is settled by the swap
    // table in the test before.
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

// The index is the place the child ends up at once it has been taken out. For B to 2, taking B out
// leaves "A C D", and putting it back at 2 gives "A C B D". D to 0 shows the difference from a
// swap: "D A B C" here, "D B C A" with setChildIndex.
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
    // The comparison dereferences both names, so it relies on each child having one; withChildren
    // sees to that.
    p->sortChildren([](const Clip& l, const Clip& r) { return *l.get_name() < *r.get_name(); });
    EXPECT_EQ(childNames(*p), "a b c");
    auto* pc = dynamic_cast<core::display::RecordingDisplayObject*>(p->get_container().get());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pc->getChildAt(i), p->getChildAt(i)->get_container().get());
}

// The tree is top > mid > p, with p holding x, sub, x and an unnamed Marker. The two children
// called "x" show that a name lookup returns the first match, and the two Marker kinds that
// findChild stops at the first while findChildren collects both.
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
    // The only direct child of top is mid, a plain Marker. The SubMarker two levels further down
    // is not reached.
    EXPECT_EQ(root->findChild<SubMarker>(), nullptr);
    EXPECT_EQ(sub->findParent<Marker>(), mid);  // nearest ancestor, not itself
    EXPECT_EQ(sub->findParent<SubMarker>(), nullptr);
    // Above mid there is only a plain Clip, so the answer is null even though mid is a Marker
    // itself.
    EXPECT_EQ(mid->findParent<Marker>(), nullptr);
}

// Moving is a full removal followed by an addition: the old parent's and the node's removal events
// both fire before the new parent hears of anything. A handler for the removal therefore runs
// before p2 has announced the node.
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
    // The size has to be asserted, not just expected, because the next line indexes element 0.
    ASSERT_EQ(c2->children.size(), 1u);
    EXPECT_EQ(c2->children[0].get(), n->get_container().get());
}

// A child's link to its parent does not keep the parent alive, so the parent has to clear it when
// it goes. Otherwise kept would be left pointing at a destroyed node after the inner block ends.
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
        // Dropping the local reference leaves root's child list holding mid, so mid goes down
        // together with root at the end of the block. The leaf, two levels below, must still lose
        // its root.
        mid = nullptr;
    }
    EXPECT_EQ(leaf->get_root(), nullptr);
    EXPECT_FALSE(leaf->get_globalVisible());
}

// ---- A node argument that is a reference into the list being changed -----

namespace {

using core::display::RecordingDisplayObject;

// The back end's order of the node's children's containers matches the
// model's, and every child links back to the node.
void expectConsistent(const Clip& p, const std::string& what) {
    auto* pc = dynamic_cast<RecordingDisplayObject*>(p.get_container().get());
    ASSERT_TRUE(pc) << what;
    std::string want;
    for (const auto& k : p.get_children()) {
        EXPECT_EQ(k->get_parent(), &p) << what;
        if (!want.empty()) want += ' ';
        want += dynamic_cast<RecordingDisplayObject*>(k->get_container().get())->label();
    }
    EXPECT_EQ(pc->childOrder(), want) << what;
}

}  // namespace

// A reference such as get_children()[0] names a slot, not a node. Once A is erased from "A B C D",
// that slot holds B, and the last slot no longer exists. An operation that read its argument again
// after the erase would insert the wrong node or read past the end, so it must hold the node
// itself first.
TEST_F(ClipTree, ChildListOperationsTakeReferencesIntoTheList) {
    struct Case {
        const char* what;
        std::function<void(Clip& p, Clip& q)> op;
        const char* p;
        const char* q;
    } cases[] = {
        {"setChildIndex first to last", [](Clip& p, Clip&) { p.setChildIndex(p.get_children()[0], 3); },
         "D B C A", ""},
        {"setChildIndex last to first", [](Clip& p, Clip&) { p.setChildIndex(p.get_children()[3], 0); },
         "D B C A", ""},
        {"changeChildIndex first to last", [](Clip& p, Clip&) { p.changeChildIndex(p.get_children()[0], 3); },
         "B C D A", ""},
        {"changeChildIndex last to first", [](Clip& p, Clip&) { p.changeChildIndex(p.get_children()[3], 0); },
         "D A B C", ""},
        {"removeChild", [](Clip& p, Clip&) { p.removeChild(p.get_children()[1]); }, "A C D", ""},
        {"removeChild of the last", [](Clip& p, Clip&) { p.removeChild(p.get_children()[3]); }, "A B C", ""},
        {"addChild elsewhere of the first", [](Clip& p, Clip& q) { q.addChild(p.get_children()[0]); },
         "B C D", "A"},
        {"addChild elsewhere of the last", [](Clip& p, Clip& q) { q.addChild(p.get_children()[3]); },
         "A B C", "D"},
        {"addChild of an own child", [](Clip& p, Clip&) { p.addChild(p.get_children()[2]); }, "A B C D", ""},
        {"orderChildren with the list itself", [](Clip& p, Clip&) { p.orderChildren(p.get_children()); },
         "A B C D", ""},
    };
    for (const auto& c : cases) {
        auto root = makeRoot();
        auto p = withChildren({"A", "B", "C", "D"});
        auto q = named("q");
        root->addChild(p);
        root->addChild(q);
        // This is a copy of the list, so it keeps the four nodes alive and in reach even after an
        // operation has dropped one from p.
        std::vector<Ref<Clip>> all = p->get_children();
        c.op(*p, *q);
        EXPECT_EQ(childNames(*p), c.p) << c.what;
        EXPECT_EQ(childNames(*q), c.q) << c.what;
        expectConsistent(*p, c.what);
        expectConsistent(*q, c.what);
        // No node was lost or doubled: each is in exactly one list, or in
        // none with no parent and detached.
        for (const auto& n : all) {
            // The two comparisons add up to the number of lists holding the node: 0 after a
            // removal, 1 normally, 2 if a move left it behind in the old list.
            const int in = (p->getChildIndex(n.get()) >= 0) + (q->getChildIndex(n.get()) >= 0);
            EXPECT_LE(in, 1) << c.what << ": " << nameOf(n.get());
            if (in == 0) {
                EXPECT_EQ(n->get_parent(), nullptr) << c.what;
            }
            // Both p and q hang below root, so having a root and being in one of the lists must go
            // together.
            EXPECT_EQ(n->get_root() != nullptr, in == 1) << c.what << ": " << nameOf(n.get());
        }
    }
}

// The same operations while handlers reorder, remove and add children of
// the lists they change, at random: the lists stay consistent with their
// back end, no node is doubled, and every node's links agree with the lists.
TEST_F(ClipTree, ChildListOperationsWithInterferingHandlersStayConsistent) {
    // The generator is seeded per round and its output is fixed by the standard, so the seed and
    // step in a failure message are enough to replay the same run.
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        std::mt19937 rng(seed);
        // Gives 0 to n - 1. n must not be 0, which is why act returns early on an empty list.
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
        auto root = makeRoot();
        auto p = withChildren({"A", "B", "C", "D", "E"});
        auto q = withChildren({"F", "G"});
        root->addChild(p);
        root->addChild(q);
        std::vector<Ref<Clip>> all = p->get_children();
        for (const auto& k : q->get_children()) all.push_back(k);
        Clip* lists[] = {p.get(), q.get()};
        // Caps the nested changes handlers may make. A handler's change fires further events that
        // reach the handlers again, so without a cap the recursion would have no fixed bound.
        int budget = 0;
        // One random change on a random list with a reference into it.
        std::function<void()> act = [&] {
            Clip& l = *lists[pick(2)];
            Clip& o = &l == p.get() ? *q : *p;
            const int n = l.get_numChildren();
            if (n == 0) return;
            // Kept as a reference on purpose: handlers running inside the operation can shift or
            // shrink the list this slot belongs to.
            const auto& ref = l.get_children()[pick(n)];
            switch (pick(5)) {
            case 0: l.setChildIndex(ref, pick(n)); break;
            case 1: l.changeChildIndex(ref, pick(n)); break;
            case 2: l.removeChild(ref); break;
            case 3: o.addChild(ref); break;
            // The list passed names at most two of the children, and the same one twice when both
            // picks agree, so it covers partial and duplicate orders.
            default: l.orderChildren({l.get_children()[pick(n)], ref}); break;
            }
        };
        for (Clip* l : lists)
            for (const auto& t : {Event::ADDED, Event::REMOVED})
                l->get_eventDispatcher()->addEventListener(t, Listener::of(nullptr, "mix", [&](Event&) {
                    // The budget is tested first, so no random number is drawn once it is spent.
                    // It is lowered before act runs, so nested handlers see the reduced count.
                    if (budget > 0 && pick(2) == 0) {
                        --budget;
                        act();
                    }
                }));
        for (int step = 0; step < 30; ++step) {
            // Whatever the handlers leave unspent is still there when lost nodes are given back
            // below, so those additions can set off changes too. They are checked after the next
            // step's own change.
            budget = 3;
            act();
            const std::string what = "seed " + std::to_string(seed) + " step " + std::to_string(step);
            expectConsistent(*p, what);
            expectConsistent(*q, what);
            for (const auto& n : all) {
                const int in = (p->getChildIndex(n.get()) >= 0) + (q->getChildIndex(n.get()) >= 0);
                // An assertion ends the whole test at the first doubled node, since later steps
                // would only build on a broken state.
                ASSERT_LE(in, 1) << what;
                if (in == 0) {
                    ASSERT_EQ(n->get_parent(), nullptr) << what;
                }
                ASSERT_EQ(n->get_root() != nullptr, in == 1) << what << ": " << nameOf(n.get());
            }
            // Give the lost ones back now and then, so the lists do not run dry.
            for (const auto& n : all)
                if (!n->get_parent() && pick(3) == 0) lists[pick(2)]->addChild(n);
        }
        // The handlers refer to budget, pick and act, which are destroyed before p, q and root at
        // the end of the round. Clearing them here keeps any event fired during teardown from
        // reaching those dead locals.
        for (Clip* l : lists) l->get_eventDispatcher()->clearEvent(Event::ADDED);
        for (Clip* l : lists) l->get_eventDispatcher()->clearEvent(Event::REMOVED);
    }
}
