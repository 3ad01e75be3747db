#include "bot/walk_ahead.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "planet/geom.h"

size_t WalkAhead::farthest(const BotPath& cells, const glm::dvec3& me, const std::vector<glm::dvec3>& path,
                           size_t from, size_t until) {
    if (from + 1 >= path.size() || until <= from) return from;
    const GridCell st = cells.stand_cell(me);
    if (st == BotPath::NO_CELL || !cells.standable(st) || cells.is_water(st)) return from;
    // The line starts in the middle of the feet cell, not at the capsule's
    // centre: its tests are at foot height.
    const glm::dvec3 up = glm::normalize(me);
    const glm::dvec3 foot = Geom::block_center(st.face, st.i, st.j, st.y);
    const glm::dvec3 start = me - up * glm::dot(me - foot, up);
    size_t best = from;
    const size_t last = std::min({path.size() - 1, from + LOOK, until});
    for (size_t k = from; k <= last; ++k) {
        // A waypoint at another layer is a step up or a drop: walked as planned.
        if (Geom::block_at(path[k]).y != st.y) break;
        if (k > from && clear_line(cells, start, path[k], st.y)) best = k;
    }
    return best;
}

bool WalkAhead::clear_line(const BotPath& cells, const glm::dvec3& a, const glm::dvec3& b, int layer) {
    const glm::dvec3 up = glm::normalize(b);
    glm::dvec3 along = b - a;
    along -= up * glm::dot(along, up);
    const double len = glm::length(along);
    if (len < 1e-6) return true;
    const glm::dvec3 side = glm::normalize(glm::cross(up, along));
    const int n = int(std::ceil(len / SAMPLE));
    for (int s = 0; s <= n; ++s) {
        const glm::dvec3 p = a + (b - a) * (double(s) / n);
        if (!ground_at(cells, p, layer) || kept_out(cells, p, a)) return false;
        if (!room_at(cells, p + side * HALF_WIDTH, layer) || !room_at(cells, p - side * HALF_WIDTH, layer)) return false;
    }
    return true;
}

bool WalkAhead::ground_at(const BotPath& cells, const glm::dvec3& p, int layer) {
    const GridCell c = Geom::block_at(p);
    return c.y == layer && cells.standable(c) && !cells.is_water(c) && !cells.blocked.contains(c);
}

bool WalkAhead::kept_out(const BotPath& cells, const glm::dvec3& p, const glm::dvec3& start) {
    const auto in = [&](const BotPath::Zone& z) {
        return glm::distance(start, z.centre) >= z.radius && glm::distance(p, z.centre) < z.radius + HALF_WIDTH;
    };
    for (const BotPath::Zone& z : cells.hot)
        if (in(z)) return true;
    for (const BotPath::Zone& z : cells.guarded)
        if (in(z)) return true;
    return false;
}

bool WalkAhead::room_at(const BotPath& cells, const glm::dvec3& p, int layer) {
    const GridCell c = Geom::block_at(p);
    if (c.y != layer || cells.blocked.contains(c)) return false;
    return !cells.solid(c) && !cells.solid(GridCell{c.face, c.i, c.j, c.y + 1});
}
