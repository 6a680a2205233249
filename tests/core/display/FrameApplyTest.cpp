// Showing a timeline frame on a node: which children it makes, keeps and
// removes, where it puts them, in which order, and when its callback runs;
// also while handlers show other frames and add children meanwhile.

#include <functional>
#include <map>
#include <random>

#include "TimelineTestSupport.h"
#include "core/display/RecordingDisplayObject.h"
#include "core/display/clip/clip_frame/FrameItemDynamic.h"
#include "core/types/Numbers.h"
#include "core/utils/Trace.h"

using namespace timeline_test;
using core::display::RecordingDisplayObject;
using core::display::clip::clip_frame::FrameItemDynamic;
using core::types::Numbers;

namespace {

// Names every node by its name and the how-manieth node of that name it is
// ("b2" is the second node named b), keeping each node it has seen.
class Nodes {
public:
    std::string id(const Ref<Clip>& c) {
        auto it = ids_.find(c.get());
        if (it == ids_.end()) {
            const std::string n = nameOf(c.get());
            it = ids_.emplace(c.get(), n + std::to_string(++count_[n])).first;
            seen_.push_back(c);
        }
        return it->second;
    }
    // "b1@100 a1@0": the children in order, with their x.
    std::string children(const Clip& node) {
        std::string s;
        for (const auto& c : node.get_children()) {
            if (!s.empty()) s += ' ';
            s += id(c) + "@" + Numbers::toText(c->get_x());
        }
        return s;
    }

private:
    std::map<const Clip*, std::string> ids_;
    std::map<std::string, int> count_;
    std::vector<Ref<Clip>> seen_;
};

// The back end holds the children's containers in the model's order, and
// nothing else.
void expectMirrored(Clip& node, const std::string& what) {
    auto* mine = dynamic_cast<RecordingDisplayObject*>(node.getContainer());
    ASSERT_TRUE(mine) << what;
    std::string want;
    for (const auto& c : node.get_children()) {
        if (!want.empty()) want += ' ';
        want += static_cast<RecordingDisplayObject*>(c->getContainer())->label();
    }
    EXPECT_EQ(mine->childOrder(), want) << what;
}

// Five frames:  a in 0-4 (keyframes x 0 at 0, x 20 at 2; depth 1),
//               b in 1-2 (x 100, depth 0: below a),
//               c in 4   (x 400, depth 2: above a).
Ref<Clip> fiveFrames() {
    auto n = named("n");
    auto a = item("a"), b = item("b"), c = item("c");
    a->addPosition(0, at(0, 1));
    a->addPosition(2, at(20, 1));
    b->addPosition(1, at(100, 0));
    c->addPosition(4, at(400, 2));
    n->addInFrames(0, 4, a);
    n->addInFrames(1, 2, b);
    n->addInFrames(4, 4, c);
    return n;
}

// A node class whose attach handler runs a hook of the test.
class AttachHook : public Clip {
    TOL_NODE(AttachHook, Clip)
public:
    static inline std::function<void(AttachHook&)> hook;

protected:
    void constructor() {
        get_eventDispatcher()->addEventListener(Event::ADDED_TO_ROOT, Listener::of(nullptr, "hook", [this](Event&) {
                                              if (hook) hook(*this);
                                          }));
    }
};

// An item of that class named "hooked", with one keyframe.
Ref<FrameItemDynamic> hookedItem(int frame, const Ref<Position>& p) {
    auto i = make<FrameItemDynamic>(Clip::classOf<AttachHook>(), nullptr, "hooked", Clip::BLEND_MODE_NORMAL);
    i->addPosition(frame, p);
    return i;
}

// A node "n" attached below a root.
struct Attached {
    Ref<Clip> root = makeRoot();
    Ref<Clip> n = named("n");
    Attached() { root->addChild(n); }
};

// A node class whose builder fills its timeline before the base
// construction, as the generated builders do; its own constructor body
// finds the children of frame 0 by name.
class Built : public Clip {
    static void build(Built* n) {
        if (n->get_frames()) return;
        auto label = item("label");
        label->addPosition(0, at(5));
        n->addInFrames(0, 1, label);
        n->setFrameLabel(1, "second");
    }
    TOL_NODE(Built, Clip, build)
public:
    Ref<Clip> found;

protected:
    void constructor() { found = getChildByName("label"); }
};

class NotANode : public core::types::RefCounted {};

}  // namespace

using FrameApply = TimelineTest;

TEST_F(FrameApply, ItemsNodesLiveAcrossTheirRangeAndCodeRemovedNodesWaitForAFrameWithoutThem) {
    // Each step: a frame to show (or an action), then the children it
    // leaves, each named by its node's generation and showing its x.
    struct Step {
        std::function<void(Clip&)> act;
        const char* children;
    };
    auto go = [](int f) { return [f](Clip& n) { n.gotoAndStop(f); }; };
    auto removeB = [](Clip& n) { n.removeChild(n.getChildByName("b")); };
    auto addGame = [](Clip& n) { n.addChild(named("g")); };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"forward through the ranges",
         {{go(0), "a1@0"},
          {go(1), "b1@100 a1@0"},
          {go(2), "b1@100 a1@20"},
          {go(3), "a1@20"},
          {go(4), "a1@20 c1@400"},
          {go(1), "b2@100 a1@0"}}},
        {"a jump keeps the nodes of items that both frames hold",
         {{go(1), "b1@100 a1@0"}, {go(4), "a1@20 c1@400"}, {go(0), "a1@0"}}},
        {"backwards the nearest earlier keyframe applies",
         {{go(3), "a1@20"}, {go(2), "b1@100 a1@20"}, {go(1), "b1@100 a1@0"}, {go(0), "a1@0"}}},
        {"the same frame again changes nothing",
         {{go(2), "b1@100 a1@20"}, {removeB, "a1@20"}, {go(2), "a1@20"}}},
        {"a node removed by code is not made again until a frame without its item",
         {{go(1), "b1@100 a1@0"},
          {removeB, "a1@0"},
          {go(2), "a1@20"},
          {go(1), "a1@0"},
          {go(3), "a1@20"},
          {go(2), "b2@100 a1@20"}}},
        {"children added by game code go at the next application",
         {{go(0), "a1@0"}, {addGame, "a1@0 g1@0"}, {go(1), "b1@100 a1@0"}}},
    };
    for (const auto& c : cases) {
        auto n = fiveFrames();
        Nodes nodes;
        int i = 0;
        for (const auto& s : c.steps) {
            s.act(*n);
            const std::string what = std::string(c.what) + ", step " + std::to_string(i++);
            EXPECT_EQ(nodes.children(*n), s.children) << what;
            expectMirrored(*n, what);
        }
    }
}

TEST_F(FrameApply, ChildrenAreOrderedByDepthOnTheModelAndTheBackEnd) {
    // Frame 0 stacks A, B, C from the bottom; frame 1 puts C at the bottom.
    auto n = named("n");
    auto a = item("A"), b = item("B"), c = item("C");
    a->addPosition(0, at(0, 0));
    b->addPosition(0, at(0, 1));
    c->addPosition(0, at(0, 2));
    c->addPosition(1, at(0, -1));
    for (const auto& i : {c, a, b}) n->addInFrames(0, 1, i);  // added out of order
    n->gotoAndStop(0);
    EXPECT_EQ(childNames(*n), "A B C");
    expectMirrored(*n, "frame 0");
    n->gotoAndStop(1);
    EXPECT_EQ(childNames(*n), "C A B");
    expectMirrored(*n, "frame 1");
    // An item without a keyframe sorts as depth 0, and the frame's own list
    // keeps the sorted order.
    auto loose = item("loose");
    n->addInFrames(2, 2, loose);
    n->addInFrames(2, 2, c);
    n->addInFrames(2, 2, b);
    n->gotoAndStop(2);
    EXPECT_EQ(childNames(*n), "C loose B");
    expectMirrored(*n, "frame 2");
    const auto& items = (*n->get_frames())[2]->items;
    EXPECT_EQ(items.front(), c);
    EXPECT_EQ(items.back(), b);
}

TEST_F(FrameApply, AFrameWithoutItemsRemovesEveryChild) {
    auto n = named("n");
    n->create_frames(1);
    n->addInFrames(0, 0, item("a"));
    n->gotoAndStop(0);
    n->addChild(named("game"));
    n->gotoAndStop(1);
    EXPECT_EQ(n->get_numChildren(), 0);
    expectMirrored(*n, "empty frame");
}

TEST_F(FrameApply, TheCallbackRunsLastWithTheChildrenInPlace) {
    auto n = named("n");
    auto a = item("a"), b = item("b");
    a->addPosition(1, at(10, 1));
    b->addPosition(1, at(20, 0));
    n->addInFrames(1, 1, a);
    n->addInFrames(1, 1, b);
    std::vector<std::string> seen;
    Nodes nodes;
    n->setFrameCallback(1, [&] { seen.push_back(nodes.children(*n)); });
    n->gotoAndStop(1);
    n->gotoAndStop(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"b1@20 a1@10"}));
    n->gotoAndStop(0);
    n->gotoAndStop(1);
    EXPECT_EQ(seen.size(), 2u) << "arriving again runs it again";
}

TEST_F(FrameApply, ACallbackShowingItsOwnFrameOrJumpingOnLeavesAConsistentRecord) {
    auto n = named("n");
    n->create_frames(3);
    int own = 0, third = 0;
    Clip* raw = n.get();
    n->setFrameCallback(1, [&, raw] {
        ++own;
        raw->gotoAndStop(1);  // already shown: nothing, and no endless recursion
    });
    n->setFrameCallback(2, [raw] { raw->gotoAndStop(3); });
    n->setFrameCallback(3, [&] { ++third; });
    n->gotoAndStop(1);
    EXPECT_EQ(own, 1);
    n->gotoAndStop(2);
    EXPECT_EQ(n->get_currentFrame(), 3);
    EXPECT_EQ(n->get_prev_frame(), (*n->get_frames())[3]);
    n->gotoAndStop(3);
    EXPECT_EQ(third, 1) << "frame 3 is the one shown";
}

TEST_F(FrameApply, ARemovalHandlerShowingAnotherFrameDoesNotStopTheRemovals) {
    // Frame 0: x and y; frame 1: nothing; frame 2: z. Removing x shows
    // frame 2 from the handler, in the middle of showing frame 1.
    auto n = named("n");
    n->addInFrames(0, 0, item("x"));
    n->addInFrames(0, 0, item("y"));
    n->create_frames(1);
    n->addInFrames(2, 2, item("z"));
    n->gotoAndStop(0);
    auto x = n->getChildByName("x"), y = n->getChildByName("y");
    bool once = false;
    Clip* raw = n.get();
    n->get_eventDispatcher()->addEventListener(Event::REMOVED, Listener::of(nullptr, "jump", [&, raw](Event&) {
                                             if (once) return;
                                             once = true;
                                             raw->gotoAndStop(2);
                                         }));
    n->gotoAndStop(1);
    EXPECT_FALSE(x->get_parent());
    EXPECT_FALSE(y->get_parent());
    // The frame shown from the handler stays shown, with its child.
    EXPECT_EQ(childNames(*n), "z");
    EXPECT_EQ(n->get_currentFrame(), 2);
    EXPECT_EQ(n->get_prev_frame(), (*n->get_frames())[2]);
    expectMirrored(*n, "after the nested frame");
    n->gotoAndStop(1);
    EXPECT_EQ(n->get_numChildren(), 0);
    expectMirrored(*n, "frame 1 again");
}

TEST_F(FrameApply, AChildAddedByAnAttachHandlerMeanwhileStaysAfterTheFramesItems) {
    Attached a;
    auto& [root, n] = a;
    auto hooked = hookedItem(1, at(0, 5));
    auto low = item("low");
    low->addPosition(1, at(0, 1));
    n->create_frames(2);
    n->addInFrames(1, 1, hooked);
    n->addInFrames(1, 2, low);
    Clip* raw = n.get();
    AttachHook::hook = [raw](AttachHook&) { raw->addChild(named("extra")); };
    n->gotoAndStop(1);
    AttachHook::hook = nullptr;
    EXPECT_EQ(childNames(*n), "low hooked extra");
    expectMirrored(*n, "with the handler's child");
    EXPECT_EQ(n->getChildByName("extra")->get_root(), root.get());
    // It is not the frame's: the next frame removes it like any other.
    n->gotoAndStop(2);
    EXPECT_EQ(childNames(*n), "low");
    expectMirrored(*n, "next frame");
}

TEST_F(FrameApply, NewNodesArePositionedBeforeTheyAreAttached) {
    Attached a;
    a.n->addInFrames(0, 0, hookedItem(0, at(42)));
    auto& n = a.n;
    double xAtAttach = -1;
    AttachHook::hook = [&](AttachHook& h) { xAtAttach = h.get_x(); };
    n->gotoAndStop(0);
    AttachHook::hook = nullptr;
    EXPECT_EQ(xAtAttach, 42);
}

TEST_F(FrameApply, FrameZeroIsShownDuringConstructionAfterTheBuilder) {
    auto b = Clip::create<Built>();
    ASSERT_TRUE(b->found);
    EXPECT_EQ(b->found->get_x(), 5);
    EXPECT_EQ(b->get_totalFrames(), 2);
    EXPECT_EQ(b->get_prev_frame(), (*b->get_frames())[0]);
    b->gotoAndStop(1);
    EXPECT_EQ(b->getChildByName("label"), b->found) << "one item over frames 0-1: the same node";
}

TEST_F(FrameApply, AClassItemOfAClassThatMakesNoNodeGivesAPlainNode) {
    std::vector<std::string> trace;
    auto saved = core::utils::Trace::sink();
    core::utils::Trace::sink() = [&](const std::string& l) { trace.push_back(l); };
    core::utils::ClassUtils::registerClass<NotANode>("NotANode");
    auto n = named("n");
    n->addInFrames(0, 0,
                   make<FrameItemDynamic>(core::utils::ClassUtils::classOf<NotANode>(), nullptr, "odd",
                                          Clip::BLEND_MODE_NORMAL));
    n->addInFrames(0, 0, make<FrameItemDynamic>(nullptr, nullptr, "none", Clip::BLEND_MODE_NORMAL));
    n->gotoAndStop(0);
    core::utils::Trace::sink() = saved;
    EXPECT_EQ(childNames(*n), "odd none");
    EXPECT_FALSE(trace.empty());
}

TEST_F(FrameApply, ATimelineTreeIsFreedWholeOnceNobodyHoldsIt) {
    int& live = Counted::live;
    {
        auto root = makeRoot();
        auto n = Clip::create<Counted>();
        root->addChild(n);
        auto a = make<FrameItemDynamic>(Clip::classOf<Counted>(), nullptr, "a", Clip::BLEND_MODE_NORMAL);
        n->addInFrames(0, 2, a);
        n->gotoAndStop(1);
        auto removed = n->getChildByName("a");
        n->removeChild(removed);  // kept by the test, after its item forgot it
        n->gotoAndStop(0);
        EXPECT_EQ(live, 2);
        root->removeChild(n);
    }
    EXPECT_EQ(live, 0);
}

// ---- A jump to another frame from inside a frame application -------------

namespace {

// The node shows exactly frame `f`: recorded as shown, and its children are
// the nodes of that frame's items in the frame's order, each attached when
// the node is; the back end follows.
void expectShows(Clip& n, int f, const std::string& what) {
    ASSERT_EQ(n.get_currentFrame(), f) << what;
    const auto& frame = (*n.get_frames())[f];
    EXPECT_EQ(n.get_prev_frame(), frame) << what;
    std::vector<Clip*> want, got;
    for (const auto& i : frame->items) want.push_back(i->clip.get());
    for (const auto& c : n.get_children()) {
        got.push_back(c.get());
        EXPECT_EQ(c->get_root(), n.get_root()) << what << ": " << nameOf(c.get());
    }
    EXPECT_EQ(got, want) << what << ": children " << childNames(n);
    expectMirrored(n, what);
}

}  // namespace

TEST_F(FrameApply, AJumpFromInsideAnApplicationLeavesExactlyTheJumpedToFramesItems) {
    // Frame 0: x and y; frame 1: w; frame 2: z; frame 3: the hooked node
    // and v, with v added after it. Each case shows frame `from`, then
    // `to`, and its handler jumps (once) to `jump` from inside that.
    enum Where { OnRemoved, OnAttach };
    struct Case {
        const char* what;
        int from, to;
        Where where;
        int jump;
        const char* children;
    } cases[] = {
        {"a removal handler jumps to a third frame", 0, 1, OnRemoved, 2, "z"},
        {"a removal handler jumps back to the frame being left", 0, 1, OnRemoved, 0, "x y"},
        {"a removal handler shows the frame being shown", 0, 1, OnRemoved, 1, "w"},
        {"an attach handler of a new node jumps", 0, 3, OnAttach, 2, "z"},
        {"an attach handler of a new node jumps back", 0, 3, OnAttach, 0, "x y"},
    };
    for (const auto& c : cases) {
        Attached a;
        Clip* n = a.n.get();
        n->addInFrames(0, 0, item("x"));
        n->addInFrames(0, 0, item("y"));
        n->addInFrames(1, 1, item("w"));
        n->addInFrames(2, 2, item("z"));
        n->addInFrames(3, 3, hookedItem(3, at(0, 0)));
        auto v = item("v");
        v->addPosition(3, at(0, 1));
        n->addInFrames(3, 3, v);
        std::vector<int> callbacks;
        for (int f = 0; f < 4; ++f) n->setFrameCallback(f, [&callbacks, f] { callbacks.push_back(f); });
        n->gotoAndStop(c.from);
        callbacks.clear();
        bool once = false;
        auto jump = [&] {
            if (once) return;
            once = true;
            n->gotoAndStop(c.jump);
        };
        if (c.where == OnRemoved)
            n->get_eventDispatcher()->addEventListener(Event::REMOVED, Listener::of(nullptr, "jump", [&](Event&) { jump(); }));
        else
            AttachHook::hook = [&](AttachHook&) { jump(); };
        n->gotoAndStop(c.to);
        AttachHook::hook = nullptr;
        n->clearEvent(Event::REMOVED);

        EXPECT_EQ(childNames(*n), c.children) << c.what;
        expectShows(*n, c.jump, c.what);
        EXPECT_EQ(callbacks, std::vector<int>{c.jump}) << c.what << ": only the frame shown last calls back";
        // Showing it again has nothing to repair.
        n->gotoAndStop(c.jump);
        EXPECT_EQ(childNames(*n), c.children) << c.what << ", shown again";
    }
}

// Random timelines whose removal, adding and attach handlers jump to random
// frames of the node: after every jump of the test the node shows exactly
// the frame it reports, whatever the handlers did inside.
TEST_F(FrameApply, RandomJumpsFromInsideApplicationsLeaveExactlyOneFrame) {
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](int k) { return static_cast<int>(rng() % static_cast<uint32_t>(k)); };
        Attached a;
        Clip* n = a.n.get();
        const int frames = 3 + pick(4);
        n->create_frames(frames - 1);
        const int count = 3 + pick(5);
        for (int i = 0; i < count; ++i) {
            const int first = pick(frames), last = first + pick(frames - first);
            auto it = pick(3) == 0 ? Ref<FrameItemClip>(hookedItem(first, at(i, pick(4))))
                                   : item("i" + std::to_string(i));
            if (!it->isPosition(first)) it->addPosition(first, at(i, pick(4)));
            n->addInFrames(first, last, it);
        }
        int budget = 0;
        auto maybeJump = [&] {
            if (budget > 0 && pick(3) == 0) {
                --budget;
                n->gotoAndStop(pick(frames));
            }
        };
        for (const auto& t : {Event::ADDED, Event::REMOVED})
            n->get_eventDispatcher()->addEventListener(t, Listener::of(nullptr, "jump", [&](Event&) { maybeJump(); }));
        AttachHook::hook = [&](AttachHook&) { maybeJump(); };
        for (int step = 0; step < 20; ++step) {
            budget = 4;
            n->gotoAndStop(pick(frames));
            expectShows(*n, n->get_currentFrame(), "seed " + std::to_string(seed) + " step " + std::to_string(step));
            if (HasFailure()) break;
        }
        AttachHook::hook = nullptr;
        if (HasFailure()) break;
    }
}
