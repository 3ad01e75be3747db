/*
 * Keeps the map of squares in step with chunk events: a meshed chunk's own surfaces are hidden and
 * its key joins both batches of its square, and an unloaded chunk's key leaves them. The holder
 * made by start owns the batches, while the map has plain pointers; before start, a meshed chunk
 * goes on drawing itself.
 */
#include "world/chunk_batches.h"

#include "engine/render/node_3d.h"
#include "world/chunk.h"
#include "world/chunk_pipeline.h"
#include "world/world.h"

void ChunkBatches::start(World& world) { _holder = world.make_child<engine::Node3D>("ChunkBatches"); }

void ChunkBatches::clear_planet(World& /*world*/) { _drop_all(); }

void ChunkBatches::_drop_all() {
    if (_holder)
        for (auto& [region, sq] : _squares) {
            // The returned owners free both batches at the end of each pass, so the map's pointers
            // must be cleared right after.
            std::unique_ptr<engine::Node> solid = _holder->remove_child(sq.solid);
            std::unique_ptr<engine::Node> water = _holder->remove_child(sq.water);
        }
    _squares.clear();
}

void ChunkBatches::chunk_meshed(World& world, const ChunkKey& key) {
    Chunk* c = world.pipeline().chunk(key);
    if (!_holder || !c || !c->solid()) return;
    c->solid()->visible = false;
    c->water()->visible = false;
    const ChunkBatch::Region region = ChunkBatch::region_of(key);
    Square& sq = _squares[region];
    if (!sq.solid) {
        sq.solid = _holder->make_child<ChunkBatch>(region, ChunkBatch::Layer::SOLID, world.pipeline());
        sq.water = _holder->make_child<ChunkBatch>(region, ChunkBatch::Layer::WATER, world.pipeline());
    }
    sq.solid->add(key);
    sq.water->add(key);
}

void ChunkBatches::chunk_unloaded(World& /*world*/, const ChunkKey& key) {
    auto it = _squares.find(ChunkBatch::region_of(key));
    if (it == _squares.end()) return;
    it->second.solid->remove(key);
    it->second.water->remove(key);
    // Both batches are given the same keys, so an empty solid one means an empty water one.
    if (!it->second.solid->empty()) return;
    std::unique_ptr<engine::Node> solid = _holder->remove_child(it->second.solid);
    std::unique_ptr<engine::Node> water = _holder->remove_child(it->second.water);
    _squares.erase(it);
}
