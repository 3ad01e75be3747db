#include "world/block_ray.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "planet/vox.h"

std::optional<BlockRayHit> BlockRay::cast(const glm::dvec3& origin, const glm::dvec3& dir, double max_dist,
                                          const BlockReader& read) {
    const double len = glm::length(dir);
    if (!read || !(len > 1e-12) || !std::isfinite(len) || !(max_dist > 0.0)) return std::nullopt;
    const glm::dvec3 d = dir / len;
    const BlockCell start = Geom::block_at(origin);
    BlockCell prev = start;
    glm::dvec3 prev_pos = origin;
    const int steps = int(std::floor(max_dist / STEP + 1e-9));
    for (int k = 1; k <= steps; ++k) {
        const glm::dvec3 p = origin + d * (STEP * k);
        const BlockCell c = Geom::block_at(p);
        if (c == start) {
            prev_pos = p;
            continue;
        }
        if (c != prev) {
            const int id = read(c.face, c.i, c.j, c.y);
            if (id != Vox::AIR && id != Vox::WATER) return BlockRayHit{c, prev, prev_pos, id};
        }
        prev = c;
        prev_pos = p;
    }
    return std::nullopt;
}
