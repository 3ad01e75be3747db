#pragma once
// Trees as blocks: which cells fall when a trunk is cut at its foot, which
// leaves no log holds any more once some logs are gone, where the forest
// floor lies under a cell, and the small tree a sapling grows into. Pure
// rules over a block reader, so the World, the tests and the benchmarks run
// the same code. Cells are read in the trunk's face; the reader carries
// columns past an edge over the seam.
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "planet/block_cell.h"

class TreeRules {
public:
    static constexpr int LEAF_REACH = 5;    // steps through leaves a log holds
    static constexpr int LEAF_BOX = 8;      // columns around the trunk searched
    static constexpr int LEAF_SEARCH = 10;  // steps of one wave
    static constexpr int LONE_REACH = 3;    // columns around the trunk for lone clumps
    static constexpr int MAX_TRUNK = 24;    // layers above a cut that may hold the trunk
    static constexpr int LONE_DISTANCE = 10;

    using Reader = std::function<int(int face, int i, int j, int y)>;

    // What a cut at the cell (already air) brings down.
    struct Fell {
        int result = -1;                 // logs to fall; 0 nothing; -1 no tree
        int wood = 0;                    // the upright log kind of the trunk
        std::vector<BlockCell> logs;     // the trunk cells above the cut, bottom first
    };
    static Fell plan_fell(const Reader& block, int face, int i, int j, int y);

    struct Orphan {
        BlockCell cell;
        int distance = 0;
    };
    // Leaves of the trunk column (face, i, j) that no log holds once `gone`
    // is removed, farthest first; lone clumps lead with LONE_DISTANCE.
    static std::vector<Orphan> orphan_leaves(const Reader& block, int face, int i, int j,
                                             const std::vector<BlockCell>& gone);

    // The top of the first block at or below layer y (at most MAX_TRUNK
    // layers down) that is neither air, leaves nor a log, on the column's
    // centre line; nothing when there is none.
    static std::optional<glm::dvec3> forest_floor(const Reader& block, int face, int i, int j, int y);

    // The tree a sapling at the cell grows into, in writing order: a LOG
    // trunk of 4 to 6 written whatever stands there, then LEAVES where the
    // cells are air now.
    static std::vector<std::pair<BlockCell, int>> tree_cells(const Reader& block, int face, int i, int j, int y,
                                                             int64_t world_seed);
};
