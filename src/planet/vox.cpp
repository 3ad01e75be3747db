/*
 * Answers questions about a block id from constant tables. Names, tiles, hardness and kind are
 * read from ROWS by index after a range check, so an id outside the table gets a fallback. Log
 * queries go through _lying, which finds the HLOGS row that ties a lying log to its upright
 * species and axis; log_base, log_along and log_face build on it.
 */
#include "planet/vox.h"

#include "engine/core/int_math.h"

std::string_view Vox::name(BlockId b) { return is_valid(b) ? ROWS[size_t(b)].name : std::string_view(); }

std::array<int, 3> Vox::tiles(BlockId b) {
    if (!is_valid(b)) return {FALLBACK_TILE, FALLBACK_TILE, FALLBACK_TILE};
    return ROWS[size_t(b)].tiles;
}

// Tests by exclusion, so an id outside the table, such as -1, counts as solid.
bool Vox::is_solid(BlockId b) { return b != AIR && b != WATER; }

bool Vox::is_opaque(BlockId b) { return is_solid(b) && b != GLASS; }

bool Vox::is_placeable(BlockId b) { return b > 0 && b < COUNT && b != BEDROCK; }

bool Vox::is_log(BlockId b) { return is_trunk(b) || _lying(b) != nullptr; }

bool Vox::is_trunk(BlockId b) {
    for (BlockId log : ALL_LOGS)
        if (b == log) return true;
    return false;
}

bool Vox::is_leaves(BlockId b) { return b == LEAVES || b == BIRCH_LEAVES || b == ASPEN_LEAVES || b == SPRUCE_LEAVES; }

bool Vox::is_planks(BlockId b) {
    for (BlockId p : ALL_PLANKS)
        if (b == p) return true;
    return false;
}

bool Vox::is_wood(BlockId b) { return block_kind(b) == "wood"; }

// Null for upright logs and for blocks that are no log, which is why log_axis gives 0 for both.
const LyingLog* Vox::_lying(BlockId b) {
    for (const LyingLog& l : HLOGS)
        if (l.log == b) return &l;
    return nullptr;
}

int Vox::log_axis(BlockId b) {
    const LyingLog* l = _lying(b);
    return l ? l->axis : 0;
}

BlockId Vox::log_base(BlockId b) {
    const LyingLog* l = _lying(b);
    return l ? l->base : b;
}

// Goes back to the upright log first, so a lying log can be turned again: LOG_I (32) with axis 2
// has base LOG (5) and gives LOG_J (33). A block that is no log comes back unchanged.
BlockId Vox::log_along(BlockId b, int axis) {
    const BlockId base = log_base(b);
    if (axis == 0) return base;
    for (const LyingLog& l : HLOGS)
        if (l.base == base && l.axis == axis) return l.log;
    return base;
}

BlockId Vox::planks_of(BlockId log) {
    switch (log_base(log)) {
        case BIRCH_LOG: return BIRCH_PLANKS;
        case ASPEN_LOG: return ASPEN_PLANKS;
        case SPRUCE_LOG: return SPRUCE_PLANKS;
        default: return PLANKS;
    }
}

BlockId Vox::leaves_of(BlockId log) {
    switch (log) {
        case BIRCH_LOG: return BIRCH_LEAVES;
        case ASPEN_LOG: return ASPEN_LEAVES;
        case SPRUCE_LOG: return SPRUCE_LEAVES;
        default: return LEAVES;
    }
}

double Vox::hardness(BlockId b) {
    if (is_log(b)) return 2.4;
    return is_valid(b) ? ROWS[size_t(b)].hardness : DEFAULT_HARDNESS;
}

std::string_view Vox::block_kind(BlockId b) {
    if (is_log(b)) return "wood";
    return is_valid(b) ? ROWS[size_t(b)].kind : std::string_view();
}

int Vox::tile_for(BlockId b, int face) {
    const std::array<int, 3> t = tiles(b);
    if (face == 2) return t[0];
    if (face == 3) return t[1];
    return t[2];
}

// Column first, then row: tile 42 on the 8-wide grid is (2, 5).
glm::ivec2 Vox::tile_coords(int tile) {
    return glm::ivec2(int(engine::floor_mod(tile, GRID)), int(engine::floor_div(tile, GRID)));
}

// The growth rings show on the two faces the axis runs through. For LOG_J that gives (6, 0) on
// face 4, (5, 0) on face 2 and (5, 1) on face 0.
glm::ivec2 Vox::log_face(BlockId b, int face) {
    const int axis = log_axis(b);
    if (axis == 0) return glm::ivec2(tile_for(b, face), 0);
    const std::array<int, 3> t = tiles(log_base(b));
    const int ring = t[0], bark = t[2];
    if (axis == 1) {
        if (face == 0 || face == 1) return glm::ivec2(ring, 0);
        return glm::ivec2(bark, 1);
    }
    if (face == 4 || face == 5) return glm::ivec2(ring, 0);
    if (face == 2 || face == 3) return glm::ivec2(bark, 0);
    return glm::ivec2(bark, 1);
}
