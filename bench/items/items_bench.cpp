#include <benchmark/benchmark.h>

#include "items/items.h"

namespace {

// A kit of 200 kinds: every block and catalogue item, topped up with ids that
// name nothing (a client may send anything).
Inventory big_kit() {
    Inventory kit;
    for (ItemId b = 0; b < ItemIds::BLOCK_COUNT; ++b) kit[b] = 1 + b % 7;
    for (ItemId id : Items::item_ids()) kit[id] = 1 + id % 13;
    for (ItemId extra = 300; kit.size() < 200; ++extra) kit[extra] = 2;
    return kit;
}

// The server prices every kit a client sends: target under 0.2 ms.
void BM_ValueOfInv(benchmark::State& state) {
    const Inventory kit = big_kit();
    Items::value_of(0);  // the value table is built once per run, not per kit
    for (auto _ : state) benchmark::DoNotOptimize(Items::value_of_inv(kit));
    state.SetItemsProcessed(state.iterations() * int64_t(kit.size()));
}
BENCHMARK(BM_ValueOfInv);

// The crafting panel asks every row each time it refreshes: target under 50 us.
void BM_CanCraftAll(benchmark::State& state) {
    const Inventory kit = big_kit();
    CraftState progress;
    for (ItemId id = 0; id < ItemIds::ID_LIMIT; ++id) progress.mark_crafted(id);
    const Stations all{.table = true, .furnace = true, .cutter = true, .stove = true};
    for (auto _ : state) {
        int craftable = 0;
        for (int k = 0; k < Items::RECIPE_COUNT; ++k) craftable += Items::can_craft(kit, k, all, progress);
        benchmark::DoNotOptimize(craftable);
    }
}
BENCHMARK(BM_CanCraftAll);

}  // namespace
