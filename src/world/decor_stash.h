#pragma once
// DecorStash: small objects that dress a chunk (apples, mushrooms, beach
// stones, glow mushrooms, flytraps) do not outlive it as nodes. When the chunk
// unloads they are saved as small rows and freed; when it is meshed again the
// rows become objects at the same places.
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/node.h"
#include "planet/chunk_key.h"
#include "world/decor_host.h"
#include "world/decor_row.h"

class DecorStash {
public:
    // The chunk a decor object belongs to: that of the block 0.3 m below it,
    // carried over seams.
    static ChunkKey chunk_of(const glm::dvec3& pos);

    void add(const ChunkKey& key, engine::Node* node);
    // The chunk unloads: its live decor becomes rows, and the objects go.
    void stash(const ChunkKey& key, DecorHost& host);
    // The chunk was meshed: its rows become objects again.
    void restore(const ChunkKey& key, DecorHost& host);
    void clear();

    size_t registered(const ChunkKey& key) const;
    size_t saved(const ChunkKey& key) const;

private:
    struct Entry {
        engine::Node* node;
        engine::AliveToken alive;
    };
    std::unordered_map<ChunkKey, std::vector<Entry>> _by_chunk;
    std::unordered_map<ChunkKey, std::vector<DecorRow>> _saved;
};
