/*
 * Gives each test its own set of platform services and a bridge that writes down what reaches it.
 * A test fills the store and settings, provides the bridge, makes the wrapper and then calls
 * turn(), which delivers the finished load and lets the wrapper bind; events then land in the
 * bridge's list and the record in the store. The main queue and LOBBY_INDEX are shared by the
 * whole process, so they are reset around each test.
 */
#pragma once
// The analytics wrapper on the headless platform: an in-memory store,
// scripted random numbers, fixed settings, and a module loader whose
// statistics bytes yield a scripted bridge that records every call.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/profile/GameConfig.h"
#include "core/types/Function.h"
#include "core/types/Numbers.h"
#include "core/types/Object.h"
#include "platform/MainQueue.h"
#include "platform/headless/FixedSettings.h"
#include "platform/headless/HeadlessModuleLoader.h"
#include "platform/headless/MemoryStore.h"
#include "platform/headless/ScriptedRandom.h"
#include "statistics/Statistics.h"
#include "statistics/StatisticsMovieBytes.h"

namespace statistics_test {

using core::types::Function;
using core::types::make;
using core::types::Object;
using core::types::Ref;
using core::types::Value;
using statistics::Statistics;

// The bridge's calls as texts: "init(key,id,endpoint)", "applicationAdded",
// or the event name for "send".
struct ScriptedBridge {
    std::vector<std::string> calls;
    bool throwOnSend = false;
    bool throwOnInit = false;

    // Leaves out the two binding calls and keeps the order of the rest. The rfind with position 0
    // matches "init(" only at the start of a text.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c != "applicationAdded" && c.rfind("init(", 0) != 0) out.push_back(c);
        return out;
    }

    // The functions hold a pointer to this ScriptedBridge, so it must outlive every object made
    // here and stay at its address. Objects from several calls all record into the same list.
    Ref<Object> make() {
        auto root = core::types::make<Object>();
        root->set("init", Function::of([this](const std::vector<Value>& a) {
                      // A call with fewer than three arguments shows "-" as its endpoint, while a
                      // missing key or id makes at() throw.
                      const Ref<Object> options = a.size() > 2 ? a[2].asObject() : nullptr;
                      calls.push_back("init(" + a.at(0).toText() + "," +
                                      core::types::Numbers::toText(a.at(1).toNumber()) + "," +
                                      (options ? options->get("endpoint").toText() : "-") + ")");
                      if (throwOnInit) throw std::runtime_error("no client");
                      return Value(true);
                  }));
        root->set("send", Function::of([this](const std::vector<Value>& a) {
                      // Recorded before the throw, so a failed send still appears in the list;
                      // init does the same.
                      calls.push_back(a.at(0).toText());
                      if (throwOnSend) throw std::runtime_error("service gone");
                      return a.at(0);
                  }));
        root->set("applicationAdded", Function::of([this](const std::vector<Value>&) {
                      calls.push_back("applicationAdded");
                      return Value();
                  }));
        return root;
    }
};

class StatisticsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::MainQueue::instance().drain();
        app::profile::GameConfig::LOBBY_INDEX = 0;
    }
    void TearDown() override {
        // Completions left by the test run now, while the store, loader and bridge members they
        // may use still exist.
        platform::MainQueue::instance().drain();
        app::profile::GameConfig::LOBBY_INDEX = 0;
    }

    // The statistics bytes yield the scripted bridge.
    void provideBridge() {
        // The bridge object is made when the loader asks for it, not here, and holds on to this
        // fixture's bridge_.
        loader_.provide(statistics::StatisticsMovieBytes::data(), [this] { return bridge_.make(); });
    }
    // One turn of the main loop: completions of loads started before it.
    static void turn() { platform::MainQueue::instance().drain(); }
    // A wrapper whose bridge has bound.
    Ref<Statistics> bound() {
        // The order is fixed: bytes first, then the wrapper that starts the load, then the turn
        // that completes it. A record the wrapper should read must be stored before this call.
        provideBridge();
        auto s = make<Statistics>();
        turn();
        EXPECT_TRUE(s->isBound());
        return s;
    }
    void storeRecord(const std::string& text) { store_.put("tol_vane", Statistics::SAVE_NAME, text); }
    std::string record() { return store_.read("tol_vane", Statistics::SAVE_NAME).value_or("<none>"); }
    bool hasRecord() { return store_.read("tol_vane", Statistics::SAVE_NAME).has_value(); }

    platform::headless::MemoryStore store_;
    platform::headless::ScriptedRandom random_;
    platform::headless::FixedSettings settings_;
    platform::headless::HeadlessModuleLoader loader_;
    ScriptedBridge bridge_;

private:
    // The scopes come after the services they point to. Members are destroyed in reverse order, so
    // each scope ends before its service is gone.
    platform::Store::Scope store_scope_{&store_};
    platform::RandomSource::Scope random_scope_{&random_};
    platform::Settings::Scope settings_scope_{&settings_};
    platform::ModuleLoader::Scope loader_scope_{&loader_};
};

}  // namespace statistics_test
