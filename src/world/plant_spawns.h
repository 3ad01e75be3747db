#pragma once
// What the plants ask of the subsystems that own the things they leave: a
// grass tuft dropped at a dug cell's centre and a glowing mushroom of the
// desert life. The game's link implements it (app/scene_plant_spawns.*); a
// World without it drops no tuft and grows no mushroom.
#include <glm/vec3.hpp>

class PlantSpawns {
public:
    virtual ~PlantSpawns() = default;
    virtual void drop_grass_tuft(const glm::dvec3& at) = 0;
    virtual void make_glow_mushroom(const glm::dvec3& at) = 0;
};
