#pragma once
// Meshes built in code for the physics tests: flat grids, slopes, a step and
// a piece of a planet-sized sphere.
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/physics_types.h"

namespace physics_fixtures {

inline constexpr double PI = 3.14159265358979323846;
inline constexpr double DT = 1.0 / 60.0;

inline void add_quad(std::vector<glm::vec3>& out, const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c,
                     const glm::dvec3& d) {
    out.insert(out.end(), {glm::vec3(a), glm::vec3(b), glm::vec3(c), glm::vec3(a), glm::vec3(c), glm::vec3(d)});
}

// A square grid of quads in the plane through `corner` spanned by u and v
// (each cell `cell` metres), cells_u × cells_v cells.
inline void add_grid(std::vector<glm::vec3>& out, const glm::dvec3& corner, const glm::dvec3& u, const glm::dvec3& v,
                     int cells_u, int cells_v, double cell) {
    for (int i = 0; i < cells_u; ++i)
        for (int j = 0; j < cells_v; ++j) {
            const glm::dvec3 p = corner + u * (i * cell) + v * (j * cell);
            add_quad(out, p, p + v * cell, p + u * cell + v * cell, p + u * cell);
        }
}

// A flat floor at height y, 2·half metres square around the origin, 1 m cells.
inline std::vector<glm::vec3> flat_floor(double half, double y = 0.0) {
    std::vector<glm::vec3> out;
    const int n = int(2 * half);
    add_grid(out, {-half, y, -half}, {1, 0, 0}, {0, 0, 1}, n, n, 1.0);
    return out;
}

// A plane through the origin rising towards +x at `degrees`, 20 m long and
// 20 m wide, 1 m cells, starting at x = 0.
inline std::vector<glm::vec3> slope(double degrees) {
    std::vector<glm::vec3> out;
    const double a = degrees * PI / 180.0;
    add_grid(out, {0, 0, -10}, {std::cos(a), std::sin(a), 0}, {0, 0, 1}, 20, 20, 1.0);
    return out;
}

// A floor at y = 0 for x < 0 and at y = -drop for x > 0, with the riser between.
inline std::vector<glm::vec3> step_down(double drop) {
    std::vector<glm::vec3> out;
    add_grid(out, {-10, 0, -5}, {1, 0, 0}, {0, 0, 1}, 10, 10, 1.0);
    add_grid(out, {0, -drop, -5}, {1, 0, 0}, {0, 0, 1}, 10, 10, 1.0);
    add_quad(out, {0, 0, -5}, {0, 0, 5}, {0, -drop, 5}, {0, -drop, -5});
    return out;
}

// A band of a sphere of `radius` around the great circle through unit
// direction `start` heading `along` (unit, tangent): `length` metres long,
// 2·half_width wide, cells of about `cell` metres. Vertices lie exactly on the
// sphere and are stored relative to the band's first point, as a chunk keeps
// its mesh relative to its own position.
inline engine::TriangleSoupDesc sphere_band(double radius, const glm::dvec3& start, const glm::dvec3& along,
                                            double length, double half_width, double cell) {
    const glm::dvec3 side = glm::normalize(glm::cross(start, along));
    const int nu = int(std::ceil(length / cell)), nv = int(std::ceil(2 * half_width / cell));
    auto point = [&](int i, int j) {
        const double a = (i * cell - cell) / radius;  // one cell behind the start
        const double b = (j * cell - half_width) / radius;
        const glm::dvec3 dir = start * std::cos(a) + along * std::sin(a);
        return glm::normalize(dir * std::cos(b) + side * std::sin(b)) * radius;
    };
    engine::TriangleSoupDesc desc;
    desc.origin = start * radius;
    desc.enabled = true;
    for (int i = 0; i < nu + 1; ++i)
        for (int j = 0; j < nv; ++j) {
            const glm::dvec3 a = point(i, j) - desc.origin, b = point(i + 1, j) - desc.origin;
            const glm::dvec3 c = point(i + 1, j + 1) - desc.origin, d = point(i, j + 1) - desc.origin;
            add_quad(desc.vertices, a, b, c, d);
        }
    return desc;
}

inline engine::TriangleSoupDesc soup(std::vector<glm::vec3> vertices, bool enabled = true) {
    engine::TriangleSoupDesc desc;
    desc.vertices = std::move(vertices);
    desc.enabled = enabled;
    return desc;
}

inline bool finite(const glm::dvec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace physics_fixtures
