#pragma once
// Replaces one atlas tile by an image file from the game's resource folder.
#include <string_view>

#include "planet/atlas_canvas.h"

class TileImageFile {
public:
    // Larger images are refused unread: a tile is 16 x 16 pixels, and a huge
    // file would only cost memory before being scaled down to it.
    static constexpr int MAX_SIDE_PX = 4096;

    // Loads `relative` (e.g. "texture/wood.png") from the resource folder,
    // scales it to the tile with nearest-neighbour sampling when it has another
    // size and copies it over the tile, alpha included. A missing, unreadable
    // or oversized file leaves the tile as it was and gives false (an existing
    // file that fails logs a warning; a missing one is normal and silent).
    static bool place(AtlasCanvas& canvas, int tile, std::string_view relative);

    // The same from the bytes of an image file already in memory.
    static bool place_bytes(AtlasCanvas& canvas, int tile, std::string_view bytes, std::string_view label);
};
