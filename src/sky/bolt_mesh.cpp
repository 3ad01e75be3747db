/*
 * Builds a lightning bolt as flat strips turned toward one eye point. build draws a main line and
 * its branches with jagged, and has ribbon lay each line twice, narrow and bright, then wide and
 * faint. positions and alpha grow together, one alpha per vertex. The strips face the eye given,
 * so a moved eye needs a new build.
 */
#include "sky/bolt_mesh.h"

#include <glm/geometric.hpp>

// Gives segments + 1 points, with both ends unmoved so that a branch starts on its parent line.
// segments must be at least 1, as t divides by it.
std::vector<glm::dvec3> BoltMesh::jagged(const glm::dvec3& a, const glm::dvec3& b, int segments, double jitter,
                                         engine::Rng& rng) {
    std::vector<glm::dvec3> pts;
    const glm::dvec3 seg = b - a;
    const double len = glm::length(seg);
    const glm::dvec3 dir = len > 1e-9 ? seg / len : glm::dvec3(0, 1, 0);
    glm::dvec3 ax1 = glm::cross(dir, glm::dvec3(0.3, 0.9, 0.2));
    ax1 = glm::length(ax1) > 1e-9 ? glm::normalize(ax1) : glm::dvec3(1, 0, 0);
    const glm::dvec3 ax2 = glm::normalize(glm::cross(dir, ax1));
    for (int k = 0; k <= segments; ++k) {
        const double t = double(k) / double(segments);
        glm::dvec3 p = a + seg * t;
        if (k > 0 && k < segments) {
            // Wilder near the cloud, where the bolt starts.
            const double m = (len / segments) * jitter * 4.0 * (1.0 - 0.6 * t);
            // For len 110, 22 segments and jitter 0.16, m falls from 3.2 near t = 0 to 2.24
            // halfway.
            p += ax1 * rng.randf_range(-m, m);
            p += ax2 * rng.randf_range(-m, m);
        }
        pts.push_back(p);
    }
    return pts;
}

void BoltMesh::ribbon(const std::vector<glm::dvec3>& line, const glm::dvec3& eye, double width, double brightness) {
    for (size_t k = 0; k + 1 < line.size(); ++k) {
        const glm::dvec3 a = line[k], b = line[k + 1];
        glm::dvec3 side = glm::cross(b - a, eye - a);
        // A segment with no length or pointing straight at the eye has no side direction;
        // normalizing it would give NaN.
        if (glm::length(side) < 1e-12) continue;
        side = glm::normalize(side) * (width * 0.5);
        const glm::dvec3 tri[6] = {a - side, a + side, b + side, a - side, b + side, b - side};
        for (const glm::dvec3& p : tri) {
            positions.push_back(p);
            alpha.push_back(brightness);
        }
    }
}

BoltMesh BoltMesh::build(const glm::dvec3& from, const glm::dvec3& to, const glm::dvec3& eye, engine::Rng& rng) {
    BoltMesh m;
    const std::vector<glm::dvec3> main = jagged(from, to, 22, 0.16, rng);
    m.ribbon(main, eye, 0.7, 1.0);
    m.ribbon(main, eye, 2.4, 0.16);
    const glm::dvec3 up = glm::length(to) > 1e-9 ? glm::normalize(to) : glm::dvec3(0, 1, 0);
    const int branches = int(rng.randi_range(2, 4));
    for (int b = 0; b < branches; ++b) {
        // Main has points 0 to 22; picking from 2 to 18 keeps branches off both ends.
        const glm::dvec3 start = main[size_t(rng.randi_range(2, 18))];
        glm::dvec3 toward = to - start;
        toward = glm::length(toward) > 1e-9 ? glm::normalize(toward) : -up;
        glm::dvec3 sideways = glm::cross(toward, up);
        sideways = glm::length(sideways) > 1e-9 ? glm::normalize(sideways) : glm::dvec3(1, 0, 0);
        // The sideways part is at most 0.9 long against toward's 1, so the sum cannot vanish
        // before normalize.
        const glm::dvec3 heading = glm::normalize(toward + 0.9 * sideways * rng.randf_range(-1.0, 1.0));
        const double len = rng.randf_range(15.0, 45.0);
        const std::vector<glm::dvec3> branch = jagged(start, start + heading * len, 7, 0.22, rng);
        m.ribbon(branch, eye, 0.4, 0.75);
        m.ribbon(branch, eye, 2.2, 0.16);
    }
    return m;
}
