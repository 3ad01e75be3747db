#include "bot/bot_path.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "planet/vox.h"

namespace {

struct Visit {
    double cost = 0.0;
    GridCell pred = BotPath::NO_CELL;
    glm::dvec3 centre{0.0};
    bool closed = false;
};

glm::dvec3 centre_of(const GridCell& c) { return Geom::block_center(c.face, c.i, c.j, c.y); }

}  // namespace

void BotPath::Heap::push(double f, const GridCell& c) {
    _f.push_back(f);
    _c.push_back(c);
    size_t i = _f.size() - 1;
    while (i > 0) {
        const size_t parent = (i - 1) / 2;
        if (!(_f[parent] > _f[i])) break;
        std::swap(_f[parent], _f[i]);
        std::swap(_c[parent], _c[i]);
        i = parent;
    }
}

GridCell BotPath::Heap::pop() {
    const GridCell top = _c[0];
    _f[0] = _f.back();
    _c[0] = _c.back();
    _f.pop_back();
    _c.pop_back();
    size_t i = 0;
    const size_t n = _f.size();
    for (;;) {
        const size_t l = 2 * i + 1, r = l + 1;
        if (l >= n) break;
        const size_t child = (r < n && _f[r] < _f[l]) ? r : l;
        if (!(_f[child] < _f[i])) break;
        std::swap(_f[child], _f[i]);
        std::swap(_c[child], _c[i]);
        i = child;
    }
    return top;
}

namespace {
// Any block but air and water (leaves too).
inline bool solid_id(int b) { return b != Vox::AIR && b != Vox::WATER; }
}  // namespace

bool BotPath::solid(const GridCell& c) const { return solid_id(_block(c)); }

bool BotPath::is_water(const GridCell& c) const { return _block(c) == Vox::WATER; }

bool BotPath::standable(const GridCell& c) const {
    if (c.y < MIN_LAYER || c.y > MAX_LAYER) return false;
    const int feet = _block(c);
    if (solid_id(feet)) return false;
    if (solid({c.face, c.i, c.j, c.y + 1})) return false;
    // A swimming body floats up against whatever roofs the water: under a
    // roof two layers above the feet it fits only pressed to the bottom,
    // and one that swims up (every bot in water does) never gets in. A
    // pool in a cave had such a corner nearest the stair out; every search
    // led there, the body bobbed under its edge, and the walks timed out one
    // after another for a quarter of an hour.
    if (feet == Vox::WATER) return !solid({c.face, c.i, c.j, c.y + 2});
    return solid({c.face, c.i, c.j, c.y - 1});
}

GridCell BotPath::stand_cell(const glm::dvec3& pos) const {
    const BlockCell b = Geom::block_at(pos);
    if (standable(b)) return b;
    for (int k = 1; k <= STAND_REACH; ++k) {
        for (int dy : {-k, k}) {
            const GridCell c{b.face, b.i, b.j, b.y + dy};
            if (standable(c)) return c;
        }
    }
    return NO_CELL;
}

GridCell BotPath::body_cell(const glm::dvec3& pos, double radius) const {
    const GridCell under = stand_cell(pos);
    const BlockCell b = Geom::block_at(pos);
    if (standable(b) || solid(b) || solid({b.face, b.i, b.j, b.y - 1})) return under;
    // A floor a walking drop down is where the next move takes the body
    // anyway, as a walk steps down there: only a deeper hole makes the rim
    // its stand.
    if (under != NO_CELL && under.face == b.face && under.i == b.i && under.j == b.j && under.y >= b.y - DROP)
        return under;
    // How far the centre lies from each side of its column, in metres.
    const GeomLocation at = Geom::locate(pos);
    const double size = Geom::block_size_at(b.face, b.i, b.j);
    const double fi = std::clamp(at.i - b.i, 0.0, 1.0), fj = std::clamp(at.j - b.j, 0.0, 1.0);
    const auto gap = [](int d, double f) { return d > 0 ? 1.0 - f : d < 0 ? f : 0.0; };
    GridCell best = NO_CELL;
    double best_gap = radius;
    for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj) {
            if (di == 0 && dj == 0) continue;
            const double g = std::hypot(gap(di, fi), gap(dj, fj)) * size;
            if (g >= best_gap) continue;
            const ColumnRef col = Geom::wrap_column(b.face, b.i + di, b.j + dj);
            const GridCell c{col.face, col.i, col.j, b.y};
            if (!standable(c) || is_water(c)) continue;
            best = c;
            best_gap = g;
        }
    return best != NO_CELL ? best : under;
}

BotPath::Steps BotPath::steps(const GridCell& c) const {
    Steps out;
    const bool head_free = !solid({c.face, c.i, c.j, c.y + 2});
    static constexpr int SIDES[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& s : SIDES) {
        const int ni = c.i + s[0], nj = c.j + s[1];
        const bool inside = unsigned(ni) < unsigned(Geom::COLS) && unsigned(nj) < unsigned(Geom::COLS);
        const ColumnRef col = inside ? ColumnRef{c.face, ni, nj} : Geom::wrap_column(c.face, ni, nj);
        const GridCell up{col.face, col.i, col.j, c.y + 1};
        if (head_free && standable(up)) {
            if (!blocked.contains(up) && !crosses_shut(c, up)) out.list[out.count++] = {up, 1.6};
            continue;
        }
        for (int k = 0; k <= DROP; ++k) {
            const GridCell n{col.face, col.i, col.j, c.y - k};
            if (standable(n)) {
                if (!blocked.contains(n) && !crosses_shut(c, n)) out.list[out.count++] = {n, 1.0 + 0.3 * k};
                break;
            }
            if (k > 0 && solid({n.face, n.i, n.j, n.y + 1})) break;
            // Level with the start the body passes feet and head into the
            // column: a lintel at head height stops it as a wall does.
            if (k == 0 && (solid(n) || solid({n.face, n.i, n.j, n.y + 1}))) break;
        }
    }
    return out;
}

bool BotPath::crosses_shut(const GridCell& from, const GridCell& to) const {
    const auto same_column = [](const GridCell& x, const GridCell& y) {
        return x.face == y.face && x.i == y.i && x.j == y.j;
    };
    for (const Side& s : shut) {
        if (std::abs(from.y - s.layer) > 1 && std::abs(to.y - s.layer) > 1) continue;
        if ((same_column(from, s.a) && same_column(to, s.b)) || (same_column(from, s.b) && same_column(to, s.a)))
            return true;
    }
    return false;
}

bool BotPath::holds(const Zone& z, const glm::dvec3& p) const {
    if (glm::distance(p, z.centre) >= z.radius) return false;
    return !(z.spares_safe && safe_ground && safe_ground(p));
}

bool BotPath::in_hot(const glm::dvec3& pos) const {
    for (const Zone& z : hot)
        if (glm::distance(pos, z.centre) < z.radius) return true;
    return false;
}

std::vector<glm::dvec3> BotPath::find(const glm::dvec3& from, const glm::dvec3& to, int limit) const {
    _expanded = 0;
    _cut_off = false;
    const GridCell start = stand_cell(from);
    if (start == NO_CELL) return {};
    const GridCell goal = stand_cell(to);
    const glm::dvec3 goal_point = goal == NO_CELL ? to : centre_of(goal);

    std::unordered_map<GridCell, Visit> seen;
    seen.reserve(size_t(std::min(limit, LIMIT)) * 4);
    Heap open;
    Visit& s = seen[start];
    s.centre = centre_of(start);
    const double h_start = glm::distance(s.centre, goal_point);
    open.push(h_start, start);
    GridCell best = start;
    double best_h = h_start;
    const bool avoid = !hot.empty() && !in_hot(s.centre);
    std::vector<Zone> keep_out;
    for (const Zone& z : guarded)
        if (!holds(z, s.centre)) keep_out.push_back(z);
    const auto kept_out = [this, &keep_out](const glm::dvec3& p) {
        for (const Zone& z : keep_out)
            if (holds(z, p)) return true;
        return false;
    };

    bool reached = false;
    while (!open.empty() && _expanded < limit) {
        const GridCell c = open.pop();
        Visit& v = seen[c];
        if (v.closed) continue;
        v.closed = true;
        ++_expanded;
        const double h = glm::distance(v.centre, goal_point);
        if (h < best_h) {
            best = c;
            best_h = h;
        }
        if (c == goal || h < NEAR_GOAL) {
            best = c;
            reached = true;
            break;
        }
        const double cost = v.cost;
        for (const Step& st : steps(c)) {
            auto [it, fresh] = seen.try_emplace(st.cell);
            Visit& n = it->second;
            if (n.closed) continue;
            if (fresh) n.centre = centre_of(st.cell);
            if ((avoid && in_hot(n.centre)) || kept_out(n.centre)) {
                n.closed = true;
                continue;
            }
            const double nc = cost + st.cost;
            if (fresh || nc < n.cost) {
                n.cost = nc;
                n.pred = c;
                open.push(nc + glm::distance(n.centre, goal_point), st.cell);
            }
        }
    }
    // Entries left on the open list may all be stale copies of closed cells:
    // only an open cell left over makes the search a cut-off one.
    while (!reached && !open.empty() && !_cut_off) _cut_off = !seen[open.pop()].closed;
    if (best == start) return {};
    std::vector<glm::dvec3> path;
    for (GridCell c = best; c != start; c = seen[c].pred) path.push_back(seen[c].centre);
    return {path.rbegin(), path.rend()};
}

GridCell BotPath::nearest(const glm::dvec3& from, const std::function<bool(const GridCell&)>& wanted,
                          int limit) const {
    const GridCell start = stand_cell(from);
    if (start == NO_CELL) return NO_CELL;
    // Cheapest first, with no goal to draw the search on: the first stand
    // taken is the nearest by the walk.
    std::unordered_map<GridCell, Visit> seen;
    Heap open;
    seen[start];
    open.push(0.0, start);
    int expanded = 0;
    while (!open.empty() && expanded < limit) {
        const GridCell c = open.pop();
        Visit& v = seen[c];
        if (v.closed) continue;
        v.closed = true;
        ++expanded;
        if (c != start && wanted(c)) return c;
        const double cost = v.cost;
        for (const Step& st : steps(c)) {
            auto [it, fresh] = seen.try_emplace(st.cell);
            Visit& n = it->second;
            const double nc = cost + st.cost;
            if (n.closed || (!fresh && nc >= n.cost)) continue;
            n.cost = nc;
            open.push(nc, st.cell);
        }
    }
    return NO_CELL;
}
