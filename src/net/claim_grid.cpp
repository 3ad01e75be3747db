#include "net/claim_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
// Bounds a hair wider than the exact test: rounding never turns a sure
// answer wrong, it only sends a point on an edge to the exact test.
constexpr double SLACK = 1e-9;
// The square's half side over the lowest radius: the widest angle a claim
// can reach from its up line, as a dot product.
constexpr double REACH = LandClaims::HALF_SIDE / ClaimGrid::BASE_RADIUS;
constexpr int BIAS = 512;  // cell indices run from -250 to 250 on each axis
// Axes are rounded to this to find safes of one prism: twins' axes then
// differ by under 2e-9, so their offsets by under EDGE / 2 below QUICK_RADIUS.
constexpr double TWIN_GRID = 1e-9;
constexpr double EDGE = 1e-3;
constexpr double QUICK_RADIUS = EDGE / (4.0 * TWIN_GRID);

int cell_index(double v) { return int(std::floor(v / ClaimGrid::CELL)); }

// The anchor's frame as the exact test builds it; false when it has none.
bool frame_of(const ClaimAnchor& a, glm::dvec3& up, glm::dvec3& east, glm::dvec3& side) {
    const double r = glm::length(a.at);
    if (!(r > 0.0) || a.owner == 0) return false;
    up = a.at / r;
    east = a.east_hint - up * glm::dot(a.east_hint, up);
    const double e2 = glm::dot(east, east);
    if (!(e2 >= 0.0001)) return false;
    east /= std::sqrt(e2);
    side = glm::cross(up, east);
    return true;
}

}  // namespace

uint32_t ClaimGrid::key_of(const glm::dvec3& unit) {
    return uint32_t(cell_index(unit.x) + BIAS) << 20 | uint32_t(cell_index(unit.y) + BIAS) << 10 |
           uint32_t(cell_index(unit.z) + BIAS);
}

template <class Visit>
void ClaimGrid::each_cell(const ClaimAnchor& a, Visit visit) {
    glm::dvec3 up, east, side;
    if (!frame_of(a, up, east, side)) return;
    // A unit direction in a cell lies within `ball` of the cell's centre.
    const double ball = CELL * std::sqrt(3.0) / 2.0;
    const double span = 1.5 * (REACH + 2.0 * ball) + CELL;
    const int lo[3] = {cell_index(up.x - span), cell_index(up.y - span), cell_index(up.z - span)};
    const int hi[3] = {cell_index(up.x + span), cell_index(up.y + span), cell_index(up.z + span)};
    for (int x = lo[0]; x <= hi[0]; ++x)
        for (int y = lo[1]; y <= hi[1]; ++y)
            for (int z = lo[2]; z <= hi[2]; ++z) {
                const glm::dvec3 c = (glm::dvec3(x, y, z) + 0.5) * CELL;
                const double len = glm::length(c);
                if (std::abs(len - 1.0) > ball) continue;  // the cell holds no direction
                const glm::dvec3 mid = c / len;
                if (glm::dot(mid, up) <= 0.0) continue;  // the far side is asked for by its mirror
                // Every direction of the cell is within `spread` of mid, so
                // each dot product with a unit axis moves at most that much.
                // Widened by what twins' axes may differ: the bounds hold for
                // every safe of the prism, not only the one filed.
                const double spread = std::asin(std::min(1.0, ball / len)) + SLACK + 4.0 * TWIN_GRID;
                const double m = std::max(std::abs(glm::dot(mid, east)), std::abs(glm::dot(mid, side)));
                if (m - spread > REACH * (1.0 + SLACK)) continue;
                const double full = LandClaims::HALF_SIDE / (m + spread) * (1.0 - SLACK);
                const double part = m - spread > 0.0 ? LandClaims::HALF_SIDE / (m - spread) * (1.0 + SLACK) : INF;
                visit(uint32_t(x + BIAS) << 20 | uint32_t(y + BIAS) << 10 | uint32_t(z + BIAS), full, part);
            }
}

void ClaimGrid::refresh(Group& g) {
    g.part_radius = 0.0;
    for (const Entry& e : g.entries) g.part_radius = std::max(g.part_radius, e.part_radius);
}

std::optional<ClaimGrid::PrismKey> ClaimGrid::prism_of(const ClaimAnchor& a) {
    glm::dvec3 up, east, side;
    if (!frame_of(a, up, east, side)) return std::nullopt;
    PrismKey k{a.owner};
    for (int c = 0; c < 3; ++c) {
        k[size_t(1 + c)] = std::llround(east[c] / TWIN_GRID);
        k[size_t(4 + c)] = std::llround(side[c] / TWIN_GRID);
    }
    return k;
}

void ClaimGrid::file(int64_t id, const ClaimAnchor& a, const std::vector<int64_t>* twins) {
    glm::dvec3 up, east, side;
    if (!frame_of(a, up, east, side)) return;
    each_cell(a, [&](uint32_t key, double full, double part) {
        std::vector<Group>& groups = _cells[key];
        auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& x) { return x.owner == a.owner; });
        if (g == groups.end()) g = groups.insert(groups.end(), Group{a.owner, 0.0, {}});
        const Entry e{id, full, part, east, side, twins};
        g->entries.insert(std::upper_bound(g->entries.begin(), g->entries.end(), e,
                                           [](const Entry& l, const Entry& r) { return l.id < r.id; }),
                          e);
        g->part_radius = std::max(g->part_radius, part);
    });
}

void ClaimGrid::unfile(int64_t id, const ClaimAnchor& a) {
    each_cell(a, [&](uint32_t key, double, double) {
        auto cell = _cells.find(key);
        if (cell == _cells.end()) return;
        std::vector<Group>& groups = cell->second;
        auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& x) { return x.owner == a.owner; });
        if (g == groups.end()) return;
        std::erase_if(g->entries, [id](const Entry& e) { return e.id == id; });
        if (g->entries.empty())
            groups.erase(g);
        else
            refresh(*g);
        if (groups.empty()) _cells.erase(cell);
    });
}

void ClaimGrid::put(int64_t id, const ClaimAnchor& a) {
    remove(id);
    _anchors[id] = a;
    const std::optional<PrismKey> key = prism_of(a);
    if (!key) return;  // a square that claims nothing is filed nowhere
    std::vector<int64_t>& ids = _prisms[*key];
    const int64_t was = ids.empty() ? 0 : ids.front();
    ids.insert(std::upper_bound(ids.begin(), ids.end(), id), id);
    if (ids.front() == was) return;  // a twin behind the prism's lowest id: nothing new to file
    if (ids.size() > 1) unfile(was, _anchors.at(was));
    file(id, a, &ids);
}

void ClaimGrid::remove(int64_t id) {
    auto it = _anchors.find(id);
    if (it == _anchors.end()) return;
    const ClaimAnchor a = it->second;
    _anchors.erase(it);
    const std::optional<PrismKey> key = prism_of(a);
    if (!key) return;
    auto prism = _prisms.find(*key);
    if (prism == _prisms.end()) return;
    std::vector<int64_t>& ids = prism->second;
    const bool filed = !ids.empty() && ids.front() == id;
    std::erase(ids, id);
    if (filed) {
        unfile(id, a);
        if (!ids.empty()) file(ids.front(), _anchors.at(ids.front()), &ids);
    }
    if (ids.empty()) _prisms.erase(prism);
}

int ClaimGrid::quick_claims(const Entry& e, const glm::dvec3& pos) {
    if (!(glm::length(pos) < QUICK_RADIUS)) return -1;
    // The exact test measures from the safe's own point; its axes are square
    // to the up line through it, so the offsets are these dot products up to
    // rounding, and a twin's up to EDGE / 2.
    const double off = std::max(std::abs(glm::dot(pos, e.east)), std::abs(glm::dot(pos, e.side)));
    if (off < LandClaims::HALF_SIDE - EDGE) return 1;
    if (off > LandClaims::HALF_SIDE + EDGE) return 0;
    return -1;
}

bool ClaimGrid::twin_claims(const Entry& e, const glm::dvec3& pos, int64_t best, int64_t& found) const {
    for (size_t k = 1; k < e.twins->size() && (*e.twins)[k] < best; ++k)
        if (LandClaims::claims(_anchors.at((*e.twins)[k]), pos, 0)) {
            found = (*e.twins)[k];
            return true;
        }
    return false;
}

void ClaimGrid::scan(const std::vector<Group>& groups, const glm::dvec3& pos, double radius, Who who,
                     int64_t& best, int64_t& owner) const {
    for (const Group& g : groups) {
        if (!who.keeps(g.owner) || radius > g.part_radius) continue;
        for (const Entry& e : g.entries) {
            if (e.id >= best) break;
            if (radius > e.part_radius) continue;
            if (radius > e.full_radius) {
                const int quick = quick_claims(e, pos);
                if (quick == 0) continue;  // beyond the edge of every twin
                if (quick == -1 && !LandClaims::claims(_anchors.at(e.id), pos, 0)) {
                    // Its twins claim only along its edge; a later entry may
                    // still hold a lower id than the twin found.
                    int64_t twin = 0;
                    if (twin_claims(e, pos, best, twin)) {
                        best = twin;
                        owner = g.owner;
                    }
                    continue;
                }
            }
            best = e.id;
            owner = g.owner;
            break;
        }
    }
}

int64_t ClaimGrid::owner_at(const glm::dvec3& pos, Who who) const {
    if (_anchors.empty()) return 0;
    const double radius = glm::length(pos);
    if (!std::isfinite(radius)) return 0;  // a point that is no number is in no square
    if (radius < BASE_RADIUS) {
        for (const auto& [id, a] : _anchors)
            if (who.keeps(a.owner) && LandClaims::claims(a, pos, 0)) return a.owner;
        return 0;
    }
    const glm::dvec3 unit = pos / radius;
    int64_t best = std::numeric_limits<int64_t>::max(), owner = 0;
    // The prism runs through the centre: a square claims its mirror point
    // on the planet's far side too, filed under the mirrored direction.
    for (const glm::dvec3& dir : {unit, -unit})
        if (auto cell = _cells.find(key_of(dir)); cell != _cells.end()) scan(cell->second, pos, radius, who, best, owner);
    return owner;
}

namespace {

// The four corners of a square in 2-D coordinates of another frame.
struct Flat {
    double x[4], y[4];
};

// Whether the square [-h, h]^2 and the convex quad q overlap by more than
// `sliver` along every separating axis.
bool quads_overlap(const Flat& q, double h, double sliver) {
    auto apart_on = [&](double ax, double ay) {
        double lo = INF, hi = -INF;
        for (int k = 0; k < 4; ++k) {
            const double v = q.x[k] * ax + q.y[k] * ay;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        const double own = h * (std::abs(ax) + std::abs(ay));
        return lo >= own - sliver || hi <= -own + sliver;
    };
    if (apart_on(1.0, 0.0) || apart_on(0.0, 1.0)) return false;
    // The quad's two edge directions give its other two axes.
    for (int k = 0; k < 2; ++k) {
        const double ex = q.x[k + 1] - q.x[k], ey = q.y[k + 1] - q.y[k];
        const double len = std::sqrt(ex * ex + ey * ey);
        if (!(len > 0.0) || apart_on(-ey / len, ex / len)) return false;
    }
    return true;
}

}  // namespace

int64_t ClaimGrid::other_overlap(const ClaimAnchor& a) const {
    glm::dvec3 up, east, side;
    if (!frame_of(a, up, east, side)) return 0;
    // Two squares meet only when their anchors are within two half diagonals.
    const double reach = 2.0 * LandClaims::HALF_SIDE * std::sqrt(2.0) + 1.0;
    constexpr double SLIVER = 0.05;
    for (const auto& [id, o] : _anchors) {
        if (o.owner == a.owner || glm::length(o.at - a.at) > reach) continue;
        glm::dvec3 ou, oe, os;
        if (!frame_of(o, ou, oe, os)) continue;
        Flat q{};
        const double sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
        for (int k = 0; k < 4; ++k) {
            const glm::dvec3 c = o.at + (oe * sx[k] + os * sy[k]) * LandClaims::HALF_SIDE - a.at;
            q.x[k] = glm::dot(c, east);
            q.y[k] = glm::dot(c, side);
        }
        if (quads_overlap(q, LandClaims::HALF_SIDE, SLIVER)) return o.owner;
    }
    return 0;
}
