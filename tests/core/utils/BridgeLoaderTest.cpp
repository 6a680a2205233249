/*
 * Follows a module from its bytes to the root object that BridgeLoader hands to a binding
 * callback. Calling load only starts the work: the result comes through the main queue, so a test
 * must call turn() before it looks for a root or an error. Failures end in a trace line that
 * begins with the service name and do not reach the caller as exceptions. The fixture puts a
 * headless loader in force for each test.
 */
#include "core/utils/BridgeLoader.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/utils/TraceCapture.h"
#include "platform/MainQueue.h"
#include "platform/headless/HeadlessModuleLoader.h"

namespace {

using core::types::make;
using core::types::Object;
using core::types::Ref;
using core::utils::BridgeLoader;
using platform::ModuleLoader;
using testing_support::TraceCapture;

// SetUp provides a module for kBytes only, so a load of kOther fails.
const unsigned char kBytes[] = {1, 2, 3};
const unsigned char kOther[] = {4, 5};

class BridgeLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The queue is shared by the whole process. Work left over from another test could refer
        // to objects that are gone, so it is emptied both before and after.
        platform::MainQueue::instance().drain();
        loader_.provide(ModuleLoader::Bytes(kBytes, sizeof kBytes), [this] { return root_; });
    }
    void TearDown() override { platform::MainQueue::instance().drain(); }
    static void turn() { platform::MainQueue::instance().drain(); }

    platform::headless::HeadlessModuleLoader loader_;
    Ref<Object> root_ = make<Object>();
    // Declared after loader_ and therefore destroyed before it, so the loader is never in force
    // once it is gone.
    ModuleLoader::Scope in_force_{&loader_};
};

TEST_F(BridgeLoaderTest, TheRootArrivesOnALaterTurnInTheDomainAskedFor) {
    for (auto domain : {ModuleLoader::Domain::Fresh, ModuleLoader::Domain::Application}) {
        BridgeLoader bridge("svc");
        Ref<Object> got;
        bridge.load(ModuleLoader::Bytes(kBytes, sizeof kBytes), domain, [&](const Ref<Object>& r) { got = r; });
        EXPECT_FALSE(got);
        EXPECT_TRUE(bridge.pending());
        EXPECT_EQ(loader_.requests().back().domain, domain);
        turn();
        EXPECT_EQ(got, root_);
        EXPECT_FALSE(bridge.pending());
    }
}

TEST_F(BridgeLoaderTest, AFailedLoadIsTracedAndNeverBinds) {
    BridgeLoader bridge("svc");
    TraceCapture trace;
    bool bound = false;
    bridge.load(ModuleLoader::Bytes(kOther, sizeof kOther), ModuleLoader::Domain::Fresh, [&](auto&) { bound = true; });
    turn();
    EXPECT_FALSE(bound);
    EXPECT_FALSE(bridge.pending());
    EXPECT_EQ(trace.count("svc: the bridge module did not load (not a shared object)"), 1u);
}

TEST_F(BridgeLoaderTest, AThrowingBindingIsTracedAndDropped) {
    BridgeLoader bridge("svc");
    TraceCapture trace;
    // The exception must be caught inside the turn; if it escaped, turn() would throw and fail the
    // test.
    bridge.load(ModuleLoader::Bytes(kBytes, sizeof kBytes), ModuleLoader::Domain::Fresh,
                [](auto&) { throw std::runtime_error("bad root"); });
    turn();
    EXPECT_EQ(trace.count("svc: binding the bridge failed: bad root"), 1u);
}

// Gone loader, or a later load: the completion finds nobody and is dropped;
// a binding that ends its own loader is safe.
TEST_F(BridgeLoaderTest, OnlyTheLiveLatestLoadCompletes) {
    int first = 0, second = 0;
    {
        // Destroyed at the end of this block with its load still queued, so its callback must not
        // run later.
        BridgeLoader gone("svc");
        gone.load(ModuleLoader::Bytes(kBytes, sizeof kBytes), ModuleLoader::Domain::Fresh, [&](auto&) { ++first; });
    }
    BridgeLoader bridge("svc");
    bridge.load(ModuleLoader::Bytes(kBytes, sizeof kBytes), ModuleLoader::Domain::Fresh, [&](auto&) { ++first; });
    // Replaces the load just started on the same bridge: one turn delivers to second and leaves
    // first at 0.
    bridge.load(ModuleLoader::Bytes(kBytes, sizeof kBytes), ModuleLoader::Domain::Fresh, [&](auto&) { ++second; });
    auto owned = std::make_unique<BridgeLoader>("own");
    // The callback destroys the loader that is calling it, so that loader may not touch its own
    // members once the binding returns.
    owned->load(ModuleLoader::Bytes(kBytes, sizeof kBytes), ModuleLoader::Domain::Fresh, [&](auto&) { owned.reset(); });
    turn();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(owned);
}

TEST_F(BridgeLoaderTest, WithoutALoaderTheServiceIsOff) {
    // Overrides the fixture's loader with none for the rest of this test.
    ModuleLoader::Scope none(nullptr);
    TraceCapture trace;
    BridgeLoader bridge("svc");
    bridge.load(ModuleLoader::Bytes(kBytes, sizeof kBytes), ModuleLoader::Domain::Fresh, [](auto&) { FAIL(); });
    turn();
    EXPECT_FALSE(bridge.pending());
    EXPECT_EQ(trace.count("svc: no module loader"), 1u);
}

}  // namespace
