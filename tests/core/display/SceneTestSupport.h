#pragma once
// Shared helpers of the scene-graph tests: a recording back end per test,
// named nodes, a root, and a log of the tree events nodes receive.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/display/Clip.h"
#include "core/display/RecordingDisplayBackend.h"
#include "core/events/Listener.h"

namespace scene_test {

using core::display::Clip;
using core::events::Event;
using core::events::Listener;
using core::types::Ref;

inline Ref<Clip> named(const std::string& n) {
    auto c = Clip::create<Clip>();
    c->set_name(n);
    return c;
}

// A root node attached to itself, as the application root is.
inline Ref<Clip> makeRoot() {
    auto r = named("root");
    r->set_root(r.get());
    return r;
}

inline std::string nameOf(const Clip* c) {
    return c && c->get_name() ? *c->get_name() : "?";
}

// The names of the children, in order, as "a b c".
inline std::string childNames(const Clip& c) {
    std::string s;
    for (const auto& k : c.get_children()) {
        if (!s.empty()) s += ' ';
        s += nameOf(k.get());
    }
    return s;
}

// Records "<node>:<type>" for each of the four tree events a node gets, and
// runs an optional hook after recording. Listeners hold no node: the hook
// captures what it needs as plain pointers (the test holds the nodes).
class EventLog {
public:
    using Hook = std::function<void(Clip& node, const std::string& type)>;

    void watch(Clip& node,
               const std::vector<std::string>& types = {
                   Event::ADDED, Event::REMOVED, Event::ADDED_TO_ROOT, Event::REMOVED_FROM_ROOT}) {
        Clip* n = &node;
        for (const auto& t : types) {
            node.get_eventDispatcher()->addEventListener(
                t, Listener::of(nullptr, "log:" + t, [this, n, t](Event&) {
                    lines.push_back(nameOf(n) + ":" + t);
                    if (hook) hook(*n, t);
                }));
        }
    }
    // Every node of the subtree.
    void watchTree(Clip& node) {
        watch(node);
        for (const auto& c : node.get_children()) watchTree(*c);
    }
    std::string text() const {
        std::string s;
        for (const auto& l : lines) {
            if (!s.empty()) s += ' ';
            s += l;
        }
        return s;
    }
    void reset() { lines.clear(); }

    std::vector<std::string> lines;
    Hook hook;
};

// Headless before its base construction runs, as a board that is computed
// and never shown.
class Headless : public Clip {
    TOL_NODE_CLASS(Headless)

protected:
    void construct() override {
        set_abstractClass(true);
        Clip::construct();
    }
};

// Each test gets its own recording back end, installed for its duration.
class SceneTest : public ::testing::Test {
protected:
    core::display::RecordingDisplayBackend backend;
};

}  // namespace scene_test
