#pragma once
// GroundCheck: whether a point the server is asked to put something at has
// ground under or beside it, by the server's own knowledge of the planet:
// the natural terrain the seed makes (with room for what grows and stands
// on it) and the blocks players placed. A safe hung in the air beside a
// claim stands on nothing.
#include <array>
#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "net/edit_table.h"

class Terrain;

class GroundCheck {
public:
    // Layers above the natural surface that still count as on the ground:
    // trees, ruins and houses stand that high without a placed block.
    static constexpr int NATURAL_SLACK = 16;
    static constexpr int PLANETS = 6;

    explicit GroundCheck(int64_t world_seed);
    ~GroundCheck();

    // `edits` are the planet's placed and broken blocks (null for none).
    bool supported(int planet, const glm::dvec3& pos, const PlanetEdits* edits);

private:
    Terrain& _terrain(int planet);

    int64_t _seed;
    std::array<std::unique_ptr<Terrain>, PLANETS> _terrains;
};
