// Lazy matrices and bounds: moving one node of a 1,000-node tree and reading
// a leaf's global box, against recomputing every matrix and box of the tree
// from scratch and reading the same box.

#include <benchmark/benchmark.h>

#include <vector>

#include "core/display/Clip.h"

namespace {

using core::display::Clip;
using core::types::Ref;

// A tree of 1,000 nodes, three children per node, every one placed, turned
// and scaled a little. No back end is installed: the model only.
struct Scene {
    Scene() {
        nodes.push_back(Clip::create<Clip>());
        for (int i = 1; i < 1000; ++i) {
            auto n = Clip::create<Clip>();
            n->set_x(i % 13);
            n->set_y(i % 7);
            n->set_rotation(i % 5 == 0 ? 15 : 0);
            n->set_scaleX(i % 11 == 0 ? 1.25 : 1);
            nodes[(i - 1) / 3]->addChild(n);
            nodes.push_back(n);
        }
        top()->get_rect();
    }
    Clip* top() { return nodes[0].get(); }
    Clip* leaf() { return nodes.back().get(); }
    std::vector<Ref<Clip>> nodes;
};

void BM_MoveOneNodeThenReadALeafsGlobalBox(benchmark::State& state) {
    Scene s;
    // A node on the leaf's own path, three levels down.
    Clip* moved = s.leaf();
    for (int i = 0; i < 3; ++i) moved = moved->get_parent();
    double x = 0;
    for (auto _ : state) {
        moved->set_x(x = x == 0 ? 1 : 0);
        benchmark::DoNotOptimize(s.leaf()->get_global_rect()->max_x);
    }
}
BENCHMARK(BM_MoveOneNodeThenReadALeafsGlobalBox);

void BM_RecomputeTheWholeTreeThenReadALeafsGlobalBox(benchmark::State& state) {
    Scene s;
    for (auto _ : state) {
        // Every matrix and every box from scratch.
        for (const auto& n : s.nodes) n->dropCaches();
        benchmark::DoNotOptimize(s.top()->get_rect().max_x);
        benchmark::DoNotOptimize(s.leaf()->get_global_rect()->max_x);
    }
}
BENCHMARK(BM_RecomputeTheWholeTreeThenReadALeafsGlobalBox);

}  // namespace
