#pragma once
// Where ruins are: the placed ruins of the World and the ruin sites the
// terrain itself implies (one chunk in twenty whose centre stands on dry,
// level ground), found from a point within a distance; and the radiation the
// placed ruins give off. Deterministic in the seed and the terrain, so every
// client and bot names the same sites.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "planet/chunk_key.h"
#include "creatures/ruin_sense.h"

class RuinLookup {
public:
    static constexpr double RADIATION_PEAK = 1.4;   // per second at a ruin's centre
    static constexpr double RADIATION_REACH = 75.0;  // none at and beyond
    static constexpr double SITE_CHANCE = 0.05;
    static constexpr int SITE_TOP = 104;  // LAYERS - 24

    // The generated terrain layer of a column (face, global i, j).
    using Height = std::function<int(int face, int i, int j)>;

    RuinLookup(Height height, int sea_layer, int64_t world_seed)
        : _height(std::move(height)), _sea(sea_layer), _seed(world_seed) {}

    // The site's ground point when chunk `key` is a ruin site.
    std::optional<glm::dvec3> site_of(const ChunkKey& key) const;
    // Placed ruins win ties: a site must be strictly closer to replace one.
    std::optional<RuinSense::Found> nearest_ruins(const glm::dvec3& from, double max_dist,
                                                  const std::vector<glm::dvec3>& placed) const;
    static double radiation_at(const glm::dvec3& pos, const std::vector<glm::dvec3>& placed);

private:
    Height _height;
    int _sea;
    int64_t _seed;
};
