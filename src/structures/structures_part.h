#pragma once
// Structures and crash sites as a part of the World: the spawn town stamped
// into generated ground on the planet of the town seed (online only), the
// starter site of the frame update (the crash site until it is placed, then,
// once, the starter ruins at the city's centre), and the landing pods with
// the shared crash sites the server announces.
#include <memory>
#include <optional>

#include <glm/vec3.hpp>

#include "structures/landing_pods.h"
#include "structures/spawn_town.h"
#include "structures/structure_sounds.h"
#include "structures/structures_host.h"
#include "structures/town_scenery.h"
#include "world/crash_sites.h"
#include "world/world_component.h"

class StructuresPart final : public WorldComponent, public CrashSites {
public:
    std::string_view component_name() const override { return "structures"; }
    void start(World& world) override;
    void prepare_planet(World& world) override;
    // The crash table goes with the planet's nodes.
    void leave_planet(World& world) override;
    void clear_planet(World& world) override { leave_planet(world); }
    void stop(World& world) override { _scenery.forget(world); }
    void spawn_net_crash(World& world, const NetCrashRow& row) override { _landing.spawn_net_crash(world, row); }

    // The town's decor, lights, door and fountain in a client's world.
    TownScenery& scenery() { return _scenery; }
    // The landing timer and its online layer.
    LandingPods& landing() { return _landing; }
    // The game around the structures and their sounds (none on servers and
    // bots), each set once by the link before the World starts; the town and
    // the landing pods read them.
    void set_host(std::unique_ptr<StructuresHost> host);
    void set_sounds(std::unique_ptr<StructureSounds> sounds);

    // The spawn town stands on a planet of the town seed, for an online client.
    static bool want_town(const World& world);
    const SpawnTown& town() const { return _town; }
    int town_beds(const World& world) const override;
    std::optional<glm::dvec3> town_bed_spot(const World& world, int k) const override;

    // Offsets of the starter site from the spawn point (east, north), metres.
    static constexpr double POD_EAST = 4.5, POD_NORTH = 1.5;
    static constexpr double STONE_EAST = 3.0, STONE_NORTH = -1.5;
    static constexpr double NOTE_EAST = 11.5, NOTE_NORTH = 1.5;
    static constexpr double SCANNER_EAST = -8.0, SCANNER_NORTH = -2.0;
    // Where the pod stands near a point: across the line between two
    // columns on the highest ground, its long side along the face's i axis.
    static void pod_on_grid(const World& world, const glm::dvec3& near, glm::dvec3& centre, glm::dvec3& along);

    void place_crash_site(World& world);

private:
    void _update_starter_site(World& world);
    void _place_starter_ruins(World& world);
    std::unique_ptr<StructuresHost> _host;
    std::unique_ptr<StructureSounds> _sounds;
    SpawnTown _town;
    TownScenery _scenery;
    LandingPods _landing;
};
