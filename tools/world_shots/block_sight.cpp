/*
 * Draws a rectangle of a camera's frame by marching one ray per pixel through the block grid. Each
 * ray steps until it lands in a solid cell, then bisects the last step to find the boundary it
 * crossed. The coordinate that changes there picks a flat colour, and a ray that meets nothing
 * within range stays sky.
 */
#include "block_sight.h"

#include <cmath>
#include <cstdint>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "planet/geom.h"
#include "planet/vox.h"

namespace {

// Coarse steps find a solid cell; halving the last step finds where the ray
// entered it to well under a millimetre.
constexpr double STEP_M = 0.05;
// Fourteen halvings shrink the 0.05 m step to about 3 micrometres.
constexpr int REFINE_STEPS = 14;

struct Cell {
    int face, i, j, y;
    bool operator==(const Cell&) const = default;
};

// Floor, unlike a plain cast, also rounds negative coordinates down, so cells keep equal width
// across zero.
Cell cell_at(const glm::dvec3& p) {
    const GeomLocation g = Geom::locate(p);
    return {g.face, int(std::floor(g.i)), int(std::floor(g.j)), g.y};
}

// TOP stands for any crossing between layers, so an underside gets it too.
enum class Seen { SKY, TOP, SIDE_I, SIDE_J };

glm::vec4 colour_of(Seen seen, bool sand) {
    const double k = sand ? 1.0 : 0.8;
    glm::dvec3 c(0.58, 0.74, 0.9);
    if (seen == Seen::TOP) c = glm::dvec3(0.94, 0.9, 0.76) * k;
    if (seen == Seen::SIDE_I) c = glm::dvec3(0.6, 0.57, 0.47) * k;
    if (seen == Seen::SIDE_J) c = glm::dvec3(0.74, 0.71, 0.59) * k;
    return glm::vec4(glm::vec3(c), 1.0f);
}

}  // namespace

engine::Image draw_block_sight(const SightCamera& cam, const SightBlockAt& block_at, glm::ivec2 corner,
                               glm::ivec2 size, double range_m) {
    engine::Image out(size.x, size.y, engine::ImageFormat::RGBA8);
    const double t = std::tan(glm::radians(cam.fov_y_degrees) * 0.5);
    const double aspect = double(cam.frame.x) / double(cam.frame.y);
    const auto solid = [&](const Cell& c) { return block_at(c.face, c.i, c.j, c.y) != Vox::AIR; };
    for (int py = 0; py < size.y; ++py)
        for (int px = 0; px < size.x; ++px) {
            // Half a texel aims at the pixel's centre. Adding corner keeps the ray that of the
            // full frame, so a cut-out matches the same area of a whole picture.
            const double sx = (2.0 * (corner.x + px + 0.5) / cam.frame.x - 1.0) * t * aspect;
            const double sy = (1.0 - 2.0 * (corner.y + py + 0.5) / cam.frame.y) * t;
            const glm::dvec3 d = glm::normalize(cam.basis[0] * sx + cam.basis[1] * sy - cam.basis[2]);
            Seen seen = Seen::SKY;
            bool sand = false;
            double before = 0.0;
            for (double m = STEP_M; m < range_m; m += STEP_M) {
                if (!solid(cell_at(cam.pos + d * m))) {
                    before = m;
                    continue;
                }
                // With the camera in open space, lo stays outside the solid and hi inside it, so
                // the two end up on either side of the surface.
                double lo = before, hi = m;
                for (int k = 0; k < REFINE_STEPS; ++k) {
                    const double mid = 0.5 * (lo + hi);
                    (solid(cell_at(cam.pos + d * mid)) ? hi : lo) = mid;
                }
                const Cell from = cell_at(cam.pos + d * lo), to = cell_at(cam.pos + d * hi);
                // Height is tested first, then i; whatever remains, a change of face included,
                // counts as SIDE_J.
                seen = from.y != to.y ? Seen::TOP : (from.i != to.i ? Seen::SIDE_I : Seen::SIDE_J);
                sand = block_at(to.face, to.i, to.j, to.y) == Vox::SAND;
                break;
            }
            out.set_pixel(px, py, colour_of(seen, sand));
        }
    return out;
}
