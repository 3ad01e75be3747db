/*
 * Draws all features of a night from one generator, in a fixed sequence, so equal night and planet
 * numbers give equal looks. The planet's own aurora pair comes from a second generator seeded
 * without the night. Adding, removing or moving a draw in choose changes what follows it for every
 * night.
 */
#include "sky/night_look.h"

#include <array>

#include <glm/geometric.hpp>

#include "engine/core/hash.h"
#include "engine/core/rng.h"

namespace {

using Pair = std::array<glm::dvec3, 2>;

constexpr std::array<Pair, 4> MILKY = {{
    {glm::dvec3(0.95, 0.78, 0.6), glm::dvec3(0.55, 0.4, 0.7)},
    {glm::dvec3(0.9, 0.5, 0.8), glm::dvec3(0.45, 0.35, 0.85)},
    {glm::dvec3(0.6, 0.7, 1.0), glm::dvec3(0.35, 0.3, 0.75)},
    {glm::dvec3(1.0, 0.62, 0.4), glm::dvec3(0.75, 0.3, 0.45)},
}};
constexpr std::array<glm::dvec3, 5> NEBULA = {
    glm::dvec3(0.95, 0.4, 0.3), glm::dvec3(0.25, 0.55, 1.0), glm::dvec3(0.85, 0.35, 0.9),
    glm::dvec3(0.3, 0.85, 0.8), glm::dvec3(1.0, 0.65, 0.3),
};
constexpr std::array<Pair, 3> TINTS = {{
    {glm::dvec3(0.01, 0.015, 0.05), glm::dvec3(0.04, 0.06, 0.13)},
    {glm::dvec3(0.02, 0.01, 0.05), glm::dvec3(0.07, 0.045, 0.12)},
    {glm::dvec3(0.004, 0.012, 0.03), glm::dvec3(0.025, 0.06, 0.09)},
}};
constexpr std::array<Pair, 4> AURORA = {{
    {glm::dvec3(0.2, 1.0, 0.45), glm::dvec3(0.6, 0.25, 0.9)},
    {glm::dvec3(0.15, 0.95, 0.85), glm::dvec3(0.3, 0.45, 1.0)},
    {glm::dvec3(0.85, 0.3, 0.95), glm::dvec3(0.3, 0.25, 1.0)},
    {glm::dvec3(0.35, 1.0, 0.35), glm::dvec3(1.0, 0.3, 0.45)},
}};

// Components lie in -1..1 and the vector is not normalized; callers handle one that is too short.
glm::dvec3 draw_vec(engine::Rng& rng) {
    const double x = rng.randf_range(-1.0, 1.0);
    const double y = rng.randf_range(-1.0, 1.0);
    const double z = rng.randf_range(-1.0, 1.0);
    return {x, y, z};
}

// n must be above zero; the result is 0..n-1.
int pick(engine::Rng& rng, int n) { return int(rng.next_u32() % uint32_t(n)); }

}  // namespace

int NightLook::planet_aurora_pair(int64_t planet) {
    engine::Rng rng(engine::hash_ints({planet, 4243}));
    return pick(rng, int(AURORA.size()));
}

NightLook NightLook::choose(int64_t night, int64_t planet) {
    NightLook n;
    engine::Rng rng(engine::hash_ints({night, planet, 7919}));
    glm::dvec3 band = draw_vec(rng);
    // A squared length under 0.01 means a vector shorter than 0.1, too near zero to give a sound
    // direction.
    if (glm::dot(band, band) < 0.01) band = {0.35, 0.75, 0.55};
    n.band_n = glm::normalize(band);

    n.milky_amp = rng.randf_range(0.45, 1.15);
    const Pair& milky = MILKY[size_t(pick(rng, int(MILKY.size())))];
    n.milky_a = milky[0];
    n.milky_b = milky[1];
    n.dust_amt = rng.randf_range(0.3, 0.85);

    for (int k = 0; k < 2; ++k) {
        const glm::dvec3 d = draw_vec(rng);
        n.neb_dir[k] = glm::length(d) > 0.1 ? glm::normalize(d) : glm::dvec3(0, 1, 0);
        n.neb_col[k] = NEBULA[size_t(pick(rng, int(NEBULA.size())))];
        // One nebula in four is switched off; the size is still drawn.
        n.neb_amp[k] = rng.randf() < 0.75 ? rng.randf_range(0.0, 0.55) : 0.0;
        n.neb_size[k] = rng.randf_range(0.04, 0.12);
    }

    n.star_mul = rng.randf_range(0.75, 1.35);
    const Pair& tint = TINTS[size_t(pick(rng, int(TINTS.size())))];
    n.night_top = tint[0];
    n.night_horizon = tint[1];

    // Uses its own generator, so it takes no draw from the night's sequence.
    const int own = planet_aurora_pair(planet);
    n.aurora_own_pair = rng.randf() < 0.7;
    // The free pick may hit the planet's pair by chance, and aurora_own_pair is still false then.
    // It costs a draw that the other branch does not.
    n.aurora_pair = n.aurora_own_pair ? own : pick(rng, int(AURORA.size()));
    n.aurora_low = AURORA[size_t(n.aurora_pair)][0];
    n.aurora_high = AURORA[size_t(n.aurora_pair)][1];

    // About a third of the nights have an aurora, with a strength from 0.6 to 1; on the rest it is
    // 0.
    n.aurora = rng.randf() < 0.34 ? rng.randf_range(0.6, 1.0) : 0.0;
    n.aurora_seed = rng.randf() * 100.0;
    n.meteor_rate = rng.randf_range(0.25, 0.6);
    n.meteor_seed = rng.randf() * 100.0;
    return n;
}
