/*
 * Turns planet block columns into cells that house animals can use: it names cells, places points
 * in them, fills out the room around a chest and finds ways through it or over open ground.
 * Everything reads blocks through the caller's reader, and no state is kept between calls. analyze
 * builds the HouseShape that house_path later searches, while walk_path reads the blocks afresh
 * and needs no shape.
 */
#include "houses/house_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <queue>
#include <unordered_map>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "planet/vox.h"

namespace house_grid {

// Four ints of up to 11 characters, three colons and the end mark need 48 bytes, so no key is cut.
std::string cell_key(const BlockCell& c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d:%d:%d:%d", c.face, c.i, c.j, c.y);
    return buf;
}

// The extra %c catches trailing text: 0:3:4:5 converts four fields and passes, 0:3:4:5x converts
// five and is refused. Only the face is range-checked, not i, j or y.
std::optional<BlockCell> parse_key(const std::string& key) {
    BlockCell c;
    char tail = 0;
    if (std::sscanf(key.c_str(), "%d:%d:%d:%d%c", &c.face, &c.i, &c.j, &c.y, &tail) != 4) return std::nullopt;
    if (!Geom::valid_face(c.face)) return std::nullopt;
    return c;
}

// Feet on a floor lie right on the border of two layers; the lift settles them in the upper one.
// At the planet's centre there is no up to divide by.
BlockCell cell_of(const glm::dvec3& pos) {
    const double l = glm::length(pos);
    if (l < 1e-9) return Geom::block_at(pos);
    return Geom::block_at(pos + pos / l * 0.3);
}

glm::dvec3 floor_point(const BlockCell& c) {
    return Geom::direction(c.face, c.i + 0.5, c.j + 0.5) * Geom::layer_radius(c.y);
}

// The unit vector from the cell toward side d, which must be 0..3 as it indexes DI and DJ.
glm::dvec3 dir_vec(const BlockCell& c, int d) {
    const auto ax = Geom::grid_axes(c.face, c.i + 0.5, c.j + 0.5);
    const glm::dvec3 v = ax[0] * double(DI[d]) + ax[1] * double(DJ[d]);
    return glm::normalize(v);
}

// Half a step from the middle lands on the shared side: d = 0 gives i + 1.0, j + 0.5, at floor
// height.
glm::dvec3 edge_point(const BlockCell& c, int d) {
    return Geom::direction(c.face, c.i + 0.5 + 0.5 * DI[d], c.j + 0.5 + 0.5 * DJ[d]) * Geom::layer_radius(c.y);
}

// Stone off the face closes rooms and paths at its border and spares the reader columns out of
// range; y is passed on unchecked.
int block_or_edge(const Blocks& blocks, int face, int i, int j, int y) {
    if (i < 0 || j < 0 || i >= Geom::COLS || j >= Geom::COLS) return Vox::STONE;
    return blocks(face, i, j, y);
}

bool roofed(const Blocks& blocks, int face, int i, int j, int y) {
    for (int k = 1; k <= ROOF_UP; ++k)
        if (Vox::is_solid(block_or_edge(blocks, face, i, j, y + k))) return true;
    return false;
}

namespace {

bool diggable(int b) { return Vox::is_solid(b) && b != Vox::GLASS && b != Vox::METAL_BLOCK && b != Vox::BEDROCK; }

}  // namespace

// Checks the chest's own cell first, then fills the room on its layer and last gathers the burrow
// walls. list and cands follow the fill order, so the same blocks give the same candidates, which
// picks by index rely on.
std::optional<HouseShape> analyze(const Blocks& blocks, const BlockCell& c) {
    const int f = c.face, y = c.y;
    if (!roofed(blocks, f, c.i, c.j, y)) return std::nullopt;
    // Three walls out of four directions are enough, so an open doorway in line with the chest
    // doesn't spoil the house.
    int walls = 0;
    for (int d = 0; d < 4; ++d)
        for (int k = 1; k <= HOUSE_R; ++k)
            if (Vox::is_solid(block_or_edge(blocks, f, c.i + DI[d] * k, c.j + DJ[d] * k, y))) {
                ++walls;
                break;
            }
    if (walls < 3) return std::nullopt;

    HouseShape s;
    s.c = c;
    s.cells.insert(c);
    s.list.push_back(c);
    // list is both queue and result. The cap is tested before a cell is spread, not per added
    // cell, so the count may end slightly above 160.
    for (size_t head = 0; head < s.list.size() && s.list.size() < size_t(MAX_CELLS); ++head) {
        const BlockCell at = s.list[head];
        for (int d = 0; d < 4; ++d) {
            const BlockCell n{f, at.i + DI[d], at.j + DJ[d], y};
            if (s.has(n) || std::abs(n.i - c.i) > HOUSE_R || std::abs(n.j - c.j) > HOUSE_R) continue;
            if (block_or_edge(blocks, f, n.i, n.j, y) != Vox::AIR) continue;
            if (!Vox::is_solid(block_or_edge(blocks, f, n.i, n.j, y - 1))) continue;
            if (!roofed(blocks, f, n.i, n.j, y)) continue;
            s.cells.insert(n);
            s.list.push_back(n);
        }
    }
    if (s.list.size() < 4) return std::nullopt;
    for (const BlockCell& at : s.list)
        for (int d = 0; d < 4; ++d) {
            const BlockCell n{f, at.i + DI[d], at.j + DJ[d], y};
            if (s.has(n)) continue;
            if (diggable(block_or_edge(blocks, f, n.i, n.j, y))) s.cands.push_back({at, d});
        }
    if (s.cands.empty()) return std::nullopt;
    return s;
}

// Breadth-first, so the way has the fewest steps. Equal cells give an empty path; an end outside
// the shape gives just the target's floor point.
std::vector<glm::dvec3> house_path(const HouseShape& shape, const BlockCell& from, const BlockCell& to) {
    if (!shape.has(from) || !shape.has(to)) return {floor_point(to)};
    if (from == to) return {};
    // came doubles as the visited set; the start maps to itself so that it is never entered again.
    std::unordered_map<BlockCell, BlockCell> came;
    std::deque<BlockCell> open{from};
    came.emplace(from, from);
    bool found = false;
    while (!open.empty()) {
        const BlockCell at = open.front();
        open.pop_front();
        if (at == to) {
            found = true;
            break;
        }
        for (int d = 0; d < 4; ++d) {
            const BlockCell n{at.face, at.i + DI[d], at.j + DJ[d], at.y};
            if (!shape.has(n) || came.count(n)) continue;
            came.emplace(n, at);
            open.push_back(n);
        }
    }
    if (!found) return {floor_point(to)};
    std::vector<glm::dvec3> out;
    for (BlockCell at = to; !(at == from); at = came.at(at)) out.push_back(floor_point(at));
    std::reverse(out.begin(), out.end());
    return out;
}

namespace {

struct Walker {
    const Blocks& blocks;
    const PropBlocks& props;
    BlockCell start;
    std::unordered_map<BlockCell, bool> cache;

    int block(const BlockCell& c) const { return block_or_edge(blocks, c.face, c.i, c.j, c.y); }
    // The start counts as walkable whatever is there, so a walker inside a prop's cell can still
    // get out.
    bool walkable(const BlockCell& c) {
        if (c == start) return true;
        if (auto it = cache.find(c); it != cache.end()) return it->second;
        const bool ok = block(c) == Vox::AIR && Vox::is_solid(block({c.face, c.i, c.j, c.y - 1})) &&
                        !(props && props(c));
        cache.emplace(c, ok);
        return ok;
    }
};

bool on_face(int i, int j) { return i >= 0 && j >= 0 && i < Geom::COLS && j < Geom::COLS; }

}  // namespace

std::vector<glm::dvec3> walk_path(const Blocks& blocks, const PropBlocks& props, const glm::dvec3& from,
                                  const glm::dvec3& to) {
    const BlockCell a = cell_of(from), b0 = cell_of(to);
    if (a.face != b0.face || std::abs(a.i - b0.i) > WALK_FAR || std::abs(a.j - b0.j) > WALK_FAR) return {};
    Walker w{blocks, props, a, {}};
    BlockCell b = b0;
    bool substituted = false;
    // A target cell that can't be stood in gives way to a neighbour: sides before corners, first
    // on the same layer, then one up, then one down.
    if (!w.walkable(b0)) {
        bool found = false;
        for (int dy : {0, 1, -1}) {
            for (int k = 0; k < 8 && !found; ++k) {
                const int si = k < 4 ? DI[k] : DIAG[k - 4][0], sj = k < 4 ? DJ[k] : DIAG[k - 4][1];
                const BlockCell n{b0.face, b0.i + si, b0.j + sj, b0.y + dy};
                if (on_face(n.i, n.j) && w.walkable(n)) {
                    b = n;
                    found = true;
                }
            }
            if (found) break;
        }
        if (!found) return {};
        substituted = true;
    }
    const int lo_i = std::min(a.i, b.i) - WALK_MARGIN, hi_i = std::max(a.i, b.i) + WALK_MARGIN;
    const int lo_j = std::min(a.j, b.j) - WALK_MARGIN, hi_j = std::max(a.j, b.j) + WALK_MARGIN;
    // Matches the step costs below: 5 by 2 cells gives 5 + 0.414 * 2 = 5.828. Height is left out,
    // so the estimate doesn't exceed the true cost.
    auto h = [&](const BlockCell& c) {
        const double di = std::abs(c.i - b.i), dj = std::abs(c.j - b.j);
        return std::max(di, dj) + 0.414 * std::min(di, dj);
    };
    using Entry = std::pair<double, BlockCell>;
    auto cmp = [](const Entry& x, const Entry& y) { return x.first > y.first; };
    std::priority_queue<Entry, std::vector<Entry>, decltype(cmp)> heap(cmp);
    std::unordered_map<BlockCell, double> g;
    std::unordered_map<BlockCell, BlockCell> came;
    std::unordered_set<BlockCell> closed;
    g[a] = 0.0;
    heap.push({h(a), a});
    std::optional<BlockCell> goal;
    while (!heap.empty() && int(closed.size()) < WALK_MAX_NODES) {
        const BlockCell at = heap.top().second;
        heap.pop();
        // A cell may wait in the heap several times, once per cheaper way found; the first one
        // popped counts.
        if (!closed.insert(at).second) continue;
        if (at.i == b.i && at.j == b.j && std::abs(at.y - b.y) <= 1) {
            goal = at;
            break;
        }
        const double g_at = g[at];
        for (int k = 0; k < 8; ++k) {
            const bool diag = k >= 4;
            const int si = diag ? DIAG[k - 4][0] : DI[k], sj = diag ? DIAG[k - 4][1] : DJ[k];
            const int ni = at.i + si, nj = at.j + sj;
            if (!on_face(ni, nj) || ni < lo_i || ni > hi_i || nj < lo_j || nj > hi_j) continue;
            BlockCell n{at.face, ni, nj, at.y};
            // Four cases: floor on the same layer; a solid block, climbed if there is room
            // overhead; something neither air nor solid, refused; or air that can't be stood in,
            // where a drop of one or two layers is tried.
            const int nb = w.block(n);
            if (w.walkable(n)) {
            } else if (Vox::is_solid(nb)) {
                const BlockCell above_here{at.face, at.i, at.j, at.y + 1}, up{at.face, ni, nj, at.y + 1};
                if (Vox::is_solid(w.block(above_here)) || !w.walkable(up)) continue;
                n = up;
            } else if (nb != Vox::AIR) {
                continue;
            } else {
                bool stepped = false;
                // A prop's cell has solid ground right below, so the loop ends at once and the
                // prop isn't passed.
                for (int dy = 1; dy <= 2; ++dy) {
                    const BlockCell down{at.face, ni, nj, at.y - dy};
                    if (Vox::is_solid(w.block(down))) break;
                    if (w.walkable(down)) {
                        n = down;
                        stepped = true;
                        break;
                    }
                }
                if (!stepped) continue;
            }
            if (closed.count(n)) continue;
            // Diagonals stay on one layer and need both cells beside them walkable, or the walker
            // would cut a corner.
            if (diag && (n.y != at.y || !w.walkable({at.face, at.i + si, at.j, at.y}) ||
                         !w.walkable({at.face, at.i, at.j + sj, at.y})))
                continue;
            const double cost = (diag ? 1.414 : 1.0) + (n.y != at.y ? 0.6 : 0.0);
            const double ng = g_at + cost;
            auto it = g.find(n);
            if (it != g.end() && it->second <= ng) continue;
            g[n] = ng;
            came[n] = at;
            heap.push({ng + h(n), n});
        }
    }
    if (!goal) return {};
    std::vector<BlockCell> cells;
    for (BlockCell at = *goal; !(at == a); at = came.at(at)) cells.push_back(at);
    std::reverse(cells.begin(), cells.end());
    std::vector<glm::dvec3> out;
    for (size_t k = 0; k < cells.size(); ++k) {
        // Drops the middle of straight, level runs: five cells in line leave the first and the
        // last.
        if (k > 0 && k + 1 < cells.size()) {
            const BlockCell& p = cells[k - 1];
            const BlockCell& c = cells[k];
            const BlockCell& n = cells[k + 1];
            if (p.y == c.y && c.y == n.y && c.i - p.i == n.i - c.i && c.j - p.j == n.j - c.j) continue;
        }
        out.push_back(floor_point(cells[k]));
    }
    // The exact target closes the path unless a neighbour replaced it. A found way is never empty,
    // so empty means none.
    if (!substituted) out.push_back(to);
    else if (out.empty()) out.push_back(floor_point(b));
    return out;
}

int64_t text_hash(const std::string& s) {
    // FNV-1a, folded to a signed 32-bit value so that negative seeds occur.
    uint32_t h = 2166136261u;
    // Bytes are taken unsigned, so the hash doesn't depend on whether char is signed.
    for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
    return int64_t(int32_t(h));
}

// The remainder keeps the sign of its left side: s = -5, k = 0, n = 3 gives -2, moved up to 1.
// With n at 0 the result is 0, so callers must rule out an empty list before indexing.
int pick_index(int64_t s, int k, int n) {
    if (n <= 0) return 0;
    const int64_t v = (s + int64_t(k) * 7919) % n;
    return int(v < 0 ? v + n : v);
}

}  // namespace house_grid
