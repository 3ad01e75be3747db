#pragma once
// The row of 22 numbers in which a prop travels and is stored: [item,
// position x y z, x axis x y z, y axis x y z, wire mount x y z, cell face i j
// y, support face i j y, builder account]. An empty cell or support is face
// -1 and zeros. Reading checks what came over the wire: an unknown kind, a
// non-finite number, a point far off the planet, a zero or parallel axis, a
// cell face outside -1..5 or off the grid, a fractional or negative account
// makes the row unusable.
#include <array>
#include <cstdint>
#include <optional>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "planet/block_cell.h"

using NetPropRow = std::array<double, 22>;

struct PropRowFields {
    int item = -1;
    glm::dvec3 position{0.0};
    glm::dmat3 basis{1.0};  // orthonormal: x, y from the row, z = x × y
    glm::dvec3 wire_mount{0.0};
    std::optional<BlockCell> cell;
    std::optional<BlockCell> support;
    int64_t built_by = 0;
};

class PropRows {
public:
    static constexpr int SIZE = 22;
    static NetPropRow make(const PropRowFields& f);
    // nullopt: the row is not a prop this build can make.
    static std::optional<PropRowFields> read(const NetPropRow& row);
};
