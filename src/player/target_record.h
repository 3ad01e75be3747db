#pragma once
// The view target: the first cell within reach that is neither air nor water,
// the cell the ray passed through just before it (where blocks go), a point
// in that cell, and the aimed block's id. Empty when nothing is in reach.
#include <optional>

#include <glm/vec3.hpp>

#include "planet/block_cell.h"

struct TargetRecord {
    BlockCell block{};
    BlockCell prev{};
    glm::dvec3 prev_pos{0.0};
    int id = 0;
};

using ViewTarget = std::optional<TargetRecord>;
