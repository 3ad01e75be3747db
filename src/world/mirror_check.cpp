/*
 * Stateless tests that turn away values from the network which would spoil later geometry, such as
 * NaN, zero-length axes or indices off the grid.
 */
#include "world/mirror_check.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "planet/geom.h"

bool MirrorCheck::finite(double v) { return std::isfinite(v); }

bool MirrorCheck::finite(const glm::dvec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool MirrorCheck::point(const glm::dvec3& p) {
    const double r2 = glm::dot(p, p);
    return finite(p) && r2 >= 1.0 && r2 <= FAR * FAR;
}

std::optional<glm::dmat3> MirrorCheck::basis(const glm::dvec3& bx, const glm::dvec3& by) {
    if (!finite(bx) || !finite(by)) return std::nullopt;
    const double lx = glm::length(bx), ly = glm::length(by);
    // Written as a negated comparison so that a NaN length fails too.
    if (!(lx > MIN_AXIS) || !(ly > MIN_AXIS)) return std::nullopt;
    const glm::dvec3 x = bx / lx, y = by / ly;
    const glm::dvec3 z = glm::cross(x, y);
    const double lz = glm::length(z);
    // For unit axes this length is the sine of the angle between them, so parallel and opposite
    // axes both end here.
    if (!(lz > MIN_AXIS)) return std::nullopt;
    return glm::dmat3(x, y, z / lz);
}

bool MirrorCheck::cell(int64_t face, int64_t i, int64_t j, int64_t y, bool none_ok) {
    if (face == -1) return none_ok;
    return face >= 0 && face < Geom::FACES && i >= 0 && i < Geom::COLS && j >= 0 && j < Geom::COLS && y >= 0 &&
           y < Geom::LAYERS;
}

// With a range of 0 to 5, 3.0 passes while 3.5, 6.0 and NaN fail.
bool MirrorCheck::whole(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi && v == std::floor(v); }
