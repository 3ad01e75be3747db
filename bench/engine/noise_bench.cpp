/*
 * Times one fractal noise sample per iteration for two kinds of noise, with the octave count taken
 * from the benchmark's argument. The sample point drifts a little on each pass so the calls
 * differ, and the running sum is consumed after the loop so the compiler can't drop them.
 */
#include <benchmark/benchmark.h>

#include "engine/noise/noise.h"

// ns per fractal 3D simplex sample at the planet's scale, for 1, 3 and 5 octaves.
static void BM_SimplexFractal3D(benchmark::State& state) {
    const engine::Noise n({engine::NoiseKind::Simplex, 1337, 0.006, int(state.range(0)), 2.0, 0.5});
    double x = 0.0, sum = 0.0;
    for (auto _ : state) {
        sum += n.get3(2999.0 + x, 17.0 - x, 420.0 + x * 0.5);
        x += 0.37;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SimplexFractal3D)->Arg(1)->Arg(3)->Arg(5);

static void BM_PerlinFractal3D(benchmark::State& state) {
    const engine::Noise n({engine::NoiseKind::Perlin, 1854, 0.045, int(state.range(0)), 2.0, 0.5});
    double x = 0.0, sum = 0.0;
    for (auto _ : state) {
        sum += n.get3(2999.0 + x, 17.0 - x, 420.0 + x * 0.5);
        x += 0.37;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_PerlinFractal3D)->Arg(2);
