#include "houses/cave_shapes.h"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/render/color_space.h"

void CaveShapes::triangle(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c, const glm::vec3& srgb,
                          glm::vec2 ua, glm::vec2 ub, glm::vec2 uc) {
    const glm::vec4 col(engine::ColorSpace::srgb_to_linear(srgb), 1.0f);
    for (const glm::dvec3* p : {&a, &b, &c}) {
        _arrays.vertices.push_back(glm::vec3(*p - origin));
        _arrays.colors.push_back(col);
    }
    _arrays.uvs.insert(_arrays.uvs.end(), {ua, ub, uc});
}

void CaveShapes::cylinder(const glm::dvec3& foot, const glm::dvec3& axis, const glm::dvec3& ex, const glm::dvec3& ez,
                          double r0, double r1, double height, int segments, const glm::vec3& srgb) {
    const glm::dvec3 top = foot + height * axis;
    for (int k = 0; k < segments; ++k) {
        const double a0 = 2.0 * std::numbers::pi * k / segments, a1 = 2.0 * std::numbers::pi * (k + 1) / segments;
        const glm::dvec3 d0 = std::cos(a0) * ex + std::sin(a0) * ez, d1 = std::cos(a1) * ex + std::sin(a1) * ez;
        const glm::dvec3 b0 = foot + r0 * d0, b1 = foot + r0 * d1, t0 = top + r1 * d0, t1 = top + r1 * d1;
        triangle(b0, t0, b1, srgb);
        triangle(b1, t0, t1, srgb);
        triangle(top, t1, t0, srgb);
    }
}

void CaveShapes::cone(const glm::dvec3& base, const glm::dvec3& axis, const glm::dvec3& ex, const glm::dvec3& ez,
                      double r, double height, int segments, const glm::vec3& srgb) {
    const glm::dvec3 tip = base + height * axis;
    for (int k = 0; k < segments; ++k) {
        const double a0 = 2.0 * std::numbers::pi * k / segments, a1 = 2.0 * std::numbers::pi * (k + 1) / segments;
        const glm::dvec3 b0 = base + r * (std::cos(a0) * ex + std::sin(a0) * ez);
        const glm::dvec3 b1 = base + r * (std::cos(a1) * ex + std::sin(a1) * ez);
        triangle(b0, tip, b1, srgb);
        triangle(b0, b1, base, srgb * 0.7f);
    }
}

engine::SurfaceArrays CaveShapes::finish() && {
    std::vector<glm::vec3>& v = _arrays.vertices;
    _arrays.normals.resize(v.size());
    for (size_t k = 0; k + 2 < v.size(); k += 3) {
        glm::vec3 n = glm::cross(v[k + 1] - v[k], v[k + 2] - v[k]);
        const float len = glm::length(n);
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
        _arrays.normals[k] = _arrays.normals[k + 1] = _arrays.normals[k + 2] = n;
    }
    return std::move(_arrays);
}
