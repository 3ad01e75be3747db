#pragma once
// The active planet's profile: a copy of one planet row with every optional key
// filled in. Default-constructed it holds the values the world starts with,
// before the first planet is loaded.
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "planet/vox.h"

struct PlanetProfile {
    std::string name = "Терра";
    int64_t seed = 1337;
    double amp = 16.0;   // terrain amplitude in layers around the ground layer
    int water = 58;      // sea layer; only with has_water
    bool has_water = true;
    BlockId surface = Vox::GRASS;
    BlockId sub = Vox::DIRT;
    BlockId shore = Vox::SAND;
    int trees = 6;       // most trees a chunk may try; 0 = none
    bool biomes = true;
    bool city = true;
    double clouds = 0.55;
    glm::dvec3 sky_top{0.16, 0.3, 0.66};
    glm::dvec3 sky_horizon{0.72, 0.84, 0.96};
    std::string derelict;  // derelict site kind, empty for none
    std::string fauna;     // alien fauna kind, empty for the ordinary one
    double toxic = 0.0;
    int ore_rich = 1;
    bool cave_lakes = false;
    double gravity = 1.0;
    bool rain = true;
    // Copied from the row, not used by the planet itself.
    glm::dvec3 orbit{0.0};
    glm::dvec3 tint{0.0};

    // The sea layer of the column fill: -1 on a planet without seas.
    int sea_layer() const { return has_water ? water : -1; }
    // The sea layer of the feature passes and biomes: 0 on a planet without seas.
    int sea_or_zero() const { return has_water ? water : 0; }
    // The ore multiplier as the passes use it: never below 1.
    int ore_factor() const { return ore_rich > 1 ? ore_rich : 1; }
};
