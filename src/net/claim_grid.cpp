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
                const double spread = std::asin(std::min(1.0, ball / len)) + SLACK;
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

void ClaimGrid::put(int64_t id, const ClaimAnchor& a) {
    remove(id);
    _anchors[id] = a;
    each_cell(a, [&](uint32_t key, double full, double part) {
        std::vector<Group>& groups = _cells[key];
        auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& x) { return x.owner == a.owner; });
        if (g == groups.end()) g = groups.insert(groups.end(), Group{a.owner, 0.0, {}});
        const Entry e{id, full, part};
        g->entries.insert(std::upper_bound(g->entries.begin(), g->entries.end(), e,
                                           [](const Entry& l, const Entry& r) { return l.id < r.id; }),
                          e);
        g->part_radius = std::max(g->part_radius, part);
    });
}

void ClaimGrid::remove(int64_t id) {
    auto it = _anchors.find(id);
    if (it == _anchors.end()) return;
    const ClaimAnchor a = it->second;
    _anchors.erase(it);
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

void ClaimGrid::scan(const std::vector<Group>& groups, const glm::dvec3& pos, double radius, Who who,
                     int64_t& best, int64_t& owner) const {
    for (const Group& g : groups) {
        if (!who.keeps(g.owner) || radius > g.part_radius) continue;
        for (const Entry& e : g.entries) {
            if (e.id >= best) break;
            if (radius > e.part_radius) continue;
            if (radius > e.full_radius && !LandClaims::claims(_anchors.at(e.id), pos, 0)) continue;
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
