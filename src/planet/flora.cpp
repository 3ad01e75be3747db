/*
 * Decides from a chunk's block data where plants, cactus boxes, thorn points, mushrooms and a
 * flytrap go, and returns them as plain lists. dress() finds each column's top block and hands the
 * column to at most one of the desert, water and grass rules; arida_life() tries a few random
 * columns. Random numbers are seeded from position and world seed, so the same blocks give the
 * same result in whatever order chunks are dressed. The order of draws is part of that result:
 * adding or moving one changes what the later ones decide.
 */
#include "planet/flora.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/core/hash.h"
#include "engine/core/rng.h"
#include "planet/derelict_area.h"
#include "planet/geom.h"
#include "planet/vox.h"

namespace {

engine::NoiseParams patch_params(int64_t seed, double frequency) {
    engine::NoiseParams p;
    p.kind = engine::NoiseKind::Simplex;
    p.seed = seed;
    p.frequency = frequency;
    p.octaves = 1;
    return p;
}

// The offset gives each plant rule its own random stream in the same column.
int64_t column_seed(int face, int gi, int gj, int64_t world_seed, int64_t offset) {
    return int64_t(engine::hash_ints({face, gi, gj})) + world_seed + offset;
}

// The highest non-air layer of a column from min(max_y, 126) down to 1; -1 for none.
int column_top(const uint8_t* col, int max_y) {
    // Stopping at 126 lets callers read the cell above the top without a bounds test of their own.
    for (int y = std::min(max_y, 126); y >= 1; --y)
        if (col[y] != Vox::AIR) return y;
    return -1;
}

// Two instances at one point, a quarter turn apart, make one plant. Both share the up axis and the
// scale s.
void crossed(std::vector<FloraInstance>& out, const glm::dvec3& at, const glm::dmat3& f, double s) {
    out.push_back({at, f * s});
    // The same frame turned a quarter about up: x onto z.
    out.push_back({at, glm::dmat3(f[2], f[1], -f[0]) * s});
}

}  // namespace

// Counts instances, so a crossed plant adds two. Cactus boxes and thorn points are not included.
size_t FloraScatter::instance_count() const {
    size_t n = 0;
    for (const auto& v : grass) n += v.size();
    for (const auto& v : water) n += v.size();
    for (const auto& v : desert) n += v.size();
    return n;
}

Flora::Flora(const PlanetProfile& profile, int64_t world_seed, const DerelictArea* derelict)
    : _seed(world_seed),
      _arida(arida_flora(profile)),
      _water_m(water_plant_density(profile)),
      _derelict(derelict),
      _patch(patch_params(world_seed + SEED_PATCH, 0.006)),
      _water_patch(patch_params(world_seed + SEED_WATER_PATCH, 0.02)) {}

// Zero, for a planet without water or without a row in the table, makes dress() skip the water
// rule altogether.
double Flora::water_plant_density(const PlanetProfile& profile) {
    if (!profile.has_water) return 0.0;
    for (const WaterPlantPlanet& row : WATER_PLANT_PLANETS)
        if (row.planet == profile.name) return row.density;
    return 0.0;
}

// local() has a value only inside the site's area, so that area is barred; without a site every
// direction is allowed.
bool Flora::flora_allowed(const glm::dvec3& dir) const { return !_derelict || !_derelict->local(dir).has_value(); }

double Flora::patch_noise(const glm::dvec3& dir) const { return _patch.get3(dir * Geom::RADIUS); }
double Flora::water_patch(const glm::dvec3& dir) const { return _water_patch.get3(dir * Geom::RADIUS); }

glm::dmat3 Flora::frame(const glm::dvec3& up, double turn) {
    // The cross product with a nearly parallel axis is close to zero and cannot be normalised
    // reliably, so within about 18 degrees of the y axis (cosine above 0.95) x is the reference
    // instead. up must be of unit length for the frame to be orthonormal.
    const glm::dvec3 ref = std::abs(glm::dot(up, glm::dvec3(0, 1, 0))) > 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
    const glm::dvec3 east = glm::normalize(glm::cross(ref, up));
    const glm::dvec3 north = glm::cross(up, east);
    const glm::dvec3 x = east * std::cos(turn) + north * std::sin(turn);
    return glm::dmat3(x, up, glm::cross(x, up));
}

FloraScatter Flora::dress(const ChunkKey& key, const uint8_t* data, int max_y) const {
    FloraScatter out;
    if (!data) return out;
    for (int lj = 0; lj < Geom::CHUNK; ++lj)
        for (int li = 0; li < Geom::CHUNK; ++li) {
            const uint8_t* col = data + Geom::cidx(li, lj, 0);
            const int top = column_top(col, max_y);
            const int gi = key.ci * Geom::CHUNK + li, gj = key.cj * Geom::CHUNK + lj;
            // The arid rule comes first and takes even empty columns, where top is -1, since
            // _desert() tests top itself. The other two rules test it here, before it is used as
            // an index.
            if (_arida)
                _desert(out, key.face, gi, gj, col, top);
            else if (top >= 0 && _water_m > 0.0 && col[top] == Vox::WATER)
                _water(out, key.face, gi, gj, col, top);
            else if (top >= 0 && col[top] == Vox::GRASS && col[top + 1] == Vox::AIR)
                _grass(out, key.face, gi, gj, col, top);
        }
    return out;
}

void Flora::_grass(FloraScatter& out, int face, int gi, int gj, const uint8_t* /*col*/, int top) const {
    engine::Rng rng(column_seed(face, gi, gj, _seed, SEED_GRASS));
    const glm::dvec3 dir = Geom::direction(face, gi + 0.5, gj + 0.5);
    const double p = patch_noise(dir);
    // The chance runs from 0.25 where the noise is near zero to 0.8 at its extremes; p = -0.5
    // gives 0.525. The sign of p then picks the kind, so the two kinds grow in separate patches
    // that thin out where they meet.
    const double density = 0.25 + 0.55 * std::clamp(std::abs(p), 0.0, 1.0);
    if (rng.randf() > density) return;
    const int kind = p < 0.0 ? 0 : 1;
    const glm::dmat3 f = frame(dir, rng.randf() * 2.0 * std::numbers::pi);
    const double s = rng.randf_range(0.75, 1.25);
    out.grass[size_t(kind)].push_back({dir * Geom::layer_radius(top + 1), f * s});
}

void Flora::_water(FloraScatter& out, int face, int gi, int gj, const uint8_t* col, int top) const {
    if (top + 1 >= Geom::LAYERS || col[top + 1] != Vox::AIR) return;
    int depth = 0;
    while (depth < 7 && top - depth >= 0 && col[top - depth] == Vox::WATER) ++depth;
    // top - depth is now the first cell below the counted water, the bed. With top 60 and depth 3
    // the bed is layer 57, the floor point lies at the radius of layer 58 and the surface at that
    // of layer 61.
    if (depth < 1 || depth > WP_MAX_DEPTH || top - depth < 0) return;
    if (!Vox::is_solid(col[top - depth])) return;
    engine::Rng rng(column_seed(face, gi, gj, _seed, SEED_WATER));
    const glm::dvec3 dir = Geom::direction(face, gi + 0.5, gj + 0.5);
    const glm::dvec3 floor = dir * Geom::layer_radius(top - depth + 1);
    const glm::dvec3 surface = dir * Geom::layer_radius(top + 1);
    const double m = _water_m;
    const double p = water_patch(dir);
    const glm::dmat3 f = frame(dir, rng.randf() * 2.0 * std::numbers::pi);
    const double r = rng.randf();
    // Reeds are less than half as likely at depth 2: with p = 0.5 and m = 1 the chance is 0.45 at
    // depth 1 and about 0.2 at depth 2. A failed roll falls through to the lilies and algae, which
    // draw afresh.
    if (depth <= 2 && p > -0.15 && r < (0.25 + 0.4 * p) * m * (depth == 1 ? 1.0 : 0.45)) {
        crossed(out.water[WP_REEDS], floor, f, rng.randf_range(0.8, 1.15));
        return;
    }
    if (depth >= 2 && depth <= 4 && p > -0.05 && rng.randf() < (0.3 + 0.35 * p) * m) {
        const double s = rng.randf_range(0.8, 1.3);
        const int kind = rng.randf() < 0.3 ? WP_LILY_FLOWER : WP_LILY;
        out.water[size_t(kind)].push_back({surface + dir * 0.03, f * s});
        return;
    }
    if (depth >= 2 && rng.randf() < (0.12 + 0.25 * std::clamp(-p, 0.0, 1.0)) * m) {
        // The cap keeps the plant in proportion to its water. It only bites at depth 2, where it
        // is about 0.94; from depth 3 on it exceeds the largest draw of 1.1.
        const double s = std::min(rng.randf_range(0.6, 1.1), (depth - 0.35) / 1.75);
        crossed(out.water[WP_ALGAE], floor, f, s);
    }
}

void Flora::_desert(FloraScatter& out, int face, int gi, int gj, const uint8_t* col, int top) const {
    engine::Rng rng(column_seed(face, gi, gj, _seed, SEED_DESERT));
    const glm::dvec3 dir = Geom::direction(face, gi + 0.5, gj + 0.5);
    const glm::dmat3 f = frame(dir, rng.randf() * 2.0 * std::numbers::pi);
    const double r = rng.randf();
    // The bound on top + 2 has to come before the reads of the two cells above.
    if (top >= 0 && top + 2 < Geom::LAYERS && col[top] == Vox::SAND && col[top + 1] == Vox::AIR &&
        col[top + 2] == Vox::AIR && flora_allowed(dir)) {
        const double p = patch_noise(dir);
        const glm::dvec3 g = dir * Geom::layer_radius(top + 1);
        // One draw is split into ranges. At p = 0 a cactus takes r below 0.004 and a thorn bush
        // 0.004 to 0.016; positive noise widens the cactus range, negative noise the bush range,
        // so each has its own patches.
        if (r < 0.004 + 0.008 * std::max(p, 0.0)) {
            const double s = rng.randf_range(0.85, 1.15);
            crossed(out.desert[AF_CACTUS], g, f, s);
            out.cactus_boxes.push_back({g + dir * (1.15 * s), f, glm::dvec3(0.25, 1.15 * s, 0.25)});
            // thorn_positions and thorn_radii are matched by index, so they must always be pushed
            // together.
            out.thorn_positions.push_back(g + dir * 0.9);
            out.thorn_radii.push_back(THORN_R_CACTUS);
        } else if (r < 0.016 + 0.03 * std::max(-p, 0.0)) {
            crossed(out.desert[AF_THORN], g, f, rng.randf_range(0.8, 1.2));
            out.thorn_positions.push_back(g + dir * 0.5);
            out.thorn_radii.push_back(THORN_R_BUSH);
        }
    }
    // Also ends the work for an empty column, whose top is -1.
    if (top <= 30) return;
    // The floor of the halls under the desert.
    for (int y = 32; y >= 28; --y) {
        // Only a cell with air above it is a floor. When a solid floor fails its roll, the cells
        // below are covered and get no roll until another gap of air; water ends the search
        // whether or not algae grows.
        if (col[y + 1] != Vox::AIR) continue;
        if (col[y] == Vox::WATER) {
            int depth = 0;
            while (depth < 8 && y - depth >= 0 && col[y - depth] == Vox::WATER) ++depth;
            // The count stops at 8, so a depth of 8 means the water is deeper than 7 and gets no
            // algae.
            if (depth >= 1 && depth <= 7 && y - depth >= 0 && Vox::is_solid(col[y - depth]) && rng.randf() < 0.35) {
                // At depth 1 the cap is about 0.44, below the smallest draw, so it alone sets the
                // size there; at depth 2 it is about 1.06.
                const double s = std::min(rng.randf_range(0.7, 1.15), (depth - 0.3) / 1.6);
                crossed(out.desert[AF_ALGAE], dir * Geom::layer_radius(y - depth + 1), f, s);
            }
            return;
        }
        if (Vox::is_solid(col[y]) && rng.randf() < 0.3) {
            crossed(out.desert[AF_MOSS], dir * Geom::layer_radius(y + 1), f, rng.randf_range(0.8, 1.3));
            return;
        }
    }
}

AridaLife Flora::arida_life(const ChunkKey& key, const uint8_t* data, int max_y,
                            const std::function<bool(const glm::dvec3&)>& in_safe_spawn) const {
    AridaLife out;
    if (!data) return out;
    engine::Rng rng(int64_t(engine::hash_ints({key.face, key.ci, key.cj})) + _seed + SEED_LIFE);
    const auto column = [&](int li, int lj) { return data + Geom::cidx(li, lj, 0); };
    for (int attempt = 0; attempt < 6; ++attempt) {
        // Each attempt has an even chance of being dropped, and once two mushrooms are placed the
        // rest draw nothing.
        if (out.mushrooms.size() >= 2 || rng.randf() > 0.5) continue;
        // Columns 1 to 14 of 16 leave out the chunk's outermost ring.
        const int li = int(rng.randi_range(1, 14)), lj = int(rng.randi_range(1, 14));
        const uint8_t* col = column(li, lj);
        const int top = column_top(col, max_y);
        if (top < 0) continue;
        // Starts HALL_ROOF layers below the top, which keeps mushrooms off the open surface, and
        // takes the first floor with two cells of air above. Water does not count as floor.
        for (int y = top - HALL_ROOF; y >= 11; --y) {
            if (col[y] == Vox::AIR || col[y] == Vox::WATER || col[y + 1] != Vox::AIR || col[y + 2] != Vox::AIR) continue;
            const glm::dvec3 dir = Geom::direction(key.face, key.ci * 16 + li + 0.5, key.cj * 16 + lj + 0.5);
            out.mushrooms.push_back(dir * Geom::layer_radius(y + 1));
            break;
        }
    }
    if (rng.randf() < 0.12) {
        const int li = int(rng.randi_range(1, 14)), lj = int(rng.randi_range(1, 14));
        const uint8_t* col = column(li, lj);
        for (int y = std::min(max_y, 125); y >= 1; --y) {
            if (col[y] == Vox::AIR) continue;
            const glm::dvec3 dir = Geom::direction(key.face, key.ci * 16 + li + 0.5, key.cj * 16 + lj + 0.5);
            const glm::dvec3 at = dir * Geom::layer_radius(y + 1);
            // Only the topmost block is tried, since the loop breaks after it either way; a chunk
            // gets at most one flytrap. An empty in_safe_spawn bars nothing.
            if (col[y] == Vox::SAND && col[y + 1] == Vox::AIR && flora_allowed(dir) &&
                !(in_safe_spawn && in_safe_spawn(at)))
                out.flytrap = at;
            break;
        }
    }
    return out;
}
