#pragma once
// Icons painted in code for the two items whose sprite file may be missing
// but must never show as a bare swatch: the sapling and the mushroom soup.
// 16 x 16, transparent background, x to the right and y down from the top left.
#include "engine/image/image.h"

class ItemIcons {
public:
    static constexpr int SIZE = 16;
    static engine::PixelImage paint_mushroom_soup();
    static engine::PixelImage paint_sapling();
};
