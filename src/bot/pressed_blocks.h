#pragma once
// PressedBlocks: the blocks the bot has pressed and not yet seen standing.
// Online the server may refuse a block; one that does not stand within the
// wait counts as a failure of its cell.
#include <functional>
#include <vector>

#include "planet/block_cell.h"

class PressedBlocks {
public:
    // A press of `cell` at `now`; a second press of a cell starts its wait again.
    void press(const GridCell& cell, double now);
    bool contains(const GridCell& cell) const;
    // Forgets the blocks now standing, and those waited for longer than
    // `wait` seconds, which go to `unconfirmed` first, oldest first.
    void settle(double now, double wait, const std::function<bool(const GridCell&)>& standing,
                const std::function<void(const GridCell&)>& unconfirmed);

private:
    struct Pressed {
        GridCell cell;
        double at = 0.0;
    };
    std::vector<Pressed> _pressed;
};
