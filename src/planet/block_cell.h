#pragma once
// One cell of the planet: a layer of one column of one face. The same four
// integers serve as the record the block queries return (BlockCell) and as the
// key of edit maps and of cells sent over the wire (GridCell).
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

struct BlockCell {
    int face = 0;
    int i = 0;  // global column index on the face, 0..4351
    int j = 0;
    int y = 0;  // layer, 0 (bedrock) .. 127; queries may give values outside

    friend auto operator<=>(const BlockCell&, const BlockCell&) = default;
};

using GridCell = BlockCell;

template <>
struct std::hash<BlockCell> {
    size_t operator()(const BlockCell& c) const noexcept {
        uint64_t h = uint64_t(uint32_t(c.face));
        h = h * 0x100000001B3ull ^ uint64_t(uint32_t(c.i));
        h = h * 0x100000001B3ull ^ uint64_t(uint32_t(c.j));
        h = h * 0x100000001B3ull ^ uint64_t(uint32_t(c.y));
        return size_t(h ^ (h >> 29));
    }
};
