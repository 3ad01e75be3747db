#pragma once
// Water that lost its support runs down into the hole below and a few cells
// sideways. Woken by disturbances (a cell that became air, a mined block, a
// poured bucket), it keeps its work in a first-in-first-out queue and writes
// through the ordinary block write, so what it fills is journaled like any
// edit. Main thread only.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>

#include "planet/block_access.h"
#include "planet/block_cell.h"

class WaterFlow {
public:
    static constexpr int REACH = 3;             // most sideways steps from a source
    static constexpr int CELLS_PER_STEP = 60;   // cells looked at a step
    static constexpr double PERIOD = 0.25;      // seconds between steps

    // The cell and its six neighbours that hold water join the queue (in the
    // order self, +i, -i, +j, -j, up, down), then the cell itself once more.
    void disturb(const BlockAccess& blocks, int face, int i, int j, int y);
    // One frame. sea_layer is the planet's sea layer, -1 without seas: every
    // water cell at or below it is a source.
    void update(double delta, BlockAccess& blocks, int sea_layer);
    void clear();

    size_t queue_size() const { return _queue.size(); }
    size_t peak_queue() const { return _peak; }
    bool idle() const { return _queue.empty(); }
    // The recorded spread level of a cell the flow filled; -1 for none.
    int level_of(int face, int i, int j, int y) const;
    double timer() const { return _timer; }

private:
    static int64_t key_of(const BlockCell& c);
    void _push(const BlockCell& c);
    // Writes water into an air cell; on success records its level and queues it.
    bool _fill(BlockAccess& blocks, const BlockCell& c, int level);

    std::deque<BlockCell> _queue;
    std::unordered_map<int64_t, int> _level;
    double _timer = 0.0;
    size_t _peak = 0;
};
