#pragma once
// The program started on the headless platform with scripted input, and
// helpers to put nodes with a size on its root and to log what they hear.
// The window is 640 x 1136 and stretched, so window pixels are design units.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StartupFixture.h"
#include "core/display/Clip.h"
#include "core/events/Listener.h"
#include "core/events/MouseEvent.h"
#include "platform/headless/HeadlessInput.h"

namespace test_core {

class InputFixture : public StartupFixture {
protected:
    using Clip = core::display::Clip;
    template <class T>
    using Ref = core::types::Ref<T>;

    void SetUp() override {
        StartupFixture::SetUp();
        boot();
        ASSERT_TRUE(core::Stage::root);
        // The root timeline stands still, so that no frame of it takes away
        // the nodes the tests put on the root.
        core::Stage::root->stop();
        // A full-screen backdrop, so that the root's own box covers the
        // window.
        backdrop = box(0, 0, 640, 1136);
        core::Stage::root->addChild(backdrop);
    }

    // Gives `node` the own bounds (0, 0)-(w, h) (an empty child at the far
    // corner) and places it at (x, y).
    template <class T>
    static Ref<T> sized(Ref<T> node, double x, double y, double w, double h) {
        node->addChild(Clip::create<Clip>());
        node->get_children().back()->set_x(w);
        node->get_children().back()->set_y(h);
        node->set_x(x);
        node->set_y(y);
        return node;
    }
    static Ref<Clip> box(double x, double y, double w, double h, const std::string& name = "") {
        auto c = sized(Clip::create<Clip>(), x, y, w, h);
        if (!name.empty()) c->set_name(name);
        return c;
    }

    static Clip* rootNode() { return core::Stage::root.get(); }

    // Logs "<name>:<type>" for each type the node hears on its dispatcher.
    void listen(Clip& node, const std::vector<std::string>& types) {
        const std::string name = node.get_name() ? *node.get_name() : "?";
        for (const auto& t : types)
            node.get_eventDispatcher()->addEventListener(
                t, core::events::Listener::of(nullptr, "log " + name + t,
                                              [this, name, t](core::events::Event&) { log.push_back(name + ":" + t); }));
    }
    void listenPointer(Clip& node) {
        using core::events::MouseEvent;
        listen(node, {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK});
    }

    // One display frame, 1/60 s after the last one: the ticks, then hover.
    void frame() { frameAt(now += 1000.0 / 60); }

    platform::headless::HeadlessInput input{stage};
    platform::Input::Scope input_scope{&input};
    Ref<Clip> backdrop;
    std::vector<std::string> log;
    double now = 0;
};

}  // namespace test_core
