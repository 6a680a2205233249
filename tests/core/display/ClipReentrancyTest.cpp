// Handlers that change the tree while it is being attached, detached or
// dispatched on. None of this may crash, skip a node, announce a node twice
// or leave the tree inconsistent. Run under AddressSanitizer as well.

#include <functional>

#include "SceneTestSupport.h"

using namespace scene_test;
using core::types::make;

namespace {

// Every node below `top` has the parent that lists it and the root of its
// parent; a detached tree has no root anywhere.
void expectConsistent(Clip& top, const std::string& what) {
    // Only the nodes below `top` are checked, not the link from `top` to its own parent. A subtree
    // that a handler has cut off is not reached from the root, so callers walk it separately.
    for (const auto& c : top.get_children()) {
        EXPECT_EQ(c->get_parent(), &top) << what << ": parent of " << nameOf(c.get());
        EXPECT_EQ(c->get_root(), top.get_root()) << what << ": root of " << nameOf(c.get());
        // Visibility is checked in one direction only: without a root no node may read as visible,
        // while attached nodes are left unchecked here.
        if (!top.get_root()) {
            EXPECT_FALSE(c->get_globalVisible()) << what << ": " << nameOf(c.get());
        }
        expectConsistent(*c, what);
    }
}

// n(a(a1) b(b1)) below a root, or detached.
struct Scene {
    Ref<Clip> root = makeRoot();
    Ref<Clip> n = named("n"), a = named("a"), a1 = named("a1"), b = named("b"), b1 = named("b1");
    Ref<Clip> keep;  // a node a case makes and needs later
    EventLog log;

    // The tree is built while n is still off the root, so each case decides itself when the first
    // attach happens. Without interference the expected logs run children first, siblings in
    // order, parent last: a1 a b1 b n.
    Scene() {
        n->addChild(a);
        a->addChild(a1);
        n->addChild(b);
        b->addChild(b1);
        for (Clip* c : {n.get(), a.get(), a1.get(), b.get(), b1.get()})
            log.watch(*c, {Event::ADDED_TO_ROOT, Event::REMOVED_FROM_ROOT});
    }
    // Runs `fn` once, the first time `who` gets `type`.
    void once(Clip& who, const std::string& type, std::function<void()> fn) {
        // The flag is shared because std::function copies its captures: each copy of the hook,
        // including one kept as `prev` by a later call, must see the same flag.
        auto done = std::make_shared<bool>(false);
        // Chaining to the earlier hook lets one scene hold several triggers, even on the same
        // node. `who` is captured by reference, so the node must outlive the log's use of the
        // hook.
        auto prev = log.hook;
        log.hook = [&who, type, fn, done, prev](Clip& node, const std::string& t) {
            if (prev) prev(node, t);
            if (&node == &who && t == type && !*done) {
                *done = true;
                fn();
            }
        };
    }
};

}  // namespace

using ClipReentrancy = SceneTest;

// Removal events are expected only for nodes already announced as attached. When a1 takes n out
// during the walk, a, b1, b and n have not been announced, so the log holds just the pair for a1
// and the interrupted walk must add nothing.
TEST_F(ClipReentrancy, HandlersRemovingNodesWhileATreeIsAttached) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> arrange;
        // Expected log in exact order, as name:event entries separated by spaces. A missing,
        // repeated or reordered event fails the comparison.
        const char* events;
        const char* rootChildren;
    } cases[] = {
        {"a node removes itself in its attach handler",
         [](Scene& s) { s.once(*s.n, Event::ADDED_TO_ROOT, [&s] { s.n->remove(); }); },
         "a1:added_TO_ROOT a:added_TO_ROOT b1:added_TO_ROOT b:added_TO_ROOT n:added_TO_ROOT "
         "a1:removed_from_root a:removed_from_root b1:removed_from_root b:removed_from_root "
         "n:removed_from_root",
         ""},
        {"a child removes a later sibling that is not attached yet",
         [](Scene& s) { s.once(*s.a1, Event::ADDED_TO_ROOT, [&s] { s.n->removeChild(s.b); }); },
         "a1:added_TO_ROOT a:added_TO_ROOT n:added_TO_ROOT", "n"},
        {"a child removes itself",
         [](Scene& s) { s.once(*s.a, Event::ADDED_TO_ROOT, [&s] { s.a->remove(); }); },
         "a1:added_TO_ROOT a:added_TO_ROOT a1:removed_from_root a:removed_from_root "
         "b1:added_TO_ROOT "
         "b:added_TO_ROOT n:added_TO_ROOT",
         "n"},
        {"a grandchild removes the top node before the top is announced",
         [](Scene& s) { s.once(*s.a1, Event::ADDED_TO_ROOT, [&s] { s.n->remove(); }); },
         "a1:added_TO_ROOT a1:removed_from_root", ""},
        {"a child moves the top node elsewhere under the root",
         [](Scene& s) {
             s.once(*s.a, Event::ADDED_TO_ROOT, [&s] {
                 auto other = named("other");
                 // "other" is not watched, so its own attach leaves no entry in the expected text.
                 s.root->addChild(other);
                 // At this point a1 and a have been announced under the old place. They leave and
                 // join again, while b1, b and n are announced once, at the new place. The outer
                 // walk then resumes and must not announce them a second time.
                 other->addChild(s.n);
             });
         },
         "a1:added_TO_ROOT a:added_TO_ROOT a1:removed_from_root a:removed_from_root "
         "a1:added_TO_ROOT "
         "a:added_TO_ROOT b1:added_TO_ROOT b:added_TO_ROOT n:added_TO_ROOT",
         "other"},
        {"a child adds a new sibling to the top node",
         [](Scene& s) {
             s.once(*s.a, Event::ADDED_TO_ROOT, [&s] {
                 auto c = named("c");
                 // The watch has to come before addChild: n already has its root here, so c is
                 // announced within that call, ahead of b1, b and n.
                 s.log.watch(*c, {Event::ADDED_TO_ROOT});
                 s.n->addChild(c);
             });
         },
         "a1:added_TO_ROOT a:added_TO_ROOT c:added_TO_ROOT b1:added_TO_ROOT b:added_TO_ROOT "
         "n:added_TO_ROOT",
         "n"},
    };
    for (const auto& c : cases) {
        // A fresh scene per case keeps hooks and tree changes from leaking into the next one. The
        // hooks refer to this object, so it must stay in place until the checks are done.
        Scene s;
        c.arrange(s);
        s.root->addChild(s.n);
        EXPECT_EQ(s.log.text(), c.events) << c.what;
        EXPECT_EQ(childNames(*s.root), c.rootChildren) << c.what;
        expectConsistent(*s.root, c.what);
        // n, a or b may have ended up off the root, where the walk above does not reach them.
        for (Clip* d : {s.n.get(), s.a.get(), s.b.get()}) expectConsistent(*d, c.what);
    }
}

TEST_F(ClipReentrancy, HandlersChangingTheTreeWhileItIsDetached) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> arrange;
        const char* events;
        // Also used as the expected visibility of n, which works because no case hides a node.
        bool nAttachedAtEnd;
    } cases[] = {
        {"a node removes itself again in its detach handler",
         [](Scene& s) { s.once(*s.n, Event::REMOVED_FROM_ROOT, [&s] { s.n->remove(); }); },
         "a1:removed_from_root a:removed_from_root b1:removed_from_root b:removed_from_root "
         "n:removed_from_root",
         false},
        {"a child removes itself in its detach handler",
         [](Scene& s) { s.once(*s.a, Event::REMOVED_FROM_ROOT, [&s] { s.a->remove(); }); },
         "a1:removed_from_root a:removed_from_root b1:removed_from_root b:removed_from_root "
         "n:removed_from_root",
         false},
        {"a grandchild removes a sibling still attached",
         [](Scene& s) { s.once(*s.a1, Event::REMOVED_FROM_ROOT, [&s] { s.b->remove(); }); },
         "a1:removed_from_root b1:removed_from_root b:removed_from_root a:removed_from_root "
         "n:removed_from_root",
         false},
        {"a node puts itself back under the root in its detach handler",
         [](Scene& s) { s.once(*s.n, Event::REMOVED_FROM_ROOT, [&s] { s.root->addChild(s.n); }); },
         "a1:removed_from_root a:removed_from_root b1:removed_from_root b:removed_from_root "
         "n:removed_from_root "
         "a1:added_TO_ROOT a:added_TO_ROOT b1:added_TO_ROOT b:added_TO_ROOT n:added_TO_ROOT",
         true},
        {"a grandchild puts the leaving node back under the root",
         [](Scene& s) {
             s.once(*s.a1, Event::REMOVED_FROM_ROOT, [&s] {
                 auto other = named("other");
                 s.root->addChild(other);
                 // Only a1 has been told it is leaving, so only a1 is announced again. The others
                 // never lost their place from a listener's view and stay silent, giving two
                 // entries in total.
                 other->addChild(s.n);
             });
         },
         "a1:removed_from_root a1:added_TO_ROOT", true},
        {"a child adds a new child to the leaving node",
         [](Scene& s) {
             s.once(*s.a, Event::REMOVED_FROM_ROOT, [&s] {
                 auto c = named("c");
                 s.log.watch(*c, {Event::ADDED_TO_ROOT, Event::REMOVED_FROM_ROOT});
                 // n is still attached while its child a is leaving, so c joins the root at once.
                 // It is then the last child to leave, after b and before n, and its two events
                 // stay paired.
                 s.n->addChild(c);
             });
         },
         "a1:removed_from_root a:removed_from_root c:added_TO_ROOT b1:removed_from_root "
         "b:removed_from_root "
         "c:removed_from_root n:removed_from_root",
         false},
    };
    for (const auto& c : cases) {
        Scene s;
        s.root->addChild(s.n);
        // Drops the attach events of the set-up, so the expected text starts with the detach.
        s.log.reset();
        c.arrange(s);
        s.root->removeChild(s.n);
        EXPECT_EQ(s.log.text(), c.events) << c.what;
        EXPECT_EQ(s.n->get_root() != nullptr, c.nAttachedAtEnd) << c.what;
        EXPECT_EQ(s.n->get_globalVisible(), c.nAttachedAtEnd) << c.what;
        expectConsistent(*s.root, c.what);
        expectConsistent(*s.n, c.what);
        if (!c.nAttachedAtEnd) {
            // Checked only for the detached outcome; when n was put back, its parent link is
            // covered by the walk from the root.
            EXPECT_EQ(s.n->get_parent(), nullptr) << c.what;
        }
    }
}

TEST_F(ClipReentrancy, ParentHandlersOfAddedAndRemovedMayMoveTheChild) {
    auto root = makeRoot();
    auto p = named("p"), q = named("q");
    root->addChild(p);
    root->addChild(q);
    auto n = named("n");
    EventLog log;
    log.watch(*n, {Event::ADDED_TO_ROOT, Event::REMOVED_FROM_ROOT});

    // "added" on p takes the new child straight out again.
    auto takeOut = Listener::of(nullptr, "out", [&](Event&) { p->removeChild(n); });
    // "added" is expected on the parent before the child is announced as on the root. Taking n out
    // here therefore leaves the log empty: no attach event, and no detach event either.
    p->get_eventDispatcher()->addEventListener(Event::ADDED, takeOut);
    p->addChild(n);
    EXPECT_EQ(childNames(*p), "");
    EXPECT_EQ(n->get_parent(), nullptr);
    EXPECT_EQ(n->get_root(), nullptr);
    EXPECT_EQ(log.text(), "");
    // Left in place, this listener would undo the next addChild as well.
    p->get_eventDispatcher()->removeEventListener(Event::ADDED, takeOut);

    // "removed" on p hands the child over to q while it is still attached:
    // it never leaves the root.
    p->addChild(n);
    // Clears the attach event from the line above, so that an empty log at the end proves that the
    // hand-over announced nothing.
    log.reset();
    p->get_eventDispatcher()->addEventListener(
        Event::REMOVED, Listener::of(nullptr, "over", [&](Event&) { q->addChild(n); }));
    p->removeChild(n);
    EXPECT_EQ(childNames(*q), "n");
    EXPECT_EQ(n->get_parent(), q.get());
    EXPECT_EQ(n->get_root(), root.get());
    EXPECT_TRUE(n->get_globalVisible());
    EXPECT_EQ(log.text(), "");
    expectConsistent(*root, "hand-over");
}

TEST_F(ClipReentrancy, AHandlerMayRemoveItsOwnLastHeldNodeDuringADispatch) {
    auto root = makeRoot();
    Clip* raw;
    {
        // The local reference ends with this block. The listeners capture the raw pointer because
        // a captured Ref would be one more owner and the node would no longer depend on the root
        // and the dispatch.
        auto n = named("n");
        root->addChild(n);
        raw = n.get();
        n->get_eventDispatcher()->addEventListener(
            "click", Listener::of(nullptr, "bye", [raw](Event&) {
                // Gives up the root's reference, the last one outside the dispatch. The next line
                // and the second listener still write to the node, so it must survive until all
                // listeners have run.
                raw->remove();
                raw->set_x(3);  // still alive for the rest of the call
            }));
        n->get_eventDispatcher()->addEventListener(
            "click", Listener::of(nullptr, "after", [raw](Event&) { raw->set_y(4); }));
    }
    // Only the root holds it now; the dispatch keeps it alive to the end.
    raw->get_eventDispatcher()->invoke(make<Event>("click"));
    // Only the root is looked at from here on: with the dispatch over, nothing is left to keep
    // `raw` valid.
    EXPECT_EQ(root->get_numChildren(), 0);
}

TEST_F(ClipReentrancy, RemovingChildrenDuringADispatchUpTheTreeDoesNotCrash) {
    auto root = makeRoot();
    for (const char* n : {"a", "b", "c", "d"}) root->addChild(named(n));
    std::vector<std::string> reached;
    for (const auto& c : root->get_children()) {
        // Captured by value below, since this local ends with each pass of the loop while the
        // listener runs later.
        Clip* self = c.get();
        c->get_eventDispatcher()->addEventListener("resize",
                                             Listener::of(nullptr, "r", [&, self](Event&) {
                                                 reached.push_back(nameOf(self));
                                                 if (*self->get_name() == "a") self->remove();
                                                 // The handler relies on "c" still being attached
                                                 // when it is called, because it goes through its
                                                 // root. clear() then empties the list that the
                                                 // dispatch is working through.
                                                 if (*self->get_name() == "c") self->get_root()->clear();
                                             }));
    }
    root->get_eventDispatcher()->invoke(make<Event>("resize"),
                                  core::events::EventDispatcher::INVOKE_TYPE_UP);
    // "a" takes out only itself, so a count of zero also shows that the listener on "c" ran and
    // cleared the rest.
    EXPECT_EQ(root->get_numChildren(), 0);
    EXPECT_FALSE(reached.empty());
}

// Handlers that used to leave a node attached off the tree, attached but
// never announced, or announced as leaving twice.
TEST_F(ClipReentrancy, AttachAndDetachStayPairedWhenHandlersMoveNodes) {
    struct Case {
        const char* what;
        // Prepares the starting tree and the triggers; the events this causes are discarded before
        // `run` performs the one operation under test.
        std::function<void(Scene&)> arrange;
        std::function<void(Scene&)> run;
        const char* events;
    } cases[] = {
        {"a child added in the parent's own detach handler stays detached",
         [](Scene& s) {
             s.root->addChild(s.n);
             s.once(*s.n, Event::REMOVED_FROM_ROOT, [&s] {
                 auto c = named("c");
                 s.log.watch(*c, {Event::ADDED_TO_ROOT, Event::REMOVED_FROM_ROOT});
                 // By the time n gets its own detach event it has no root, so c joins a detached
                 // tree and must get neither event, although both are watched.
                 s.n->addChild(c);
             });
         },
         [](Scene& s) { s.root->removeChild(s.n); },
         "a1:removed_from_root a:removed_from_root b1:removed_from_root b:removed_from_root "
         "n:removed_from_root"},
        {"a node moved to the root by a grandchild during its own attach is announced there",
         [](Scene& s) {
             auto q = named("q");
             s.root->addChild(q);
             s.keep = q;
             // Attaching under q has announced only a1 when this moves n to the root. So a1 leaves
             // and joins again, then a, b1, b and n follow once each, and the walk begun under q
             // has nothing left to announce.
             s.once(*s.a1, Event::ADDED_TO_ROOT, [&s] { s.root->addChild(s.n); });
         },
         [](Scene& s) { s.keep->addChild(s.n); },
         "a1:added_TO_ROOT a1:removed_from_root a1:added_TO_ROOT a:added_TO_ROOT b1:added_TO_ROOT "
         "b:added_TO_ROOT n:added_TO_ROOT"},
        {"a node moved by a child in its own attach handler is announced once there",
         [](Scene& s) {
             auto q = named("q");
             s.root->addChild(q);
             s.keep = q;
             // One step later than the case before: a1 and a are both announced already, so both
             // get a detach event before the full attach under the root.
             s.once(*s.a, Event::ADDED_TO_ROOT, [&s] { s.root->addChild(s.n); });
         },
         [](Scene& s) { s.keep->addChild(s.n); },
         "a1:added_TO_ROOT a:added_TO_ROOT a1:removed_from_root a:removed_from_root a1:added_TO_ROOT "
         "a:added_TO_ROOT b1:added_TO_ROOT b:added_TO_ROOT n:added_TO_ROOT"},
        {"a node taken out during its attach and put elsewhere by the detach handler it caused",
         [](Scene& s) {
             auto q = named("q");
             s.root->addChild(q);
             s.keep = q;
             s.once(*s.a1, Event::ADDED_TO_ROOT, [&s] { s.n->remove(); });
             // Fires inside the remove() of the trigger above, so three operations are nested: the
             // attach under q, the removal and the attach to the root. Only the innermost may
             // announce the whole subtree.
             s.once(*s.a1, Event::REMOVED_FROM_ROOT, [&s] { s.root->addChild(s.n); });
         },
         [](Scene& s) { s.keep->addChild(s.n); },
         "a1:added_TO_ROOT a1:removed_from_root a1:added_TO_ROOT a:added_TO_ROOT b1:added_TO_ROOT "
         "b:added_TO_ROOT n:added_TO_ROOT"},
        {"a joining node whose parent leaves is moved off the tree: announced neither way",
         [](Scene& s) {
             auto p = named("p");
             s.root->addChild(p);
             s.keep = p;
             s.once(*s.a1, Event::ADDED_TO_ROOT, [&s] { s.keep->remove(); });
             // "off" has no root, so n's attach ends there with only a1 paired. The temporary is
             // the only handle to "off" here and goes at the end of the statement, and the closing
             // check then needs n to have no parent.
             s.once(*s.a1, Event::REMOVED_FROM_ROOT, [&s] { named("off")->addChild(s.n); });
         },
         [](Scene& s) { s.keep->addChild(s.n); },
         "a1:added_TO_ROOT a1:removed_from_root"},
        {"a node removed again by its child's detach handler after it was put back",
         [](Scene& s) {
             s.root->addChild(s.n);
             s.once(*s.a, Event::REMOVED_FROM_ROOT, [&s] {
                 s.root->addChild(s.n);
                 // Putting n back re-announces just a1 and a, the two that had left. This removal
                 // then sends all five detach events, and the outer removal must not repeat those
                 // for b1, b and n.
                 s.n->remove();
             });
         },
         [](Scene& s) { s.root->removeChild(s.n); },
         "a1:removed_from_root a:removed_from_root a1:added_TO_ROOT a:added_TO_ROOT "
         "a1:removed_from_root a:removed_from_root b1:removed_from_root b:removed_from_root "
         "n:removed_from_root"},
        {"a leaving node put back and removed again in its own detach handler",
         [](Scene& s) {
             s.root->addChild(s.n);
             s.once(*s.n, Event::REMOVED_FROM_ROOT, [&s] {
                 s.root->addChild(s.n);
                 // Gives three full rounds of five events: the outer detach, the attach and this
                 // detach. The once flag keeps n's second detach event from starting another
                 // round.
                 s.root->removeChild(s.n);
             });
         },
         [](Scene& s) { s.root->removeChild(s.n); },
         "a1:removed_from_root a:removed_from_root b1:removed_from_root b:removed_from_root "
         "n:removed_from_root a1:added_TO_ROOT a:added_TO_ROOT b1:added_TO_ROOT b:added_TO_ROOT "
         "n:added_TO_ROOT a1:removed_from_root a:removed_from_root b1:removed_from_root "
         "b:removed_from_root n:removed_from_root"},
    };
    for (const auto& c : cases) {
        Scene s;
        c.arrange(s);
        // Comes after arrange because some cases attach n there. It must clear the text but leave
        // the hook, or the triggers would be lost.
        s.log.reset();
        c.run(s);
        EXPECT_EQ(s.log.text(), c.events) << c.what;
        expectConsistent(*s.root, c.what);
        expectConsistent(*s.n, c.what);
        // Attached exactly when on the root's tree, ticking exactly then.
        std::function<void(Clip&, bool)> onTree = [&](Clip& node, bool attached) {
            EXPECT_EQ(node.get_root() != nullptr, attached) << c.what << ": " << nameOf(&node);
            // Descendants are held to the same flag as n, so a subtree that is only partly
            // attached fails.
            for (const auto& k : node.get_children()) onTree(*k, attached);
        };
        // Having a parent can stand for being attached because each case ends with n either in the
        // root's tree or with no parent at all.
        onTree(*s.n, s.n->get_parent() != nullptr);
    }
}
