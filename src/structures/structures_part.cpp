/*
 * Ties the structures to a world: it adds frame steps for the starter site, the landing pods and
 * the town scenery, switches the town on for terrain generation and lays the crash site.
 * prepare_planet() decides town_on, which the crash site and the bed lookups read afterwards. The
 * starter site goes in stages, tried frame by frame: first the wreck, which waits for its ground,
 * then the ruins. Host and sounds are owned here and lent to the scenery and the pods as plain
 * pointers.
 */
#include "structures/structures_part.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/hash.h"
#include "engine/core/rng.h"
#include "items/drop_item.h"
#include "world/item_ids.h"
#include "items/items_part.h"
#include "items/natural_pickups.h"
#include "items/pickup_taker.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "planet/terrain.h"
#include "structures/log_note.h"
#include "structures/ruins.h"
#include "world/world.h"

// The steps capture this part and the world by reference, so both must outlive them. The pods'
// seed is hashed from the world's, so the same world gives the same seed.
void StructuresPart::start(World& world) {
    world.add_frame_step(FrameStep::STARTER_SITE, [this, &world](double) { _update_starter_site(world); });
    _landing.reseed(int64_t(engine::hash_ints({world.world_seed, 5151})));
    world.add_frame_step(FrameStep::LANDING_PODS, [this, &world](double dt) { _landing.update(world, dt); });
    world.add_frame_step(FrameStep::SPAWN_TOWN, [this, &world](double) { _scenery.update(world); });
}

void StructuresPart::leave_planet(World& world) {
    world.net_crashes.clear();
    _scenery.forget(world);
}

// Both conditions must hold: an offline game on the same seed has no town.
bool StructuresPart::want_town(const World& world) {
    return world.profile.seed == SpawnTown::TERRA_SEED && world.platform().online_client;
}

void StructuresPart::prepare_planet(World& world) {
    // The layout is in place before any generation task reads it.
    world.town_on = want_town(world);
    // Built before it is handed to the terrain, so generation never sees a half-ready hook; a null
    // pointer takes the town of an earlier planet away.
    if (world.town_on) _town.build();
    world.terrain().set_town(world.town_on ? &_town : nullptr);
}

// The return keeps the ruins for a later frame than the wreck, even when the wreck was placed just
// now.
void StructuresPart::_update_starter_site(World& world) {
    if (!world.wreck_placed) {
        place_crash_site(world);
        return;
    }
    if (!world.starter_ruin_done) _place_starter_ruins(world);
}

// Returning with wreck_placed still false means "try again next frame"; the flag is set only once
// the outcome is settled.
void StructuresPart::place_crash_site(World& world) {
    if (world.wreck_placed || !world.player) return;
    if (world.town_on) {
        world.wreck_placed = true;  // the town's beds take the newcomers
        return;
    }
    const glm::dvec3 spawn = world.get_spawn_position();
    const glm::dvec3 up = glm::normalize(spawn);
    // The landing chunk is not generated yet while the ground under the spawn reads as air.
    if (world.get_block_at(spawn - up * 3.0) == Vox::AIR) return;
    // Within about 18 degrees of the y axis the cross product with it grows too short to give a
    // steady east, so x takes its place.
    const glm::dvec3 ref = std::abs(glm::dot(up, glm::dvec3(0, 1, 0))) > 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
    const glm::dvec3 east = glm::normalize(glm::cross(ref, up));
    const glm::dvec3 north = glm::cross(up, east);
    const bool online = world.platform().online_client;
    // Online without a host nobody counts as a starter; offline everybody does.
    const bool starter = !online || (_host && _host->fresh_account());
    auto block = [&world](int f, int i, int j, int y) { return world.get_block_ijy(f, i, j, y); };
    // A result at the origin counts as no ground found, and the loop below then leaves the whole
    // site for a later frame.
    auto ground = [&](double e, double n) { return Terrain::ground_point(spawn + east * e + north * n, block); };
    const glm::dvec3 pod_at = ground(POD_EAST, POD_NORTH), stone_at = ground(STONE_EAST, STONE_NORTH);
    const glm::dvec3 note_at = ground(NOTE_EAST, NOTE_NORTH), scanner_at = ground(SCANNER_EAST, SCANNER_NORTH);
    // All four or nothing: the site is never laid halfway.
    for (const glm::dvec3& p : {pod_at, stone_at, note_at, scanner_at})
        if (glm::dot(p, p) <= 0.0) return;
    // Set before anything is laid, so the early return further down cannot lead to a second site.
    world.wreck_placed = true;
    glm::dvec3 centre, along;
    pod_on_grid(world, pod_at, centre, along);
    if (_host) _host->place_pod(world, centre, along);
    if (starter) {
        auto* stone = static_cast<BeachStone*>(world.add_child(std::make_unique<BeachStone>()));
        stone->set_place(stone_at);
        stone->align_to_surface();
        auto* note = static_cast<LogNote*>(world.add_child(std::make_unique<LogNote>()));
        note->log_index = 0;
        note->set_place(note_at);
        note->align_to_surface();
        world.add_child(std::make_unique<DropItem>(ItemIds::SCANNER, 1, scanner_at));
    }
    // A player whose bag came from the server gets no extra table.
    if (online && _host && _host->server_kit_kept()) return;
    if (ItemsPart* items = world.part<ItemsPart>())
        if (PickupTaker* hero = items->taker()) hero->give(Vox::TABLE, 1);
}

// Host and sounds may come in either order: each setter links both again, passing null for one not
// yet set. Relinking also replaces the pointers to an object that the assignment has just
// destroyed.
void StructuresPart::set_host(std::unique_ptr<StructuresHost> host) {
    _host = std::move(host);
    _scenery.link(_host.get(), _sounds.get());
    _landing.link(_host.get(), _sounds.get());
}

void StructuresPart::set_sounds(std::unique_ptr<StructureSounds> sounds) {
    _sounds = std::move(sounds);
    _scenery.link(_host.get(), _sounds.get());
    _landing.link(_host.get(), _sounds.get());
}

// Looks down the column from eight layers above the point for the first block that is not air; if
// there is none, the point's own layer stands. With the point in layer 40 and the top block in 41,
// the pod rests where layer 42 begins.
void StructuresPart::pod_on_grid(const World& world, const glm::dvec3& near, glm::dvec3& centre, glm::dvec3& along) {
    const BlockCell b = Geom::block_at(near);
    int top = b.y;
    for (int k = b.y + 8; k >= 2; --k)
        if (world.get_block_ijy(b.face, b.i, b.j, k) != Vox::AIR) {
            top = k;
            break;
        }
    // The centre lies on the border between columns i and i + 1, so the pod covers both. The
    // direction spans those two columns and is not normalised.
    centre = Geom::node_position(b.face, b.i + 1, b.j + 0.5, top + 1);
    along = Geom::node_position(b.face, b.i + 2, b.j + 0.5, top + 1) - Geom::node_position(b.face, b.i, b.j + 0.5, top + 1);
}

int StructuresPart::town_beds(const World& world) const {
    return world.town_on && _town.built() ? SpawnTown::bed_count() : 0;
}

std::optional<glm::dvec3> StructuresPart::town_bed_spot(const World& world, int k) const {
    if (!world.town_on || !_town.built()) return std::nullopt;
    const glm::dvec3 bed = SpawnTown::bed_point(k);
    return bed + glm::normalize(bed) * 0.9;
}

void StructuresPart::_place_starter_ruins(World& world) {
    if (!world.player) return;
    // Set before the site is looked up, so a planet without one is not asked again each frame; a
    // missing player, by contrast, only postpones the work.
    world.starter_ruin_done = true;
    const CitySite& site = world.terrain().city_site();
    if (!site.present) return;
    auto ruins = std::make_unique<Ruins>();
    ruins->set_name("StarterRuins");
    // Seeded from the world alone, so each visit draws the same ruins.
    engine::Rng rng(world.world_seed + 4242);
    auto* r = static_cast<Ruins*>(world.add_child(std::move(ruins)));
    r->setup(&world, site.centre, rng);
}
