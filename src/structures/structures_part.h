#pragma once
// Structures and crash sites as a part of the World: the spawn town stamped
// into generated ground on the planet of the town seed (online only), the
// starter site of the frame update (the crash site until it is placed, then,
// once, the starter ruins at the city's centre), and the landing pods with
// the shared crash sites the server announces.
#include <functional>

#include <glm/vec3.hpp>

#include "structures/landing_pods.h"
#include "structures/spawn_town.h"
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
    void spawn_net_crash(World& world, const NetCrashRow& row) override { _landing.spawn_net_crash(world, row); }

    // The landing timer and its links (the sky's time of day, the online layer).
    LandingPods& landing() { return _landing; }

    // The spawn town stands on a planet of the town seed, for an online client.
    static bool want_town(const World& world);

    // Makes the crash site's open bioprinter pod standing at `at` with its
    // long side along `east` (the pod is the hero's; the app hands it in).
    std::function<void(World&, const glm::dvec3& at, const glm::dvec3& east)> place_pod;
    static constexpr double POD_EAST = 4.5;  // metres east of the spawn point

    void _update_starter_site(World& world);
    void place_crash_site(World& world);
    void _place_starter_ruins(World& world);

private:
    SpawnTown _town;
    LandingPods _landing;
};
