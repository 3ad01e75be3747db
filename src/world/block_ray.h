#pragma once
// The World's block ray: marches from a point along a direction in steps of
// 0.12 m and finds the first cell, other than the start cell, whose block is
// neither air nor water. Blocks only: props, creatures and bodies are not seen.
#include <functional>
#include <optional>

#include <glm/vec3.hpp>

#include "planet/block_cell.h"

struct BlockRayHit {
    BlockCell block;          // the cell hit
    BlockCell prev;           // the cell visited just before it
    glm::dvec3 prev_pos{0.0}; // a point in that previous cell
    int id = 0;               // the block id hit
};

class BlockRay {
public:
    static constexpr double STEP = 0.12;  // metres
    using BlockReader = std::function<int(int face, int i, int j, int y)>;

    static std::optional<BlockRayHit> cast(const glm::dvec3& origin, const glm::dvec3& dir, double max_dist,
                                           const BlockReader& read);
};
