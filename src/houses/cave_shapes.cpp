/*
 * Each shape call converts its colour once, pushes its own vertices and links their numbers into
 * triangles. Vertices are not shared between calls, so shading blends only inside one cylinder or
 * cone. finish() comes last: it derives the normals from the index list and moves the arrays out
 * of the builder. The origin has to be set before the first shape, because it is subtracted as a
 * vertex is pushed and not at the end.
 */
#include "houses/cave_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/render/color_space.h"

namespace {

// cos and sin of 2 pi k / segments for k = 0..segments, made once for
// every count up to MAX_SEGMENTS (the shapes use 3 to 8).
constexpr int MAX_SEGMENTS = 16;
struct Ring {
    std::array<double, MAX_SEGMENTS + 1> c{}, s{};
};
// The table is filled on the first call and read-only afterwards. Row 0 stays all zeros, and the
// clamp keeps it from being returned.
const Ring& ring_of(int segments) {
    static const std::array<Ring, MAX_SEGMENTS + 1> rings = [] {
        std::array<Ring, MAX_SEGMENTS + 1> out{};
        for (int n = 1; n <= MAX_SEGMENTS; ++n)
            for (int k = 0; k <= n; ++k) {
                // For n = 4, k = 1 gives a quarter turn, so c is about 0 and s is 1; k = n comes
                // back to the start angle.
                const double a = 2.0 * std::numbers::pi * k / n;
                out[size_t(n)].c[size_t(k)] = std::cos(a);
                out[size_t(n)].s[size_t(k)] = std::sin(a);
            }
        return out;
    }();
    return rings[size_t(std::clamp(segments, 1, MAX_SEGMENTS))];
}

}  // namespace

// The reference points at the single cached colour, and a call with another colour overwrites it.
// A caller that needs two colours must copy the first, as cone() does.
const glm::vec4& CaveShapes::linear_of(const glm::vec3& srgb) {
    // Shapes come in runs of one colour: the curve is paid once a run.
    if (srgb != _last_srgb) {
        _last_srgb = srgb;
        _last_linear = glm::vec4(engine::ColorSpace::srgb_to_linear(srgb), 1.0f);
    }
    return _last_linear;
}

uint32_t CaveShapes::vertex(const glm::dvec3& p, const glm::vec4& linear, glm::vec2 uv) {
    // The subtraction happens in double before narrowing to float, so fine detail survives at
    // positions far from zero.
    _arrays.vertices.push_back(glm::vec3(p - origin));
    _arrays.colors.push_back(linear);
    // The uv array holds either one entry per vertex or none at all.
    if (_with_uvs) _arrays.uvs.push_back(uv);
    return uint32_t(_arrays.vertices.size() - 1);
}

void CaveShapes::triangle(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c, const glm::vec3& srgb,
                          glm::vec2 ua, glm::vec2 ub, glm::vec2 uc) {
    const glm::vec4 col = linear_of(srgb);
    const uint32_t ia = vertex(a, col, ua), ib = vertex(b, col, ub), ic = vertex(c, col, uc);
    tri(ia, ib, ic);
}

void CaveShapes::cylinder(const glm::dvec3& foot, const glm::dvec3& axis, const glm::dvec3& ex, const glm::dvec3& ez,
                          double r0, double r1, double height, int segments, const glm::vec3& srgb) {
    segments = std::clamp(segments, 1, MAX_SEGMENTS);
    const glm::vec4 col = linear_of(srgb);
    const glm::dvec3 top = foot + height * axis;
    const Ring& ring = ring_of(segments);
    // Rings at the foot and the top, then the top's centre.
    const uint32_t b = uint32_t(_arrays.vertices.size());
    // Foot and top vertices alternate: corner k is b + 2k at the foot and b + 2k + 1 at the top.
    // Six segments give 12 ring vertices, the centre at b + 12 and 18 triangles.
    for (int k = 0; k < segments; ++k) {
        const glm::dvec3 d = ring.c[size_t(k)] * ex + ring.s[size_t(k)] * ez;
        vertex(foot + r0 * d, col);
        vertex(top + r1 * d, col);
    }
    const uint32_t centre = vertex(top, col);
    for (int k = 0; k < segments; ++k) {
        const uint32_t b0 = b + 2 * uint32_t(k), t0 = b0 + 1;
        // The modulo closes the ring on its first corner instead of adding a duplicate vertex at
        // the seam.
        const uint32_t b1 = b + 2 * uint32_t((k + 1) % segments), t1 = b1 + 1;
        tri(b0, t0, b1);
        tri(b1, t0, t1);
        tri(centre, t1, t0);
    }
}

void CaveShapes::cone(const glm::dvec3& base, const glm::dvec3& axis, const glm::dvec3& ex, const glm::dvec3& ez,
                      double r, double height, int segments, const glm::vec3& srgb) {
    segments = std::clamp(segments, 1, MAX_SEGMENTS);
    const glm::vec4 col = linear_of(srgb);
    const glm::vec4 under = linear_of(srgb * 0.7f);
    const glm::dvec3 tip = base + height * axis;
    const Ring& ring = ring_of(segments);
    // The mantle's ring and tip, then the base disc's own ring and centre in
    // its darker colour.
    const uint32_t m = uint32_t(_arrays.vertices.size());
    for (int k = 0; k < segments; ++k) vertex(base + r * (ring.c[size_t(k)] * ex + ring.s[size_t(k)] * ez), col);
    const uint32_t apex = vertex(tip, col);
    const uint32_t d = uint32_t(_arrays.vertices.size());
    // The ring is pushed a second time because colour is stored per vertex, and because a shared
    // rim would blend the mantle's normals with the disc's.
    for (int k = 0; k < segments; ++k) vertex(base + r * (ring.c[size_t(k)] * ex + ring.s[size_t(k)] * ez), under);
    const uint32_t centre = vertex(base, under);
    for (int k = 0; k < segments; ++k) {
        const uint32_t k0 = uint32_t(k), k1 = uint32_t((k + 1) % segments);
        // The two windings are opposite: with ez cross ex along the axis, the mantle faces outward
        // and the disc faces away from the tip.
        tri(m + k0, apex, m + k1);
        tri(d + k0, d + k1, centre);
    }
}

void CaveShapes::reserve(size_t vertices, size_t triangles) {
    // reserve() takes a total, so the current size is added to the extra room asked for.
    _arrays.vertices.reserve(_arrays.vertices.size() + vertices);
    _arrays.colors.reserve(_arrays.colors.size() + vertices);
    if (_with_uvs) _arrays.uvs.reserve(_arrays.uvs.size() + vertices);
    _arrays.indices.reserve(_arrays.indices.size() + triangles * 3);
}

CaveShapes::CaveShapes(engine::SurfaceArrays recycled, bool with_uvs)
    : _arrays(std::move(recycled)), _with_uvs(with_uvs) {
    _arrays.vertices.clear();
    _arrays.normals.clear();
    _arrays.uvs.clear();
    _arrays.colors.clear();
    _arrays.indices.clear();
    _arrays.primitive = engine::PrimitiveKind::Triangles;
}

engine::SurfaceArrays CaveShapes::finish() && {
    const std::vector<glm::vec3>& v = _arrays.vertices;
    std::vector<glm::vec3>& n = _arrays.normals;
    n.assign(v.size(), glm::vec3(0.0f));
    const std::vector<uint32_t>& idx = _arrays.indices;
    // Each triangle adds its area-weighted normal to its corners.
    for (size_t k = 0; k + 2 < idx.size(); k += 3) {
        const glm::vec3 f = glm::cross(v[idx[k + 1]] - v[idx[k]], v[idx[k + 2]] - v[idx[k]]);
        n[idx[k]] += f;
        n[idx[k + 1]] += f;
        n[idx[k + 2]] += f;
    }
    for (glm::vec3& x : n) {
        const float len = glm::length(x);
        // A vertex whose triangles have no area, or cancel out, gets a fixed up vector instead of
        // a division by zero.
        x = len > 1e-12f ? x / len : glm::vec3(0, 1, 0);
    }
    return std::move(_arrays);
}
