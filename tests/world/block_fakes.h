#pragma once
// Fakes for the World's block tests: an online layer that records what would
// be sent, objects that claim land, and chunks handed to the pipeline as a
// finished generation task would.
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "planet/vox.h"
#include "planet/world_object.h"
#include "world/block_net.h"
#include "world/chunk_pipeline.h"
#include "world/ship_marker.h"
#include "world/world.h"

struct FakeNet final : BlockNet {
    bool online = true;
    bool client = true;
    bool guard = false;
    int64_t acc = 1;
    struct Ask {
        int planet, face, i, j, y, blk;
    };
    std::vector<Ask> sent;
    bool net_online() const override { return online; }
    bool net_client() const override { return client; }
    bool net_spawn_guarded(const glm::dvec3&) const override { return guard; }
    int64_t net_account() const override { return acc; }
    void ask_block(int planet, int face, int i, int j, int y, int blk) override {
        sent.push_back({planet, face, i, j, y, blk});
    }
};

// A mirrored ship, read as the real one is: through its marker (no WorldObject);
// it claims its square only while landed.
struct FakeShip final : engine::Node, ShipMarker {
    FakeShip() : engine::Node("Ship") {}
    glm::dvec3 pos{0.0};
    glm::dvec3 east{1.0, 0.0, 0.0};
    int64_t owner_acc = 0;
    bool flying = false;
    int ship_phase() const override { return flying ? 1 : 0; }
    bool ship_flying() const override { return flying; }
    glm::dvec3 marker_position() const override { return pos; }
    glm::dvec3 marker_east() const override { return east; }
    int64_t ship_owner() const override { return owner_acc; }
};

// Stone up to layer 60 under a grass top at 61.
inline GenResult flat_gen(const ChunkKey& key) {
    GenResult r{key, std::vector<uint8_t>(Geom::CHUNK_CELLS, 0), 0, 61};
    for (int c = 0; c < 256; ++c) {
        for (int y = 0; y <= 60; ++y) r.data[size_t(c) * 128 + size_t(y)] = Vox::STONE;
        r.data[size_t(c) * 128 + 61] = Vox::GRASS;
    }
    return r;
}

// Creates the chunks and applies their generated data on the main thread.
inline void give_data(World& w, std::initializer_list<ChunkKey> keys) {
    ChunkPipeline& p = w.pipeline();
    for (const ChunkKey& k : keys) {
        p.get_or_create(k);
        p.push_result_for_test(flat_gen(k));
    }
    p.reap();
    p.apply_some();
}

inline ChunkKey key_of_column(int face, int i, int j) {
    const ColumnRef c = Geom::wrap_column(face, i, j);
    return ChunkKey{c.face, c.i / 16, c.j / 16};
}
