#include "bot/site_fell.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>
#include <unordered_set>

#include "planet/geom.h"
#include "planet/tree_rules.h"
#include "planet/vox.h"

namespace {

constexpr std::array<std::array<int, 3>, 6> STEPS{{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};

// The steps through leaves from a wave's sources, over a box of cells round
// them as far as the wave reaches: a dense wood's waves touch thousands of
// cells each, and a hashed map of them cost a survey frame over ten
// milliseconds. Each cell is read at most once.
struct LeafWave {
    static constexpr int8_t UNSEEN = -1, NOT_LEAF = -2;
    int face = 0, i0 = 0, j0 = 0, y0 = 0, ni = 0, nj = 0, ny = 0;
    std::vector<int8_t> dist;
    std::vector<GridCell> cells;  // every cell reached, sources first

    // The steps from a source to `c`, or -1 when the wave did not reach it.
    int at(const GridCell& c) const {
        const int k = index(c);
        return k < 0 || dist[size_t(k)] < 0 ? -1 : dist[size_t(k)];
    }
    int index(const GridCell& c) const {
        const int a = c.i - i0, b = c.j - j0, h = c.y - y0;
        if (c.face != face || a < 0 || b < 0 || h < 0 || a >= ni || b >= nj || h >= ny) return -1;
        return (a * nj + b) * ny + h;
    }
};

// Steps through leaves from the `from` logs (all on one face), as far as a
// felling looks for the leaves it leaves without a log.
LeafWave leaf_wave(const BotHouse::BlockReader& read, const std::vector<GridCell>& from,
                   int reach = TreeRules::LEAF_SEARCH) {
    LeafWave w;
    if (from.empty()) return w;
    int i_lo = from[0].i, i_hi = i_lo, j_lo = from[0].j, j_hi = j_lo, y_lo = from[0].y, y_hi = y_lo;
    for (const GridCell& c : from) {
        i_lo = std::min(i_lo, c.i), i_hi = std::max(i_hi, c.i);
        j_lo = std::min(j_lo, c.j), j_hi = std::max(j_hi, c.j);
        y_lo = std::min(y_lo, c.y), y_hi = std::max(y_hi, c.y);
    }
    w.face = from[0].face;
    w.i0 = i_lo - reach, w.j0 = j_lo - reach, w.y0 = y_lo - reach;
    w.ni = i_hi - i_lo + 1 + 2 * reach, w.nj = j_hi - j_lo + 1 + 2 * reach, w.ny = y_hi - y_lo + 1 + 2 * reach;
    w.dist.assign(size_t(w.ni) * size_t(w.nj) * size_t(w.ny), LeafWave::UNSEEN);
    for (const GridCell& c : from)
        if (const int k = w.index(c); k >= 0 && w.dist[size_t(k)] != 0) {
            w.dist[size_t(k)] = 0;
            w.cells.push_back(c);
        }
    size_t begin = 0;
    for (int step = 1; step <= reach && begin < w.cells.size(); ++step) {
        const size_t end = w.cells.size();
        for (size_t q = begin; q < end; ++q) {
            const GridCell c = w.cells[q];
            for (const auto& s : STEPS) {
                const GridCell n{c.face, c.i + s[0], c.j + s[1], c.y + s[2]};
                const int k = w.index(n);
                if (k < 0 || w.dist[size_t(k)] != LeafWave::UNSEEN) continue;
                if (!Vox::is_leaves(BlockId(read(n.face, n.i, n.j, n.y)))) {
                    w.dist[size_t(k)] = LeafWave::NOT_LEAF;
                    continue;
                }
                w.dist[size_t(k)] = int8_t(step);
                w.cells.push_back(n);
            }
        }
        begin = end;
    }
    return w;
}

}  // namespace

bool SiteFell::_foot(const BotHouse::BlockReader& read, const GridCell& c) {
    return Vox::is_log(BlockId(read(c.face, c.i, c.j, c.y))) &&
           !Vox::is_log(BlockId(read(c.face, c.i, c.j, c.y - 1)));
}

std::vector<GridCell> SiteFell::_trunk(const BotHouse::BlockReader& read, const GridCell& foot) {
    std::vector<GridCell> out;
    for (GridCell c = foot; Vox::is_log(BlockId(read(c.face, c.i, c.j, c.y))) && int(out.size()) < TreeRules::MAX_TRUNK;
         ++c.y)
        out.push_back(c);
    return out;
}

SiteFell::Woods SiteFell::_woods(const BotHouse::BlockReader& read, const SiteEarth& earth, int floor,
                                 const BotHouse::TouchTest& may_touch) {
    Woods out;
    const auto fell = [&out](const GridCell& f) {
        if (std::find(out.feet.begin(), out.feet.end(), f) == out.feet.end()) out.feet.push_back(f);
    };
    for (const GridCell& c : earth.dig)
        if (_foot(read, c)) fell(c);
    std::vector<GridCell> leaves;
    for (const GridCell& c : earth.dig)
        if (Vox::is_leaves(BlockId(read(c.face, c.i, c.j, c.y)))) leaves.push_back(c);
    if (leaves.empty()) return out;
    // The logs near the cut's leaves: those of the trunks felled and the rest.
    std::unordered_set<GridCell> logs;
    {
        const LeafWave near = leaf_wave(read, leaves, TreeRules::LEAF_REACH);
        for (const GridCell& c : near.cells) {
            if (near.at(c) >= TreeRules::LEAF_REACH) continue;
            for (const auto& s : STEPS) {
                const GridCell n{c.face, c.i + s[0], c.j + s[1], c.y + s[2]};
                if (Vox::is_log(BlockId(read(n.face, n.i, n.j, n.y)))) logs.insert(n);
            }
        }
    }
    const auto foot_of = [&read](GridCell c) {
        for (int k = 0; k < TreeRules::MAX_TRUNK && Vox::is_log(BlockId(read(c.face, c.i, c.j, c.y - 1))); ++k) --c.y;
        return c;
    };
    // A leaf the felling's look reaches goes once its nearest log is felled,
    // or when no log is within a log's reach; one nearer a log still
    // standing, or beyond the look, stays and is cut by hand. A trunk standing on the site's own
    // level that keeps leaves in the cut is felled too, as long as that
    // brings the count down.
    for (int round = 0; round < 3; ++round) {
        std::vector<GridCell> felled, standing;
        std::unordered_set<GridCell> gone;
        for (const GridCell& f : out.feet)
            for (const GridCell& c : _trunk(read, f)) gone.insert(c);
        for (const GridCell& c : logs) (gone.contains(c) ? felled : standing).push_back(c);
        // In cell order, so that the feet added below come in the same order every run.
        std::sort(standing.begin(), standing.end());
        // A leaf a felled log's look reaches is kept only by a standing log
        // at most as near and within a log's reach, so the standing logs'
        // wave stops at that reach: in a dense wood the full look from every
        // log left standing cost a survey frame over ten milliseconds.
        const int reach = TreeRules::LEAF_REACH;
        const auto a = leaf_wave(read, felled), b = leaf_wave(read, standing, reach);
        out.kept.clear();
        for (const GridCell& c : leaves) {
            const int da = a.at(c), db = b.at(c);
            const bool goes = da >= 0 && (db < 0 || da < db);
            if (!goes) out.kept.push_back(c);
        }
        if (out.kept.empty() || int(out.feet.size()) >= MAX_TREES) break;
        // The standing logs next to a kept leaf's wave: their trunks' feet.
        size_t before = out.feet.size();
        for (const GridCell& c : standing) {
            const GridCell f = foot_of(c);
            if (f.y < floor - 1 || f.y > floor + 1) continue;
            // A trunk beside the site on ground claimed by another stays:
            // the server refuses its foot, and its leaves count as kept.
            if (may_touch && !may_touch(Geom::block_center(f.face, f.i, f.j, f.y))) continue;
            const bool holds = std::any_of(out.kept.begin(), out.kept.end(), [&](const GridCell& k) {
                return std::abs(k.i - c.i) + std::abs(k.j - c.j) + std::abs(k.y - c.y) <= TreeRules::LEAF_REACH;
            });
            if (holds) fell(f);
        }
        if (out.feet.size() == before) break;
    }
    return out;
}

SiteFell::Cut SiteFell::count(const BotHouse::BlockReader& read, const SiteEarth& earth, int floor) {
    return _cut(read, earth, _woods(read, earth, floor));
}

SiteFell::Cut SiteFell::_cut(const BotHouse::BlockReader& read, const SiteEarth& earth, const Woods& woods) {
    Cut out;
    out.trees = int(woods.feet.size());
    out.kept = int(woods.kept.size());
    std::unordered_set<GridCell> gone;
    for (const GridCell& f : woods.feet)
        for (const GridCell& c : _trunk(read, f)) gone.insert(c);
    // Each foot is a cut, and so is every log no foot brings down.
    out.loose = out.trees + out.kept;
    for (const GridCell& c : earth.dig)
        if (Vox::is_log(BlockId(read(c.face, c.i, c.j, c.y))) && !gone.contains(c)) ++out.loose;
    return out;
}

int SiteFell::felled(const BotHouse::BlockReader& read, const SiteEarth& earth) {
    int n = 0;
    while (n < int(earth.dig.size()) && _foot(read, earth.dig[size_t(n)])) ++n;
    return n;
}

bool SiteFell::_firm_under_floor(const BotHouse::BlockReader& read, const SiteBlueprint& plan,
                                 const GridCell& site) {
    for (const auto& [a, b] : plan.ground)
        for (int y = site.y - 1; y >= site.y - 3; --y) {
            const BlockId id = BlockId(read(site.face, site.i + a, site.j + b, y));
            if (id == Vox::AIR) continue;
            if (id == Vox::WATER || Vox::is_leaves(id)) return false;
            break;
        }
    return true;
}

std::optional<SiteEarth> SiteFell::plan(const BotHouse::BlockReader& read, const BotHouse::TouchTest& may_touch,
                                        const SiteBlueprint& plan, const GridCell& site,
                                        const std::vector<glm::dvec3>& avoid, double spread, int relax) {
    if (!_firm_under_floor(read, plan, site)) return std::nullopt;
    auto earth = BotHouse::site_plan(read, may_touch, plan, site, avoid, true, spread, relax, CUT_CAP);
    if (!earth) return std::nullopt;
    const Woods woods = _woods(read, *earth, site.y, may_touch);
    const Cut cut = _cut(read, *earth, woods);
    if (cut.trees == 0 || cut.trees > MAX_TREES || cut.loose > LOOSE_LIMIT || cut.kept > KEPT_LIMIT)
        return std::nullopt;
    // Feet first: each brings its trunk down and the crown goes with it.
    std::vector<GridCell> dig = woods.feet;
    for (const GridCell& c : earth->dig)
        if (std::find(dig.begin(), dig.end(), c) == dig.end()) dig.push_back(c);
    earth->dig = std::move(dig);
    return earth;
}
