// The mob contract's busy paths: one tick of 300 rows applied to puppets
// (goal: under 0.2 ms), a bot's ruin search 400 m around it on the real
// terrain (goal: under 5 ms), and a shot's 70 m aim across open ground
// through a crowd of creatures (goal: under 25 us).
#include <benchmark/benchmark.h>

#include "creatures/alien_pack.h"
#include "creatures/animal_life.h"
#include "creatures/mob_ray.h"
#include "creatures/night_zombies.h"
#include "world/block_ray.h"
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
    // The grid is 20 wide and 15 deep at a spacing of 1.5, with n / 20 dividing as integers: n =
    // 299 lands in column 19, row 14, at (2029.0, 2021.5). Every tenth mob is a wolf, so 30 wolves
    // stand among 270 chickens.
    for (int n = 0; n < 300; ++n) {
        const glm::dvec3 at = FlatLife::ground(2000.5 + (n % 20) * 1.5, 2000.5 + (n / 20) * 1.5);
        life.spawn_net_mob(1000 + n, n % 10 == 0 ? MOB_WOLF : MOB_CHICKEN, at, false);
        const glm::dvec3 to = at + glm::normalize(at) * 0.01;
        // The key repeats the id given to spawn_net_mob above, which is what ties a row to its
        // puppet. The batch is built once, outside the timing, so every pass sends the same 300
        // rows again.
        batch.set(engine::NetValue(int64_t(1000 + n)),
                  engine::NetValue(engine::NetArray{engine::NetValue(glm::vec3(to)), engine::NetValue(glm::vec3(0, 0, -1)),
                                                    engine::NetValue(glm::vec3(glm::normalize(to))), engine::NetValue(1)}));
    }
    // Lives outside the loop so that the rows counter can report what the last pass returned.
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
    // The lookup's height callback holds terrain by reference, so terrain has to outlive it.
    // Heights are sampled at column centres, hence the 0.5, and the seed is the one the terrain
    // was loaded with.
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

static void BM_RayCast70m(benchmark::State& state) {
    FlatLife world;
    AnimalLife life;
    life.set_world(&world);
    life.set_world_seed(1337);
    for (int n = 0; n < 60; ++n)
        life.spawn_hatched(FlatLife::ground(2000.5 + (n % 8) * 2.0, 2010.5 + (n / 8) * 2.0), false, false, 0, 0.0);
    for (int n = 0; n < 4; ++n) life.spawn_wolf(FlatLife::ground(2020.5 + n * 3.0, 2004.5));
    NightZombies night(life.net_mobs());
    night.set_world(&world);
    for (int n = 0; n < 3; ++n) night.make_zombie(FlatLife::ground(2030.5, 2003.5 + n * 6.0));
    AlienPack aliens(life.net_mobs());
    aliens.set_world(&world);
    for (int n = 0; n < 6; ++n) aliens.make_alien(int(AlienKind::PRISONER), FlatLife::ground(2010.5 + n * 5.0, 1996.5));
    // Borrowed pointers: life, night and aliens keep the creatures. No physics step runs after
    // this, so the crowd stays as placed while the ray is timed.
    std::vector<NetMob*> mobs;
    life.each_mob([&](NetMob& m) { mobs.push_back(&m); });
    for (HostileWalker* z : night.zombies()) mobs.push_back(z);
    for (Alien* a : aliens.aliens()) mobs.push_back(a);
    // The hero's eye over the ground, looking along the surface past them all
    // to a point 70 m off where nothing stands.
    const glm::dvec3 eye = FlatLife::ground(1995.5, 2001.5) * (1.0 + 1.6 / FlatLife::floor_r());
    // Only the direction to this point is used; the reach of 70 is passed separately. The straight
    // line sags below the curved surface's eye height by about 70² / (8 × 3001) = 0.2 midway,
    // leaving some 1.4 of the 1.6 above the ground.
    const glm::dvec3 far = FlatLife::ground(1995.5 + 70.0 / 1.0, 1990.5) * (1.0 + 1.6 / FlatLife::floor_r());
    const glm::dvec3 dir = glm::normalize(far - eye);
    const BlockRay::BlockReader read = [&world](int f, int i, int j, int y) { return world.block_ijy(f, i, j, y); };
    for (auto _ : state) {
        const auto block = BlockRay::cast(eye, dir, 70.0, read);
        // The callback answers whether a block lies within the given distance along a line, so
        // terrain can hide a mob. Its casts are part of the measured time, on top of the full
        // block cast before it.
        NetMob* hit = mob_on_ray(mobs, eye, dir, 70.0, [&](const glm::dvec3& o, const glm::dvec3& d, double dist) {
            return BlockRay::cast(o, d, dist, read).has_value();
        });
        benchmark::DoNotOptimize(block);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["mobs"] = double(mobs.size());
    double at = 0.0;
    // Untimed, and with an empty callback, so blocks play no part in this distance. The condition
    // is evaluated before at is read, so the call has already filled it; -1 means no mob was met.
    state.counters["hit_at"] = mob_on_ray(mobs, eye, dir, 70.0, {}, &at) ? at : -1.0;
    state.counters["block"] = BlockRay::cast(eye, dir, 70.0, read).has_value();
}
BENCHMARK(BM_RayCast70m)->Unit(benchmark::kMicrosecond);
