// Weak handles on the reference-counted base: a late caller finds its target
// gone instead of freed memory (the sanitizer build checks the last part).

// GCC 12 takes two handles of one cell, let go one after the other, for a
// use after free (the sanitizer build runs these tests clean).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/types/RefCounted.h"

namespace {

using core::types::make;
using core::types::Ref;
using core::types::RefCounted;
using core::types::WeakRef;

struct Target : RefCounted {
    explicit Target(std::vector<WeakRef<Target>>* seen = nullptr) : seen(seen) {}
    // While dying, every weak handle to it already answers null.
    ~Target() override {
        if (seen)
            for (const auto& w : *seen) dying_saw_alive += w.lock().get() == this ? 1 : 0;
    }
    std::vector<WeakRef<Target>>* seen;
    static inline int dying_saw_alive = 0;
    int calls = 0;
};

TEST(WeakRef, LocksWhileHeldAndIsNullAfterwardsWhateverOutlivesWhat) {
    WeakRef<Target> empty;
    EXPECT_FALSE(empty.lock());
    Ref<Target> t = make<Target>();
    WeakRef<Target> w(t);
    WeakRef<Target> copy = w;
    EXPECT_EQ(w.lock().get(), t.get());
    EXPECT_EQ(t->refCount(), 1);  // a weak handle holds nothing
    EXPECT_TRUE(copy == w);
    t = nullptr;
    EXPECT_FALSE(w.lock());
    EXPECT_FALSE(copy.alive());
    // A handle made from a raw `this` before anyone holds the object
    // answers once it is held.
    auto* raw = new Target;
    WeakRef<Target> early(raw);
    EXPECT_FALSE(early.lock());
    Ref<Target> held(raw);
    EXPECT_EQ(early.lock().get(), raw);
}

TEST(WeakRef, ACallThroughALockKeepsItsTargetToTheEnd) {
    Ref<Target> t = make<Target>();
    WeakRef<Target> w(t);
    Ref<Target>* owner = &t;
    auto late = [w, owner] {
        Ref<Target> g = w.lock();
        if (!g) return false;
        *owner = nullptr;  // the only owner lets go during the call
        ++g->calls;        // still valid: the lock holds it
        return true;
    };
    EXPECT_TRUE(late());
    EXPECT_FALSE(late());
    EXPECT_FALSE(w.lock());
}

// Random owners and weak handles made, copied and dropped in any order:
// no lock ever yields a freed object, and a dying object is seen by none.
TEST(WeakRef, RandomLifetimes) {
    Target::dying_saw_alive = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 rng(seed);
        std::vector<WeakRef<Target>> weak;
        std::vector<Ref<Target>> strong;
        for (int step = 0; step < 200; ++step) {
            switch (rng() % 5) {
                case 0: strong.push_back(make<Target>(&weak)); break;
                case 1:
                    if (!strong.empty()) weak.emplace_back(strong[rng() % strong.size()]);
                    break;
                case 2:
                    if (!strong.empty()) strong.erase(strong.begin() + rng() % strong.size());
                    break;
                case 3:
                    if (!weak.empty()) weak.push_back(weak[rng() % weak.size()]);
                    break;
                case 4:
                    if (!weak.empty()) {
                        Ref<Target> g = weak[rng() % weak.size()].lock();
                        if (g) ++g->calls;
                    }
                    break;
            }
        }
        for (auto& s : strong) s->seen = nullptr;
        strong.clear();
        for (const auto& w : weak) EXPECT_FALSE(w.lock());
    }
    EXPECT_EQ(Target::dying_saw_alive, 0);
}

}  // namespace
