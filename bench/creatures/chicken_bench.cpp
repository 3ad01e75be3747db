// The animals' physics step near the hero. Goals: 60 chickens well under
// half a millisecond; 60 chickens, 4 wolves, 12 sparrows, 16 fish, the
// night's 3 zombies and 6 aliens under one.
#include <benchmark/benchmark.h>

#include "creatures/alien_pack.h"
#include "creatures/animal_life.h"
#include "creatures/character_mob_body.h"
#include "creatures/fish_schools.h"
#include "creatures/flat_life.h"
#include "creatures/night_zombies.h"
#include "engine/physics/physics_world.h"

namespace {

// The flat world's ground as one static box of the collision world, so the
// birds walk on real character bodies.
struct SolidGround : FlatLife {
    engine::PhysicsWorld physics;
    SolidGround() {
        const glm::dvec3 c = ground(2008.0, 2008.0);
        const glm::dvec3 up = glm::normalize(c);
        const glm::dvec3 e1 = glm::normalize(glm::cross(glm::dvec3(1, 0, 0), up));
        const glm::dvec3 e2 = glm::cross(e1, up);  // a right-handed basis
        engine::BoxBodyDesc box;
        box.placement.position = c - up * 0.5;
        box.placement.basis = glm::dmat3(e1, up, e2);
        box.half_extents = {60.0, 0.5, 60.0};
        physics.add_box(box);
    }
    std::unique_ptr<MobBody> make_body(const glm::dvec3& pos) override {
        return std::make_unique<CharacterMobBody>(physics, pos);
    }
};

void populate(AnimalLife& life, SolidGround& world, int chickens, int wolves) {
    life.set_world(&world);
    life.set_world_seed(1337);
    for (int n = 0; n < chickens; ++n) {
        const double i = 2000.5 + (n % 8) * 2.0, j = 2000.5 + (n / 8) * 2.0;
        life.spawn_hatched(FlatLife::ground(i, j), n % 5 == 0, n % 7 == 0, n % 3, 0.0);
    }
    for (int n = 0; n < wolves; ++n) life.spawn_wolf(FlatLife::ground(2020.5 + n * 3.0, 2004.5));
    world.hero_at = FlatLife::ground(2008.0, 2008.0);
    // Let them settle into their everyday mix of states first.
    for (int n = 0; n < 600; ++n) life.physics_step(1.0 / 60.0);
}

}  // namespace

static void BM_ChickenStep(benchmark::State& state) {
    SolidGround world;
    AnimalLife life;
    populate(life, world, 60, 0);
    for (auto _ : state) life.physics_step(1.0 / 60.0);
    state.counters["alive"] = double(life.chickens().size());
}
BENCHMARK(BM_ChickenStep)->Unit(benchmark::kMicrosecond);

static void BM_CreatureLoad(benchmark::State& state) {
    SolidGround world;
    AnimalLife life;
    populate(life, world, 60, 4);
    // Two flocks of six sparrows on leaves over the meadow.
    for (int i = 2000; i < 2016; ++i)
        for (int j = 2000; j < 2016; ++j) world.cells[{4, i, j, FlatLife::TOP + 6}] = Vox::LEAVES;
    life.sparrows().spawn_flock(FlatLife::ground(2004.5, 2004.5) * (1.0 + 6.0 / 3001.0), 6);
    life.sparrows().spawn_flock(FlatLife::ground(2012.5, 2010.5) * (1.0 + 6.0 / 3001.0), 6);
    FishSchools fish(3);
    FishSchools::View view;
    view.planet = "Терра";
    view.has_water = true;
    view.water = FlatLife::TOP + 4;
    view.player = world.hero_at;
    const auto wet = [](const glm::dvec3& p) { return glm::length(p) < Geom::layer_radius(FlatLife::TOP + 5); };
    for (int n = 0; n < 4; ++n) fish.add_school(*world.hero_at);
    // The night's zombies, as many as may walk at once, closing in on the hero.
    NightZombies night(life.net_mobs());
    night.set_world(&world);
    for (int n = 0; n < NightZombies::MAX_ZOMBIES; ++n) night.make_zombie(FlatLife::ground(2030.5, 2000.5 + n * 6.0));
    // As many aliens as may gather near the hero, of the kinds that hunt on
    // the surface, closing in from the far side.
    AlienPack aliens(life.net_mobs());
    aliens.set_world(&world);
    const AlienKind kinds[] = {AlienKind::CRAWLER, AlienKind::CRAWLER, AlienKind::LURKER,
                               AlienKind::PRISONER, AlienKind::PALE, AlienKind::RESIN_WALKER};
    for (int n = 0; n < AlienPack::MAX_ALIENS; ++n)
        aliens.make_alien(int(kinds[n]), FlatLife::ground(1990.5, 2000.5 + n * 4.0));
    for (auto _ : state) {
        life.physics_step(1.0 / 60.0);
        fish.update(1.0 / 60.0, view, wet);
        night.physics_step(1.0 / 60.0);
        aliens.physics_step(1.0 / 60.0);
    }
    state.counters["sparrows"] = double(life.sparrows().living().size());
    state.counters["zombies"] = double(night.zombies().size());
    state.counters["aliens"] = double(aliens.aliens().size());
}
BENCHMARK(BM_CreatureLoad)->Unit(benchmark::kMicrosecond);
