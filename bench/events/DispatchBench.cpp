// Dispatch of one event to many listeners, each a bound method of its own
// object.

#include <benchmark/benchmark.h>

#include <vector>

#include "core/events/EventDispatcher.h"

namespace {

using core::events::Event;
using core::events::EventDispatcher;
using core::events::Listener;
using core::types::make;
using core::types::Ref;
using core::types::RefCounted;

class Counter : public RefCounted {
public:
    void onEvent(Event&) { ++hits; }
    long hits = 0;
};

struct Listeners {
    explicit Listeners(long n) {
        for (long i = 0; i < n; ++i) {
            counters.push_back(make<Counter>());
            d->addEventListener(Event::UPDATE, Listener::bind(counters.back(), &Counter::onEvent));
        }
    }
    Ref<EventDispatcher> d = make<EventDispatcher>();
    std::vector<Ref<Counter>> counters;
};

void BM_DispatchToListeners(benchmark::State& state) {
    Listeners l(state.range(0));
    auto e = make<Event>(Event::UPDATE);
    for (auto _ : state) l.d->invoke(e);
    benchmark::DoNotOptimize(l.counters[0]->hits);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DispatchToListeners)->Arg(1000);

// The same with a fresh event each time, as the frame loop dispatches.
void BM_DispatchFreshEvent(benchmark::State& state) {
    Listeners l(state.range(0));
    for (auto _ : state) l.d->invoke(make<Event>(Event::UPDATE));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DispatchFreshEvent)->Arg(1000);

}  // namespace
