// Lifetime: nodes live while held and are freed once nothing holds them;
// no cycle survives a whole build and tear-down (LeakSanitizer checks the
// sanitizer build at exit).

#include "SceneTestSupport.h"

using namespace scene_test;
using core::types::make;

namespace {

class Counted : public Clip {
    TOL_NODE(Counted, Clip)
public:
    static inline int live = 0;
    int heard = 0;
    void onEvent(Event&) { ++heard; }

protected:
    Counted() { ++live; }

public:
    ~Counted() override { --live; }
};

}  // namespace

using ClipLifetime = SceneTest;

TEST_F(ClipLifetime, AThousandNodeTreeIsBuiltUsedAndFreedWhole) {
    ASSERT_EQ(Counted::live, 0);
    {
        auto root = Clip::create<Counted>();
        root->set_root(root.get());
        std::vector<Ref<Counted>> nodes{root};
        for (int i = 1; i < 1000; ++i) {
            auto n = Clip::create<Counted>();
            n->set_name("n" + std::to_string(i));
            n->set_x(i % 17);
            // Listening on its own dispatcher, and on its parent's: neither
            // may keep anything alive on its own.
            n->get_eventDispatcher()->addEventListener("ping",
                                                 Listener::bind(n.get(), &Counted::onEvent));
            Clip* parent = nodes[(i - 1) / 3].get();
            parent->get_eventDispatcher()->addEventListener(Event::ADDED,
                                                      Listener::bind(n.get(), &Counted::onEvent));
            parent->addChild(n);
            nodes.push_back(n);
        }
        EXPECT_EQ(Counted::live, 1000);
        EXPECT_TRUE(nodes.back()->get_globalVisible());
        nodes.back()->get_global_rect();

        // Move a subtree, dispatch through the tree, then drop every handle
        // but the root's.
        nodes[5]->addChild(nodes[2]);
        root->get_eventDispatcher()->invoke(make<Event>("ping"),
                                      core::events::EventDispatcher::INVOKE_TYPE_UP);
        EXPECT_EQ(nodes[999]->heard, 2);  // its own "added" to the parent, then the ping
        nodes.clear();
        EXPECT_EQ(Counted::live, 1000);

        // A removed subtree goes as soon as nothing holds it: here the root's
        // listener record still does, until it is removed.
        auto first = core::types::ref_cast<Counted>(root->getChildAt(0));
        root->removeChild(first);
        EXPECT_EQ(Counted::live, 1000);
        root->get_eventDispatcher()->removeEventListener(Event::ADDED,
                                                   Listener::bind(first.get(), &Counted::onEvent));
        first = nullptr;
        EXPECT_LT(Counted::live, 1000);
    }
    EXPECT_EQ(Counted::live, 0);
}

TEST_F(ClipLifetime, ARemovedNodeLivesWhileAListenerHoldsIt) {
    auto root = makeRoot();
    Counted* raw;
    {
        auto n = Clip::create<Counted>();
        raw = n.get();
        root->addChild(n);
        // Another node's dispatcher keeps it (a listener keeps its object).
        root->get_eventDispatcher()->addEventListener("tick", Listener::bind(n.get(), &Counted::onEvent));
    }
    root->removeChild(raw);
    EXPECT_EQ(Counted::live, 1);
    root->get_eventDispatcher()->invoke(make<Event>("tick"));
    EXPECT_EQ(raw->heard, 1);
    root->get_eventDispatcher()->removeEventListener("tick", Listener::bind(raw, &Counted::onEvent));
    EXPECT_EQ(Counted::live, 0);
}
