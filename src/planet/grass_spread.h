#pragma once
// Dirt that lies open to the sky turns back into grass a minute after a block
// change uncovered it. Each waiting cell has its own timer; the turn goes
// through the ordinary block write. Main thread only.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "planet/block_access.h"
#include "planet/block_cell.h"

class GrassSpread {
public:
    static constexpr double TIME = 60.0;  // seconds from uncovering to grass

    // Dirt at layer y is lit when y + 1 is air and y + 2 is air or leaves.
    static bool dirt_lit(const BlockAccess& blocks, int face, int i, int j, int y);

    // After a write at (face, i, j, y) (the wrapped column): the dirt cells
    // one and two layers below start a timer when lit (a running one is not
    // restarted) and lose it when not. The written cell itself is not looked at.
    void disturb(const BlockAccess& blocks, int face, int i, int j, int y);
    // Counts every timer down; a ripe cell that is still lit dirt becomes grass.
    void update(double delta, BlockAccess& blocks);
    void clear() { _timers.clear(); }

    size_t size() const { return _timers.size(); }
    bool idle() const { return _timers.empty(); }
    // Seconds left for a cell; negative when it has no timer.
    double left(int face, int i, int j, int y) const;

private:
    static int64_t key_of(int face, int i, int j, int y);
    struct Timer {
        BlockCell cell;
        double left;
    };
    std::unordered_map<int64_t, Timer> _timers;
};
