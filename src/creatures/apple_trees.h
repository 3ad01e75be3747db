#pragma once
// Apple trees and the apples under their crowns. Which trunks bear apples
// and where each apple hangs follow from the column and the world seed
// alone, so every client hangs the same apples; they are not saved.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "creatures/life_world.h"
#include "planet/chunk_key.h"

class AppleTrees {
public:
    static constexpr int APPLES_PER_TREE = 7;
    static constexpr int APPLE_SPREAD = 2;

    static bool is_apple_tree(int face, int i, int j, int64_t world_seed);
    // Hangs the apples of every apple tree whose trunk stands in the chunk.
    static int hang_apples(LifeWorld& world, const ChunkKey& key, int64_t world_seed);
    // The points under the leaves where one tree's apples hang.
    static std::vector<glm::dvec3> apple_spots(const LifeWorld& world, int face, int ti, int tj, int h,
                                               int64_t world_seed);
    static int hang_apples_on(LifeWorld& world, int face, int ti, int tj, int h, int64_t world_seed);
    // The first common log near the column above layer h.
    static std::optional<glm::ivec2> trunk_near(const LifeWorld& world, int face, int gi, int gj, int h);
};
