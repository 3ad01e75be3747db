/*
 * Finds ruins by merging two sources: a list of placed ones and sites worked out on demand from a
 * chunk's key, the seed and the terrain heights. nearest_ruins takes the placed list first, which
 * tightens the limit, then scans the surrounding chunks through site_of. Nothing is cached, so the
 * results do not depend on the order of queries.
 */
#include "creatures/ruin_lookup.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "creatures/mob_ids.h"
#include "engine/core/rng.h"
#include "planet/geom.h"

std::optional<glm::dvec3> RuinLookup::site_of(const ChunkKey& key) const {
    // Seeded per chunk, and drawn before any height is sampled, so most chunks are dismissed
    // cheaply.
    engine::Rng rng(chunk_key_hash(key) + _seed + 9001);
    if (rng.randf() >= SITE_CHANCE || !_height) return std::nullopt;
    const int ci = key.ci * 16 + 8, cj = key.cj * 16 + 8;
    const int h = _height(key.face, ci, cj);
    if (h <= _sea + 3 || h > SITE_TOP) return std::nullopt;
    int lo = h, hi = h;
    // Samples a 5 by 5 grid, 8 columns apart. Heights from 60 to 65 pass as level; 60 to 66 do
    // not.
    for (int dj = -16; dj <= 16; dj += 8)
        for (int di = -16; di <= 16; di += 8) {
            const int i = std::clamp(ci + di, 0, Geom::COLS - 1), j = std::clamp(cj + dj, 0, Geom::COLS - 1);
            const int s = di == 0 && dj == 0 ? h : _height(key.face, i, j);
            if (s <= _sea + 1) return std::nullopt;
            lo = std::min(lo, s);
            hi = std::max(hi, s);
            if (hi - lo > 5) return std::nullopt;
        }
    return Geom::direction(key.face, ci + 0.5, cj + 0.5) * (Geom::layer_radius(lo) + 1.0);
}

std::optional<RuinSense::Found> RuinLookup::nearest_ruins(const glm::dvec3& from, double max_dist,
                                                          const std::vector<glm::dvec3>& placed) const {
    // Written as a negation so that a NaN distance is refused too.
    if (!(max_dist > 0.0) || glm::length(from) < 1.0) return std::nullopt;
    std::optional<RuinSense::Found> best;
    double best_d = max_dist;
    for (const glm::dvec3& c : placed)
        if (const double d = glm::length(c - from); d < best_d) {
            best_d = d;
            best = RuinSense::Found{c, d};
        }
    const BlockCell cell = Geom::block_at(from);
    const int ci = int(std::floor(cell.i / 16.0)), cj = int(std::floor(cell.j / 16.0));
    // The extra chunk covers a start anywhere within its own chunk: a distance of 40 scans 3
    // chunks each way.
    const int span = int(std::floor(max_dist / 16.0)) + 1;
    for (int dj = -span; dj <= span; ++dj)
        for (int di = -span; di <= span; ++di) {
            const ChunkKey key = Geom::wrap_chunk(cell.face, ci + di, cj + dj);
            // No point on the centre column's ray is nearer than the ray itself:
            // far chunks skip their height samples.
            const glm::dvec3 dir = Geom::direction(key.face, key.ci * 16 + 8.5, key.cj * 16 + 8.5);
            const double along = glm::dot(dir, from);
            // When the ray points away, its nearest point is the planet's centre.
            const double off = along > 0.0 ? glm::length(from - dir * along) : glm::length(from);
            if (off >= best_d) continue;
            const std::optional<glm::dvec3> p = site_of(key);
            if (!p) continue;
            if (const double d = glm::length(*p - from); d < best_d) {
                best_d = d;
                best = RuinSense::Found{*p, d};
            }
        }
    return best;
}

double RuinLookup::radiation_at(const glm::dvec3& pos, const std::vector<glm::dvec3>& placed) {
    double sum = 0.0;
    // Falls off linearly and adds up over ruins: 37.5 away from one gives 0.7.
    for (const glm::dvec3& c : placed) sum += RADIATION_PEAK * std::max(0.0, 1.0 - glm::length(pos - c) / RADIATION_REACH);
    return sum;
}
