/*
 * Tests positions against square land claims laid in the tangent plane at each anchor. owner_at
 * walks the anchors in order, and where claims overlap the first match decides.
 */
#include "planet/land_claims.h"

#include <cmath>

#include <glm/geometric.hpp>

bool LandClaims::in_square(const glm::dvec3& pos, const glm::dvec3& at, const glm::dvec3& east_hint, double half) {
    const double r = glm::length(at);
    if (!(r > 0.0)) return false;
    const glm::dvec3 up = at / r;
    glm::dvec3 east = east_hint - up * glm::dot(east_hint, up);
    // A hint parallel to up leaves no tangent part to normalise.
    const double e2 = glm::dot(east, east);
    if (!(e2 >= 0.0001)) return false;
    east /= std::sqrt(e2);
    const glm::dvec3 side = glm::cross(up, east);
    glm::dvec3 flat = pos - at;
    // Dropping the part along up makes height irrelevant: the claim reaches above and below the
    // anchor.
    flat -= up * glm::dot(flat, up);
    return std::abs(glm::dot(flat, east)) <= half && std::abs(glm::dot(flat, side)) <= half;
}

bool LandClaims::near_enough(const glm::dvec3& pos, const glm::dvec3& at, double half) {
    const glm::dvec3 d = pos - at;
    const double aa = glm::dot(at, at);
    if (!(aa > 0.0)) return false;
    const double da = glm::dot(d, at);
    // Pythagoras without a root: squared distance less its squared part along at. For half 25 the
    // limit is 1250, about 35.4 m.
    const double flat2 = glm::dot(d, d) - da * da / aa;
    // A little slack over 2 * half^2 for rounding: the exact test follows.
    return flat2 <= 2.0 * half * half * (1.0 + 1e-9) + 1e-6;
}

int64_t LandClaims::owner_at(const glm::dvec3& pos, int64_t only, std::span<const ClaimAnchor> anchors) {
    for (const ClaimAnchor& a : anchors)
        if (claims(a, pos, only)) return a.owner;
    return 0;
}
