/*
 * Checks the dispatcher in two settings: alone without an owner, and in a small tree where each
 * node has its own. Bench serves the first with named probes that write to one shared log, so a
 * list of names is also the expected order of calls. The ChangeCase tables alter listeners inside
 * a running dispatch and compare that dispatch with the next. Tree serves the second: a case picks
 * a start node and a mode, and the log shows the nodes reached. Other tests follow who keeps whom
 * alive.
 */
#include "core/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <map>

#include "FakeNode.h"
#include "Probe.h"

namespace test_events {
namespace {

using core::events::EventData;
using Strings = std::vector<std::string>;
// As the tree cases show, ONLY calls the start node, UP calls its whole subtree with children
// before parents, and DOWN calls the path from the root to the start node.
constexpr int ONLY = EventDispatcher::INVOKE_TYPE_ONLY;
constexpr int UP = EventDispatcher::INVOKE_TYPE_UP;
constexpr int DOWN = EventDispatcher::INVOKE_TYPE_DOWN;

// A dispatcher without owner and named probes listening to it.
struct Bench {
    Ref<EventDispatcher> d = make<EventDispatcher>();
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::map<std::string, Ref<Probe>> probes;

    Ref<Probe> probe(const std::string& name) {
        // A probe is made on first use and then kept under its name, so add and remove with one
        // name mean the same owner. A new probe for each call would never match on removal.
        auto& p = probes[name];
        if (!p) p = make<Probe>(name, log);
        return p;
    }
    Listener l(const std::string& name) { return probe(name)->listener(); }
    void add(const std::string& type, const std::string& name) { d->addEventListener(type, l(name)); }
    void remove(const std::string& type, const std::string& name) { d->removeEventListener(type, l(name)); }
    Strings run(const std::string& type) {
        // The log is emptied first and returned as a copy, so each run shows its own calls only.
        log->clear();
        d->invoke(make<Event>(type));
        return *log;
    }
};

TEST(EventDispatcher, CallsListenersInRegistrationOrderOnceEach) {
    Bench b;
    // Five registrations name three listeners. The second "b" and "a" are ignored and the first
    // ones keep their places, so the count is 3.
    for (auto n : {"a", "b", "c", "b", "a"}) b.add("e", n);
    b.add("f", "z");
    EXPECT_EQ(b.run("e"), (Strings{"a", "b", "c"}));
    EXPECT_EQ(b.d->getCount("e"), 3);
    EXPECT_EQ(b.run("nothing"), Strings{});
    EXPECT_TRUE(b.d->hasEventListener("e", b.l("b")));
    EXPECT_FALSE(b.d->hasEventListener("f", b.l("b")));
}

TEST(EventDispatcher, RemovalComparesOwnerAndHandler) {
    Bench b;
    b.add("e", "a");
    b.add("e", "b");
    // Another method of the same owner, and the same method of another
    // owner, are other listeners.
    b.d->removeEventListener("e", Listener::bind(b.probe("a"), &Probe::other));
    b.d->removeEventListener("e", Listener::bind(b.probe("c"), &Probe::hit));
    EXPECT_EQ(b.run("e"), (Strings{"a", "b"}));
    b.d->removeEventListener("e", Listener::bind(b.probe("a"), &Probe::hit));
    EXPECT_EQ(b.run("e"), (Strings{"b"}));
}

TEST(EventDispatcher, ListsStayUntilClearedAndEmptyListenersAreIgnored) {
    Bench b;
    // An empty listener is dropped before a list is made for its type, so isEvents still answers
    // false.
    b.d->addEventListener("e", Listener());
    EXPECT_FALSE(b.d->isEvents({"e"}));
    b.add("click", "a");
    b.add("e", "a");
    b.remove("click", "a");
    b.remove("click", "a");
    b.remove("absent", "a");
    // isEvents asks whether a list exists for at least one of the types, not whether somebody
    // listens: "click" has a count of 0 here and still answers true until clearEvent.
    EXPECT_TRUE(b.d->isEvents({"mouse_down", "click"}));
    EXPECT_TRUE(b.d->isEvents(std::vector<std::string>{"click"}));
    EXPECT_FALSE(b.d->isEvents({"mouse_down", "absent"}));
    EXPECT_EQ(b.d->getCount("click"), 0);
    EXPECT_EQ(b.d->getCount("absent"), 0);
    b.d->clearEvent("click");
    EXPECT_FALSE(b.d->isEvents({"click"}));
    EXPECT_TRUE(b.d->isEvents({"e"}));
    // Muted here to show that clear() drops the mutes along with the lists.
    b.d->addEventDisable("e");
    b.d->clear();
    EXPECT_FALSE(b.d->isEvents({"e"}));
    EXPECT_FALSE(b.d->isEventDisable("e"));
}

TEST(EventDispatcher, MutedTypeCallsNothingUntilUnmuted) {
    Bench b;
    b.add("e", "a");
    b.add("f", "b");
    b.d->addEventDisable("e");
    // Mutes are not counted: muting "e" twice leaves one entry, and a single removeEventDisable
    // ends it.
    b.d->addEventDisable("e");
    b.d->addEventDisable("f");
    EXPECT_EQ(b.d->disabled_events, (Strings{"e", "f"}));
    EXPECT_EQ(b.run("e"), Strings{});
    b.d->removeEventDisable("e");
    EXPECT_EQ(b.run("e"), (Strings{"a"}));
    EXPECT_EQ(b.run("f"), Strings{});
    b.d->removeEventDisable("f");
    EXPECT_TRUE(b.d->disabled_events.empty());
    for (auto t : {"e", "f", "g"}) EXPECT_FALSE(b.d->isEventDisable(t)) << t;
}

// Listeners a, b, c of "e" and x of "f"; `who` runs `action` on its first
// call. The two logs are of that dispatch of "e" and of the next one.
struct ChangeCase {
    const char* what;
    const char* who;
    std::function<void(Bench&)> action;
    Strings first, second;
};

// Taking the array by reference lets the compiler work out its length N, so new rows are covered
// without a count to maintain.
template <size_t N>
void runChangeCases(const ChangeCase (&cases)[N]) {
    for (const auto& c : cases) {
        // Each case gets a new Bench, but its two runs share it, since the second run shows what
        // the change left behind.
        Bench b;
        for (auto n : {"a", "b", "c"}) b.add("e", n);
        b.add("f", "x");
        b.probe(c.who)->onFirst = [&b, &c](Event&) { c.action(b); };
        EXPECT_EQ(b.run("e"), c.first) << c.what;
        EXPECT_EQ(b.run("e"), c.second) << c.what;
        // The name of the running type must be empty again after the dispatch, also when the
        // action cleared the list it was running on.
        EXPECT_EQ(b.d->current_event, "") << c.what;
    }
}

TEST(EventDispatcher, ChangesDuringADispatch) {
    // The rules behind the rows: a listener removed before its turn is skipped, an added one waits
    // for the next dispatch, and one removed and added again keeps its place and is called at most
    // once. Clearing stops the running dispatch after the current listener, while muting lets it
    // finish and only silences the next.
    const ChangeCase cases[] = {
        {"self-removal", "a", [](Bench& b) { b.remove("e", "a"); }, {"a", "b", "c"}, {"b", "c"}},
        {"removing a later one", "a", [](Bench& b) { b.remove("e", "c"); }, {"a", "b"}, {"a", "b"}},
        {"removing an earlier one", "b", [](Bench& b) { b.remove("e", "a"); }, {"a", "b", "c"}, {"b", "c"}},
        {"adding one", "a", [](Bench& b) { b.add("e", "d"); }, {"a", "b", "c"}, {"a", "b", "c", "d"}},
        {"adding one twice", "b", [](Bench& b) { b.add("e", "d"); b.add("e", "d"); }, {"a", "b", "c"},
         {"a", "b", "c", "d"}},
        {"adding and removing a new one", "a", [](Bench& b) { b.add("e", "d"); b.remove("e", "d"); },
         {"a", "b", "c"}, {"a", "b", "c"}},
        {"removing and re-adding a later one", "a", [](Bench& b) { b.remove("e", "c"); b.add("e", "c"); },
         {"a", "b", "c"}, {"a", "b", "c"}},
        {"removing and re-adding itself keeps its place", "a",
         [](Bench& b) { b.remove("e", "a"); b.add("e", "a"); }, {"a", "b", "c"}, {"a", "b", "c"}},
        {"clearing the type", "a", [](Bench& b) { b.d->clearEvent("e"); }, {"a"}, {}},
        {"clearing the type and adding again", "a", [](Bench& b) { b.d->clearEvent("e"); b.add("e", "d"); },
         {"a"}, {"d"}},
        {"clearing everything", "b", [](Bench& b) { b.d->clear(); }, {"a", "b"}, {}},
        {"muting the type", "a", [](Bench& b) { b.d->addEventDisable("e"); }, {"a", "b", "c"}, {}},
    };
    runChangeCases(cases);
}

// An action for the first "e" listener: `before`, then a dispatch of "f",
// whose listener x does `inner`.
std::function<void(Bench&)> viaF(void (*inner)(Bench&), void (*before)(Bench&) = nullptr) {
    // Both pointers are copied into the closure, so it can outlive this call. Being plain function
    // pointers, they accept only lambdas that capture nothing.
    return [inner, before](Bench& b) {
        if (before) before(b);
        b.probe("x")->onFirst = [&b, inner](Event&) { inner(b); };
        b.d->invoke(make<Event>("f"));
    };
}

// A listener that dispatches again before it returns, on the same
// dispatcher.
TEST(EventDispatcher, NestedDispatchNeitherSkipsNorRepeats) {
    // In the viaF rows the list of "e" changes while "f" is the innermost dispatch, so the outer
    // pass must respect changes made under another type as well.
    const ChangeCase cases[] = {
        {"self-removal, then the same type again", "a",
         [](Bench& b) {
             // With "a" gone, the inner dispatch calls b and c, and the outer one then goes on
             // with its own b and c: a, b, c, b, c.
             b.remove("e", "a");
             b.d->invoke(make<Event>("e"));
         },
         {"a", "b", "c", "b", "c"}, {"b", "c"}},
        {"another type's listener removes an earlier one", "a",
         viaF([](Bench& b) { b.remove("e", "a"); }),
         {"a", "x", "b", "c"}, {"b", "c"}},
        {"another type's listener removes a later one", "a",
         viaF([](Bench& b) { b.remove("e", "b"); }),
         {"a", "x", "c"}, {"a", "c"}},
        {"another type's listener removes and re-adds a later one", "a",
         viaF([](Bench& b) { b.add("e", "c"); }, [](Bench& b) { b.remove("e", "c"); }),
         {"a", "x", "b", "c"}, {"a", "b", "c"}},
        {"inner dispatch removes one the outer has not reached", "a",
         [](Bench& b) {
             // The inner pass calls a and then b, which removes c. The outer pass resumes at b and
             // finds c gone, giving a, a, b, b. The action itself runs only on the first call of
             // "a", which ends the recursion.
             b.probe("b")->onFirst = [&b](Event&) { b.remove("e", "c"); };
             b.d->invoke(make<Event>("e"));
         },
         {"a", "a", "b", "b"}, {"a", "b"}},
        {"one added before the inner dispatch runs in it only", "a",
         [](Bench& b) {
             // The inner dispatch starts after the add and includes d; the outer one started
             // before it and does not. The inner part is a, b, c, d and the outer rest is b, c.
             b.add("e", "d");
             b.d->invoke(make<Event>("e"));
         },
         {"a", "a", "b", "c", "d", "b", "c"}, {"a", "b", "c", "d"}},
        {"inner dispatch clears the type", "a",
         viaF([](Bench& b) { b.d->clearEvent("e"); }),
         {"a", "x"}, {}},
    };
    runChangeCases(cases);
}

TEST(EventDispatcher, CurrentEventNamesTheInnermostRunningType) {
    Bench b;
    Strings seen;
    b.add("e", "a");
    b.add("e", "b");
    b.add("f", "x");
    b.probe("a")->onFirst = [&](Event&) {
        // Read before and after the nested dispatch: when "f" ends, the name must go back to "e"
        // and not to empty.
        seen.push_back(b.d->current_event);
        b.d->invoke(make<Event>("f"));
        seen.push_back(b.d->current_event);
    };
    b.probe("x")->onFirst = [&](Event&) { seen.push_back(b.d->current_event); };
    b.run("e");
    EXPECT_EQ(seen, (Strings{"e", "f", "e"}));
    EXPECT_EQ(b.d->current_event, "");
}

TEST(EventDispatcher, ListenerKeepsItsOwnerAlive) {
    auto d = make<EventDispatcher>();
    auto log = std::make_shared<Log>();
    bool gone = false;
    auto p = make<Probe>("p", log, &gone);
    d->addEventListener("e", p->listener());
    // The test gives up its handle, so from here the listener in the dispatcher is what keeps the
    // probe alive.
    p.reset();
    EXPECT_FALSE(gone);
    d->invoke(make<Event>("e"));
    EXPECT_EQ(*log, (Strings{"p"}));
    // Removing with a listener made from the object itself: the handle in
    // the record is the only one left.
    d->removeEventListener("e", d->findList("e")->items[0]->listener);
    EXPECT_TRUE(gone);
}

TEST(EventDispatcher, RecordRemovedDuringADispatchKeepsItsOwnerForTheCall) {
    auto d = make<EventDispatcher>();
    auto log = std::make_shared<Log>();
    bool gone = false;
    auto p = make<Probe>("p", log, &gone);
    Probe* raw = p.get();
    // A raw pointer, because a Ref captured here would make the probe own itself through its
    // closure, and `gone` could never become true.
    p->onFirst = [&, raw](Event&) {
        // This drops the record that holds the last lasting handle. The probe must survive until
        // its handler returns, since the next lines still use it, and is gone once the dispatch
        // has ended.
        d->removeEventListener("e", Listener::bind(raw, &Probe::hit));
        EXPECT_FALSE(gone);
        raw->log->push_back("still here");
    };
    d->addEventListener("e", p->listener());
    p.reset();
    d->invoke(make<Event>("e"));
    EXPECT_EQ(*log, (Strings{"p", "still here"}));
    EXPECT_TRUE(gone);
}

TEST(EventDispatcher, NullEventAndUnknownModeAreHarmless) {
    Bench b;
    b.add("e", "a");
    b.d->invoke(nullptr);
    EXPECT_EQ(b.run("e"), (Strings{"a"}));
    b.log->clear();
    // A mode that is none of the three still calls the dispatcher's own listeners once.
    b.d->invoke(make<Event>("e"), 7);
    EXPECT_EQ(*b.log, (Strings{"a"}));
}

TEST(EventDispatcher, GlobalDispatcherIsOneOwnerlessDispatcher) {
    const auto& g = Event::event_dispatcher();
    ASSERT_TRUE(g);
    EXPECT_EQ(g.get(), Event::event_dispatcher().get());
    EXPECT_EQ(g->parent, nullptr);
    Ref<IEventNode> seenTarget;
    // A null target is also what seenTarget starts with, so this flag tells a null target from a
    // listener that was never called.
    bool called = false;
    auto l = Listener::of(nullptr, "global", [&](Event& e) {
        called = true;
        seenTarget = e.target;
    });
    g->addEventListener(Event::UPDATE, l);
    // UP has no tree to walk on a dispatcher without a parent, so only its own listener runs and
    // the event keeps a null target.
    g->invoke(make<Event>(Event::UPDATE), UP);
    g->removeEventListener(Event::UPDATE, l);
    EXPECT_TRUE(called);
    EXPECT_EQ(seenTarget, nullptr);
    // This dispatcher is shared by the whole program, so it is left empty for the tests that
    // follow.
    g->clear();
}

// ---- The node tree: R { A { A1 }, P { N, S } } ----

struct Tree {
    std::shared_ptr<Log> log = std::make_shared<Log>();
    // Members are initialised in the order they are declared, so each parent exists before add is
    // called on it. The order also fixes the child places the removal tests rely on: A is 0 and P
    // is 1 under R.
    Ref<FakeNode> R = make<FakeNode>("R", log);
    Ref<FakeNode> A = R->add("A");
    Ref<FakeNode> A1 = A->add("A1");
    Ref<FakeNode> P = R->add("P");
    Ref<FakeNode> N = P->add("N");
    Ref<FakeNode> S = P->add("S");
    std::map<std::string, FakeNode*> byName{{"R", R.get()},   {"A", A.get()}, {"A1", A1.get()},
                                            {"P", P.get()},   {"N", N.get()}, {"S", S.get()}};

    Tree() {
        for (auto& [name, node] : byName) node->listen("e");
    }
    ~Tree() {
        // Break the parent links of nodes the test still holds.
        for (auto& [name, node] : byName) node->up = nullptr;
    }
};

TEST(EventDispatcher, PropagationModesAndMutes) {
    // A mute also cuts off what lies behind it as seen from the start: UP from R with A muted
    // loses A1 as well, and DOWN to N with P muted loses R as well. A muted start calls nothing
    // and sets no target. A node without listeners is merely passed over: DOWN to N with P quiet
    // still gives R, N.
    struct Case {
        const char* start;
        int mode;
        Strings muted, quiet;  // muted types on nodes; nodes without listener
        Strings order;
        const char* target;  // "" for none
    } cases[] = {
        {"R", UP, {}, {}, {"A1", "A", "N", "S", "P", "R"}, "R"},
        {"P", UP, {}, {}, {"N", "S", "P"}, "P"},
        {"A1", UP, {}, {}, {"A1"}, "A1"},
        {"N", DOWN, {}, {}, {"R", "P", "N"}, "N"},
        {"A1", DOWN, {}, {}, {"R", "A", "A1"}, "A1"},
        {"R", DOWN, {}, {}, {"R"}, "R"},
        {"P", ONLY, {}, {}, {"P"}, "P"},
        {"R", UP, {"A"}, {}, {"N", "S", "P", "R"}, "R"},
        {"R", UP, {"A1"}, {}, {"A", "N", "S", "P", "R"}, "R"},
        {"R", UP, {"R"}, {}, {}, ""},
        {"N", DOWN, {"P"}, {}, {"N"}, "N"},
        {"N", DOWN, {"R"}, {}, {"P", "N"}, "N"},
        {"N", DOWN, {"N"}, {}, {}, ""},
        {"P", ONLY, {"P"}, {}, {}, ""},
        {"R", UP, {}, {"A", "P"}, {"A1", "N", "S", "R"}, "R"},
        {"N", DOWN, {}, {"P"}, {"R", "N"}, "N"},
    };
    for (const auto& c : cases) {
        Tree t;
        for (auto& m : c.muted) t.byName[m]->dispatcher->addEventDisable("e");
        // Tree made every node listen to "e", so a quiet node has that list taken away again.
        for (auto& q : c.quiet) t.byName[q]->dispatcher->clearEvent("e");
        auto e = make<Event>("e");
        t.byName[c.start]->dispatcher->invoke(e, c.mode);
        std::string where = std::string(c.start) + " mode " + std::to_string(c.mode);
        EXPECT_EQ(*t.log, c.order) << where;
        EXPECT_EQ(e->target.get(), *c.target ? t.byName[c.target] : nullptr) << where;
    }
}

TEST(EventDispatcher, TargetAlreadySetIsKept) {
    Tree t;
    auto e = make<Event>("e");
    // Set before the dispatch to a node that is not even on the path from R to N, so a target
    // overwritten on the way would show.
    e->target = t.A;
    t.N->dispatcher->invoke(e, DOWN);
    EXPECT_EQ(e->target.get(), t.A.get());
}

TEST(EventDispatcher, EventDataCarriesItsPayloadThroughTheTree) {
    Tree t;
    std::vector<double> got;
    // The cast holds because this test sends nothing but EventData. P hears it once, on the way
    // from R down to N.
    t.P->hook = [&](Event& e) { got.push_back(static_cast<EventData&>(e).data.toNumber()); };
    t.N->dispatcher->invoke(make<EventData>("e", 42), DOWN);
    EXPECT_EQ(got, (std::vector<double>{42}));
}

TEST(EventDispatcher, TreeChangesDuringAnUpWalk) {
    // A1's listener takes P away from R: P's subtree is missing when R's
    // walk reaches it.
    {
        Tree t;
        // Place 1 is P. The tree struct still holds P, so its missing calls come from the changed
        // child list and not from its destruction.
        t.A1->hook = [&](Event&) { t.R->removeChildAt(1); };
        t.R->dispatcher->invoke(make<Event>("e"), UP);
        EXPECT_EQ(*t.log, (Strings{"A1", "A", "R"}));
    }
    // A's listener removes A itself while A is being dispatched: A lives on
    // for the call, and R's walk still reaches P, which moved to place 0.
    {
        Tree t;
        FakeNode* a = t.A.get();
        t.A->hook = [&, a](Event&) {
            // Taken out of the map first, because Tree's destructor writes to every node listed
            // there and A no longer exists by then. The next two lines drop the test's handle and
            // the parent's, which leaves only the running dispatch to keep A for the last log
            // line.
            t.byName.erase("A");
            t.A.reset();
            t.R->removeChildAt(0);
            a->log->push_back("A after removal");
        };
        t.R->dispatcher->invoke(make<Event>("e"), UP);
        EXPECT_EQ(*t.log, (Strings{"A1", "A", "A after removal", "N", "S", "P", "R"}));
    }
    // A child added during the walk is not visited by it.
    {
        Tree t;
        t.A->hook = [&](Event&) { t.R->add("late")->listen("e"); };
        t.R->dispatcher->invoke(make<Event>("e"), UP);
        EXPECT_EQ(*t.log, (Strings{"A1", "A", "N", "S", "P", "R"}));
    }
}

TEST(EventDispatcher, OwnListenerDoesNotKeepTheNodeAlive) {
    auto log = std::make_shared<Log>();
    auto n = make<FakeNode>("n", log);
    n->listen("e");
    // The dispatcher is held apart from its node so that it can be examined once the node is gone:
    // its parent is cleared, its list is empty, and an UP dispatch calls nobody.
    Ref<EventDispatcher> d = n->dispatcher;
    EXPECT_EQ(d->getCount("e"), 1);
    EXPECT_FALSE(d->findList("e")->items[0]->listener.retainsOwner());
    n.reset();  // no loop node -> dispatcher -> node: the node goes
    EXPECT_EQ(d->parent, nullptr);
    EXPECT_EQ(d->getCount("e"), 0);
    d->invoke(make<Event>("e"), UP);
    EXPECT_TRUE(log->empty());
}

TEST(EventDispatcher, ListenerOfAnotherNodeKeepsThatNode) {
    auto log = std::make_shared<Log>();
    auto a = make<FakeNode>("a", log);
    auto b = make<FakeNode>("b", log);
    b->dispatcher->addEventListener("e", Listener::bind(a, &FakeNode::onEvent));
    // The opposite of a node listening on its own dispatcher: here owner and dispatcher belong to
    // different nodes, so the listener does hold its owner.
    EXPECT_TRUE(b->dispatcher->findList("e")->items[0]->listener.retainsOwner());
    FakeNode* raw = a.get();
    a.reset();
    b->dispatcher->invoke(make<Event>("e"));
    EXPECT_EQ(*log, (Strings{"a"}));
    // A listener bound from the raw pointer matches the one bound from the Ref, since owner and
    // handler are the same. Removing it lets go of node a, so raw must not be used afterwards.
    b->dispatcher->removeEventListener("e", Listener::bind(raw, &FakeNode::onEvent));
}

}  // namespace
}  // namespace test_events
