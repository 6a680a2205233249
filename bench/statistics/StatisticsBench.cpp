// The main thread's cost of one analytics event: the wrapper's name, the
// bridge module's hand-off to its client's queue, and the whole record
// written to the desktop store (a durable replace: temporary file, flush,
// rename, flush of the folder). The store lives in a temporary data
// directory; the module is loaded from its bytes, its client posting to a
// collector on 127.0.0.1 that answers at once.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <string>

#include "app/profile/GameConfig.h"
#include "core/utils/DataUtils.h"
#include "platform/MainQueue.h"
#include "platform/headless/FixedSettings.h"
#include "platform/headless/ScriptedRandom.h"
#include "platform/sdl/DlModuleLoader.h"
#include "platform/sdl/FileStore.h"
#include "statistics/Statistics.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

namespace {

using core::types::make;
using core::types::Ref;
using statistics::Statistics;

// The desktop services of one run, in a temporary data directory.
class Run {
public:
    explicit Run(bool withCollector) {
        ::setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
        if (withCollector) {
            settings_.set(platform::Settings::Key::AnalyticsEndpoint, server_.url("/e"));
            settings_.set(platform::Settings::Key::AnalyticsApiKey, "0123456789abcdef0123456789abcdef");
        }
        stats_ = make<Statistics>();
        while (!stats_->isBound()) {
            platform::MainQueue::instance().wait(std::chrono::milliseconds(10));
            platform::MainQueue::instance().drain();
        }
    }
    ~Run() {
        stats_.reset();
    }
    Statistics& stats() { return *stats_; }

private:
    support::TempDir dir_{"tol_statistics_bench"};
    support::LoopbackRecordingServer server_;
    platform::sdl::FileStore store_;
    platform::headless::ScriptedRandom random_{0.5};
    platform::headless::FixedSettings settings_;
    platform::sdl::DlModuleLoader loader_;
    platform::Store::Scope store_scope_{&store_};
    platform::RandomSource::Scope random_scope_{&random_};
    platform::Settings::Scope settings_scope_{&settings_};
    platform::ModuleLoader::Scope loader_scope_{&loader_};
    Ref<Statistics> stats_;
};

// One event sent through the bound bridge, with its record save.
void BM_EventWithSave(benchmark::State& state) {
    Run run(state.range(0) != 0);
    for (auto _ : state) run.stats().pressedPush();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EventWithSave)->Arg(1)->Arg(0)->ArgNames({"collector"})->Unit(benchmark::kMicrosecond);

// The record save alone, for the share of the store.
void BM_RecordSave(benchmark::State& state) {
    Run run(false);
    for (auto _ : state) run.stats().save();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordSave)->Unit(benchmark::kMicrosecond);

}  // namespace
