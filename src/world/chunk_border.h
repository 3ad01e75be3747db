#pragma once
// The input of a mesh task: the chunk's 16 x 16 columns with a ring of one
// column around them, 18 x 18 columns of 128 layers, copied so that the mesher
// never reads live chunk data. Column (bx, bj) is at byte (bx + bj * 18) * 128.
#include <cstdint>
#include <functional>
#include <vector>

#include "planet/chunk_key.h"

class ChunkBorder {
public:
    static constexpr int B = 18;
    static constexpr int SIZE = B * B * 128;

    // data_of(key): the chunk's 32768 bytes, or nullptr when it is missing or
    // has no data (its columns then read as air). Ring columns across a face
    // seam come from the neighbouring face through the column wrap.
    using DataOf = std::function<const uint8_t*(const ChunkKey&)>;
    static std::vector<uint8_t> build(const ChunkKey& key, const DataOf& data_of);
};
