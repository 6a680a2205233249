/*
 * Checks what makes two listeners equal, what calling one does with its event, and how long it
 * keeps its owner alive. The probes append to a shared log when their methods run, so a test can
 * read back which handler was reached. Equality is compared without calling anything, while the
 * later tests invoke listeners directly, with no dispatcher in between. One test swaps the global
 * trace sink for its own and has to put it back.
 */
#include "core/events/Listener.h"

#include <gtest/gtest.h>

#include "Probe.h"
#include "core/utils/Trace.h"

namespace test_events {
namespace {

using core::events::Event;
using core::events::Listener;
using core::types::Function;
using core::types::make;
using core::types::Ref;
using core::types::Value;

// The two bodies are the same, so only the function's identity can tell the listeners apart.
void freeA(Event&) {}
void freeB(Event&) {}

TEST(Listener, IdentityIsOwnerAndHandler) {
    auto log = std::make_shared<std::vector<std::string>>();
    auto p1 = make<Probe>("p1", log);
    auto p2 = make<Probe>("p2", log);
    auto d1 = make<DerivedProbe>("d1", log);
    auto f1 = Function::of([](const std::vector<Value>&) { return Value(); });
    // Same code as f1 but a separate Function value, which is enough to make the listeners differ.
    auto f2 = Function::of([](const std::vector<Value>&) { return Value(); });
    auto body = [](Event&) {};
    // A different closure from body. Owner and id decide equality, so swapping the closure under
    // the same id "x" still compares equal.
    auto other = [](Event&) { (void)0; };
    // A second handle to d1 typed as its base, to show that the handle's static type plays no part
    // in identity.
    Ref<Probe> d1AsBase = d1;

    struct Case {
        const char* what;
        Listener a, b;
        bool same;
    } cases[] = {
        {"same object, same method", Listener::bind(p1, &Probe::hit), Listener::bind(p1.get(), &Probe::hit), true},
        {"same object, other method", Listener::bind(p1, &Probe::hit), Listener::bind(p1, &Probe::other), false},
        {"other object, same method", Listener::bind(p1, &Probe::hit), Listener::bind(p2, &Probe::hit), false},
        {"derived and base handle", Listener::bind(d1, &Probe::hit), Listener::bind(d1AsBase, &Probe::hit), true},
        {"unretained copy", Listener::bind(p1, &Probe::hit), Listener::bind(p1, &Probe::hit).unretained(), true},
        {"closure, same owner and id", Listener::of(p1, "x", body), Listener::of(p1, "x", other), true},
        {"closure, other id", Listener::of(p1, "x", body), Listener::of(p1, "y", body), false},
        {"closure, other owner", Listener::of(p1, "x", body), Listener::of(p2, "x", body), false},
        {"closure without owner", Listener::of(nullptr, "x", body), Listener::of(nullptr, "x", body), true},
        {"closure and method of one owner", Listener::of(p1, "hit", body), Listener::bind(p1, &Probe::hit), false},
        {"same free function", Listener::function(&freeA), Listener::function(&freeA), true},
        {"other free function", Listener::function(&freeA), Listener::function(&freeB), false},
        {"same function value", Listener::of(f1), Listener::of(f1), true},
        {"other function value", Listener::of(f1), Listener::of(f2), false},
        {"empty listeners", Listener(), Listener(), true},
        {"empty and bound", Listener(), Listener::bind(p1, &Probe::hit), false},
    };
    // Both directions are compared because equality has to be symmetric, also between different
    // kinds of listener.
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.same) << c.what;
        EXPECT_EQ(c.b == c.a, c.same) << c.what;
    }
}

TEST(Listener, BoundMethodOfAnotherEventClassIsLeftOutAndTraced) {
    auto log = std::make_shared<std::vector<std::string>>();
    auto p = make<Probe>("p", log);
    Listener l = Listener::bind(p, &Probe::data);

    std::vector<std::string> traces;
    // The sink is shared by the whole process and the replacement captures the local traces by
    // reference. It is restored before the assertions, since a failing ASSERT returns early and
    // would leave a dangling sink behind.
    auto saved = core::utils::Trace::sink();
    core::utils::Trace::sink() = [&](const std::string& line) { traces.push_back(line); };
    auto plain = make<Event>("e");
    l(*plain);
    auto withData = make<core::events::EventData>("e", 7);
    // The same listener does run for an EventData, so the log holds "p:7" while the plain event
    // leaves only a trace.
    l(*withData);
    core::utils::Trace::sink() = saved;

    EXPECT_EQ(*log, (std::vector<std::string>{"p:7"}));
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_NE(traces[0].find("\"e\""), std::string::npos);
}

TEST(Listener, FunctionValueGetsTheEventAsItsArgument) {
    Ref<Event> seen;
    auto fn = Function::of([&](const std::vector<Value>& args) {
        // seen stays null unless exactly one argument arrives. Comparing the pointers afterwards
        // shows that the handler got the very same event, not a copy.
        if (args.size() == 1) seen = args[0].as<Event>();
        return Value();
    });
    auto e = make<Event>("e");
    Listener::of(fn)(*e);
    EXPECT_EQ(seen.get(), e.get());
}

TEST(Listener, KeepsItsOwnerUnlessUnretained) {
    auto log = std::make_shared<std::vector<std::string>>();
    bool gone = false;
    auto p = make<Probe>("p", log, &gone);
    Listener strong = Listener::bind(p, &Probe::hit);
    Listener weak = Listener::bind(p, &Probe::hit).unretained();
    EXPECT_TRUE(strong.retainsOwner());
    EXPECT_FALSE(weak.retainsOwner());
    // Drops the test's own handle, so the strong listener is now what keeps the probe alive.
    p.reset();
    EXPECT_FALSE(gone);
    auto e = make<Event>("e");
    strong(*e);
    EXPECT_EQ(*log, (std::vector<std::string>{"p"}));
    // Replacing the strong listener releases the last hold on the probe. The unretained one does
    // not delay that, and it must not be called from here on.
    strong = Listener();
    EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace test_events
