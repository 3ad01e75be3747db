#include "houses/cave_shapes.h"

#include <cmath>
#include <numbers>
#include <algorithm>
#include <array>

#include <glm/geometric.hpp>

#include "engine/render/color_space.h"

void CaveShapes::triangle(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c, const glm::vec3& srgb,
                          glm::vec2 ua, glm::vec2 ub, glm::vec2 uc) {
    // Shapes come in runs of one colour: the curve is paid once a run.
    if (srgb != _last_srgb) {
        _last_srgb = srgb;
        _last_linear = glm::vec4(engine::ColorSpace::srgb_to_linear(srgb), 1.0f);
    }
    const glm::vec4 col = _last_linear;
    for (const glm::dvec3* p : {&a, &b, &c}) {
        _arrays.vertices.push_back(glm::vec3(*p - origin));
        _arrays.colors.push_back(col);
    }
    if (_with_uvs) _arrays.uvs.insert(_arrays.uvs.end(), {ua, ub, uc});
}

namespace {

// cos and sin of 2 pi k / segments for k = 0..segments, made once for
// every count up to MAX_SEGMENTS (the shapes use 3 to 8).
constexpr int MAX_SEGMENTS = 16;
struct Ring {
    std::array<double, MAX_SEGMENTS + 1> c{}, s{};
};
const Ring& ring_of(int segments) {
    static const std::array<Ring, MAX_SEGMENTS + 1> rings = [] {
        std::array<Ring, MAX_SEGMENTS + 1> out{};
        for (int n = 1; n <= MAX_SEGMENTS; ++n)
            for (int k = 0; k <= n; ++k) {
                const double a = 2.0 * std::numbers::pi * k / n;
                out[size_t(n)].c[size_t(k)] = std::cos(a);
                out[size_t(n)].s[size_t(k)] = std::sin(a);
            }
        return out;
    }();
    return rings[size_t(std::clamp(segments, 1, MAX_SEGMENTS))];
}

}  // namespace

void CaveShapes::cylinder(const glm::dvec3& foot, const glm::dvec3& axis, const glm::dvec3& ex, const glm::dvec3& ez,
                          double r0, double r1, double height, int segments, const glm::vec3& srgb) {
    const glm::dvec3 top = foot + height * axis;
    segments = std::clamp(segments, 1, MAX_SEGMENTS);
    const Ring& ring = ring_of(segments);
    for (int k = 0; k < segments; ++k) {
        const glm::dvec3 d0 = ring.c[size_t(k)] * ex + ring.s[size_t(k)] * ez;
        const glm::dvec3 d1 = ring.c[size_t(k + 1)] * ex + ring.s[size_t(k + 1)] * ez;
        const glm::dvec3 b0 = foot + r0 * d0, b1 = foot + r0 * d1, t0 = top + r1 * d0, t1 = top + r1 * d1;
        triangle(b0, t0, b1, srgb);
        triangle(b1, t0, t1, srgb);
        triangle(top, t1, t0, srgb);
    }
}

void CaveShapes::cone(const glm::dvec3& base, const glm::dvec3& axis, const glm::dvec3& ex, const glm::dvec3& ez,
                      double r, double height, int segments, const glm::vec3& srgb) {
    const glm::dvec3 tip = base + height * axis;
    segments = std::clamp(segments, 1, MAX_SEGMENTS);
    const Ring& ring = ring_of(segments);
    for (int k = 0; k < segments; ++k) {
        const glm::dvec3 b0 = base + r * (ring.c[size_t(k)] * ex + ring.s[size_t(k)] * ez);
        const glm::dvec3 b1 = base + r * (ring.c[size_t(k + 1)] * ex + ring.s[size_t(k + 1)] * ez);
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

void CaveShapes::reserve(size_t triangles) {
    const size_t n = _arrays.vertices.size() + triangles * 3;
    _arrays.vertices.reserve(n);
    _arrays.colors.reserve(n);
    if (_with_uvs) _arrays.uvs.reserve(n);
}
