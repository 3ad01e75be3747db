#pragma once
// Who grows where: the small plants that dress a chunk near the player
// (grass tufts, reeds, algae and water lilies, and on the desert planet
// cacti, thorn bushes, cave moss and glowing algae). Every column draws from
// its own seeded generator, so a column always gets the same plant; the
// result is transforms per kind, the cactus colliders and the thorns.
//
// Pure: reads one chunk's cells, the profile and the planet's two patch
// noises. Safe to call from any thread once made.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/noise/noise.h"
#include "planet/chunk_key.h"
#include "planet/planet_profile.h"

class DerelictArea;

// One plant: its origin on the planet and its frame (x, y = up, z), scaled.
struct FloraInstance {
    glm::dvec3 origin{0.0};
    glm::dmat3 basis{1.0};
};

// A cactus collider: a box of these half extents in the plant's frame.
struct FloraBox {
    glm::dvec3 centre{0.0};
    glm::dmat3 basis{1.0};  // unscaled
    glm::dvec3 half_extents{0.0};
};

struct FloraScatter {
    std::array<std::vector<FloraInstance>, 2> grass;
    std::array<std::vector<FloraInstance>, 4> water;
    std::array<std::vector<FloraInstance>, 4> desert;
    std::vector<FloraBox> cactus_boxes;
    std::vector<glm::dvec3> thorn_positions;
    std::vector<double> thorn_radii;

    size_t instance_count() const;
};

// Where a chunk's desert life stands: glowing mushrooms and a flytrap, each
// a point on a block's top face with its up.
struct AridaLife {
    std::vector<glm::dvec3> mushrooms;
    std::optional<glm::dvec3> flytrap;
};

class Flora {
public:
    static constexpr int GRASS_KINDS = 2;
    static constexpr int WP_REEDS = 0, WP_ALGAE = 1, WP_LILY = 2, WP_LILY_FLOWER = 3, WP_KINDS = 4;
    static constexpr int AF_CACTUS = 0, AF_THORN = 1, AF_MOSS = 2, AF_ALGAE = 3, AF_KINDS = 4;
    static constexpr int WP_MAX_DEPTH = 6;
    static constexpr double THORN_R_CACTUS = 0.75;
    static constexpr double THORN_R_BUSH = 0.6;
    static constexpr int HALL_ROOF = 7;
    static constexpr int64_t SEED_GRASS = 777, SEED_WATER = 991, SEED_DESERT = 1313, SEED_LIFE = 4242;
    static constexpr int64_t SEED_PATCH = 5150, SEED_WATER_PATCH = 6262;

    struct WaterPlantPlanet {
        std::string_view planet;
        double density;
    };
    static constexpr WaterPlantPlanet WATER_PLANT_PLANETS[] = {{"Терра", 1.0}, {"Сильва", 1.5}};

    Flora(const PlanetProfile& profile, int64_t world_seed, const DerelictArea* derelict = nullptr);

    // The density factor of water plants: 0 without seas or off the list.
    static double water_plant_density(const PlanetProfile& profile);
    double water_plant_density() const { return _water_m; }
    static bool arida_flora(const PlanetProfile& profile) { return profile.cave_lakes; }
    bool arida_flora() const { return _arida; }
    bool flora_allowed(const glm::dvec3& dir) const;
    double patch_noise(const glm::dvec3& dir) const;
    double water_patch(const glm::dvec3& dir) const;

    // Dresses a chunk (data: its 32768 cells; max_y its highest layer).
    FloraScatter dress(const ChunkKey& key, const uint8_t* data, int max_y) const;
    // The desert life of a chunk. in_safe_spawn tells the spawn guard.
    AridaLife arida_life(const ChunkKey& key, const uint8_t* data, int max_y,
                         const std::function<bool(const glm::dvec3&)>& in_safe_spawn = {}) const;

    // The frame of a plant standing at dir, turned by `turn` radians from east.
    static glm::dmat3 frame(const glm::dvec3& up, double turn);

private:
    void _grass(FloraScatter& out, int face, int gi, int gj, const uint8_t* col, int top) const;
    void _water(FloraScatter& out, int face, int gi, int gj, const uint8_t* col, int top) const;
    void _desert(FloraScatter& out, int face, int gi, int gj, const uint8_t* col, int top) const;

    int64_t _seed;
    bool _arida;
    double _water_m;
    const DerelictArea* _derelict;
    engine::Noise _patch;
    engine::Noise _water_patch;
};
