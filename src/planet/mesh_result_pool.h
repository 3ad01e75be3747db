#pragma once
// MeshResultPool: mesh results whose chunks have let go of them, kept with
// their memory for the chunks meshed next. Freeing a chunk's arrays and
// taking fresh ones for the next chunk hands pages back to the system and
// faults them in again; a kept result is written into memory already there.
//
// A result from take() comes back by itself when its last holder drops it;
// the pool keeps at most KEEP, and once the pool is gone a result is simply
// freed. Safe to use from any thread.
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "planet/mesh_result.h"

class MeshResultPool {
public:
    static constexpr size_t KEEP = 16;
    // A kept result is handed out only when its room exceeds the room asked
    // for by at most half of that plus SPARE_BYTES, so a small chunk's
    // result never pins a large one's memory.
    static constexpr size_t SPARE_BYTES = 32 * 1024;

    MeshResultPool();

    // An empty result with room for `counts`: the kept one that fits with the
    // least spare memory, or a new one.
    std::shared_ptr<MeshResult> take(const MeshCounts& counts);
    // Results waiting to be handed out again.
    size_t kept() const;

private:
    struct Kept {
        mutable std::mutex mutex;
        std::vector<std::unique_ptr<MeshResult>> results;  // oldest first
    };
    static void _give_back(const std::weak_ptr<Kept>& kept, MeshResult* result);

    std::shared_ptr<Kept> _kept;
};
