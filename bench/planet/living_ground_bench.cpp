// The living ground: dressing one chunk with plants, one step of the water
// flow (60 cells) and one frame of the cave darkness.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "planet/block_access.h"
#include "planet/chunk_index.h"
#include "planet/edit_journal.h"
#include "planet/flora.h"
#include "planet/sky_openness.h"
#include "planet/terrain.h"
#include "planet/water_flow.h"
#include "sky/planet_table.h"

namespace {

struct BenchChunk {
    const char* label;
    int planet;
    ChunkKey key;
};

constexpr BenchChunk GRASS_CHUNKS[] = {
    {"terra_spawn", 0, {4, 136, 136}},
    {"terra_sea", 0, {4, 163, 112}},
    {"arida_halls", 1, {4, 136, 136}},
};

void BM_BuildGrass(benchmark::State& state, BenchChunk c) {
    const PlanetProfile p = PlanetTable::profile_of(c.planet);
    Terrain terrain(1);
    terrain.load_planet(p, p.seed);
    std::optional<GenResult> g = terrain.gen_chunk_data(terrain.noise(1), c.key.face, c.key.ci, c.key.cj);
    const Flora flora(p, p.seed);
    size_t plants = 0;
    for (auto _ : state) {
        const FloraScatter s = flora.dress(c.key, g->data.data(), g->max_y);
        plants = s.instance_count();
        benchmark::DoNotOptimize(plants);
    }
    state.counters["plants"] = double(plants);
}

// The measured writes wake nothing: the bench times the write alone.
struct Sink final : BlockWriteSink {
    void mark_dirty(const ChunkKey&) override {}
    void plants_dirty(const ChunkKey&) override {}
    void water_disturb(int, int, int, int) override {}
    void grass_spread_disturb(int, int, int, int) override {}
};

// Loaded flat chunks of stone around face 4's chunk (100, 100).
struct Ground {
    ChunkIndex index;
    EditJournal journal;
    Sink sink;
    BlockAccess blocks{index, journal, sink};
    std::map<ChunkKey, std::vector<uint8_t>> data;
    std::map<ChunkKey, int> max_y;

    explicit Ground(int ground) {
        journal.set_active("bench");
        for (int cj = 96; cj <= 104; ++cj)
            for (int ci = 96; ci <= 104; ++ci) {
                const ChunkKey k{4, ci, cj};
                std::vector<uint8_t>& d = data[k];
                d.assign(Geom::CHUNK_CELLS, 0);
                for (int col = 0; col < 256; ++col)
                    for (int y = 0; y <= ground; ++y) d[size_t(col) * 128 + size_t(y)] = Vox::STONE;
                max_y[k] = ground;
                index.put(k, d.data(), &max_y[k]);
            }
    }
    void put(int i, int j, int y, int blk) {
        const ChunkCells* c = index.find(ChunkKey{4, i / 16, j / 16});
        c->data[Geom::cidx(i & 15, j & 15, y)] = uint8_t(blk);
    }
    void box(int i0, int i1, int j0, int j1, int y0, int y1, int blk) {
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
                for (int y = y0; y <= y1; ++y) put(i, j, y, blk);
    }
};

constexpr int C = 1608;
constexpr int SEA = 58;

// A 30 x 30 x 6 cave beside a sea held back by a wall, breached.
void breach(Ground& g, WaterFlow& flow) {
    g.box(C - 60, C - 1, C - 40, C + 40, 40, SEA, Vox::WATER);
    g.box(C, C, C - 40, C + 40, 40, 70, Vox::STONE);
    g.box(C + 1, C + 30, C - 15, C + 14, 45, 50, Vox::AIR);
    g.put(C, C, 50, Vox::AIR);
    flow.clear();
    flow.disturb(g.blocks, 4, C, C, 50);
}

void BM_WaterStep(benchmark::State& state) {
    Ground g(70);
    WaterFlow flow;
    breach(g, flow);
    // The whole flood once, for its peak queue and its length in steps.
    int steps = 0;
    while (!flow.idle()) {
        flow.update(WaterFlow::PERIOD, g.blocks, SEA);
        ++steps;
    }
    const double peak = double(flow.peak_queue());
    breach(g, flow);
    for (auto _ : state) {
        if (flow.idle()) {
            state.PauseTiming();
            breach(g, flow);
            state.ResumeTiming();
        }
        flow.update(WaterFlow::PERIOD, g.blocks, SEA);
    }
    state.counters["peak_queue"] = peak;
    state.counters["flood_steps"] = double(steps);
}

// One frame in a sealed cave 20 steps from anything open, where the search
// keeps running: the dearest case the measure has.
void BM_CaveDarkness(benchmark::State& state) {
    Ground g(100);
    g.box(C - 6, C + 6, C - 6, C + 6, 60, 64, Vox::AIR);
    SkyOpenness s(g.blocks);
    const glm::dvec3 eye = Geom::direction(4, C + 0.5, C + 0.5) * (Geom::layer_radius(61) + 1.6);
    const glm::dvec3 up = glm::normalize(eye);
    int64_t serial = 0;
    std::vector<double> times;
    times.reserve(1 << 20);
    uint64_t worst_reads = 0;
    for (auto _ : state) {
        // A block write every frame: no sweep is ever skipped.
        const uint64_t r0 = s.reads();
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(s.update(1.0 / 60.0, eye, up, ++serial));
        const double dt = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (times.size() < times.capacity()) times.push_back(dt);
        worst_reads = std::max(worst_reads, s.reads() - r0);
    }
    // The slowest frames; the very last ones are the machine's scheduler.
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        state.counters["p999_ms"] = times[std::min(times.size() - 1, times.size() * 999 / 1000)];
        state.counters["worst_ms"] = times.back();
    }
    state.counters["worst_reads"] = double(worst_reads);
    state.counters["reads"] = benchmark::Counter(double(s.reads()), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK_CAPTURE(BM_BuildGrass, terra_spawn, GRASS_CHUNKS[0])->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildGrass, terra_sea, GRASS_CHUNKS[1])->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildGrass, arida_halls, GRASS_CHUNKS[2])->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaterStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CaveDarkness)->Unit(benchmark::kMicrosecond);
