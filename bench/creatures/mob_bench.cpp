// The mob contract's busy paths: one tick of 300 rows applied to puppets
// (goal: under 0.2 ms) and a bot's ruin search 400 m around it on the real
// terrain (goal: under 5 ms).
#include <benchmark/benchmark.h>

#include "creatures/animal_life.h"
#include "creatures/flat_life.h"
#include "creatures/ruin_lookup.h"
#include "planet/geom.h"
#include "sky/planet_table.h"
#include "planet/terrain.h"

static void BM_ApplyMobSync(benchmark::State& state) {
    FlatLife world;
    AnimalLife life;
    life.set_world(&world);
    life.set_world_seed(1337);
    engine::NetDict batch;
    for (int n = 0; n < 300; ++n) {
        const glm::dvec3 at = FlatLife::ground(2000.5 + (n % 20) * 1.5, 2000.5 + (n / 20) * 1.5);
        life.spawn_net_mob(1000 + n, n % 10 == 0 ? MOB_WOLF : MOB_CHICKEN, at, false);
        const glm::dvec3 to = at + glm::normalize(at) * 0.01;
        batch.set(engine::NetValue(int64_t(1000 + n)),
                  engine::NetValue(engine::NetArray{engine::NetValue(glm::vec3(to)), engine::NetValue(glm::vec3(0, 0, -1)),
                                                    engine::NetValue(glm::vec3(glm::normalize(to))), engine::NetValue(1)}));
    }
    int applied = 0;
    for (auto _ : state) {
        applied = life.net_mobs().apply_mob_sync(batch);
        benchmark::DoNotOptimize(applied);
    }
    state.counters["rows"] = double(applied);
}
BENCHMARK(BM_ApplyMobSync)->Unit(benchmark::kMicrosecond);

static void BM_NearestRuins(benchmark::State& state) {
    const PlanetProfile p = PlanetTable::profile_of(0);
    Terrain terrain(1);
    terrain.load_planet(p, p.seed);
    const RuinLookup lookup(
        [&terrain](int f, int i, int j) { return terrain.height(terrain.noise(0), Geom::direction(f, i + 0.5, j + 0.5)); },
        p.sea_layer(), p.seed);
    const glm::dvec3 from = Geom::direction(Geom::FACE_PZ, 2300.5, 2100.5) * 3001.0;
    int found = 0;
    for (auto _ : state) {
        const auto r = lookup.nearest_ruins(from, 400.0, {});
        found = r ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_NearestRuins)->Unit(benchmark::kMillisecond);
