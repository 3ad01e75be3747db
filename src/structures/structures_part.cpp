#include "structures/structures_part.h"

#include "engine/core/rng.h"
#include "structures/ruins.h"
#include "world/world.h"

void StructuresPart::start(World& world) {
    world.add_frame_step(FrameStep::STARTER_SITE, [this, &world](double) { _update_starter_site(world); });
}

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
        // Nothing to place until the pod, stone and note exist.
        world._wreck_placed = true;
        return;
    }
    if (!world._starter_ruin_done) _place_starter_ruins(world);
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
