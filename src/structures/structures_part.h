#pragma once
// Structures and crash sites as a part of the World: the spawn town stamped
// into generated ground on the planet of the town seed (online only), and the
// starter site of the frame update: the crash site until it is placed, then,
// once, the starter ruins at the city's centre.
#include "structures/spawn_town.h"
#include "world/world_component.h"

class StructuresPart final : public WorldComponent {
public:
    std::string_view component_name() const override { return "structures"; }
    void start(World& world) override;
    void prepare_planet(World& world) override;

    // The spawn town stands on a planet of the town seed, for an online client.
    static bool want_town(const World& world);

    void _update_starter_site(World& world);
    void _place_starter_ruins(World& world);

private:
    SpawnTown _town;
};
