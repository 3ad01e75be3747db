// Synthesis speed of the sound library. Goals: every generator makes at least
// 200 seconds of sound per second of work on one core (counter rt_factor), and
// the whole prewarm table builds in under 150 ms on one thread.
#include <benchmark/benchmark.h>

#include <string>

#include "audio/sfx.h"
#include "audio/sfx_catalog.h"

namespace {

void BM_SfxGenerator(benchmark::State& state, const SfxGeneratorRow* row) {
    double seconds_made = 0.0;
    int64_t seed = 0;
    for (auto _ : state) {
        const engine::PcmStream s = row->build(seed++ % 4, row->default_kind);
        seconds_made += s.length_seconds();
        benchmark::DoNotOptimize(s.samples().data());
    }
    state.counters["rt_factor"] = benchmark::Counter(seconds_made, benchmark::Counter::kIsRate);
}

void BM_PrewarmTable(benchmark::State& state) {
    for (auto _ : state) {
        Sfx sfx;  // empty caches every time, so every row is built
        for (int i = 0; i < Sfx::PREWARM_ROWS; ++i) sfx.prewarm(i);
        benchmark::DoNotOptimize(sfx.memo_size());
    }
}

const bool registered = [] {
    for (const SfxGeneratorRow& row : SfxCatalog::rows())
        benchmark::RegisterBenchmark(("BM_SfxGenerator/" + std::string(row.name)).c_str(), BM_SfxGenerator, &row)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_PrewarmTable", BM_PrewarmTable)->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
