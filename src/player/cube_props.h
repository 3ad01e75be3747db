#pragma once
// The props that fill their cell like a block and can be built against (the
// workbench, cutter and furnace being block ids used as prop items).
#include <array>

#include "world/item_ids.h"
#include "planet/vox.h"

class CubeProps {
public:
    static constexpr std::array<int, 6> ITEMS = {
        ItemIds::CONDUIT, Vox::TABLE, Vox::CUTTER, Vox::FURNACE, ItemIds::STOVE, ItemIds::RECYCLER,
    };
    static constexpr bool contains(int item) {
        for (int p : ITEMS)
            if (p == item) return true;
        return false;
    }
};
