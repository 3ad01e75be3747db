#pragma once
// The input of a mesh task: a chunk's 16 x 16 columns with a ring of one
// column on every side, 18 x 18 columns of 128 layers (Mesher::BORDER_CELLS
// bytes). Ring columns are taken across chunk edges and face seams with
// Geom::wrap_column; a column whose chunk has no data yet is all air.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "planet/chunk_key.h"

class MeshBorder {
public:
    // The block data of a chunk (Geom::CHUNK_CELLS bytes), or an empty span
    // when it has none yet; data of another size counts as none.
    using ChunkData = std::function<std::span<const uint8_t>(const ChunkKey&)>;

    // Copies the border array of chunk `key` out of the chunks' data, asking
    // `data` once for each chunk it reads.
    static std::vector<uint8_t> gather(const ChunkKey& key, const ChunkData& data);
};
