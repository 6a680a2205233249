// Attachment under random handlers: random trees, and handlers on attach,
// detach, "added" and "removed" that add, remove, re-parent and reorder
// nodes at random. After every operation of the test, each node is attached
// exactly when its chain of parents reaches the root, and on every node
// "added_TO_ROOT" and "removed_from_root" alternate. Run under
// AddressSanitizer as well.

#include <cstdint>
#include <random>
#include <sstream>

#include "SceneTestSupport.h"
#include "core/events/Event.h"

using namespace scene_test;

namespace {

// Keeps a random tree and a record of what each node last announced. The constructor builds the
// forest with recording listeners in place, step() runs one operation whose events may start
// further ones inside the listeners, and check() compares every node with its chain of parents.
// One generator drives all choices, so a seed repeats its sequence in the same build.
class World {
public:
    explicit World(uint32_t seed) : rng_(seed) {
        root_ = makeRoot();
        const int n = 6 + pick(10);
        for (int i = 0; i < n; ++i) make();
        // A random forest: each node under an earlier one, the root or none.
        for (size_t i = 0; i < nodes_.size(); ++i) {
            // The range is 0 to i + 1: 0 leaves the node detached, 1 means the root, and k from 2
            // on means node k - 2. For i = 3 the highest value, 4, gives node 2, so a parent
            // always comes earlier in the list and no cycle can form.
            const int at = pick(static_cast<int>(i) + 2);
            if (at == 0) continue;
            Clip& parent = at == 1 ? *root_ : *nodes_[at - 2];
            parent.addChild(nodes_[i]);
        }
    }
    ~World() {
        // Detach everything, so that no global tick keeps a node.
        handlers_ = false;
        // With handlers off, a listener called here only records and cannot re-attach a node
        // during the tear-down.
        root_->set_root(nullptr);
    }

    // One operation of the test; handlers may do up to `budget` more.
    void step(int budget) {
        // The budget is shared by all nesting depths of one step. With 6, act() runs at most 7
        // times, which also bounds the recursion.
        budget_ = budget;
        act();
    }

    // Whether the state after an operation is the one the rule gives.
    std::string check() const {
        std::ostringstream bad;
        // Double announcements noted by the listeners are never cleared, so once one occurs every
        // later check fails too.
        bad << failures_.str();
        for (const auto& n : nodes_) {
            const bool reaches = chainReachesRoot(*n);
            const bool attached = n->get_root() == root_.get();
            if (n->get_root() && !attached) bad << nameOf(n.get()) << " has another root; ";
            if (reaches != attached)
                bad << nameOf(n.get()) << (attached ? " attached off the root's tree; " : " detached on the root's tree; ");
            if (announced(*n) != attached)
                bad << nameOf(n.get()) << " last announced " << (announced(*n) ? "attach" : "detach") << "; ";
            // No operation here hides a node, so global visibility must equal attachment.
            if (n->get_globalVisible() != attached) bad << nameOf(n.get()) << " visibility; ";
            // make() sets every node playing, so each must listen for the global tick exactly
            // while attached. The lookup uses a fresh binding, which has to match the one the node
            // registered itself.
            const bool ticks = core::events::Event::event_dispatcher()->hasEventListener(
                Event::ANIMATION, Listener::bind(n.get(), &Clip::event_play));
            if (ticks != attached) bad << nameOf(n.get()) << (ticks ? " ticks detached; " : " attached, no tick; ");
            if (Clip* p = n->get_parent(); p && p->getChildIndex(n.get()) < 0)
                bad << nameOf(n.get()) << " has a parent that does not list it; ";
        }
        return bad.str();
    }

    void enableHandlers() { handlers_ = true; }

private:
    // Gives 0 to n - 1. n must be above zero, as the remainder by zero is undefined.
    int pick(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }

    Ref<Clip> make() {
        auto n = named("n" + std::to_string(nodes_.size()));
        n->play();  // attached, it ticks
        nodes_.push_back(n);
        // The record needs its entry before watch() runs, because the listeners index it by the
        // node's position.
        announced_.push_back(false);
        watch(*n, nodes_.size() - 1);
        return n;
    }

    bool announced(const Clip& n) const {
        for (size_t i = 0; i < nodes_.size(); ++i)
            if (nodes_[i].get() == &n) return announced_[i];
        return false;
    }

    // A parent that does not list the child breaks the chain, so a half-made link counts as not
    // reaching the root.
    bool chainReachesRoot(const Clip& n) const {
        const Clip* c = &n;
        while (const Clip* p = c->get_parent()) {
            if (p->getChildIndex(c) < 0) return false;
            c = p;
        }
        return c == root_.get();
    }

    void watch(Clip& node, size_t index) {
        auto on = [this, index](const char* type) {
            return Listener::of(nullptr, std::string("prop:") + type, [this, index, type](Event&) {
                const std::string t = type;
                // Compared as strings, so the text decides and not the pointer.
                if (t == Event::ADDED_TO_ROOT) {
                    if (announced_[index]) failures_ << nameOf(nodes_[index].get()) << " attach twice; ";
                    announced_[index] = true;
                } else if (t == Event::REMOVED_FROM_ROOT) {
                    if (!announced_[index]) failures_ << nameOf(nodes_[index].get()) << " detach twice; ";
                    announced_[index] = false;
                }
                // The record is already up to date here, so events fired by the nested operation
                // are judged against the right state. The budget drops before act() is called;
                // otherwise nested handlers could recurse without end.
                if (handlers_ && budget_ > 0 && pick(2) == 0) {
                    --budget_;
                    act();
                }
            });
        };
        for (const char* t : {Event::ADDED, Event::REMOVED, Event::ADDED_TO_ROOT, Event::REMOVED_FROM_ROOT})
            node.get_eventDispatcher()->addEventListener(t, on(t));
    }

    Clip& any(bool withRoot) {
        // The extra index, one past the last node, stands for the root.
        const int n = static_cast<int>(nodes_.size()) + (withRoot ? 1 : 0);
        const int i = pick(n);
        return i == static_cast<int>(nodes_.size()) ? *root_ : *nodes_[i];
    }

    void act() {
        switch (pick(7)) {
        case 0:
        case 1: {  // add or re-parent, never below itself
            Clip& parent = any(true);
            Clip& child = any(false);
            // The walk starts at the parent itself, so it also rejects adding a node to itself.
            for (const Clip* p = &parent; p; p = p->get_parent())
                if (p == &child) return;
            parent.addChild(Ref<Clip>(&child));
            break;
        }
        case 2:
            any(false).remove();
            break;
        case 3: {
            Clip& parent = any(true);
            // The index may be one past the last child, and is 0 for a childless parent, so
            // removal at an index with no child is tried as well.
            parent.removeChildAt(pick(parent.get_numChildren() + 1));
            break;
        }
        case 4: {
            Clip& parent = any(true);
            if (parent.get_numChildren() > 0)
                parent.setChildIndex(parent.get_children()[pick(parent.get_numChildren())],
                                     pick(parent.get_numChildren()));
            break;
        }
        case 5:
            // The parent is chosen before make() runs, so the new node cannot become its own
            // parent. The cap keeps trees small however many handlers add nodes.
            if (nodes_.size() < 24) any(true).addChild(make());
            break;
        default:
            if (pick(4) == 0) any(false).clear();
            break;
        }
    }

    std::mt19937 rng_;
    Ref<Clip> root_;
    // Holds every node for the whole run: a removed one stays alive and its index stays valid.
    std::vector<Ref<Clip>> nodes_;
    std::vector<bool> announced_;
    std::ostringstream failures_;
    bool handlers_ = false;
    int budget_ = 0;
};

}  // namespace

using ClipAttachProperty = SceneTest;

TEST_F(ClipAttachProperty, AttachmentFollowsTheParentChainAndAnnouncementsAlternate) {
    int failures = 0;
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
        World w(seed);
        std::string bad = w.check();
        w.enableHandlers();
        // A seed stops at its first bad step, since later states would only repeat or blur the
        // cause.
        for (int step = 0; step < 40 && bad.empty(); ++step) {
            w.step(6);
            bad = w.check();
            if (!bad.empty()) bad = "step " + std::to_string(step) + ": " + bad;
        }
        // Each failing seed is counted, but only the first five are described.
        if (!bad.empty() && ++failures <= 5) ADD_FAILURE() << "seed " << seed << ", " << bad;
    }
    EXPECT_EQ(failures, 0);
}
