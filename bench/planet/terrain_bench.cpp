// Chunk generation speed: one chunk on one core, and the first view square of
// a player (19 x 19 chunks) on the four workers of the chunk pipeline.
#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/pool/worker_pool.h"
#include "planet/terrain.h"
#include "sky/planet_table.h"

namespace {

struct BenchChunk {
    const char* label;
    int planet;
    ChunkKey key;
};

// Fixed chunks: near the spawn, a lake, the highest ground, the city, and one
// of each other planet kind (desert with halls, bare stone, an island of the sea world).
constexpr BenchChunk CHUNKS[] = {
    {"terra_spawn", 0, {4, 136, 136}},  {"terra_sea", 0, {4, 163, 112}},     {"terra_mountain", 0, {2, 18, 172}},
    {"terra_city", 0, {4, 147, 137}},   {"arida_halls", 1, {4, 136, 136}},   {"petra_stone", 2, {0, 40, 200}},
    {"silva_island", 3, {5, 135, 57}},
};

std::unique_ptr<Terrain> make_terrain(int planet, int workers) {
    auto t = std::make_unique<Terrain>(workers);
    const PlanetProfile p = PlanetTable::profile_of(planet);
    t->load_planet(p, p.seed);
    return t;
}

void BM_GenerateChunk(benchmark::State& state, BenchChunk c) {
    const std::unique_ptr<Terrain> terrain = make_terrain(c.planet, 1);
    const NoiseSet& ns = terrain->noise(1);
    for (auto _ : state) benchmark::DoNotOptimize(terrain->gen_chunk_data(ns, c.key.face, c.key.ci, c.key.cj));
    state.SetItemsProcessed(state.iterations());
}

// One task per chunk, each popping a worker noise slot as the pipeline does.
void BM_GenerateViewSquare(benchmark::State& state) {
    constexpr int WORKERS = 4, RADIUS = 9;
    const std::unique_ptr<Terrain> terrain = make_terrain(0, WORKERS);
    engine::WorkerPool pool(WORKERS);
    for (auto _ : state) {
        std::mutex m;
        std::vector<int> free = terrain->free_slots();
        std::vector<GenResult> results;
        results.reserve(361);
        for (int dj = -RADIUS; dj <= RADIUS; ++dj)
            for (int di = -RADIUS; di <= RADIUS; ++di)
                pool.submit("planet_gen", [&, di, dj] {
                    int slot;
                    {
                        std::lock_guard<std::mutex> lock(m);
                        slot = free.back();
                        free.pop_back();
                    }
                    std::optional<GenResult> r = terrain->gen_chunk_data(terrain->noise(slot), 4, 136 + di, 136 + dj);
                    std::lock_guard<std::mutex> lock(m);
                    results.push_back(std::move(*r));
                    free.push_back(slot);
                });
        pool.wait_all();
        benchmark::DoNotOptimize(results.data());
    }
    state.SetItemsProcessed(state.iterations() * 361);
}

const bool registered = [] {
    for (const BenchChunk& c : CHUNKS)
        benchmark::RegisterBenchmark((std::string("BM_GenerateChunk/") + c.label).c_str(), BM_GenerateChunk, c)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_GenerateViewSquare", BM_GenerateViewSquare)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return true;
}();

}  // namespace
