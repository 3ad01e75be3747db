/*
 * Keeps pressed cells in press order, one entry each, until they stand or their wait runs out.
 */
#include "bot/pressed_blocks.h"

#include <algorithm>

void PressedBlocks::press(const GridCell& cell, double now) {
    // A repeated press drops the old entry and rejoins at the back.
    std::erase_if(_pressed, [&cell](const Pressed& k) { return k.cell == cell; });
    _pressed.push_back({cell, now});
}

bool PressedBlocks::contains(const GridCell& cell) const {
    return std::any_of(_pressed.begin(), _pressed.end(), [&cell](const Pressed& k) { return k.cell == cell; });
}

void PressedBlocks::settle(double now, double wait, const std::function<bool(const GridCell&)>& standing,
                           const std::function<void(const GridCell&)>& unconfirmed) {
    std::erase_if(_pressed, [&](const Pressed& k) {
        if (standing(k.cell)) return true;
        if (now - k.at <= wait) return false;
        // Runs in the middle of the erase, so the callback must not press or settle here.
        unconfirmed(k.cell);
        return true;
    });
}
