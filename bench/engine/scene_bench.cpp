#include <benchmark/benchmark.h>

#include <memory>

#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"

// 5000 children of one name added under a node inside the tree, as drops,
// props and mobs gather under their holder: each gets its numbered name
// ("Drop", "Drop2", ...). Goal: under 20 ms.
static void BM_AddChildren5000(benchmark::State& state) {
    engine::SceneTree tree;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Node* holder = tree.root()->add_child(std::make_unique<engine::Node>("Holder"));
        state.ResumeTiming();
        for (int k = 0; k < 5000; ++k) holder->add_child(std::make_unique<engine::Node>("Drop"));
        benchmark::DoNotOptimize(holder->child(4999));
        state.PauseTiming();
        tree.root()->remove_child(holder);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_AddChildren5000)->Unit(benchmark::kMillisecond);
