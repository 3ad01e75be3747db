#include "engine/core/hash.h"

namespace engine {

int32_t hash_ints(std::span<const int64_t> values) {
    // Fold each 64-bit value through the finaliser with a running state; the
    // length is folded in too, so (1) and (1, 0) differ.
    uint64_t h = 0x243F6A8885A308D3ull ^ uint64_t(values.size());
    for (int64_t v : values) h = mix64(h ^ uint64_t(v));
    return int32_t(uint32_t(h ^ (h >> 32)));
}

}  // namespace engine
