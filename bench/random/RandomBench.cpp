#include <benchmark/benchmark.h>

#include "core/types/RandomGenerator.h"

using core::types::RandomGenerator;

// One million draws of the seeded generator, as a match's streams make them.
static void BM_NextIntMillion(benchmark::State& state) {
    RandomGenerator g(1);
    for (auto _ : state) {
        int32_t acc = 0;
        for (int i = 0; i < 1000000; ++i) acc ^= g.nextInt();
        benchmark::DoNotOptimize(acc);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_NextIntMillion)->Unit(benchmark::kMillisecond);

// The same count through getRange, the board's usual draw.
static void BM_GetRangeMillion(benchmark::State& state) {
    RandomGenerator g(1);
    for (auto _ : state) {
        int32_t acc = 0;
        for (int i = 0; i < 1000000; ++i) acc += g.getRange(0, 6);
        benchmark::DoNotOptimize(acc);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_GetRangeMillion)->Unit(benchmark::kMillisecond);
