#pragma once
// A tiny node tree for dispatch tests: each node owns a dispatcher and logs
// its name when one of its listeners runs.

#include <memory>
#include <string>
#include <vector>

#include "core/events/EventDispatcher.h"

namespace test_events {

using core::events::Event;
using core::events::EventDispatcher;
using core::events::IEventNode;
using core::events::Listener;
using core::types::make;
using core::types::Ref;

using Log = std::vector<std::string>;

class FakeNode : public IEventNode {
public:
    FakeNode(std::string name, std::shared_ptr<Log> log) : name(std::move(name)), log(std::move(log)) {
        dispatcher = make<EventDispatcher>(this);
    }
    ~FakeNode() override { dispatcher->detachOwner(); }

    IEventNode* eventNodeParent() const override { return up; }
    std::size_t eventNodeChildCount() const override { return kids.size(); }
    IEventNode* eventNodeChildAt(std::size_t i) const override { return i < kids.size() ? kids[i].get() : nullptr; }
    EventDispatcher* eventNodeDispatcher() const override { return dispatcher.get(); }

    Ref<FakeNode> add(const std::string& childName) {
        auto c = make<FakeNode>(childName, log);
        c->up = this;
        kids.push_back(c);
        return c;
    }
    void removeChildAt(std::size_t i) {
        kids[i]->up = nullptr;
        kids.erase(kids.begin() + static_cast<long>(i));
    }
    // Listens to the type on its own dispatcher with `onEvent`.
    void listen(const std::string& type) { dispatcher->addEventListener(type, Listener::bind(this, &FakeNode::onEvent)); }
    void onEvent(Event& e) {
        log->push_back(name);
        if (hook) hook(e);
    }

    std::string name;
    std::shared_ptr<Log> log;
    FakeNode* up = nullptr;
    std::vector<Ref<FakeNode>> kids;
    Ref<EventDispatcher> dispatcher;
    std::function<void(Event&)> hook;
};

}  // namespace test_events
