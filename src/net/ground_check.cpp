/*
 * A query goes from cheap to costly: bad input is refused, the point is mapped to a grid cell, its
 * layer is compared with the natural surface, and only then are the edits probed. Each planet's
 * terrain is built from the seed at the first query that needs it and then kept.
 */
#include "net/ground_check.h"

#include <cmath>

#include "planet/geom.h"
#include "planet/terrain.h"
#include "planet/vox.h"
#include "sky/planet_table.h"

GroundCheck::GroundCheck(int64_t world_seed) : _seed(world_seed) {}

GroundCheck::~GroundCheck() = default;

// The index is not checked here; supported() tests the range first.
Terrain& GroundCheck::_terrain(int planet) {
    std::unique_ptr<Terrain>& t = _terrains[size_t(planet)];
    if (!t) {
        // One noise set is all a column height needs.
        t = std::make_unique<Terrain>(1);
        t->load_planet(PlanetTable::profile_of(planet), _seed);
    }
    return *t;
}

bool GroundCheck::supported(int planet, const glm::dvec3& pos, const PlanetEdits* edits) {
    if (planet < 0 || planet >= PLANETS) return false;
    const double r = std::sqrt(pos.x * pos.x + pos.y * pos.y + pos.z * pos.z);
    // Written as a negation so that NaN fails too; it also keeps pos / r below from dividing by
    // zero.
    if (!(r > 1.0) || !std::isfinite(r)) return false;
    const GeomLocation at = Geom::locate(pos);
    if (at.y < 0) return true;  // under every layer: inside the rock
    if (at.y >= Geom::LAYERS + 1) return false;
    if (at.y <= _terrain(planet).surface_layer(pos / r) + NATURAL_SLACK) return true;
    if (!edits) return false;
    // A placed block under, beside or over the cell: a floor, a wall, a ceiling.
    const int ci = int(std::floor(at.i)), cj = int(std::floor(at.j));
    for (int dy = -2; dy <= 1; ++dy)
        for (int di = -1; di <= 1; ++di)
            for (int dj = -1; dj <= 1; ++dj) {
                const GridCell c{at.face, ci + di, cj + dj, at.y + dy};
                if (c.i < 0 || c.j < 0 || c.i >= Geom::COLS || c.j >= Geom::COLS || c.y < 0 || c.y >= Geom::LAYERS) continue;
                auto e = edits->find(EditKey(c));
                // A stored AIR entry holds nothing up, so finding a key is not enough.
                if (e != edits->end() && e->second != Vox::AIR) return true;
            }
    return false;
}
