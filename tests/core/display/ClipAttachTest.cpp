// Attachment to the root: event order, what handlers see, global visibility.

#include <cctype>
#include <map>

#include "SceneTestSupport.h"

using namespace scene_test;

namespace {

// Builds a tree from a text such as "n(a(a1) b(b1 b2))". Every node is kept
// in `all` by name.
struct Tree {
    // These handles keep the nodes alive after they leave the root, so tests can still look at
    // them. Names must be unique, as a repeated one replaces the earlier entry.
    std::map<std::string, Ref<Clip>> all;
    Ref<Clip> top;

    explicit Tree(const std::string& text) {
        size_t i = 0;
        top = parse(text, i);
    }
    // An unknown name throws here, where the map's own operator[] would insert an empty handle.
    Clip& operator[](const std::string& n) { return *all.at(n); }

private:
    // Reads one name and, if a parenthesis follows, its children by recursion. The position is
    // shared by reference, so each call resumes where the last child ended. For "n(a b)" it reads
    // n, steps over the parenthesis, parses a, skips the space, parses b and steps over the
    // closing one. Inside parentheses only letters, digits, spaces and nested groups may appear,
    // since nothing consumes another character.
    Ref<Clip> parse(const std::string& s, size_t& i) {
        std::string n;
        while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])))) n += s[i++];
        auto node = named(n);
        all[n] = node;
        if (i < s.size() && s[i] == '(') {
            ++i;
            while (i < s.size() && s[i] != ')') {
                if (s[i] == ' ') {
                    ++i;
                    continue;
                }
                node->addChild(parse(s, i));
            }
            ++i;
        }
        return node;
    }
};

// "a b" with type t gives "a:t b:t".
std::string each(const std::string& names, const std::string& t) {
    std::string out, n;
    // Runs one step past the end, so that the last name is written out by the same branch as those
    // followed by a space.
    for (size_t i = 0; i <= names.size(); ++i) {
        if (i == names.size() || names[i] == ' ') {
            if (!out.empty()) out += ' ';
            out += n + ":" + t;
            n.clear();
        } else {
            n += names[i];
        }
    }
    return out;
}

}  // namespace

using ClipAttach = SceneTest;

// The expected order is children before their parent and siblings from left to right, the same for
// attach and detach.
TEST_F(ClipAttach, EventsComeDeepestFirstOnAttachAndDetach) {
    struct Case {
        const char* tree;
        const char* attach;
        const char* detach;
    } cases[] = {
        {"n", "n", "n"},
        {"n(a(a1) b(b1))", "a1 a b1 b n", "a1 a b1 b n"},
        {"n(a(a1(a11) a2) b)", "a11 a1 a2 a b n", "a11 a1 a2 a b n"},
        {"n(a b c)", "a b c n", "a b c n"},
    };
    for (const auto& c : cases) {
        Tree t(c.tree);
        auto root = makeRoot();
        EventLog on, off;
        // The map hands out nodes by name, so the order of registration has no bearing on the
        // order of events expected below.
        for (auto& [n, node] : t.all) {
            on.watch(*node, {Event::ADDED_TO_ROOT});
            off.watch(*node, {Event::REMOVED_FROM_ROOT});
        }
        root->addChild(t.top);
        EXPECT_EQ(on.text(), each(c.attach, Event::ADDED_TO_ROOT)) << c.tree;
        // Attaching must not announce any detach on the way.
        EXPECT_EQ(off.text(), "") << c.tree;

        root->removeChild(t.top);
        EXPECT_EQ(off.text(), each(c.detach, Event::REMOVED_FROM_ROOT)) << c.tree;
        for (auto& [n, node] : t.all) {
            EXPECT_EQ(node->get_root(), nullptr) << c.tree << " " << n;
            EXPECT_FALSE(node->get_globalVisible()) << c.tree << " " << n;
        }
    }
}

// Each handler call leaves a short text: its own visibility as + or -, whether its parent has a
// root, and whether its whole subtree is visible.
TEST_F(ClipAttach, AttachHandlersSeeAncestorsAttachedAndVisibilityFinalOnlyAtTheTop) {
    Tree t("n(a(a1) b(b1))");
    auto root = makeRoot();
    std::vector<std::string> seen;
    EventLog log;
    log.hook = [&](Clip& node, const std::string&) {
        std::string s = nameOf(&node) + (node.get_globalVisible() ? "+" : "-");
        s += node.get_parent() && node.get_parent()->get_root() ? " up" : " noup";
        // Whole subtree visible?
        std::function<bool(Clip&)> all = [&](Clip& c) {
            if (!c.get_globalVisible()) return false;
            for (auto& k : c.get_children())
                if (!all(*k)) return false;
            return true;
        };
        if (all(node)) s += " all";
        // Asked only at a, to show that its sibling's subtree has not been started when a is
        // announced.
        if (&node == &t["a"]) s += t["b"].get_root() ? " b-attached" : " b-not-yet";
        seen.push_back(s);
    };
    for (auto& [n, node] : t.all) log.watch(*node, {Event::ADDED_TO_ROOT});
    root->addChild(t.top);
    // a1 is announced before a, yet already finds a attached: the root is set on the way down and
    // the events fire on the way up. Visibility is still off in all of them until n, the last,
    // where the whole subtree is on.
    EXPECT_EQ(seen, (std::vector<std::string>{"a1- up", "a- up b-not-yet", "b1- up", "b- up",
                                              "n+ up all"}));
}

TEST_F(ClipAttach, RemovedFiresOnTheParentBeforeAnyDetachAndTheDetachHandlerSeesTheNodeOut) {
    Tree t("p(c(g) d)");
    auto root = makeRoot();
    root->addChild(t.top);
    EventLog log;
    log.watch(t["p"], {Event::REMOVED});
    log.watch(t["c"], {Event::REMOVED_FROM_ROOT});
    log.watch(t["g"], {Event::REMOVED_FROM_ROOT});
    std::string inHandler;
    log.hook = [&](Clip& node, const std::string& type) {
        // g detaches first and would otherwise overwrite the text, so only c's own detach is
        // recorded.
        if (&node != &t["c"] || type != Event::REMOVED_FROM_ROOT) return;
        inHandler = std::string(t["p"].getChildIndex(&node) < 0 ? "out" : "in") +
                    (node.get_parent() == &t["p"] ? " parent" : " noparent") +
                    (node.get_root() ? " root" : " noroot") +
                    (t["g"].get_root() ? " g-attached" : " g-detached");
    };
    t["p"].removeChild(&t["c"]);
    EXPECT_EQ(log.text(), "p:removed g:removed_from_root c:removed_from_root");
    // During its detach c is already off p's list but still has its parent and root, while g below
    // it is fully detached. A handler can thus still find where the node was.
    EXPECT_EQ(inHandler, "out parent root g-detached");
    // The parent link is gone once the removal returns.
    EXPECT_EQ(t["c"].get_parent(), nullptr);
}

TEST_F(ClipAttach, AddedAndRemovedFireOnTheParentWithTheParentAsTarget) {
    auto p = named("p");
    auto c = named("c");
    std::vector<std::string> targets;
    for (const char* type : {Event::ADDED, Event::REMOVED}) {
        p->get_eventDispatcher()->addEventListener(
            type, Listener::of(nullptr, type, [&, type](Event& e) {
                // Both listeners sit on p and the target is p too, so a handler cannot learn from
                // the target which child was meant.
                targets.push_back(std::string(type) + ":" +
                                  nameOf(static_cast<Clip*>(e.target.get())));
            }));
    }
    p->addChild(c);
    p->removeChild(c);
    EXPECT_EQ(targets, (std::vector<std::string>{"added:p", "removed:p"}));
}

TEST_F(ClipAttach, ARemovedNodeReadsAsNotVisibleAfterAndDuringItsDetach) {
    // Lists of visible nodes rely on it: a node that kept reading as visible
    // after leaving would stay on them for good.
    auto root = makeRoot();
    auto p = named("p");
    root->addChild(p);
    auto n = named("n");
    p->addChild(n);
    ASSERT_TRUE(n->get_globalVisible());
    // Starts as true, so the test also fails if the handler never runs.
    bool inHandler = true;
    n->get_eventDispatcher()->addEventListener(
        Event::REMOVED_FROM_ROOT,
        Listener::of(nullptr, "v", [&](Event&) { inHandler = n->get_globalVisible(); }));
    p->removeChild(n);
    EXPECT_FALSE(inHandler);
    EXPECT_FALSE(n->get_globalVisible());
    EXPECT_TRUE(p->get_globalVisible());
}

TEST_F(ClipAttach, HidingAndShowingRecomputeTheSubtree) {
    Tree t("n(a(a1) b(b1))");
    auto root = makeRoot();
    root->addChild(t.top);
    t["a1"].set_visible(false);  // its own flag stays off throughout

    // The cases build on each other in one tree. After b and a are hidden only n is left, 10000;
    // showing b gives 10011 and showing a gives 11011, where a1 is still off by its own flag until
    // the last case.
    struct Case {
        const char* node;
        bool visible;
        const char* globallyVisible;  // of n a a1 b b1
    } cases[] = {
        {"n", false, "00000"}, {"n", true, "11011"}, {"b", false, "11000"}, {"a", false, "10000"},
        {"b", true, "10011"},  {"a", true, "11011"}, {"a1", true, "11111"},
    };
    for (const auto& c : cases) {
        t[c.node].set_visible(c.visible);
        std::string got;
        for (const char* n : {"n", "a", "a1", "b", "b1"}) got += t[n].get_globalVisible() ? '1' : '0';
        EXPECT_EQ(got, c.globallyVisible) << c.node << (c.visible ? " shown" : " hidden");
    }
}

TEST_F(ClipAttach, DetachedNodesAreNeverGloballyVisibleAndTheRootIsByItsOwnFlag) {
    auto n = named("n");
    EXPECT_FALSE(n->get_globalVisible());
    // Switching the flag off and on makes real changes, and even then a node without a root must
    // not turn visible.
    n->set_visible(false);
    n->set_visible(true);
    EXPECT_FALSE(n->get_globalVisible());
    auto root = makeRoot();
    EXPECT_TRUE(root->get_globalVisible());
    root->set_visible(false);
    EXPECT_FALSE(root->get_globalVisible());
}

TEST_F(ClipAttach, ANodeAddedAgainIsAttachedAgain) {
    auto root = makeRoot();
    auto n = named("n");
    EventLog log;
    log.watch(*n, {Event::ADDED_TO_ROOT, Event::REMOVED_FROM_ROOT});
    root->addChild(n);
    root->removeChild(n);
    root->addChild(n);
    // The removal has to reset the node completely, or the second add would find it attached and
    // announce nothing.
    EXPECT_EQ(log.text(), "n:added_TO_ROOT n:removed_from_root n:added_TO_ROOT");
    EXPECT_TRUE(n->get_globalVisible());
    EXPECT_EQ(n->get_root(), root.get());
}

TEST_F(ClipAttach, AddingToADetachedParentAttachesNothing) {
    auto p = named("p");
    auto n = named("n");
    EventLog log;
    log.watch(*n, {Event::ADDED_TO_ROOT});
    // The child is linked to p but p has no root, so neither a root nor an event may reach it yet.
    p->addChild(n);
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(n->get_root(), nullptr);
    auto root = makeRoot();
    // Attaching p later brings in the child it already had, which is announced only now.
    root->addChild(p);
    EXPECT_EQ(log.text(), "n:added_TO_ROOT");
}
