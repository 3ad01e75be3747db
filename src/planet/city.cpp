/*
 * Answers questions about the ruins from the site, the world seed and the sea layer alone, so
 * equal inputs give equal cities. A direction goes through local to become a city column, platform
 * gives that column's ground layer, and block_at gives the blocks counted up from it, redrawing
 * the plot's building on each call that needs it.
 */
#include "planet/city.h"

#include <algorithm>
#include <cstdlib>

#include <glm/geometric.hpp>

#include "engine/core/hash.h"
#include "engine/core/int_math.h"
#include "engine/core/rng.h"

using engine::floor_div;

City::City(const CitySite& site, int64_t world_seed, int sea_layer)
    : _site(site), _world_seed(world_seed), _sea_layer(sea_layer) {}

std::optional<CityLocal> City::local(const glm::dvec3& dir) const {
    if (!_site.present) return std::nullopt;
    // The far hemisphere projects onto the centre's tangent plane too (the
    // antipode lands on the very centre): only the near side is city.
    if (glm::dot(dir, _site.dir) <= 0.0) return std::nullopt;
    const glm::dvec3 v = (dir - _site.dir) * 3000.0;
    const double dx = glm::dot(v, _site.east);
    const double dz = glm::dot(v, _site.north);
    if (std::abs(dx) > CITY_HALF || std::abs(dz) > CITY_HALF) return std::nullopt;
    return CityLocal{int(engine::round_half_away(dx)), int(engine::round_half_away(dz))};
}

// Flat out to 34 columns from the centre, then blended ring by ring. With the platform at 50 and
// natural ground at 60, x = 40 gives e = 6, t = 0.5 and layer 55; at 46 the ground is natural.
// Blended rings are also kept above the sea.
int City::platform(const CityLocal& cl, int natural) const {
    const int e = std::max(std::abs(cl.x), std::abs(cl.z)) - (CITY_HALF - BLEND_RINGS);
    if (e <= 0) return _site.layer;
    const double t = engine::clampd(double(e) / BLEND_RINGS, 0.0, 1.0);
    int g = _site.layer + int(engine::round_half_away((natural - _site.layer) * t));
    if (_sea_layer >= 0) g = std::max(g, _sea_layer + 1);
    return g;
}

CityBuilding City::building(int gx, int gz) const {
    // The order of the draws is part of the result: moving or adding one changes the buildings,
    // and peers would no longer agree.
    engine::Rng rng(int64_t(engine::hash_ints({gx, gz})) + _world_seed * 7);
    CityBuilding b;
    b.w = int(rng.randi_range(9, 14));
    b.d = int(rng.randi_range(7, 12));
    b.storeys = int(rng.randi_range(3, 6));
    b.wall = rng.randf() < 0.55 ? Vox::STONE_BRICK : Vox::BRICK;
    b.start_x = (CITY_LOT - b.w) / 2;
    b.start_z = (CITY_LOT - b.d) / 2;
    return b;
}

double City::city_hash(int gx, int gz, int bx, int bz, int y) const {
    const int64_t h = engine::hash_ints({int64_t(gx) * 97 + bx, int64_t(gz) * 89 + bz, y, _world_seed});
    return double(std::abs(h) % 1000) / 1000.0;
}

BlockId City::block_at(const CityLocal& cl, int above) const {
    // Everything that is not a building is paved at the ground and open above.
    const BlockId paved = above == 0 ? Vox::STONE : -1;
    // The shift by 8 centres plot 0: it covers x from -8 to 7, its street 8 to 12, and plot 1
    // starts at 13. Floor division keeps this pattern going for negative x.
    const int gx = int(floor_div(cl.x + 8, CITY_PITCH));
    const int gz = int(floor_div(cl.z + 8, CITY_PITCH));
    if (std::abs(gx) > CITY_SPAN || std::abs(gz) > CITY_SPAN) return paved;
    const int lx = cl.x + 8 - CITY_PITCH * gx;
    const int lz = cl.z + 8 - CITY_PITCH * gz;
    if (lx >= CITY_LOT || lz >= CITY_LOT) return paved;  // street
    if (gx == 0 && gz == 0) return paved;               // plaza
    const CityBuilding b = building(gx, gz);
    const int bx = lx - b.start_x, bz = lz - b.start_z;
    if (bx < 0 || bx >= b.w || bz < 0 || bz >= b.d) return paved;
    if (above == 0) return Vox::STONE;  // the floor
    const int y = above - 1;
    // Six storeys give top = 18, so the roof is at above = 19 and the parapet at 20, within
    // STAMP_LAYERS.
    const int top = b.storeys * 3;
    const bool rim = bx == 0 || bx == b.w - 1 || bz == 0 || bz == b.d - 1;
    if (y == top) return city_hash(gx, gz, bx, bz, y) < 0.1 ? -1 : b.wall;  // roof with holes
    if (y == top + 1) return rim && city_hash(gx, gz, bx, bz, y) < 0.85 ? Vox::STONE_BRICK : -1;  // parapet
    if (y > top + 1) return -1;
    if (!rim) return -1;  // hollow inside
    if (bz == b.d - 1 && bx == b.w / 2 && y < 3) return -1;  // doorway
    if (city_hash(gx, gz, bx, bz, y) < 0.06) return -1;      // broken wall
    // Windows sit in the middle layer of each storey. Where the wall's own bx or bz is odd, as at
    // bz = 7 with d = 8, that whole row is glass.
    if (y % 3 == 1 && (bx % 2 == 1 || bz % 2 == 1)) return Vox::GLASS;
    return b.wall;
}
