#pragma once
// ChunkIndex: a flat table from every chunk key of the planet to the cells of
// that chunk when it is loaded with data. A block read is one table slot and
// one byte, no hashing: reads are the commonest query of the whole game.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/signal.h"
#include "planet/chunk_key.h"
#include "planet/geom.h"

// The block cells of one loaded chunk: its 32768 ids and its highest layer
// that may hold a block. Both are owned by the chunk; the index only points.
struct ChunkCells {
    uint8_t* data = nullptr;
    int* max_y = nullptr;
    // With an owner token, the entry reads as missing once the owner is
    // gone, even if nobody dropped it.
    engine::AliveToken owner;
    bool guarded = false;

    bool live() const { return !guarded || !owner.expired(); }
};

class ChunkIndex {
public:
    static constexpr int SLOTS = Geom::FACES * Geom::CHUNKS_PER_SIDE * Geom::CHUNKS_PER_SIDE;

    ChunkIndex();

    // Slot of a valid key, -1 for a key off the planet.
    static constexpr int slot_of(const ChunkKey& k) {
        if (!Geom::valid_face(k.face) || unsigned(k.ci) >= unsigned(Geom::CHUNKS_PER_SIDE) ||
            unsigned(k.cj) >= unsigned(Geom::CHUNKS_PER_SIDE))
            return -1;
        return (k.face * Geom::CHUNKS_PER_SIDE + k.cj) * Geom::CHUNKS_PER_SIDE + k.ci;
    }

    // The chunk takes its place (data must hold 32768 bytes and outlive the
    // entry). False for a key off the planet or null pointers.
    bool put(const ChunkKey& key, uint8_t* data, int* max_y, engine::AliveToken owner = {});
    void drop(const ChunkKey& key);
    void clear();

    const ChunkCells* find(const ChunkKey& key) const {
        const int s = slot_of(key);
        return s < 0 ? nullptr : live_or_null(_slots[size_t(s)].get());
    }
    // Fast path for a column already on its face (0 <= i, j < 4352).
    const ChunkCells* find_column(int face, int i, int j) const {
        return live_or_null(
            _slots[size_t((face * Geom::CHUNKS_PER_SIDE + (j >> 4)) * Geom::CHUNKS_PER_SIDE + (i >> 4))].get());
    }
    int size() const { return _count; }

private:
    static const ChunkCells* live_or_null(const ChunkCells* c) { return c && c->live() ? c : nullptr; }

    std::vector<std::unique_ptr<ChunkCells>> _slots;
    int _count = 0;
};
