// One physics step of 60 chickens on flat ground near the hero: the goal is
// well under half a millisecond.
#include <benchmark/benchmark.h>

#include "creatures/animal_life.h"
#include "creatures/flat_life.h"

static void BM_ChickenStep(benchmark::State& state) {
    FlatLife world;
    AnimalLife life;
    life.set_world(&world);
    life.set_world_seed(1337);
    for (int n = 0; n < 60; ++n) {
        const double i = 2000.5 + (n % 8) * 2.0, j = 2000.5 + (n / 8) * 2.0;
        Chicken* c = life.spawn_hatched(FlatLife::ground(i, j), n % 5 == 0, n % 7 == 0, n % 3, 0.0);
        c->set_position(FlatLife::ground(i, j));
    }
    world.hero_at = FlatLife::ground(2008.0, 2008.0);
    // Let them settle into their everyday mix of states first.
    for (int n = 0; n < 600; ++n) life.physics_step(1.0 / 60.0);
    for (auto _ : state) life.physics_step(1.0 / 60.0);
    state.counters["chickens"] = double(life.chickens().size());
}
BENCHMARK(BM_ChickenStep)->Unit(benchmark::kMicrosecond);
