#pragma once
// The tests' plant spawns: every tuft and mushroom asked for is kept in order.
#include <vector>

#include "world/plant_spawns.h"

struct FakePlantSpawns final : PlantSpawns {
    std::vector<glm::dvec3> tufts, mushrooms;

    void drop_grass_tuft(const glm::dvec3& at) override { tufts.push_back(at); }
    void make_glow_mushroom(const glm::dvec3& at) override { mushrooms.push_back(at); }
};
