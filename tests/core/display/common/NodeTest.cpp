// The event-handling node: subscriptions made with addEvent live while the
// node is attached and end when it leaves; a node is armed once.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/display/RecordingDisplayBackend.h"
#include "core/display/common/Node.h"
#include "core/events/EventData.h"

namespace {

using core::display::Clip;
using core::display::common::Node;
using core::events::Event;
using core::events::EventData;
using core::events::EventDispatcher;
using core::events::MouseEvent;
using core::types::make;
using core::types::Ref;
using Strings = std::vector<std::string>;

// Logs its handler calls; `onAttach` runs at the end of its addToRoot.
class Probe : public Node {
    TOL_NODE(Probe, Node)

public:
    Strings* log = nullptr;
    // Starts as true, so only an addEvent that really returned false in constructor() can make the
    // test's check pass.
    bool subscribedInConstructor = true;
    std::function<void(Probe&)> onAttach;

    void addToRoot(Event& e) override {
        // The base handles the attach first and the hook runs last, so subscriptions made in
        // onAttach come from a node that is already attached.
        Node::addToRoot(e);
        note("addToRoot");
        if (onAttach) onAttach(*this);
    }
    void removeFromRoot(Event& e) override {
        Node::removeFromRoot(e);
        note("removeFromRoot");
    }
    void enterFrame(Event&) override { note("enterFrame"); }
    void scrollingX(EventData& e) override { note("scrollingX " + e.data.toText()); }
    void resize(Event&) override { note("resize"); }
    void mouseClick(MouseEvent&) override { note("mouseClick"); }
    void onTick(Event&) { note("onTick"); }
    void leave(MouseEvent&) { remove(); }

    // A type without an entry in events_listener counts as 0, so callers need not check first
    // whether the type is there.
    int entries(const std::string& type) const {
        for (const auto& s : events_listener)
            if (s.type == type) return static_cast<int>(s.list.size());
        return 0;
    }

protected:
    Probe() = default;
    // Runs while Clip::create builds the node, before it can have a parent. The answer is kept
    // because a test can only look at it afterwards.
    void constructor() { subscribedInConstructor = addEvent(this, Event::UPDATE); }

private:
    void note(const std::string& s) {
        if (log) log->push_back(s);
    }
};

class NodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = Clip::create<Clip>();
        // The root is its own root, which is what makes nodes added below it count as attached and
        // receive addToRoot.
        root->set_root(root.get());
    }
    void TearDown() override {
        // The global dispatchers outlive the test, so a listener left on them would hear the ticks
        // of the next one.
        Event::event_dispatcher()->clear();
        MouseEvent::event_dispatcher()->clear();
        root->set_root(nullptr);
    }
    Ref<Probe> probe(std::function<void(Probe&)> onAttach = {}) {
        auto p = Clip::create<Probe>();
        // Log and hook are set before the node is handed out, since addToRoot uses both as soon as
        // a test attaches it.
        p->log = &log;
        p->onAttach = std::move(onAttach);
        return p;
    }
    static void tick() { Event::event_dispatcher()->invoke(make<Event>(Event::UPDATE)); }

    // Declared before root, so it exists before the first node is made and is destroyed after root
    // has let go of the tree.
    core::display::RecordingDisplayBackend backend;
    Ref<Clip> root;
    Strings log;
};

TEST_F(NodeTest, SubscriptionsLiveFromTheAttachUntilTheNodeLeavesAndAreNeverMadeAgain) {
    auto p = probe([](Probe& n) { n.addEvent(&n, Event::UPDATE); });
    EXPECT_FALSE(p->subscribedInConstructor);
    // The constructor's subscription was refused, so a tick before the attach must reach nobody.
    tick();
    EXPECT_EQ(log, Strings{});

    root->addChild(p);
    tick();
    tick();
    EXPECT_EQ(log, (Strings{"addToRoot", "enterFrame", "enterFrame"}));

    log.clear();
    p->remove();
    tick();
    EXPECT_EQ(log, Strings{"removeFromRoot"});
    EXPECT_TRUE(p->events_listener.empty());

    // Attached again: not armed, nothing heard.
    log.clear();
    // The second attach does not even reach addToRoot: the log stays empty, so onAttach does not
    // run and subscribes nothing.
    root->addChild(p);
    tick();
    EXPECT_EQ(log, Strings{});
    EXPECT_TRUE(p->events_listener.empty());
}

TEST_F(NodeTest, AddEventRefusesTheSameTargetAndHandlerTwice) {
    auto child = Clip::create<Clip>();
    auto p = probe();
    p->addChild(child);
    root->addChild(p);
    // An entry is known by its target and handler together. The repeat on p is refused, but the
    // same method through child is a second entry, which makes 2, each heard from its own target's
    // dispatcher.
    EXPECT_TRUE(p->addEvent(p.get(), "game_update", &Probe::onTick));
    EXPECT_FALSE(p->addEvent(p.get(), "game_update", &Probe::onTick));
    EXPECT_TRUE(p->addEvent(child.get(), "game_update", &Probe::onTick));
    EXPECT_EQ(p->entries("game_update"), 2);
    // A null target is refused with false instead of being taken as the node itself.
    EXPECT_FALSE(p->addEvent(nullptr, "game_update"));
    p->get_eventDispatcher()->invoke(make<Event>("game_update"));
    child->get_eventDispatcher()->invoke(make<Event>("game_update"));
    EXPECT_EQ(log, (Strings{"addToRoot", "onTick", "onTick"}));
}

TEST_F(NodeTest, RemoveEventWithAHandlerEndsOnlyTheFirstThatUsesIt) {
    auto child = Clip::create<Clip>();
    auto p = probe([&](Probe& n) {
        n.addEvent(&n, Event::UPDATE);  // enterFrame
        n.addEvent(&n, "game_update", &Probe::onTick);
        n.addEvent(child.get(), "game_update", &Probe::onTick);
    });
    p->addChild(child);
    root->addChild(p);
    log.clear();

    // Both "game_update" entries use onTick, the one on p made first. Only that one ends, so the
    // invoke on p logs nothing and the one on child logs a single "onTick".
    p->removeEvent("game_update", core::events::Listener::bind(p.get(), &Probe::onTick));
    EXPECT_EQ(p->entries("game_update"), 1);
    p->get_eventDispatcher()->invoke(make<Event>("game_update"));
    child->get_eventDispatcher()->invoke(make<Event>("game_update"));
    EXPECT_EQ(log, Strings{"onTick"}) << "the entry through the child stays";

    log.clear();
    // Removing by type alone needs no handler, and naming a type that was never subscribed changes
    // nothing.
    p->removeEvent(Event::UPDATE);
    p->removeEvent("never_subscribed");
    tick();
    EXPECT_EQ(log, Strings{});
    EXPECT_EQ(p->entries(Event::UPDATE), 0);
    EXPECT_EQ(p->events_listener.size(), 2u);  // "removed_from_root" and "game_update"
}

TEST_F(NodeTest, TypesAreRoutedToTheirDispatcherWhateverTheTarget) {
    auto p = probe([&](Probe& n) {
        n.addEvent(&n, MouseEvent::SCROLLING_X);
        n.addEvent(root.get(), Event::RESIZE);
    });
    root->addChild(p);
    // The node named itself as target, yet SCROLLING_X is heard from the global mouse dispatcher,
    // with 20 as its data.
    MouseEvent::event_dispatcher()->invoke(make<EventData>(MouseEvent::SCROLLING_X, 20));
    root->get_eventDispatcher()->invoke(make<Event>(Event::RESIZE));
    p->get_eventDispatcher()->invoke(make<Event>(Event::RESIZE));  // not on its own dispatcher
    EXPECT_EQ(log, (Strings{"addToRoot", "scrollingX 20", "resize"}));
}

TEST_F(NodeTest, LeavingTheRootAfterTheTargetWentIsSafe) {
    // The node listens on a child that game code then takes away and drops.
    auto p = probe([](Probe& n) { n.addEvent(n.getChildAt(0).get(), MouseEvent::CLICK); });
    p->addChild(Clip::create<Clip>());
    root->addChild(p);
    // The test keeps no handle to the child, so the node has to end a subscription whose target
    // has already been taken out of the tree.
    p->removeChildAt(0);
    p->remove();
    EXPECT_TRUE(p->events_listener.empty());
    EXPECT_EQ(log, (Strings{"addToRoot", "removeFromRoot"}));
}

TEST_F(NodeTest, AHandlerMayTakeItsOwnNodeAway) {
    auto p = probe([](Probe& n) { n.addEvent(&n, MouseEvent::CLICK, &Probe::leave); });
    root->addChild(p);
    Probe* raw = p.get();
    p = nullptr;  // only the tree holds it now
    // The handler removes the node while its own dispatcher is still calling it, and
    // removeFromRoot must still run to its log line. After this call raw may dangle, so only root
    // and log are read.
    raw->get_eventDispatcher()->invoke(make<MouseEvent>(MouseEvent::CLICK));
    EXPECT_EQ(root->get_numChildren(), 0);
    EXPECT_EQ(log, (Strings{"addToRoot", "removeFromRoot"}));
}

}  // namespace
