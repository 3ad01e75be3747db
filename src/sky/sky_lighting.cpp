/*
 * Turns the sun's height, the storm, the flash and the space flag into one set of light values,
 * with no state kept between calls. The height gives three weights, for day, dusk and night, and
 * the energies and colours are blended from those. Day and night weights are never both above
 * zero, so the sun's strong light and the moon's do not overlap. The bounce light is worked out
 * last because it reads the finished sun and moon energies.
 */
#include "sky/sky_lighting.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace {

glm::dvec3 mix(const glm::dvec3& a, const glm::dvec3& b, double t) { return a + (b - a) * t; }

}  // namespace

// The cross product with ref vanishes when the two are parallel, so ref changes before the sun
// gets that close to the y axis. The test uses sun_dir and fits shine because both callers pass it
// along the same line. The columns form a right-handed rotation, and y needs no normalizing since
// z and x are perpendicular units.
glm::dmat3 SkyLighting::light_basis(const glm::dvec3& shine, const glm::dvec3& sun_dir) {
    const glm::dvec3 ref = std::abs(glm::dot(sun_dir, glm::dvec3(0, 1, 0))) > 0.95 ? glm::dvec3(1, 0, 0)
                                                                                       : glm::dvec3(0, 1, 0);
    const glm::dvec3 z = -glm::normalize(shine);
    const glm::dvec3 x = glm::normalize(glm::cross(ref, z));
    const glm::dvec3 y = glm::cross(z, x);
    return glm::dmat3(x, y, z);
}

SkyLightValues SkyLighting::compute(const SkyLightInput& in) {
    SkyLightValues v;
    // The dot product is the sine of the sun's height. At 0.1 day is 0.3 and dusk 0.4; day is full
    // from one third up, and dusk is gone beyond one sixth on either side of the horizon.
    const double h = std::clamp(glm::dot(in.sun_dir, in.up), -1.0, 1.0);
    const double day = std::clamp(3.0 * h, 0.0, 1.0);
    const double dusk = std::clamp(1.0 - 6.0 * std::abs(h), 0.0, 1.0);
    const double shade = 1.0 - 0.65 * in.storm;

    v.sun_basis = light_basis(-in.sun_dir, in.sun_dir);
    // A small 0.05 remains at night. A full storm scales the energy by 0.35, so the noon value 1.3
    // falls to 0.455.
    v.sun_energy = (0.05 + 1.25 * day) * shade;
    v.sun_color = mix(glm::dvec3(1.0), glm::dvec3(1.0, 0.68, 0.42), 0.8 * dusk);

    // The flash is added after the storm's shade, so lightning is not dimmed by the storm that
    // makes it. In space the ambient light is constant.
    v.ambient_energy = in.space ? 0.25 : (0.1 + 0.32 * day) * shade + 1.6 * in.flash;
    v.ambient_color = {0.32, 0.38, 0.6};
    v.ambient_sky_share = 0.2 + 0.8 * day;
    v.fog_color = mix(mix(glm::dvec3(0.06, 0.07, 0.12), glm::dvec3(0.7, 0.82, 0.95), day),
                      glm::dvec3(0.42, 0.44, 0.5), 0.7 * in.storm);

    v.day_amount = day;
    v.dusk_amount = dusk;
    v.space_amount = in.space ? 1.0 : 0.0;
    v.shader_flash = in.space ? 0.0 : in.flash;

    // The moon stands opposite the sun, so its light travels along sun_dir.
    v.moon_basis = light_basis(in.sun_dir, in.sun_dir);
    const double night = std::clamp(-3.0 * h, 0.0, 1.0);
    v.moon_energy = in.space ? 0.0 : 0.8 * night * (1.0 - 0.6 * in.storm);
    v.moon_visible = v.moon_energy > 0.001;

    // The bounce is warm by day (lit ground under a pale sky) and takes the
    // moon's cold hue at night; in space nothing bounces.
    if (!in.space) {
        const glm::dvec3 warm = mix(glm::dvec3(1.0), v.sun_color, 0.5) * glm::dvec3(1.0, 0.97, 0.92);
        // In clear full day the sun's factor is 0.36 * 1.3, about 0.47. In space fill keeps its
        // default of zero.
        v.fill = warm * (SUN_FILL * v.sun_energy) + glm::dvec3(0.55, 0.65, 0.9) * (MOON_FILL * v.moon_energy);
    }
    return v;
}
