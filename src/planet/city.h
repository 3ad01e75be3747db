#pragma once
// The generated city: a levelled square of 93 x 93 columns with a paved plaza
// and up to 24 hollow brick buildings. Nothing of it is stored: generation asks,
// column by column, whether a column is in the city, how high its ground is
// and which block stands at each layer over it, so every peer builds the same
// ruins and only the player's own edits are journaled.
//
// Immutable after construction; safe on any number of threads.
#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

#include "planet/vox.h"

struct CitySite {
    bool present = false;   // false: the planet has no city
    glm::dvec3 dir{0.0};    // direction of the centre
    int layer = 0;          // the platform's layer (its top block)
    glm::dvec3 east{0.0};   // the city's x axis, tangent at the centre
    glm::dvec3 north{0.0};  // the city's z axis
    glm::dvec3 centre{0.0}; // top face of the platform at the centre
};

// City-local column: metres along east and north from the centre.
struct CityLocal {
    int x = 0;
    int z = 0;

    friend bool operator==(const CityLocal&, const CityLocal&) = default;
};

// One plot's building, drawn from the plot's own seed.
struct CityBuilding {
    int w = 0;        // width along x, 9..14
    int d = 0;        // depth along z, 7..12
    int storeys = 0;  // 3..6, three layers each
    BlockId wall = Vox::BRICK;
    int start_x = 0;  // first plot column of the footprint
    int start_z = 0;
};

class City {
public:
    static constexpr int CITY_HALF = 46;
    static constexpr int CITY_LOT = 16;
    static constexpr int CITY_STREET = 5;
    static constexpr int CITY_SPAN = 2;
    static constexpr int CITY_PITCH = CITY_LOT + CITY_STREET;  // 21
    // Layers over the ground that generation stamps, from 0 (the ground itself).
    static constexpr int STAMP_LAYERS = 24;
    // The outer rings that blend the platform into the natural ground.
    static constexpr int BLEND_RINGS = 12;

    City() = default;  // no city
    City(const CitySite& site, int64_t world_seed, int sea_layer);

    const CitySite& site() const { return _site; }

    // The column's city-local coordinates, or nothing outside the city.
    std::optional<CityLocal> local(const glm::dvec3& dir) const;
    // The ground layer of a city column whose natural height is natural.
    int platform(const CityLocal& cl, int natural) const;
    // The block `above` layers over the column's ground layer, or -1 to keep
    // what generation put there.
    BlockId block_at(const CityLocal& cl, int above) const;
    // A fixed value in [0, 1) per building cell.
    double city_hash(int gx, int gz, int bx, int bz, int y) const;
    CityBuilding building(int gx, int gz) const;

private:
    CitySite _site;
    int64_t _world_seed = 0;
    int _sea_layer = -1;  // -1 without seas
};
