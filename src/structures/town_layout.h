#pragma once
// The spawn town as data: the block grid over its floor, the floor layer, the
// props with fixed ids and the dressed decor, written once by a fixed row of
// builders so that every peer of the world gets the same town byte for byte.
//
// Local coordinates: column (face 4, i, j) is x = i - 2176, z = j - 2176, +x
// east and +z north; layer offset a counts from the floor layer (offset 0).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "planet/vox.h"

// One dressed model of the town, placed by each client (never sent).
struct TownDecor {
    std::string m;  // model name under models/SpawnTown
    double x = 0.0, z = 0.0;
    double rot = 0.0;  // radians about the local up, east toward north
    bool solid = false;
    double lift = 0.0;
    std::string text;
    std::optional<glm::dvec3> light;
    std::optional<glm::dvec3> light_color;
    std::optional<double> light_range;
    std::optional<glm::dvec3> glow;
    std::optional<double> pool;
};

// A placed prop of the town: its item, its cell, and how it stands.
struct TownProp {
    enum class Kind { FRONT, BED, CEILING_LAMP, POT };
    int item = 0;
    glm::ivec3 cell{0};  // (x, z, a)
    Kind kind = Kind::FRONT;
    glm::ivec2 front{0, 0};  // a unit step along x or z, for Kind::FRONT
};

class TownLayout {
public:
    static constexpr int CENTRE = 2176;
    static constexpr int HALF = 50;
    static constexpr int W = 100;
    static constexpr int BLEND = 14;
    static constexpr int H = 14;
    static constexpr int TERRA_WATER = 58;

    // Draws the whole town; base_layer is the floor layer.
    static TownLayout make(int base_layer);
    // The floor layer from the first planet's natural terrain under the town.
    static int compute_base_layer();

    int base = 0;
    std::vector<uint8_t> grid;  // block id + 1 per (x, z, a); 0 = unset
    std::vector<TownProp> props;
    std::vector<TownDecor> decor;
    std::vector<std::array<int, 2>> beds;  // prop index of each bed and of its chest

    static constexpr size_t index(int x, int z, int a) {
        return size_t(((x + HALF) + (z + HALF) * W) * H + a);
    }
    // The block at a cell, or -1 where the layout leaves the generated one.
    BlockId peek(int x, int z, int a) const;

    // Writers of the builders (cells off the square or the layers are ignored).
    void put(int x, int z, int a, BlockId b);
    void box(int x0, int x1, int z0, int z1, int a0, int a1, BlockId b);
    void ring(double cx, double cz, double r0, double r1, int a, BlockId b);
};
