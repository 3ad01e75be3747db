// Meshing speed of one chunk: a hilly chunk built by code, and real generated
// chunks of the home planet (spawn surface, forest, sea, city, caves).
// Goal: a typical surface chunk in under 0.25 ms on one core, the city
// chunk in under 0.2 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/noise/noise.h"
#include "planet/geom.h"
#include "planet/mesh_border.h"
#include "planet/mesh_result_pool.h"
#include "planet/mesher.h"
#include "planet/terrain.h"
#include "planet/vox.h"

namespace {

struct MeshJob {
    ChunkKey key;
    std::vector<uint8_t> border;
    int min_y = 0;
    int max_y = 127;
    glm::dvec3 origin{0.0};
};

glm::dvec3 chunk_origin(const ChunkKey& key) {
    return Geom::direction(key.face, key.ci * 16 + 8.0, key.cj * 16 + 8.0) * Geom::RADIUS;
}

// Rolling hills of grass over dirt and stone, a pond in the low ground.
MeshJob make_hilly_job(int64_t seed) {
    MeshJob job;
    job.key = {Geom::FACE_PZ, 136, 136};
    job.origin = chunk_origin(job.key);
    job.border.assign(Mesher::BORDER_CELLS, uint8_t(Vox::AIR));
    const engine::Noise hills(engine::NoiseParams{engine::NoiseKind::Simplex, seed, 0.06, 2, 2.0, 0.5});
    constexpr int POND = 62;
    int top_max = 0;
    for (int bj = 0; bj < Mesher::B; ++bj) {
        for (int bx = 0; bx < Mesher::B; ++bx) {
            const int h = 64 + int(std::lround(5.0 * hills.get2(bx, bj)));
            top_max = std::max(top_max, std::max(h, POND));
            for (int y = 0; y <= std::max(h, POND); ++y) {
                BlockId b = Vox::STONE;
                if (y == 0) b = Vox::BEDROCK;
                else if (y > h) b = Vox::WATER;
                else if (y == h) b = h <= POND ? Vox::SAND : Vox::GRASS;
                else if (y >= h - 3) b = Vox::DIRT;
                job.border[size_t(Mesher::border_index(bx, bj, y))] = uint8_t(b);
            }
        }
    }
    job.max_y = top_max;
    return job;
}

// A generated chunk of the home planet with the ring its neighbours give.
MeshJob make_generated_job(const ChunkKey& key) {
    static Terrain* terrain = [] {
        auto* t = new Terrain(1);
        t->load_planet(PlanetProfile{}, 1337);
        t->init_noise();
        return t;
    }();
    std::map<ChunkKey, GenResult> chunks;
    const auto gen = [&](const ChunkKey& k) -> const GenResult& {
        auto it = chunks.find(k);
        if (it == chunks.end()) it = chunks.emplace(k, *terrain->gen_chunk_data(terrain->noise(1), k.face, k.ci, k.cj)).first;
        return it->second;
    };
    MeshJob job;
    job.key = key;
    job.origin = chunk_origin(key);
    job.border = MeshBorder::gather(key, [&](const ChunkKey& k) -> std::span<const uint8_t> { return gen(k).data; });
    job.min_y = gen(key).min_y;
    job.max_y = gen(key).max_y;
    return job;
}

// One mesher and one result pool for the whole run, as each worker keeps
// its mesher and a chunk's dropped result goes back to the pool.
void run(benchmark::State& state, const MeshJob& job) {
    size_t quads = 0;
    Mesher mesher;
    MeshResultPool pool;
    for (auto _ : state) {
        std::shared_ptr<const MeshResult> r =
            mesher.build(job.border, job.key.face, job.key.ci, job.key.cj, job.min_y, job.max_y, job.origin, pool);
        quads = (r->solid.positions.size() + r->water.positions.size()) / 4;
        benchmark::DoNotOptimize(r);
    }
    state.counters["quads"] = double(quads);
    state.counters["ns_per_quad"] = benchmark::Counter(double(quads) * double(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations());
}

void BM_MeshSurfaceChunk(benchmark::State& state) {
    const MeshJob job = make_hilly_job(1);
    run(state, job);
}
BENCHMARK(BM_MeshSurfaceChunk)->Unit(benchmark::kMicrosecond);

// Chunks of the home planet (seed 1337) picked by what they hold.
struct Sample {
    const char* name;
    ChunkKey key;
};
const Sample SAMPLES[] = {
    {"spawn", {Geom::FACE_PZ, 136, 136}},   // the surface under the spawn point
    {"forest", {Geom::FACE_PZ, 120, 138}},  // the most leaves near the spawn
    {"sea", {Geom::FACE_PZ, 122, 124}},
    {"city", {Geom::FACE_PZ, 146, 138}},
    {"caves", {Geom::FACE_PZ, 148, 157}},   // the most carved air under the ground near the spawn
};

void BM_MeshChunk(benchmark::State& state) {
    const Sample& sample = SAMPLES[state.range(0)];
    state.SetLabel(sample.name);
    const MeshJob job = make_generated_job(sample.key);
    run(state, job);
}
BENCHMARK(BM_MeshChunk)->DenseRange(0, int(std::size(SAMPLES)) - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
