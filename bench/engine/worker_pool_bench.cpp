#include <benchmark/benchmark.h>

#include <vector>

#include "engine/pool/worker_pool.h"

// Submit-and-complete overhead of an empty job, in batches of 64.
static void BM_PoolEmptyJob(benchmark::State& state) {
    engine::WorkerPool pool(4);
    std::vector<engine::TaskId> ids(64);
    for (auto _ : state) {
        for (auto& id : ids) id = pool.submit("empty", [] {});
        for (auto id : ids) pool.wait(id);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(ids.size()));
}
BENCHMARK(BM_PoolEmptyJob)->UseRealTime();

// A single job's round trip: submit, then wait for it.
static void BM_PoolRoundTrip(benchmark::State& state) {
    engine::WorkerPool pool(4);
    for (auto _ : state) pool.wait(pool.submit("empty", [] {}));
}
BENCHMARK(BM_PoolRoundTrip)->UseRealTime();
