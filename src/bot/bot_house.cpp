#include "bot/bot_house.h"

#include <glm/geometric.hpp>

#include "bot/bot_path.h"
#include "planet/geom.h"
#include "planet/vox.h"

namespace {

constexpr double AIM_SLACK = 0.6;
constexpr double FACE_SIDE = 0.05;
constexpr double INSIDE = 0.04;
constexpr double SPREAD = 0.28;

glm::dvec3 centre(const GridCell& c) { return Geom::block_center(c.face, c.i, c.j, c.y); }

bool solid_at(const BotHouse::BlockReader& read, const GridCell& c) {
    return Vox::is_solid(BlockId(read(c.face, c.i, c.j, c.y)));
}

}  // namespace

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
    const glm::dvec3 p = (ct + cn) * 0.5 - nrm * INSIDE;
    glm::dvec3 t1 = glm::cross(nrm, glm::normalize(ct));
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
        const std::optional<BlockRayHit> hit = BlockRay::cast(eye, dir, reach, read);
        if (same(hit, t, false) && (!need_n || same(hit, n, true))) return dir;
    }
    return std::nullopt;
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
        for (const glm::dvec3& a : face_points(n, b)) {
            if (glm::distance(a, eye) > reach - FACE_SIDE) continue;
            const glm::dvec3 dir = glm::normalize(a - eye);
            if (same(BlockRay::cast(eye, dir, reach, read), b, true)) return dir;
        }
    }
    return std::nullopt;
}
