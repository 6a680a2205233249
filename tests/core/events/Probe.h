#pragma once
// A ref-counted listener owner for dispatcher tests: logs its name, runs an
// optional action on its first call, and reports its destruction.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/EventData.h"
#include "core/events/Listener.h"

namespace test_events {

class Probe : public core::types::RefCounted {
public:
    Probe(std::string name, std::shared_ptr<std::vector<std::string>> log, bool* destroyed = nullptr)
        : name(std::move(name)), log(std::move(log)), destroyed(destroyed) {}
    ~Probe() override {
        if (destroyed) *destroyed = true;
    }

    void hit(core::events::Event& e) {
        log->push_back(name);
        ++calls;
        if (calls == 1 && onFirst) onFirst(e);
    }
    void other(core::events::Event&) { log->push_back(name + "-other"); }
    void data(core::events::EventData& e) { log->push_back(name + ":" + e.data.toText()); }

    core::events::Listener listener() { return core::events::Listener::bind(this, &Probe::hit); }

    std::string name;
    std::shared_ptr<std::vector<std::string>> log;
    bool* destroyed;
    int calls = 0;
    std::function<void(core::events::Event&)> onFirst;
};

class DerivedProbe : public Probe {
public:
    using Probe::Probe;
};

}  // namespace test_events
