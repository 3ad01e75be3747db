/*
 * Answers whether a point or a straight path is free, by turning points into grid cells and asking
 * the BlockView for their blocks. Doubtful input counts as blocked: a length that is not finite,
 * or a point within a metre of the centre, gives bedrock or a line that is not clear.
 */
#include "net/block_view.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "planet/vox.h"

bool block_passable(uint8_t b) { return !Vox::is_solid(BlockId(b)); }

uint8_t block_at_point(BlockView& view, int planet, const glm::dvec3& p) {
    const double r = glm::length(p);
    if (!std::isfinite(r) || r < 1.0) return uint8_t(Vox::BEDROCK);
    const GeomLocation at = Geom::locate(p);
    if (at.y < 0) return uint8_t(Vox::BEDROCK);
    if (at.y >= Geom::LAYERS) return uint8_t(Vox::AIR);
    const GridCell c{at.face, int(std::floor(at.i)), int(std::floor(at.j)), at.y};
    return view.block(planet, c);
}

bool line_clear(BlockView& view, int planet, const glm::dvec3& a, const glm::dvec3& b, double step) {
    const double len = glm::length(b - a);
    if (!std::isfinite(len) || !(step > 0.0)) return false;
    // Rounding up keeps the samples no further apart than step: 1.1 m at 0.25 gives 5 parts of
    // 0.22 m and 6 samples. The minimum of one avoids dividing by zero when both ends coincide.
    const int n = std::max(1, int(std::ceil(len / step)));
    // One cell is looked up once even when several samples fall in it.
    GridCell last{-1, -1, -1, -1};
    for (int k = 0; k <= n; ++k) {
        const glm::dvec3 p = a + (b - a) * (double(k) / double(n));
        const double r = glm::length(p);
        if (r < 1.0) return false;
        const GeomLocation at = Geom::locate(p);
        if (at.y < 0) return false;
        if (at.y >= Geom::LAYERS) continue;
        const GridCell c{at.face, int(std::floor(at.i)), int(std::floor(at.j)), at.y};
        if (c == last) continue;
        last = c;
        if (!block_passable(view.block(planet, c))) return false;
    }
    return true;
}
