#include "structures/structures_part.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/hash.h"
#include "engine/core/rng.h"
#include "planet/terrain.h"
#include "structures/ruins.h"
#include "world/world.h"

void StructuresPart::start(World& world) {
    world.add_frame_step(FrameStep::STARTER_SITE, [this, &world](double) { _update_starter_site(world); });
    _landing.reseed(int64_t(engine::hash_ints({world.world_seed, 5151})));
    world.add_frame_step(FrameStep::LANDING_PODS, [this, &world](double dt) { _landing.update(world, dt); });
}

void StructuresPart::leave_planet(World& world) { world.net_crashes.clear(); }

bool StructuresPart::want_town(const World& world) {
    return world.profile.seed == SpawnTown::TERRA_SEED && world.platform().online_client;
}

void StructuresPart::prepare_planet(World& world) {
    // The layout is in place before any generation task reads it.
    world.town_on = want_town(world);
    if (world.town_on) _town.build();
    world.terrain().set_town(world.town_on ? &_town : nullptr);
}

void StructuresPart::_update_starter_site(World& world) {
    if (!world._wreck_placed) {
        place_crash_site(world);
        return;
    }
    if (!world._starter_ruin_done) _place_starter_ruins(world);
}

void StructuresPart::place_crash_site(World& world) {
    if (!world.has_player()) return;
    if (world.town_on) {
        world._wreck_placed = true;  // the town's beds take the newcomers
        return;
    }
    const glm::dvec3 spawn = world.get_spawn_position();
    const glm::dvec3 up = glm::normalize(spawn);
    const glm::dvec3 ref = std::abs(glm::dot(up, glm::dvec3(0, 1, 0))) > 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
    const glm::dvec3 east = glm::normalize(glm::cross(ref, up));
    auto block = [&world](int f, int i, int j, int y) { return world.get_block_ijy(f, i, j, y); };
    // Wait for the ground under the spawn point; then the pod stands on the ground east of it.
    if (glm::dot(Terrain::ground_point(spawn, block), Terrain::ground_point(spawn, block)) <= 0.0) return;
    const glm::dvec3 spot = spawn + east * POD_EAST;
    const glm::dvec3 ground = Terrain::ground_point(spot, block);
    world._wreck_placed = true;
    // The beach stone, the first log note and the scanner come with their own parts.
    if (place_pod) place_pod(world, glm::dot(ground, ground) > 0.0 ? ground : spot, east);
}

void StructuresPart::_place_starter_ruins(World& world) {
    if (!world.has_player()) return;
    world._starter_ruin_done = true;
    const CitySite& site = world.terrain().city_site();
    if (!site.present) return;
    auto ruins = std::make_unique<Ruins>();
    ruins->set_name("StarterRuins");
    engine::Rng rng(world.world_seed + 4242);
    auto* r = static_cast<Ruins*>(world.add_child(std::move(ruins)));
    r->setup(&world, site.centre, rng);
}
