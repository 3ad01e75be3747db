#pragma once
// The view target the hands work on: the World's block ray hit (the aimed
// cell, the cell in front of its face where blocks go, a point in that cell
// and the aimed block's id), or empty when nothing is within reach.
#include <optional>

#include "world/block_ray.h"

using TargetRecord = BlockRayHit;
using ViewTarget = std::optional<TargetRecord>;
