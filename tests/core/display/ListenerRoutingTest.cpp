// Listeners given to a node go to one of three dispatchers by their type,
// whatever node they are given to.

#include "TimelineTestSupport.h"

using namespace timeline_test;
using core::events::EventDispatcher;

using ListenerRouting = TimelineTest;

// Routing is by the exact string: "update" belongs to the tick dispatcher, while "Update" with a
// capital stays with the node.
TEST_F(ListenerRouting, TypesGoToTheTickThePointerOrTheNodesOwnDispatcher) {
    enum Where { Tick, Pointer, Own };
    struct Case {
        const char* type;
        Where where;
    } cases[] = {{"update", Tick},          {"animation", Tick}, {"translation", Tick},
                 {"scrolling_x", Pointer},  {"scrolling_y", Pointer}, {"click", Own},
                 {"added_TO_ROOT", Own},    {"Update", Own}};
    for (const auto& c : cases) {
        // A new node each round starts with an empty dispatcher of its own and `heard` at 0, so no
        // count carries over from the previous type.
        auto through = Clip::create<Counted>();  // detached
        auto other = named("other");
        EventDispatcher* want = c.where == Tick      ? Event::event_dispatcher().get()
                                : c.where == Pointer ? MouseEvent::event_dispatcher().get()
                                                     : through->get_eventDispatcher().get();
        const auto l = Listener::bind(through.get(), &Counted::onEvent);
        through->addEventListener(c.type, l);
        through->addEventListener(c.type, l);  // once only
        // Looking at all three dispatchers also catches a listener that was registered in a second
        // place besides the expected one.
        for (EventDispatcher* d : {Event::event_dispatcher().get(), MouseEvent::event_dispatcher().get(),
                                   through->get_eventDispatcher().get()})
            EXPECT_EQ(d->getCount(c.type), d == want ? 1 : 0) << c.type;

        // Invoked straight on the dispatcher, so no tick or pointer input is needed; one call also
        // confirms that the repeated add had no effect.
        want->invoke(make<Event>(c.type));
        EXPECT_EQ(through->heard, 1) << c.type << ": called while detached";

        // Removing through another node reaches the same global dispatcher,
        // but not another node's own one.
        other->removeEventListener(c.type, l);
        EXPECT_EQ(want->getCount(c.type), c.where == Own ? 1 : 0) << c.type;
        // For the global types the listener is already gone here, so this also checks that a
        // repeated removal does no harm.
        through->removeEventListener(c.type, l);
        EXPECT_EQ(want->getCount(c.type), 0) << c.type;
    }
}

TEST_F(ListenerRouting, AGlobalListenerKeepsItsNodeAliveWhileRegistered) {
    ASSERT_EQ(Counted::live, 0);
    auto n = Clip::create<Counted>();
    n->addEventListener(Event::UPDATE, Listener::bind(n.get(), &Counted::onEvent));
    // Does not own the node: once `n` is null, only the registered listener keeps this pointer
    // valid.
    Counted* raw = n.get();
    n = nullptr;
    EXPECT_EQ(Counted::live, 1);
    tick();
    EXPECT_EQ(raw->heard, 1);
    // A newly bound listener matches the registered one by node and method. Removing it releases
    // the last reference, so `raw` must not be used afterwards.
    raw->removeEventListener(Event::UPDATE, Listener::bind(raw, &Counted::onEvent));
    EXPECT_EQ(Counted::live, 0);
}

TEST_F(ListenerRouting, ClearEventDropsOnlyTheNodesOwnList) {
    auto n = Clip::create<Counted>();
    n->addEventListener(Event::UPDATE, Listener::bind(n.get(), &Counted::onEvent));
    // Bypasses the routing, which would send this type to the tick dispatcher, so that both lists
    // hold an entry before the clear.
    n->get_eventDispatcher()->addEventListener(Event::UPDATE, Listener::bind(n.get(), &Counted::onEvent));
    n->clearEvent(Event::UPDATE);
    EXPECT_FALSE(n->get_eventDispatcher()->isEvents({Event::UPDATE}));
    EXPECT_EQ(Event::event_dispatcher()->getCount(Event::UPDATE), 1);
}
