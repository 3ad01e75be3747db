#include "bot/walk_ahead.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "planet/geom.h"

namespace {

// The point over the same spot of the ground, in the middle of `layer`.
glm::dvec3 at_layer(const glm::dvec3& p, int layer) { return glm::normalize(p) * (Geom::layer_radius(layer) + 0.5); }

}  // namespace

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
    int layer = st.y;
    for (size_t k = from; k <= last; ++k) {
        // A waypoint higher than the last is a step up, one more than a
        // drop's depth below the start a deep drop: walked as planned.
        const int y = Geom::block_at(path[k]).y;
        if (y > layer || y < st.y - DROP_LAYERS) break;
        layer = y;
        if (k > from && clear_line(cells, start, path[k], st.y, y)) best = k;
    }
    return best;
}

bool WalkAhead::clear_line(const BotPath& cells, const glm::dvec3& a, const glm::dvec3& b, int from, int to) {
    const glm::dvec3 up = glm::normalize(b);
    glm::dvec3 along = b - a;
    along -= up * glm::dot(along, up);
    const double len = glm::length(along);
    if (len < 1e-6) return from == to;
    const glm::dvec3 side = glm::normalize(glm::cross(up, along));
    const int n = int(std::ceil(len / SAMPLE));
    int layer = from;
    GridCell last = BotPath::NO_CELL;
    for (int s = 0; s <= n; ++s) {
        // The line is taken over the point's ground at the layer it walks
        // on, or over ground one layer below where it goes down.
        const glm::dvec3 p = a + (b - a) * (double(s) / n);
        if (!ground_at(cells, at_layer(p, layer), layer)) {
            if (layer <= to || !ground_at(cells, at_layer(p, layer - 1), layer - 1)) return false;
            --layer;
        }
        // Nor does it pass a side an open door's leaf stands across.
        const GridCell here = Geom::block_at(at_layer(p, layer));
        if (last != BotPath::NO_CELL && cells.crosses_shut(last, here)) return false;
        last = here;
        if (kept_out(cells, p, a) || !room_over(cells, at_layer(p, layer), layer, from)) return false;
        // A side still over the upper ground as the middle goes down hangs
        // over its open cells.
        for (const glm::dvec3& e : {p + side * HALF_WIDTH, p - side * HALF_WIDTH})
            if (!room_over(cells, at_layer(e, layer), layer, from) &&
                !(layer < from && room_at(cells, at_layer(e, from), from)))
                return false;
    }
    return layer == to;
}

bool WalkAhead::room_over(const BotPath& cells, const glm::dvec3& p, int layer, int from) {
    if (!room_at(cells, p, layer)) return false;
    const GridCell c = Geom::block_at(p);
    for (int y = layer + 2; y <= from + 1; ++y)
        if (cells.solid(GridCell{c.face, c.i, c.j, y})) return false;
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
