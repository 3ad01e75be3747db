#include "world/block_ray.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "planet/vox.h"

namespace {

// The cell of each point along a ray. A point's column changes only when it
// crosses a column edge, so while it stays strictly inside the last column's
// edges (compared in the face's plane, where they are straight) the column
// is kept and only the layer is worked out; near an edge, at a face's rim
// or on another face the full location decides. Same cells as
// Geom::block_at, without its two arc tangents a step.
class CellWalk {
public:
    BlockCell at(const glm::dvec3& p) {
        if (_face >= 0 && Geom::face_of(p) == _face) {
            const double d = glm::dot(p, _ax[0]);
            const double wi = glm::dot(p, _ax[1]) / d, wj = glm::dot(p, _ax[2]) / d;
            if (wi > _lo_i && wi < _hi_i && wj > _lo_j && wj < _hi_j) {
                const double r = glm::length(p);
                if (r >= 0.0001)
                    return BlockCell{_face, _ci, _cj, int(std::floor(std::min(r - _base, 1.0e9)))};
            }
        }
        const BlockCell c = Geom::block_at(p);
        _face = -1;
        if (c.face < 0 || c.i <= 0 || c.j <= 0 || c.i >= Geom::COLS - 1 || c.j >= Geom::COLS - 1) return c;
        _face = c.face;
        _ci = c.i;
        _cj = c.j;
        _ax = Geom::face_axes(c.face);
        // A margin keeps the rounding of the two ways apart from the edge.
        const auto edge = [](int col) { return Geom::warp(Geom::col_to_unit(double(col))); };
        const double m = 1e-12;
        _lo_i = edge(c.i) + m, _hi_i = edge(c.i + 1) - m;
        _lo_j = edge(c.j) + m, _hi_j = edge(c.j + 1) - m;
        return c;
    }

private:
    int _face = -1, _ci = 0, _cj = 0;
    std::array<glm::dvec3, 3> _ax{};
    double _lo_i = 0, _hi_i = 0, _lo_j = 0, _hi_j = 0;
    double _base = Geom::layer_radius(0);
};

}  // namespace

std::optional<BlockRayHit> BlockRay::cast(const glm::dvec3& origin, const glm::dvec3& dir, double max_dist,
                                          const BlockReader& read) {
    const double len = glm::length(dir);
    if (!read || !(len > 1e-12) || !std::isfinite(len) || !(max_dist > 0.0)) return std::nullopt;
    const glm::dvec3 d = dir / len;
    CellWalk walk;
    const BlockCell start = walk.at(origin);
    BlockCell prev = start;
    glm::dvec3 prev_pos = origin;
    const int steps = int(std::floor(max_dist / STEP + 1e-9));
    for (int k = 1; k <= steps; ++k) {
        const glm::dvec3 p = origin + d * (STEP * k);
        const BlockCell c = walk.at(p);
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
