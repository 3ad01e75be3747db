#pragma once
// The address of one chunk: 16 x 16 columns of one cube face, all 128 layers.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

struct ChunkKey {
    int face = 0;
    int ci = 0;  // chunk index along the face's i axis, 0..271
    int cj = 0;  // chunk index along the face's j axis, 0..271

    friend auto operator<=>(const ChunkKey&, const ChunkKey&) = default;
};

template <>
struct std::hash<ChunkKey> {
    size_t operator()(const ChunkKey& k) const noexcept {
        return size_t((uint64_t(uint32_t(k.face)) << 40) ^ (uint64_t(uint32_t(k.ci)) << 20) ^ uint64_t(uint32_t(k.cj)));
    }
};
