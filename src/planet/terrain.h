#pragma once
// Terrain: the planet's generated ground. Holds the active profile, the world
// seed, the noise sets, the city and the stamps that generation asks about, and
// turns any chunk key into its block data, the same bytes on every peer.
//
// The World owns one Terrain and forwards its terrain queries to it under the
// same names: _gen_chunk_data -> gen_chunk_data, _height -> height,
// _init_noise -> init_noise, _make_noise_set -> NoiseSet::make, _noise and
// _free_slots -> noise(slot) and free_slots(), _tree_species -> tree_species,
// _stump_spots -> stump_spots, _pick_weighted -> TerrainTrees::pick_weighted,
// _hall_threshold -> hall_threshold, _ground_point -> ground_point, and
// surface_layer, biome_at, biome_name_at, snow_fraction, temperature_at,
// city_site, city_local, city_platform, city_block_at as they are.
//
// Threads: everything that changes the Terrain (load_planet, init_noise, the
// stamp setters, the slot-0 queries that may build the noise sets) runs on the
// main thread while no generation task runs. The const functions that take a
// noise set run on workers at once, each with the set of its own slot.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "planet/biome.h"
#include "planet/city.h"
#include "planet/gen_result.h"
#include "planet/noise_set.h"
#include "planet/planet_profile.h"
#include "planet/terrain_stumps.h"

class DerelictArea;
class GroundStamp;

// Reads a loaded block: air outside 0..127 and in unloaded chunks.
using BlockReader = std::function<BlockId(int face, int i, int j, int y)>;

class Terrain {
public:
    static constexpr int HALL_FLOOR = 12;  // lowest layer of a hall
    static constexpr int HALL_ROOF = 7;    // layers of rock kept over a hall
    static constexpr int LAKE_LEVEL = 28;  // carved cells up to here flood on hall planets
    static constexpr double CAVE_THRESHOLD = 0.56;
    static constexpr int HEIGHT_MIN = 4;
    static constexpr int HEIGHT_MAX = 118;  // LAYERS - 10
    static constexpr double DETAIL_AMP = 2.5;

    explicit Terrain(int worker_count = 4);

    // Makes a profile the active one: forgets the noise sets, the free slots and
    // the stamps, sets the seed, builds the noise sets anew and computes the
    // city site, so that generation tasks find everything prepared.
    void load_planet(const PlanetProfile& profile, int64_t world_seed);

    const PlanetProfile& profile() const { return _profile; }
    int64_t world_seed() const { return _world_seed; }
    // Before the first planet load (an online client takes the server's seed);
    // takes effect at the next build of the noise sets.
    void set_world_seed(int64_t seed) { _world_seed = seed; }

    // Noise sets: slot 0 is the main thread's, 1..worker_count the workers'.
    // Builds them once: when there are none, raises worker_count to at least 1,
    // makes worker_count + 1 sets and pushes slots 1..worker_count onto the free
    // list. Returns whether it built them.
    bool init_noise();
    int worker_count() const { return _worker_count; }
    // Takes effect at the next build of the noise sets.
    void set_worker_count(int n) { _worker_count = n; }
    int noise_count() const { return int(_noise.size()); }
    // The set of a slot; slot must lie in 0..noise_count() - 1.
    const NoiseSet& noise(int slot) const { return _noise[size_t(slot)]; }
    // Worker slots not in use; the chunk pipeline pops and pushes them.
    std::vector<int>& free_slots() { return _free_slots; }

    // The stamps that stand on this planet, or null. Not owned; each must
    // outlive the generation tasks that read it.
    void set_derelict(const DerelictArea* site) { _derelict = site; }
    void set_town(const GroundStamp* town) { _town = town; }
    void set_tutorial(const GroundStamp* ground) { _tutorial = ground; }
    const DerelictArea* derelict() const { return _derelict; }
    const GroundStamp* town() const { return _town; }
    const GroundStamp* tutorial() const { return _tutorial; }

    // Natural terrain height (layer of the top block) of the column whose centre
    // direction is dir.
    int height(const NoiseSet& ns, const glm::dvec3& dir) const;
    double temperature_at(const NoiseSet& ns, const glm::dvec3& dir, int h) const;
    Biome biome_at(const NoiseSet& ns, const glm::dvec3& dir, int h) const;
    static double hall_threshold(int y);

    // The block data of one chunk. A key past the face's edge is carried over
    // the seam first; a face outside 0..5 gives nothing.
    std::optional<GenResult> gen_chunk_data(const NoiseSet& ns, int face, int ci, int cj) const;

    // Main-thread queries on slot 0; edits and stamps are ignored.
    int surface_layer(const glm::dvec3& dir);
    std::string_view biome_name_at(const glm::dvec3& pos);
    double snow_fraction(const glm::dvec3& pos);
    // The spawn point without the training ground: over the centre corner of
    // face 4, 3 m above its ground (never below the ground layer).
    glm::dvec3 default_spawn_position();
    // The top of the highest loaded block near a position, on the position's
    // own direction, or the zero vector.
    static glm::dvec3 ground_point(const glm::dvec3& near, const BlockReader& block);

    // The city of this planet (an empty site when it has none).
    const CitySite& city_site() const { return _city.site(); }
    const City& city() const { return _city; }
    std::optional<CityLocal> city_local(const glm::dvec3& dir) const { return _city.local(dir); }
    int city_platform(const CityLocal& cl, int natural) const { return _city.platform(cl, natural); }
    BlockId city_block_at(const CityLocal& cl, int above) const { return _city.block_at(cl, above); }

    // The log of the tree that stands at a global column of a biome.
    BlockId tree_species(int face, int gi, int gj, std::string_view biome) const;
    // The chunk's stump records (the mushroom spawner puts mushrooms on them).
    std::vector<StumpSpot> stump_spots(int face, int ci, int cj) const;

    // Whether trees and stumps keep off a column: the city, the derelict site and
    // the areas of the town and the training ground (with their margins).
    bool column_reserved(int face, int gi, int gj, const glm::dvec3& dir) const;

private:
    CitySite _compute_city_site();
    const NoiseSet& _main_noise();

    PlanetProfile _profile;
    int64_t _world_seed = 1337;
    int _worker_count = 4;
    std::vector<NoiseSet> _noise;
    std::vector<int> _free_slots;
    City _city;
    const DerelictArea* _derelict = nullptr;
    const GroundStamp* _town = nullptr;
    const GroundStamp* _tutorial = nullptr;
};
