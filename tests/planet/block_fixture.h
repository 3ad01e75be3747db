#pragma once
// Loaded chunks without a World: flat test chunks in a ChunkIndex, and a sink
// that records what every block write reported.
#include <map>
#include <memory>
#include <vector>

#include "planet/block_access.h"
#include "planet/chunk_index.h"
#include "planet/edit_journal.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "fake_block_write_sink.h"

struct TestChunk {
    std::vector<uint8_t> data = std::vector<uint8_t>(Geom::CHUNK_CELLS, 0);
    int max_y = 0;
};

// Stone up to layer 60, the journal on planet "Терра".
struct BlockWorld {
    ChunkIndex index;
    EditJournal journal;
    FakeBlockWriteSink sink;
    BlockAccess blocks{index, journal, sink};
    std::map<ChunkKey, std::unique_ptr<TestChunk>> chunks;

    BlockWorld() { journal.set_active("Терра"); }

    TestChunk& load(const ChunkKey& k, int ground = 60) {
        auto c = std::make_unique<TestChunk>();
        for (int col = 0; col < 256; ++col)
            for (int y = 0; y <= ground; ++y) c->data[size_t(col) * 128 + size_t(y)] = Vox::STONE;
        c->max_y = ground;
        TestChunk& ref = *c;
        journal.replay(k, ref.data.data(), ref.max_y);
        index.put(k, ref.data.data(), &ref.max_y);
        chunks[k] = std::move(c);
        return ref;
    }
    void unload(const ChunkKey& k) {
        index.drop(k);
        chunks.erase(k);
    }
    // The chunk of a column and its 8 neighbours (wrapped).
    void load_around(int face, int i, int j) {
        for (int dj = -1; dj <= 1; ++dj)
            for (int di = -1; di <= 1; ++di) {
                const ColumnRef w = Geom::wrap_column(face, i + di * 16, j + dj * 16);
                const ChunkKey k{w.face, w.i / 16, w.j / 16};
                if (!chunks.count(k)) load(k);
            }
    }
};

inline ChunkKey chunk_of_column(int face, int i, int j) {
    const ColumnRef w = Geom::wrap_column(face, i, j);
    return ChunkKey{w.face, w.i / 16, w.j / 16};
}
