#pragma once
// Draws the loaded chunks' surfaces through batches of REGION x REGION chunks
// (chunk_batch.h) in place of a draw per chunk. It hears which chunks are
// meshed and unloaded, keeps a solid and a water batch per square with a
// member, and hides the chunks' own surfaces, which stay as the batches'
// source and as the chunk's record of what it shows.
#include <map>

#include "world/chunk_batch.h"
#include "world/world_component.h"

namespace engine {
class Node3D;
}

class ChunkBatches final : public WorldComponent {
public:
    std::string_view component_name() const override { return "chunk_batches"; }
    void start(World& world) override;
    void clear_planet(World& world) override;
    void chunk_meshed(World& world, const ChunkKey& key) override;
    void chunk_unloaded(World& world, const ChunkKey& key) override;

    int batch_count() const { return int(_squares.size()); }

private:
    struct Square {
        ChunkBatch* solid = nullptr;
        ChunkBatch* water = nullptr;
    };
    void _drop_all();

    engine::Node3D* _holder = nullptr;  // the batches' parent, a permanent child of the World
    std::map<ChunkBatch::Region, Square> _squares;
};
