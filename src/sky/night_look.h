#pragma once
// The look of one night: the milky way's course and colours, two nebulae,
// the star density, the night tint, the aurora and the shooting stars. It is
// drawn from a generator seeded by the night and the planet's seed, so every
// player who shares the clock sees the same night.
#include <cstdint>

#include <glm/vec3.hpp>

struct NightLook {
    glm::dvec3 band_n{0.35, 0.75, 0.55};
    double milky_amp = 0.8;
    glm::dvec3 milky_a{0.95, 0.78, 0.60};
    glm::dvec3 milky_b{0.55, 0.40, 0.70};
    double dust_amt = 0.5;
    glm::dvec3 neb_dir[2] = {{0.0, 1.0, 0.0}, {1.0, 0.0, 0.0}};
    glm::dvec3 neb_col[2] = {{0.9, 0.4, 0.3}, {0.3, 0.5, 1.0}};
    double neb_amp[2] = {0.0, 0.0};
    double neb_size[2] = {0.08, 0.08};
    double star_mul = 1.0;
    glm::dvec3 night_top{0.01, 0.015, 0.05};
    glm::dvec3 night_horizon{0.04, 0.06, 0.13};
    double aurora = 0.0;
    glm::dvec3 aurora_low{0.2, 1.0, 0.45};
    glm::dvec3 aurora_high{0.6, 0.25, 0.9};
    double aurora_seed = 0.0;
    double meteor_rate = 0.4;
    double meteor_seed = 0.0;
    // Which aurora pair this night took (0..3), and whether it was the planet's own.
    int aurora_pair = 0;
    bool aurora_own_pair = false;

    static NightLook choose(int64_t night, int64_t planet);
    // The planet's own aurora pair, 0..3.
    static int planet_aurora_pair(int64_t planet);
};
