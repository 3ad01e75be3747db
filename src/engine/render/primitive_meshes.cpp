/*
 * Builds vertex, normal, uv and index arrays for simple shapes from three helpers: flat faces come
 * from add_quad, round sides from revolve and flat round ends from add_cap. Each helper appends to
 * the arrays it is given and offsets its indices by the vertices already there, so several calls
 * can fill one SurfaceArrays. make() wraps finished arrays in a Mesh.
 */
#include "engine/render/primitive_meshes.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

namespace {

constexpr float PI = 3.14159265358979f;

// c is the centre, and u and v reach from it to the edges: u = (1, 0, 0) gives a quad 2 wide. Each
// call adds its own four vertices, so neighbouring faces keep separate normals and a hard edge.
void add_quad(SurfaceArrays& a, glm::vec3 c, glm::vec3 u, glm::vec3 v, glm::vec3 n) {
    const uint32_t base = uint32_t(a.vertices.size());
    const glm::vec3 corners[4] = {c - u - v, c + u - v, c + u + v, c - u + v};
    const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        a.vertices.push_back(corners[i]);
        a.normals.push_back(n);
        a.uvs.push_back(uvs[i]);
    }
    // Counter-clockwise seen from the side the normal points to.
    const bool ccw = glm::dot(glm::cross(u, v), n) > 0.0f;
    if (ccw) a.indices.insert(a.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else a.indices.insert(a.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

// A surface of revolution about y from a profile of (radius, y, normal) rows.
struct ProfilePoint {
    float radius;
    float y;
    glm::vec2 normal;  // (outward, up)
    float v;
};

// Rows must run from top to bottom, as the winding below faces outwards only in that order. Angle
// 0 points along +z and grows toward +x.
void revolve(SurfaceArrays& a, const std::vector<ProfilePoint>& profile, int segments) {
    const uint32_t base = uint32_t(a.vertices.size());
    for (const ProfilePoint& p : profile) {
        // One column more than there are segments: the last lies on the first but has u = 1, so
        // the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float u = float(s) / float(segments);
            const float ang = u * 2.0f * PI;
            const float sx = std::sin(ang), cz = std::cos(ang);
            a.vertices.emplace_back(p.radius * sx, p.y, p.radius * cz);
            // The tiny offset keeps a zero normal from being divided by its zero length.
            a.normals.push_back(glm::normalize(glm::vec3(p.normal.x * sx, p.normal.y, p.normal.x * cz) + glm::vec3(1e-12f)));
            a.uvs.emplace_back(u, p.v);
        }
    }
    const uint32_t row = uint32_t(segments + 1);
    for (uint32_t r = 0; r + 1 < profile.size(); ++r)
        for (uint32_t s = 0; s < uint32_t(segments); ++s) {
            // With 8 segments a row has 9 vertices, so from base 0 the first cell has corners 0,
            // 1, 9 and 10 and gives triangles 0, 9, 1 and 1, 9, 10.
            const uint32_t i0 = base + r * row + s, i1 = i0 + 1, i2 = i0 + row, i3 = i2 + 1;
            a.indices.insert(a.indices.end(), {i0, i2, i1, i1, i2, i3});
        }
}

void add_cap(SurfaceArrays& a, float radius, float y, bool up, int segments) {
    // The pointed end of a cone needs no cap.
    if (radius <= 0.0f) return;
    const uint32_t centre = uint32_t(a.vertices.size());
    const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
    a.vertices.emplace_back(0, y, 0);
    a.normals.push_back(n);
    a.uvs.emplace_back(0.5f, 0.5f);
    // The rim gets vertices of its own, because those of the side at the same places carry outward
    // normals.
    for (int s = 0; s <= segments; ++s) {
        const float ang = float(s) / float(segments) * 2.0f * PI;
        a.vertices.emplace_back(radius * std::sin(ang), y, radius * std::cos(ang));
        a.normals.push_back(n);
        a.uvs.emplace_back(0.5f + 0.5f * std::sin(ang), 0.5f + 0.5f * std::cos(ang));
    }
    for (uint32_t s = 0; s < uint32_t(segments); ++s) {
        const uint32_t i1 = centre + 1 + s, i2 = i1 + 1;
        // Rising angles run counter-clockwise seen from above, so a cap facing down swaps the last
        // two.
        if (up) a.indices.insert(a.indices.end(), {centre, i1, i2});
        else a.indices.insert(a.indices.end(), {centre, i2, i1});
    }
}

}  // namespace

SurfaceArrays PrimitiveMeshes::box(const glm::vec3& size) {
    SurfaceArrays a;
    const glm::vec3 h = size * 0.5f;
    add_quad(a, {h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0}, {1, 0, 0});
    add_quad(a, {-h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0}, {-1, 0, 0});
    add_quad(a, {0, h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z}, {0, 1, 0});
    add_quad(a, {0, -h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}, {0, -1, 0});
    add_quad(a, {0, 0, h.z}, {h.x, 0, 0}, {0, h.y, 0}, {0, 0, 1});
    add_quad(a, {0, 0, -h.z}, {-h.x, 0, 0}, {0, h.y, 0}, {0, 0, -1});
    return a;
}

SurfaceArrays PrimitiveMeshes::sphere(float radius, float height, int radial_segments, int rings) {
    radial_segments = std::max(3, radial_segments);
    rings = std::max(1, rings);
    std::vector<ProfilePoint> profile;
    // rings counts the rows between the poles: 1 ring gives 2 bands and the profile pole, equator,
    // pole.
    const int rows = rings + 1;
    for (int r = 0; r <= rows; ++r) {
        const float v = float(r) / float(rows);
        const float lat = PI * 0.5f - v * PI;
        const float c = std::cos(lat), s = std::sin(lat);
        // When height is not twice the radius the shape is an ellipsoid, and its normals lean away
        // from the radial direction. With radius 1 and height 4, the row at 45 degrees gets (0.71,
        // 0.35) instead of (0.71, 0.71); revolve() normalises it.
        profile.push_back({radius * c, height * 0.5f * s, glm::vec2(c, s * (radius / std::max(height * 0.5f, 1e-6f))), v});
    }
    SurfaceArrays a;
    revolve(a, profile, radial_segments);
    return a;
}

SurfaceArrays PrimitiveMeshes::cylinder(float top_radius, float bottom_radius, float height, int radial_segments,
                                        int rings) {
    radial_segments = std::max(3, radial_segments);
    rings = std::max(1, rings);
    std::vector<ProfilePoint> profile;
    // The side's normal tilts up as the bottom widens: top 0, bottom 1 and height 1 give slope 1,
    // a normal 45 degrees upward. It is the same for every row.
    const float slope = (bottom_radius - top_radius) / std::max(height, 1e-6f);
    const glm::vec2 n = glm::normalize(glm::vec2(1.0f, slope));
    for (int r = 0; r <= rings; ++r) {
        const float v = float(r) / float(rings);
        profile.push_back({top_radius + (bottom_radius - top_radius) * v, height * 0.5f - height * v, n, v});
    }
    SurfaceArrays a;
    revolve(a, profile, radial_segments);
    add_cap(a, top_radius, height * 0.5f, true, radial_segments);
    add_cap(a, bottom_radius, -height * 0.5f, false, radial_segments);
    return a;
}

SurfaceArrays PrimitiveMeshes::capsule(float radius, float height, int radial_segments, int rings) {
    radial_segments = std::max(3, radial_segments);
    rings = std::max(2, rings);
    // Half the length of the straight part: height 3 and radius 0.5 give 1. A height below twice
    // the radius gives 0, which leaves a sphere of that radius, taller than asked.
    const float mid = std::max(0.0f, height * 0.5f - radius);
    std::vector<ProfilePoint> profile;
    const int half = rings / 2 + 1;
    for (int r = 0; r <= half; ++r) {  // top hemisphere, pole to equator
        const float lat = PI * 0.5f * (1.0f - float(r) / float(half));
        profile.push_back({radius * std::cos(lat), mid + radius * std::sin(lat), {std::cos(lat), std::sin(lat)}, 0});
    }
    // The equator comes a second time, now at -mid; the band between the two equator rows is the
    // straight side.
    for (int r = 0; r <= half; ++r) {  // bottom hemisphere, equator to pole
        const float lat = -PI * 0.5f * float(r) / float(half);
        profile.push_back({radius * std::cos(lat), -mid + radius * std::sin(lat), {std::cos(lat), std::sin(lat)}, 0});
    }
    const float total = profile.front().y - profile.back().y;
    // v follows the height from 0 at the top to 1 at the bottom, so it can be filled in only once
    // both ends are known.
    for (ProfilePoint& p : profile) p.v = (profile.front().y - p.y) / std::max(total, 1e-6f);
    SurfaceArrays a;
    revolve(a, profile, radial_segments);
    return a;
}

SurfaceArrays PrimitiveMeshes::plane(const glm::vec2& size) {
    SurfaceArrays a;
    // The second axis is -z so that x cross -z gives +y, the way the plane faces.
    add_quad(a, {0, 0, 0}, {size.x * 0.5f, 0, 0}, {0, 0, -size.y * 0.5f}, {0, 1, 0});
    return a;
}

SurfaceArrays PrimitiveMeshes::quad(const glm::vec2& size, const glm::vec3& centre_offset) {
    SurfaceArrays a;
    add_quad(a, centre_offset, {size.x * 0.5f, 0, 0}, {0, size.y * 0.5f, 0}, {0, 0, 1});
    return a;
}

std::shared_ptr<Mesh> PrimitiveMeshes::make(SurfaceArrays arrays, std::shared_ptr<Material> material) {
    auto m = std::make_shared<Mesh>();
    // If add_surface() rejects the arrays, the returned mesh has no surfaces.
    m->add_surface(std::move(arrays), std::move(material));
    return m;
}

}  // namespace engine
