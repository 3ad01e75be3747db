/*
 * Works out which blocks a felled tree loses and which blocks a newly grown one gets, reading the
 * world through a callback and returning lists without changing anything. plan_fell collects the
 * trunk above a cut; orphan_leaves takes a list of removed cells and finds the leaves that no
 * longer belong to a standing log. That search spreads waves through leaves in a bounded box, and
 * the waves share one block cache. forest_floor and tree_cells stand apart from it: one finds the
 * ground under a tree, the other lays out a new tree.
 */
#include "planet/tree_rules.h"

#include <algorithm>
#include <array>

#include "engine/core/hash.h"
#include "engine/core/rng.h"
#include "planet/geom.h"
#include "planet/vox.h"

namespace {

// Distances of one wave in the search box around the trunk column, kept in
// a dense array: a crown has a few hundred leaves, the box a few thousand
// cells, and a map per cell would cost more than the search itself.
class LeafBox {
public:
    static constexpr int SIDE = 2 * TreeRules::LEAF_BOX + 1;

    LeafBox(int face, int ti, int tj, int y_lo, int y_hi)
        : face(face), ti(ti), tj(tj), y_lo(y_lo), y_hi(y_hi), _layers(y_hi - y_lo + 1) {}

    int face, ti, tj, y_lo, y_hi;

    // Has to hold before index is called, since index does no checking and would run past the
    // arrays.
    bool inside(int i, int j, int y) const {
        return std::abs(i - ti) <= TreeRules::LEAF_BOX && std::abs(j - tj) <= TreeRules::LEAF_BOX && y >= y_lo &&
               y <= y_hi;
    }
    // Layers are the innermost dimension, so a column's cells are adjacent.
    size_t index(int i, int j, int y) const {
        return (size_t(i - ti + TreeRules::LEAF_BOX) * SIDE + size_t(j - tj + TreeRules::LEAF_BOX)) * size_t(_layers) +
               size_t(y - y_lo);
    }
    size_t cells() const { return size_t(SIDE) * SIDE * size_t(_layers); }

private:
    int _layers;
};

constexpr int UNREACHED = -1;
constexpr std::array<std::array<int, 3>, 6> STEPS{{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};

struct Wave {
    std::vector<int16_t> dist;
    std::vector<BlockCell> reached;  // every cell given a distance, starts included
    std::vector<BlockCell> logs;     // logs not gone met on the way
};

// Blocks are read at most once per search: the box caches what it read.
class BoxReader {
public:
    // The value -2 marks a cell not read yet. The reader and the box are held by reference and
    // must outlive this object.
    BoxReader(const TreeRules::Reader& block, const LeafBox& box) : _block(block), _box(box), _cache(box.cells(), -2) {}
    int get(int i, int j, int y) {
        int16_t& c = _cache[_box.index(i, j, y)];
        if (c == -2) c = int16_t(_block(_box.face, i, j, y));
        return c;
    }

private:
    const TreeRules::Reader& _block;
    const LeafBox& _box;
    std::vector<int16_t> _cache;
};

// Breadth-first search from all starts at once: a leaf's distance is the smallest number of
// face-to-face steps from any start. Only leaves carry the wave on; logs are recorded and stop it.
Wave leaf_wave(BoxReader& read, const LeafBox& box, const std::vector<BlockCell>& starts,
               const std::vector<uint8_t>& gone_mask) {
    Wave w;
    w.dist.assign(box.cells(), UNREACHED);
    std::vector<uint8_t> noted(box.cells(), 0);
    std::vector<BlockCell> frontier;
    for (const BlockCell& s : starts) {
        // Starts outside the box are dropped and duplicates count once. A start gets distance 0
        // whatever block is there.
        if (!box.inside(s.i, s.j, s.y)) continue;
        int16_t& d = w.dist[box.index(s.i, s.j, s.y)];
        if (d != UNREACHED) continue;
        d = 0;
        w.reached.push_back(s);
        frontier.push_back(s);
    }
    std::vector<BlockCell> next;
    for (int step = 1; step <= TreeRules::LEAF_SEARCH && !frontier.empty(); ++step) {
        next.clear();
        for (const BlockCell& c : frontier) {
            for (const auto& s : STEPS) {
                const int i = c.i + s[0], j = c.j + s[1], y = c.y + s[2];
                if (!box.inside(i, j, y)) continue;
                const size_t at = box.index(i, j, y);
                if (w.dist[at] != UNREACHED) continue;
                const int b = read.get(i, j, y);
                if (Vox::is_leaves(b)) {
                    w.dist[at] = int16_t(step);
                    const BlockCell n{box.face, i, j, y};
                    w.reached.push_back(n);
                    next.push_back(n);
                } else if (Vox::is_log(b) && !gone_mask[at] && !noted[at]) {
                    // A log can border many leaves; noting it keeps it from being listed again.
                    noted[at] = 1;
                    w.logs.push_back({box.face, i, j, y});
                }
            }
        }
        std::swap(frontier, next);
    }
    return w;
}

}  // namespace

TreeRules::Fell TreeRules::plan_fell(const Reader& block, int face, int i, int j, int y) {
    Fell f;
    // A cut above the foot fells the trunk above it as well: left standing on
    // nothing, the upper part hung in the air over the stump.
    const int limit = std::min(y + MAX_TRUNK, Geom::LAYERS - 1);
    // The scan begins above the cut, so the cut block itself is not among the logs. For a cut at y
    // = 10 with logs at 11..14 and leaves at 15, k ends at 15 and four logs are returned.
    int k = y + 1;
    while (k < limit && Vox::is_trunk(block(face, i, j, k))) ++k;
    if (!Vox::is_leaves(block(face, i, j, k))) return f;  // a pillar of logs, a stump: no tree
    f.result = 0;
    // Leaves directly over the cut still make it a tree, but with result 0 and no logs to fell.
    if (k == y + 1) return f;
    f.wood = Vox::log_base(block(face, i, j, y + 1));
    for (int t = y + 1; t < k; ++t) f.logs.push_back({face, i, j, t});
    f.result = int(f.logs.size());
    return f;
}

// Decides by comparing two waves: one from the removed cells, one from the standing logs the first
// wave met. A leaf falls when it was closer to what is gone, or too far from both.
std::vector<TreeRules::Orphan> TreeRules::orphan_leaves(const Reader& block, int face, int i, int j,
                                                        const std::vector<BlockCell>& gone) {
    std::vector<Orphan> out;
    if (gone.empty()) return out;
    int lo = gone.front().y, hi = gone.front().y;
    for (const BlockCell& g : gone) {
        lo = std::min(lo, g.y);
        hi = std::max(hi, g.y);
    }
    // The box reaches 4 layers below and 8 above the removed cells: 61..65 gives 57..73, if the
    // world is that high. It never includes layer 0.
    const LeafBox box(face, i, j, std::max(lo - 4, 1), std::min(hi + 8, Geom::LAYERS - 1));
    BoxReader read(block, box);
    // The mask keeps removed logs from counting as support even if the reader still reports them.
    std::vector<uint8_t> gone_mask(box.cells(), 0);
    for (const BlockCell& g : gone)
        if (box.inside(g.i, g.j, g.y)) gone_mask[box.index(g.i, g.j, g.y)] = 1;

    const Wave own = leaf_wave(read, box, gone, gone_mask);
    Wave other;
    if (!own.logs.empty()) other = leaf_wave(read, box, own.logs, gone_mask);
    const auto other_dist = [&](size_t at) {
        // 999 stands for not reached and loses every comparison with a real distance; it also
        // covers the case where no second wave ran.
        return other.dist.empty() || other.dist[at] == UNREACHED ? 999 : int(other.dist[at]);
    };

    for (const BlockCell& c : own.reached) {
        const size_t at = box.index(c.i, c.j, c.y);
        const int da = own.dist[at];
        // Distance 0 marks the removed cells themselves, which are not leaves to drop.
        if (da <= 0) continue;
        const int db = other_dist(at);
        // Distances 2 and 3 make the leaf fall. At 3 and 3 it stays, because a tie favours the
        // standing tree, unless both exceed LEAF_REACH.
        if (da < db || (da > LEAF_REACH && db > LEAF_REACH)) out.push_back({c, da});
    }

    // Clumps near the trunk that neither wave reached: each is judged whole
    // by a wave of its own, held when it meets any log still standing.
    std::vector<uint8_t> judged(box.cells(), 0);
    for (int di = -LONE_REACH; di <= LONE_REACH; ++di)
        for (int dj = -LONE_REACH; dj <= LONE_REACH; ++dj)
            for (int y = box.y_lo; y <= box.y_hi; ++y) {
                const int ci = i + di, cj = j + dj;
                // No inside test is made here, so LONE_REACH must not exceed LEAF_BOX.
                const size_t at = box.index(ci, cj, y);
                if (judged[at] || own.dist[at] != UNREACHED || other_dist(at) != 999) continue;
                if (!Vox::is_leaves(read.get(ci, cj, y))) continue;
                // The wave starts at the leaf itself, so any log it meets within LEAF_SEARCH steps
                // holds the whole clump.
                const Wave lone = leaf_wave(read, box, {{face, ci, cj, y}}, gone_mask);
                const bool held = !lone.logs.empty();
                for (const BlockCell& c : lone.reached) {
                    const size_t k = box.index(c.i, c.j, c.y);
                    // A later wave can run into leaves judged earlier; skipping them keeps a leaf
                    // from being listed twice.
                    if (judged[k]) continue;
                    judged[k] = 1;
                    // The clump is judged as a whole, but only its leaves near the trunk are
                    // dropped.
                    const bool near = std::abs(c.i - i) <= LONE_REACH && std::abs(c.j - j) <= LONE_REACH;
                    if (!held && near && own.dist[k] == UNREACHED && other_dist(k) == 999)
                        out.push_back({c, LONE_DISTANCE});
                }
            }

    // The farthest leaves come first; the stable sort keeps the order of discovery among equal
    // distances.
    std::stable_sort(out.begin(), out.end(), [](const Orphan& a, const Orphan& b) { return a.distance > b.distance; });
    return out;
}

std::optional<glm::dvec3> TreeRules::forest_floor(const Reader& block, int face, int i, int j, int y) {
    // Looks down through air, leaves and logs; any other block counts as floor. The search covers
    // at most MAX_TRUNK layers and ends above layer 1.
    for (int k = y; k > std::max(y - MAX_TRUNK, 1); --k) {
        const int b = block(face, i, j, k);
        if (b == Vox::AIR || Vox::is_leaves(b) || Vox::is_log(b)) continue;
        // The point lies at the column's centre, one unit above the block's layer radius, which
        // puts it on top of the block.
        return Geom::direction(face, i + 0.5, j + 0.5) * (Geom::layer_radius(k) + 1.0);
    }
    return std::nullopt;
}

std::vector<std::pair<BlockCell, int>> TreeRules::tree_cells(const Reader& block, int face, int i, int j, int y,
                                                             int64_t world_seed) {
    // Seeding from the cell makes the same place in the same world grow the same tree.
    engine::Rng rng(int64_t(engine::hash_ints({face, i, j, y})) + world_seed);
    const int h = int(rng.randi_range(4, 6));
    std::vector<std::pair<BlockCell, int>> out;
    // Fifty is the full crown: two layers of 25 - 4 corners - 1 trunk cell = 20, and two of 9 - 4
    // = 5.
    out.reserve(size_t(h) + 50);
    // Trunk cells are listed without looking at what occupies them, unlike the leaves, which need
    // air.
    for (int k = 0; k < h; ++k) out.push_back({{face, i, j, y + k}, Vox::LOG});
    for (int dy = h - 2; dy <= h + 1; ++dy) {
        const int r = dy < h ? 2 : 1;
        for (int dj = -r; dj <= r; ++dj)
            for (int di = -r; di <= r; ++di) {
                // Below dy = h this column belongs to the trunk; above it, the centre gets a leaf.
                if (dy < h && di == 0 && dj == 0) continue;
                if (std::abs(di) == r && std::abs(dj) == r) continue;
                if (block(face, i + di, j + dj, y + dy) == Vox::AIR)
                    out.push_back({{face, i + di, j + dj, y + dy}, Vox::LEAVES});
            }
    }
    return out;
}
