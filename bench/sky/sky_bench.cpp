// The cloud layer's mesh build (one worker's share) and applying its result,
// and one frame of the rain mask's block reads through the World.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include "app/world_parts.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene_tree.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "sky/cloud_mesher.h"
#include "sky/planet_table.h"
#include "sky/rain_mask.h"
#include "sky/world_sky_blocks.h"
#include "world/chunk.h"
#include "world/chunk_pipeline.h"
#include "world/world.h"

namespace {

const glm::dvec3 VIEWER = Geom::direction(4, 1600.0, 1600.0) * 3002.0;

// Cover given as tenths.
void BM_CloudBuild(benchmark::State& state) {
    const CloudMesher mesher(1337);
    const double cover = double(state.range(0)) / 10.0;
    int64_t tris = 0;
    for (auto _ : state) {
        CloudMeshData d = mesher.build(VIEWER, cover);
        tris = int64_t(d.indices.size() / 3);
        benchmark::DoNotOptimize(d);
    }
    state.counters["triangles"] = double(tris);
}
BENCHMARK(BM_CloudBuild)->Arg(3)->Arg(6)->Arg(10)->Unit(benchmark::kMillisecond);

// What the main thread does with a finished build: one mesh from its arrays.
void BM_CloudApply(benchmark::State& state) {
    const CloudMesher mesher(1337);
    const CloudMeshData built = mesher.build(VIEWER, double(state.range(0)) / 10.0);
    for (auto _ : state) {
        state.PauseTiming();
        CloudMeshData d = built;
        state.ResumeTiming();
        engine::SurfaceArrays a;
        a.vertices = std::move(d.positions);
        a.normals = std::move(d.normals);
        a.colors = std::move(d.colors);
        a.indices = std::move(d.indices);
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->add_surface(std::move(a));
        benchmark::DoNotOptimize(mesh);
    }
}
BENCHMARK(BM_CloudApply)->Arg(10)->Unit(benchmark::kMillisecond);

// A World with a 5 x 5 square of chunks around (4, 100, 100): ground up to
// layer 64 and a roof slab at layer 70 over part of it.
struct RainWorld {
    engine::SceneTree tree;
    World* world = nullptr;
    RainWorld() {
        auto scene = std::make_unique<engine::Node>("Game");
        auto w = std::make_unique<World>();
        install_world_parts(*w, WorldPartsSetup{.only = std::vector<WorldPart>{}});
        world = static_cast<World*>(scene->add_child(std::move(w)));
        tree.set_current_scene(std::move(scene));
        world->load_planet(PlanetTable::profile_of(0));
        ChunkPipeline& p = world->pipeline();
        for (int cj = 98; cj <= 102; ++cj)
            for (int ci = 98; ci <= 102; ++ci) {
                const ChunkKey k{4, ci, cj};
                p.get_or_create(k);
                std::vector<uint8_t> cells(Geom::CHUNK_CELLS, Vox::AIR);
                for (int lj = 0; lj < 16; ++lj)
                    for (int li = 0; li < 16; ++li) {
                        for (int y = 0; y <= 64; ++y) cells[size_t(Geom::cidx(li, lj, y))] = Vox::STONE;
                        if ((li + lj) % 3 == 0) cells[size_t(Geom::cidx(li, lj, 70))] = Vox::PLANKS;
                    }
                p.push_result_for_test(GenResult{k, std::move(cells), 0, 127});
            }
        p.reap();
        p.apply_some();
    }
};

// One frame of a rebuild: at most 1500 block reads (plus one texel's rest).
void BM_RainMask(benchmark::State& state) {
    RainWorld b;
    WorldSkyBlocks blocks(*b.world);
    RainMask mask;
    const glm::dvec3 player = Geom::block_center(4, 1600, 1600, 65);
    const glm::dvec3 up = glm::normalize(player);
    int64_t reads = 0;
    for (auto _ : state) {
        // A long delta: a finished rebuild starts the next one at once.
        mask.step(player, up, 5.0, blocks);
        reads += mask.last_reads();
    }
    state.SetItemsProcessed(reads);
    state.counters["reads_per_frame"] = benchmark::Counter(double(reads) / double(state.iterations()));
}
BENCHMARK(BM_RainMask)->Unit(benchmark::kMicrosecond);

}  // namespace
