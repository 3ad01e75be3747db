#pragma once
// BlockView: the blocks of a planet as the server itself knows them — the
// natural terrain the world seed makes (the generator every client runs)
// with the edit journal on top. Every judge of a request reads this, never
// the request's claim about what stands where.
//
// Implemented by the server's chunk-cached view (`ServerBlockView`); tests
// give a small table of their own.
#include <cstdint>

#include <glm/vec3.hpp>

#include "planet/block_cell.h"

class BlockView {
public:
    virtual ~BlockView() = default;
    // The block at a cell of `planet` (0..5). Layers above the top are air,
    // layers under the bottom and planets out of range are bedrock: nothing
    // may pass there.
    virtual uint8_t block(int planet, const GridCell& c) = 0;
};

// Whether a body may be inside a cell of this block (air, water, plants and
// the other blocks that are not solid).
bool block_passable(uint8_t b);

// The block at a point (planet-centred metres).
uint8_t block_at_point(BlockView& view, int planet, const glm::dvec3& p);

// Whether the straight segment a → b crosses no solid cell: a sight line, a
// shot, the path of one step. Cells are sampled at most `step` metres apart
// along the segment (the end points included).
bool line_clear(BlockView& view, int planet, const glm::dvec3& a, const glm::dvec3& b, double step = 0.25);
