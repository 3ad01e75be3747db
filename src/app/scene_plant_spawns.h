#pragma once
// The game's plant spawns: tufts go to the World as drops whichever parts are
// installed; the glowing mushrooms are the items' and grow only with them.
#include "world/plant_spawns.h"

class World;

class ScenePlantSpawns final : public PlantSpawns {
public:
    ScenePlantSpawns(World& world, bool glow_mushrooms) : _world(world), _glow_mushrooms(glow_mushrooms) {}
    void drop_grass_tuft(const glm::dvec3& at) override;
    void make_glow_mushroom(const glm::dvec3& at) override;

private:
    World& _world;
    bool _glow_mushrooms;
};
