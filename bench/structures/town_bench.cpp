// The spawn town's costs: one column's overlay queries as a generation task
// asks them, chunk generation with and without the town stamped in (the same
// chunks, one run), and the frame that places the town's decor.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "app/world_parts.h"
#include "engine/scene/scene_tree.h"
#include "planet/geom.h"
#include "planet/terrain.h"
#include "sky/planet_table.h"
#include "structures/spawn_town.h"
#include "structures/structures_part.h"
#include "world/chunk_pipeline.h"
#include "world/followed_body.h"
#include "world/world.h"

namespace {

// One column: where it lies, its levelled height and its 14 cells.
void BM_TownOverlayColumn(benchmark::State& state) {
    SpawnTown town;
    town.build();
    // Columns over the town and its band, picked beforehand.
    std::vector<glm::ivec2> cols;
    for (int k = 0; k < 256; ++k) cols.emplace_back(2112 + (k * 37) % 128, 2112 + (k * 53) % 128);
    size_t k = 0;
    for (auto _ : state) {
        const glm::ivec2 c = cols[k++ & 255];
        const glm::ivec2 l = town.local_of(4, c.x, c.y);
        int sum = 0;
        if (l != SpawnTown::OUT) {
            sum = town.height_at(l.x, l.y, 70);
            if (town.inside(l.x, l.y))
                for (int a = 0; a < SpawnTown::H; ++a) sum += town.cell(l.x, l.y, a);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_TownOverlayColumn);

// The 8 x 8 chunks under the town and its band, stamped or not.
void BM_TownChunkGeneration(benchmark::State& state) {
    const bool stamped = state.range(0) != 0;
    Terrain terrain(1);
    const PlanetProfile p = PlanetTable::profile_of(0);
    terrain.load_planet(p, p.seed);
    SpawnTown town;
    town.build();
    if (stamped) terrain.set_town(&town);
    terrain.init_noise();
    const NoiseSet& ns = terrain.noise(1);
    int k = 0;
    for (auto _ : state) {
        const int ci = 132 + k % 8, cj = 132 + (k / 8) % 8;
        ++k;
        benchmark::DoNotOptimize(terrain.gen_chunk_data(ns, 4, ci, cj));
    }
    state.SetLabel(stamped ? "with the town" : "without the town");
}
BENCHMARK(BM_TownChunkGeneration)->Arg(0)->Arg(1);

struct Watcher final : engine::Node, FollowedBody {
    Watcher() : engine::Node("Player") {}
    glm::dvec3 at{0.0};
    glm::dvec3 followed_position() const override { return at; }
};

// The frame that places the town's 97 records, models read once before.
void BM_TownDecorPlacement(benchmark::State& state) {
    engine::SceneTree tree;
    auto scene = std::make_unique<engine::Node>("Game");
    auto w = std::make_unique<World>();
    install_world_parts(*w, {.only = std::vector<WorldPart>{WorldPart::STRUCTURES}});
    World* world = static_cast<World*>(scene->add_child(std::move(w)));
    auto* watcher = scene->make_child<Watcher>();
    tree.set_current_scene(std::move(scene));
    world->render_distance = 1;
    world->load_planet(PlanetTable::profile_of(0));
    world->town_on = true;
    StructuresPart* part = world->part<StructuresPart>();
    const glm::dvec3 c = SpawnTown::floor_point(0.0, 0.0);
    watcher->at = c;
    world->set_player(watcher);
    // The ground under the plaza generated, as the placement waits for it.
    for (int k = 0; k < 20000 && world->get_block_at(c - glm::normalize(c) * 1.5) == Vox::AIR; ++k) {
        world->pipeline().finish_running();
        tree.frame(1.0 / 60.0);
    }
    TownScenery& town = part->scenery();
    town.update(*world);  // the models' bytes are read here
    if (!town.placed()) {
        state.SkipWithError("the town was not placed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (engine::Node3D* n = town.town_node()) world->remove_child(n);  // freed here
        town.forget(*world);
        state.ResumeTiming();
        town.update(*world);
    }
}
BENCHMARK(BM_TownDecorPlacement)->Unit(benchmark::kMillisecond);

}  // namespace

