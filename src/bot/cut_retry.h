#pragma once
// CutRetry: a cell of the site's cut that the bot gave up digging (no stand
// reached it, the aim ran out of time) gets another try a while later. The
// ground about a house changes as it goes up: leaves decay, a wall gives a
// stand, a tree beside it is felled. Given up for good at the first failure,
// a log or leaves stayed in the house's cells; tried again for ever, one cell
// out of reach would take the bot back to it every few minutes.
#include <unordered_map>

#include "planet/block_cell.h"

class CutRetry {
public:
    CutRetry(double wait, int tries) : _wait(wait), _tries(tries) {}
    // `c` is given up at `now`. True when fewer than `tries` tries were spent
    // on it and it has been given up for `wait` seconds since it was first
    // seen so (or since its last try); the first try comes at once when
    // `early`, the later ones wait all the same. Counts the try.
    bool again(const GridCell& c, double now, bool early = false);

private:
    struct Row {
        double since;
        int tries;
    };
    double _wait;
    int _tries;
    std::unordered_map<GridCell, Row> _rows;
};
