/*
 * Turns a profile and a seed into ground: noise sampled along a direction gives a height, height
 * and noise give a temperature and a biome, and these feed both the chunk builder and the point
 * queries. load_planet has to run its steps in order, because the city site is chosen from the new
 * terrain. gen_chunk_data then passes one buffer through columns, ores, trees and stumps, using
 * the caller's noise set. The queries without a noise set use slot 0 and build the sets if there
 * are none.
 */
#include "planet/terrain.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/int_math.h"
#include "planet/derelict_area.h"
#include "planet/geom.h"
#include "planet/ground_stamp.h"
#include "planet/terrain_columns.h"
#include "planet/terrain_ores.h"
#include "planet/terrain_stumps.h"
#include "planet/terrain_trees.h"

namespace {

// First matching row wins: cold beats dry, dry beats high.
constexpr Biome TUNDRA{Vox::SNOW, Vox::DIRT, 0.25, "тундра"};
constexpr Biome DESERT{Vox::SAND, Vox::SAND, 0.0, "пустыня"};
constexpr Biome MOUNTAINS{Vox::STONE, Vox::STONE, 0.0, "горы"};
constexpr Biome SWAMP{Vox::GRASS, Vox::DIRT, 1.8, "болото"};
constexpr Biome TROPICS{Vox::GRASS, Vox::DIRT, 3.2, "тропики"};
constexpr Biome FOREST{Vox::GRASS, Vox::DIRT, 2.6, "лес"};
constexpr Biome PLAINS{Vox::GRASS, Vox::DIRT, 0.6, "равнина"};

}  // namespace

Terrain::Terrain(int worker_count) : _worker_count(worker_count) {}

void Terrain::load_planet(const PlanetProfile& profile, int64_t world_seed) {
    _profile = profile;
    _world_seed = world_seed;
    _noise.clear();
    _free_slots.clear();
    _derelict = nullptr;
    _town = nullptr;
    _tutorial = nullptr;
    _city = City();
    init_noise();
    // The city site samples terrain height from slot 0, so the profile, seed and noise sets must
    // already be the new ones.
    _city = City(_compute_city_site(), _world_seed, _profile.sea_layer());
}

bool Terrain::init_noise() {
    if (!_noise.empty()) return false;
    _worker_count = std::max(_worker_count, 1);
    _noise.reserve(size_t(_worker_count) + 1);
    // All sets share the seed, so a chunk comes out the same whichever slot builds it. Slot 0
    // stays off the free list.
    for (int k = 0; k <= _worker_count; ++k) _noise.push_back(NoiseSet::make(_world_seed));
    for (int k = 1; k <= _worker_count; ++k) _free_slots.push_back(k);
    return true;
}

const NoiseSet& Terrain::_main_noise() {
    init_noise();
    return _noise[0];
}

int Terrain::height(const NoiseSet& ns, const glm::dvec3& dir) const {
    const glm::dvec3 p = dir * Geom::RADIUS;
    // Noise is sampled in space at the planet's radius, not by column index, so heights run on
    // across face seams.
    const double h = Geom::GROUND + ns.h.get3(p) * _profile.amp + ns.d.get3(p) * DETAIL_AMP;
    return int(std::clamp<int64_t>(engine::round_half_away(h), HEIGHT_MIN, HEIGHT_MAX));
}

double Terrain::temperature_at(const NoiseSet& ns, const glm::dvec3& dir, int h) const {
    if (!_profile.biomes) return _profile.surface == Vox::SNOW ? -0.4 : 0.4;
    // The planet's y axis is its pole axis.
    const double lat = std::abs(dir.y);
    // At ground level, before noise, the equator has 0.55 and a pole -0.40; ten layers higher
    // costs 0.22.
    return 0.55 - 0.95 * lat + ns.t.get3(dir * Geom::RADIUS) * 0.32 - (h - Geom::GROUND) * 0.022;
}

Biome Terrain::biome_at(const NoiseSet& ns, const glm::dvec3& dir, int h) const {
    if (!_profile.biomes) return Biome{_profile.surface, _profile.sub, 1.0, "—"};
    const double temp = temperature_at(ns, dir, h);
    const double hum = ns.m.get3(dir * Geom::RADIUS);
    const bool near_sea = h <= _profile.sea_or_zero() + 6;
    if (temp < -0.28) return TUNDRA;
    if (temp > 0.26 && hum < -0.02) return DESERT;
    if (h > Geom::GROUND + 14) return MOUNTAINS;
    // Must come before tropics, whose looser humidity limit would take every swamp column.
    if (temp > 0.3 && hum > 0.3 && near_sea) return SWAMP;
    if (temp > 0.3 && hum > 0.14) return TROPICS;
    if (hum > 0.14) return FOREST;
    return PLAINS;
}

// Layer 34 gives 0.24, layer 23 gives 0.31, and from layer 12 down or 56 up it stays at 0.38. Hall
// noise above the limit is carved.
double Terrain::hall_threshold(int y) {
    // Halls are widest at mid depth.
    return 0.24 + 0.14 * engine::clampd(std::abs(y - 34) / 22.0, 0.0, 1.0);
}

std::optional<GenResult> Terrain::gen_chunk_data(const NoiseSet& ns, int face, int ci, int cj) const {
    if (!Geom::valid_face(face)) return std::nullopt;
    const ChunkKey key = Geom::wrap_chunk(face, ci, cj);
    GenResult out;
    out.key = key;
    // TerrainColumns::fill skips writing most air cells, so the buffer has to start as air.
    out.data.assign(size_t(Geom::CHUNK_CELLS), uint8_t(Vox::AIR));
    uint8_t* d = out.data.data();
    out.min_y = TerrainColumns::fill(*this, ns, d, key);
    // Ores first, in the stone of the filled columns; trees next; stumps last:
    // a stump fills only air, so a tree keeps its place where both would stand.
    TerrainOres::add_ores(*this, d, key);
    TerrainTrees::add_trees(*this, ns, d, key);
    TerrainStumps::add_stumps(*this, ns, d, key);
    // Measured after the trees and stumps, since they can raise the top block.
    out.max_y = TerrainColumns::top_layer(d);
    return out;
}

int Terrain::surface_layer(const glm::dvec3& dir) { return height(_main_noise(), dir); }

std::string_view Terrain::biome_name_at(const glm::dvec3& pos) {
    if (!_profile.biomes) return "—";
    const double r = glm::length(pos);
    if (!(r > 1e-9)) return "—";
    const glm::dvec3 dir = pos / r;
    const NoiseSet& ns = _main_noise();
    return biome_at(ns, dir, height(ns, dir)).name;
}

double Terrain::snow_fraction(const glm::dvec3& pos) {
    const double r = glm::length(pos);
    if (!(r > 1e-9)) return 0.0;
    const glm::dvec3 dir = pos / r;
    const NoiseSet& ns = _main_noise();
    const double t = temperature_at(ns, dir, height(ns, dir));
    // No snow at -0.16 or warmer, full at -0.41 or colder, 0.5 at -0.285. A snow planet without
    // biomes has -0.4 and so gets 0.96.
    return engine::clampd((-0.16 - t) / 0.25, 0.0, 1.0);
}

glm::dvec3 Terrain::default_spawn_position() {
    // The centre corner of the face, not a column centre.
    const glm::dvec3 d = Geom::direction(Geom::FACE_PZ, Geom::COLS / 2, Geom::COLS / 2);
    const int h = surface_layer(d);
    return d * (Geom::layer_radius(std::max(h, Geom::GROUND)) + 3.0);
}

glm::dvec3 Terrain::ground_point(const glm::dvec3& near, const BlockReader& block) {
    const double r = glm::length(near);
    if (!(r > 1e-9)) return glm::dvec3(0.0);
    const BlockCell c = Geom::block_at(near);
    const glm::dvec3 dir = near / r;
    // From layer 40 the scan runs from 48 down to 17; near the bottom it stops at layer 2.
    // Anything but air counts, water too, and a zero vector means nothing was found.
    const int lowest = std::max(c.y - 24, 1) + 1;
    for (int k = c.y + 8; k >= lowest; --k)
        if (block(c.face, c.i, c.j, k) != Vox::AIR) return dir * (Geom::layer_radius(k) + 1.0);
    return glm::dvec3(0.0);
}

BlockId Terrain::tree_species(int face, int gi, int gj, std::string_view biome) const {
    return TerrainTrees::tree_species(*this, face, gi, gj, biome);
}

std::vector<StumpSpot> Terrain::stump_spots(int face, int ci, int cj) const {
    return TerrainStumps::stump_spots(*this, ChunkKey{face, ci, cj});
}

// The city and the derelict site are asked by direction; the town and the training ground work in
// columns of their own face, so the face is compared first.
bool Terrain::column_reserved(int face, int gi, int gj, const glm::dvec3& dir) const {
    if (_city.local(dir)) return true;
    if (_derelict && _derelict->local(dir)) return true;
    if (_town && face == _town->face() && _town->local_of(face, gi, gj) != GroundStamp::OUT) return true;
    if (_tutorial && face == _tutorial->face() && _tutorial->local_of(face, gi, gj) != GroundStamp::OUT) return true;
    return false;
}

CitySite Terrain::_compute_city_site() {
    CitySite site;
    if (!_profile.city) return site;
    const glm::dvec3 s = default_spawn_position();
    const glm::dvec3 u = glm::normalize(s);
    const glm::dvec3 ref = std::abs(u.y) > 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
    const glm::dvec3 east = glm::normalize(glm::cross(ref, u));
    const glm::dvec3 north = glm::cross(u, east);
    // 200 m east and 20 m north of the spawn.
    const glm::dvec3 dir = glm::normalize(s + 200.0 * east + 20.0 * north);
    const NoiseSet& ns = _main_noise();
    int lo = height(ns, dir), hi = lo;
    for (const glm::dvec3& o : {east * 10.0, -east * 10.0, north * 10.0, -north * 10.0}) {
        const int h = height(ns, glm::normalize(dir * Geom::RADIUS + o));
        lo = std::min(lo, h);
        hi = std::max(hi, h);
    }
    // The middle of the lowest and highest of five samples, less 4: 60 and 65 give 62, then 58.
    // With water the layer is raised to at least 4 above the water level.
    int layer = int(engine::floor_div(lo + hi, 2)) - 4;
    if (_profile.has_water) layer = std::max(layer, _profile.water + 4);
    site.present = true;
    site.dir = dir;
    site.layer = layer;
    // Rebuilt for dir, because the spawn's east isn't at right angles to a direction 200 m away.
    site.east = glm::normalize(glm::cross(ref, dir));
    site.north = glm::cross(dir, site.east);
    site.centre = dir * (Geom::layer_radius(layer) + 1.0);
    return site;
}
