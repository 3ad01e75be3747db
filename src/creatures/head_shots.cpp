/*
 * Decides whether a shot's point lies in the head of a described shape, and how much a head shot
 * costs. An upright body is measured up its own axis, a four-legged one forward from its centre.
 * Neither function keeps any state.
 */
#include "creatures/head_shots.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace {

glm::dvec3 unit_or(const glm::dvec3& v, const glm::dvec3& fallback) {
    const double l = glm::length(v);
    return l > 1e-9 && std::isfinite(l) ? v / l : fallback;
}

}  // namespace

bool HeadShots::head_hit(const HeadShape& s, const glm::dvec3& point) {
    const glm::dvec3 u = unit_or(s.body_position, {0.0, 1.0, 0.0});
    if (s.four_legged) {
        glm::dvec3 fwd = glm::length(s.facing) > 0.1 ? s.facing : -s.body_z;
        fwd -= u * glm::dot(fwd, u);
        if (glm::length(fwd) < 1e-9) return false;
        fwd = glm::normalize(fwd);
        double reach = HEAD_REACH;
        if (s.kind == HeadShape::Kind::CAPSULE) reach = 0.3 * s.height;
        else if (s.kind == HeadShape::Kind::BOX) reach = 0.3 * s.depth;
        return glm::dot(point - s.centre, fwd) > reach;
    }
    const double h = s.kind == HeadShape::Kind::OTHER ? 0.0 : s.height;
    // OTHER gives 0 and so has no head; the negated test turns away a NaN height too.
    if (!(h >= MIN_HEIGHT)) return false;
    glm::dvec3 axis = unit_or(s.axis_y, u);
    // An upside-down shape is still measured from its lower end.
    if (glm::dot(axis, u) < 0.0) axis = -axis;
    const glm::dvec3 bottom = s.centre - axis * (h * 0.5);
    return glm::dot(point - bottom, axis) > h * HEAD_TOP;
}

int HeadShots::head_damage(std::optional<double> strength, int dmg) {
    if (strength && *strength >= HEAD_BOSS_HP) return dmg * 2;
    return KILL;
}
