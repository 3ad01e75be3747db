/*
 * Judges whether a patch of ground can take a house, and finds look directions that place or
 * strike blocks. No state is kept between calls: answers come from the arguments alone. site_plan
 * walks the plan's columns, gathering dig and fill cells, then holds the totals, the site's edge
 * and its distance from other homes against their limits. The aim solvers share one path: a coarse
 * distance check, sample points from face_points, the pitch test, then a ray cast whose hit must
 * name the wanted cell. The first direction that passes is returned, so neighbour and point order
 * decide the choice.
 */
#include "bot/bot_house.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "bot/bot_path.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/player.h"

namespace {

// A face point can be nearer the eye than the block's centre, so the coarse check on centres
// allows this much beyond reach. With reach 5, a centre at 5.5 is still tried and one at 5.7 is
// dismissed.
constexpr double AIM_SLACK = 0.6;
// Used twice: how far the eye must be in front of a face's plane, and how much short of full reach
// an aim point must stay.
constexpr double FACE_SIDE = 0.05;
constexpr double INSIDE = 0.04;
constexpr double SPREAD = 0.28;
// A ray aimed at a point just inside a block meets that block within one
// march step past the point; marching farther can find no answer, so each
// aim ray stops there instead of at the full reach.
constexpr double PAST_POINT = 0.25;

glm::dvec3 centre(const GridCell& c) { return Geom::block_center(c.face, c.i, c.j, c.y); }

bool solid_at(const BotHouse::BlockReader& read, const GridCell& c) {
    return Vox::is_solid(BlockId(read(c.face, c.i, c.j, c.y)));
}

}  // namespace

std::optional<SiteEarth> BotHouse::site_plan(const BlockReader& read, const TouchTest& may_touch,
                                             const SiteBlueprint& plan, const GridCell& site,
                                             const std::vector<glm::dvec3>& avoid, bool trees, double spread,
                                             int relax, int cut_limit) {
    const int f = site.face, i0 = site.i, j0 = site.j, y0 = site.y;
    // The column scan reads down to y0 - 3, so at y0 = 6 the lowest layer asked for is 3.
    if (y0 < 6 || y0 + plan.height + 1 >= Geom::LAYERS) return std::nullopt;
    auto in = [](const std::vector<std::pair<int, int>>& list, int a, int b) {
        for (const auto& [x, z] : list)
            if (x == a && z == b) return true;
        return false;
    };
    SiteEarth out;
    std::vector<GridCell> cut;
    int water = 0, cuts = 0;
    int i_lo = 1 << 30, i_hi = -(1 << 30), j_lo = 1 << 30, j_hi = -(1 << 30);
    for (const auto& [a, b] : plan.ground) {
        const int i = i0 + a, j = j0 + b;
        if (i < EDGE || j < EDGE || i >= Geom::COLS - EDGE || j >= Geom::COLS - EDGE) return std::nullopt;
        i_lo = std::min(i_lo, i);
        i_hi = std::max(i_hi, i);
        j_lo = std::min(j_lo, j);
        j_hi = std::max(j_hi, j);
        const bool inside = a >= 0 && a < plan.w && b >= 0 && b < plan.d;
        // Columns within the w by d footprint need the full height clear; reserved ones around it
        // need only three layers, y0 to y0 + 2.
        const int need_top = inside ? y0 + plan.height - 1 : y0 + 2;
        // The ground top of the column.
        int top = -1, wet = 0;
        // Finds the highest ground block within a window around the floor. Ground taller than the
        // window is caught by the headroom pass below, which meets the next block up and refuses.
        // No ground down to y0 - 3 leaves top at -1, which also refuses.
        for (int y = y0 + (plan.big ? 3 + relax : 1); y >= y0 - 3; --y) {
            const int id = read(f, i, j, y);
            if (id == Vox::AIR) continue;
            const bool wood = Vox::is_log(BlockId(id)) || Vox::is_leaves(BlockId(id));
            // With trees allowed, trunks from the floor up and leaves at any height are looked
            // through to the earth below. A log under floor level is not, and refuses the site
            // further down.
            if (trees && wood && (y >= y0 || Vox::is_leaves(BlockId(id)))) continue;
            // Leaves above what the column must keep clear hang from a tree
            // beside the site: they are neither its ground nor in its way.
            if (Vox::is_leaves(BlockId(id)) && y > need_top) continue;
            if (id == Vox::WATER) {
                if (trees && plan.big && y < y0) {
                    ++wet;
                    continue;
                }
                return std::nullopt;
            }
            if (wood) return std::nullopt;
            top = y;
            break;
        }
        if (top < 0) return std::nullopt;
        water += wet;
        if (in(plan.strict, a, b) && top != y0 - 1) return std::nullopt;
        // Headroom above the ground and the floor.
        std::vector<GridCell> col_cut;
        for (int y = std::max(top + 1, y0); y <= need_top; ++y) {
            const int id = read(f, i, j, y);
            if (id == Vox::AIR) continue;
            if (trees && (Vox::is_log(BlockId(id)) || Vox::is_leaves(BlockId(id)))) {
                col_cut.push_back({f, i, j, y});
                ++cuts;
                continue;
            }
            return std::nullopt;
        }
        for (const GridCell& c : col_cut) out.dig.push_back(c);
        // Levels the column to y0 - 1. With y0 = 20, a top of 22 digs 20, 21 and 22, while a top
        // of 17 fills 18 and 19; a top of 19 needs neither.
        for (int y = y0; y <= top; ++y) out.dig.push_back({f, i, j, y});
        for (int y = top + 1; y <= y0 - 1; ++y) {
            const int id = read(f, i, j, y);
            if (!trees || id == Vox::AIR || id == Vox::WATER) out.fill.push_back({f, i, j, y});
        }
        // Only a column that already reaches y0 - 1 is checked for soil; one that has to be filled
        // up passes here.
        if (in(plan.till, a, b) && top >= y0 - 1) {
            const int id = read(f, i, j, std::min(top, y0 - 1));
            if (id != Vox::GRASS && id != Vox::DIRT) return std::nullopt;
        }
    }
    if (plan.ground.empty()) return std::nullopt;
    int limit = 40;
    // Multiplying before dividing keeps the integer scale from collapsing. For 200 columns the
    // base is 140, and relax 2 makes it 140 * 18 / 10 = 252; 100 columns give 70, raised to 90.
    if (plan.big) limit = std::max(90, 7 * int(plan.ground.size()) / 10) * (10 + 4 * relax) / 10;
    const int earth = int(out.dig.size()) - cuts + int(out.fill.size());
    if (earth > limit || cuts > cut_limit || water > 40) return std::nullopt;
    const GridCell mid{f, (i_lo + i_hi) / 2, (j_lo + j_hi) / 2, y0};
    const glm::dvec3 middle = site_middle(plan, site);
    if (may_touch) {
        // The landing square is squared to its own axes, not the grid's: its
        // corner can reach into a site's side while all four corners of the
        // site lie outside it, and every dig of the house's cut there was
        // refused. The whole edge of the ground is tried, the middle first.
        if (!may_touch(centre(mid))) return std::nullopt;
        // These rows include the four corners, so the loop over j leaves both ends out.
        for (int i = i_lo; i <= i_hi; ++i)
            if (!may_touch(centre({f, i, j_lo, y0})) || !may_touch(centre({f, i, j_hi, y0}))) return std::nullopt;
        for (int j = j_lo + 1; j < j_hi; ++j)
            if (!may_touch(centre({f, i_lo, j, y0})) || !may_touch(centre({f, i_hi, j, y0}))) return std::nullopt;
    }
    for (const glm::dvec3& home : avoid)
        if (glm::distance(home, middle) < spread) return std::nullopt;
    return out;
}

// Takes the middle of the bounding box of the ground, not of the w by d footprint: reserved
// columns shift it. Offsets -1 to 6 from i = 10 span 9 to 16 and give column 12.
glm::dvec3 BotHouse::site_middle(const SiteBlueprint& plan, const GridCell& site) {
    int i_lo = 1 << 30, i_hi = -(1 << 30), j_lo = 1 << 30, j_hi = -(1 << 30);
    for (const auto& [a, b] : plan.ground) {
        i_lo = std::min(i_lo, site.i + a);
        i_hi = std::max(i_hi, site.i + a);
        j_lo = std::min(j_lo, site.j + b);
        j_hi = std::max(j_hi, site.j + b);
    }
    if (plan.ground.empty()) return centre(site);
    return centre({site.face, (i_lo + i_hi) / 2, (j_lo + j_hi) / 2, site.y});
}

bool BotHouse::stand(const BotPath& cells, const GridCell& c) {
    return !cells.solid(c) && !cells.solid({c.face, c.i, c.j, c.y + 1}) && cells.solid({c.face, c.i, c.j, c.y - 1});
}

bool BotHouse::stand(const BlockReader& read, const GridCell& c) {
    return !solid_at(read, c) && !solid_at(read, {c.face, c.i, c.j, c.y + 1}) &&
           solid_at(read, {c.face, c.i, c.j, c.y - 1});
}

glm::dvec3 BotHouse::floor_point(const GridCell& c) {
    return glm::normalize(centre(c)) * Geom::layer_radius(c.y);
}

// The hit names two cells: the block struck and the one the ray was in just before. A ray that hit
// nothing matches no cell.
bool BotHouse::same(const std::optional<BlockRayHit>& hit, const GridCell& c, bool block_side) {
    if (!hit) return false;
    return (block_side ? hit->block : hit->prev) == c;
}

std::array<GridCell, 6> BotHouse::neighbors(const GridCell& c) {
    return {GridCell{c.face, c.i + 1, c.j, c.y}, GridCell{c.face, c.i - 1, c.j, c.y},
            GridCell{c.face, c.i, c.j + 1, c.y}, GridCell{c.face, c.i, c.j - 1, c.y},
            GridCell{c.face, c.i, c.j, c.y - 1}, GridCell{c.face, c.i, c.j, c.y + 1}};
}

std::array<glm::dvec3, 5> BotHouse::face_points(const GridCell& t, const GridCell& n) {
    const glm::dvec3 ct = centre(t), cn = centre(n);
    const glm::dvec3 nrm = glm::normalize(ct - cn);
    // The normal points from n to t, so subtracting sinks the points into n: a ray has to cross
    // the face to reach them instead of ending on the boundary.
    const glm::dvec3 p = (ct + cn) * 0.5 - nrm * INSIDE;
    glm::dvec3 t1 = glm::cross(nrm, glm::normalize(ct));
    // On a top or bottom face the normal runs along the radius and the cross product nearly
    // vanishes. A fixed axis stands in, chosen not to be parallel to the normal, so that normalize
    // never gets a zero vector.
    if (glm::dot(t1, t1) < 0.01) t1 = std::abs(nrm.y) >= 0.9 ? glm::cross(nrm, glm::dvec3(1, 0, 0)) : glm::cross(nrm, glm::dvec3(0, 1, 0));
    t1 = glm::normalize(t1);
    const glm::dvec3 t2 = glm::normalize(glm::cross(nrm, t1));
    return {p, p + SPREAD * t1, p - SPREAD * t1, p + SPREAD * t2, p - SPREAD * t2};
}

std::optional<glm::dvec3> BotHouse::_aim_through(const BlockReader& read, const glm::dvec3& eye, const GridCell& t,
                                                 const GridCell& n, double reach, bool need_n) {
    const glm::dvec3 ct = centre(t), cn = centre(n);
    const glm::dvec3 nrm = glm::normalize(ct - cn);
    const glm::dvec3 mid = (ct + cn) * 0.5;
    if (glm::dot(eye - mid, nrm) < FACE_SIDE) return std::nullopt;
    for (const glm::dvec3& a : face_points(t, n)) {
        if (glm::distance(a, eye) > reach - FACE_SIDE) continue;
        const glm::dvec3 dir = glm::normalize(a - eye);
        if (!lookable(eye, dir)) continue;
        // A point 3 away with reach 5 is marched to 3.25; one 4.9 away is cut off at 5.
        const double far = std::min(reach, glm::distance(a, eye) + PAST_POINT);
        const std::optional<BlockRayHit> hit = BlockRay::cast(eye, dir, far, read);
        // Without need_n, a ray that leaves t through another face counts too, since the block
        // would still go into t.
        if (same(hit, t, false) && (!need_n || same(hit, n, true))) return dir;
    }
    return std::nullopt;
}

bool BotHouse::lookable(const glm::dvec3& eye, const glm::dvec3& dir) {
    // Straight up or down the view stops short: a ray steeper than that is
    // one the player's own target never follows.
    const double rise = glm::dot(dir, glm::normalize(eye));
    // Rounding can push the dot product slightly past 1, where asin gives NaN and the comparison
    // would refuse the direction.
    return std::abs(std::asin(std::clamp(rise, -1.0, 1.0))) <= Player::PITCH_LIMIT;
}

std::optional<glm::dvec3> BotHouse::aim_place(const BlockReader& read, const glm::dvec3& eye, const GridCell& t,
                                              double reach) {
    if (glm::distance(eye, centre(t)) > reach + AIM_SLACK) return std::nullopt;
    for (const GridCell& n : neighbors(t)) {
        if (!solid_at(read, n)) continue;
        if (auto dir = _aim_through(read, eye, t, n, reach, false)) return dir;
    }
    return std::nullopt;
}

// Does not ask whether n is solid: the ray has to strike n itself, so an n that stops no ray gives
// nothing.
std::optional<glm::dvec3> BotHouse::aim_face(const BlockReader& read, const glm::dvec3& eye, const GridCell& t,
                                             const GridCell& n, double reach) {
    if (glm::distance(eye, centre(t)) > reach + AIM_SLACK) return std::nullopt;
    return _aim_through(read, eye, t, n, reach, true);
}

std::optional<glm::dvec3> BotHouse::aim_hit(const BlockReader& read, const glm::dvec3& eye, const GridCell& b,
                                            double reach) {
    if (glm::distance(eye, centre(b)) > reach + AIM_SLACK) return std::nullopt;
    for (const GridCell& n : neighbors(b)) {
        if (solid_at(read, n)) continue;
        // The open face of b seen from n's side: the ray must strike b itself.
        const glm::dvec3 cb = centre(b), cn = centre(n);
        const glm::dvec3 nrm = glm::normalize(cn - cb);
        if (glm::dot(eye - (cb + cn) * 0.5, nrm) < FACE_SIDE) continue;
        // The arguments are swapped compared with placing, which puts the sample points inside b.
        // Only the struck block is compared, so a ray entering b by another open face is accepted
        // as well.
        for (const glm::dvec3& a : face_points(n, b)) {
            if (glm::distance(a, eye) > reach - FACE_SIDE) continue;
            const glm::dvec3 dir = glm::normalize(a - eye);
            if (!lookable(eye, dir)) continue;
            const double far = std::min(reach, glm::distance(a, eye) + PAST_POINT);
            if (same(BlockRay::cast(eye, dir, far, read), b, true)) return dir;
        }
    }
    return std::nullopt;
}
