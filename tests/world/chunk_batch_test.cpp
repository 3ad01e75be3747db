// Chunk batches join the chunks of a square into one GPU-only surface, a part
// a chunk, and follow re-meshes and unloads.
#include "world/chunk_batch.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "planet/mesh_result.h"
#include "world/chunk_batches.h"
#include "world/world_fixture.h"

namespace {

// `quads` unit quads side by side on the chunk's origin plane.
std::shared_ptr<const MeshResult> quads_mesh(int quads) {
    auto m = std::make_shared<MeshResult>();
    for (int q = 0; q < quads; ++q) {
        const float x = float(q);
        const int32_t b = int32_t(m->solid.positions.size());
        m->solid.positions.insert(m->solid.positions.end(), {{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 0, 1}, {x, 0, 1}});
        for (int k = 0; k < 4; ++k) {
            m->solid.normals.emplace_back(0, 1, 0);
            m->solid.uvs.emplace_back(0, 0);
            m->solid.colors.emplace_back(1, 1, 1, 1);
        }
        m->solid.indices.insert(m->solid.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    return m;
}

ChunkBatch* solid_batch(World& w, const ChunkKey& k) {
    const ChunkBatch::Region r = ChunkBatch::region_of(k);
    return dynamic_cast<ChunkBatch*>(
        w.find_child("ChunkBatches")->find_child(engine::strf("Solid%d_%d_%d", r.face, r.ri, r.rj)));
}

}  // namespace

TEST(ChunkBatch, squares_are_floored_per_face_and_tile_it) {
    struct Case {
        ChunkKey key;
        int ri, rj;
    };
    const Case cases[] = {{{4, 0, 0}, 0, 0}, {{4, 3, 3}, 0, 0}, {{4, 4, 3}, 1, 0}, {{2, 271, 136}, 67, 34}, {{0, -1, -5}, -1, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key.face << " " << c.key.ci << " " << c.key.cj);
        const ChunkBatch::Region r = ChunkBatch::region_of(c.key);
        EXPECT_EQ(r.face, c.key.face);
        EXPECT_EQ(r.ri, c.ri);
        EXPECT_EQ(r.rj, c.rj);
    }
}

TEST(ChunkBatches, join_a_squares_chunks_into_one_draw_and_follow_remeshes_and_unloads) {
    WorldScene s;
    ChunkPipeline& p = s.world->pipeline();
    ChunkBatches* batches = s.world->part<ChunkBatches>();
    ASSERT_NE(batches, nullptr);
    // Two chunks of one square, one of the next square along i.
    const ChunkKey a{4, 136, 136}, b{4, 137, 136}, c{4, 140, 136};
    auto show = [&](const ChunkKey& k, int quads) {
        Chunk* chunk = p.get_or_create(k);
        chunk->apply_mesh(quads_mesh(quads));
        s.world->notify_chunk_meshed(k);
    };
    show(a, 1);
    show(b, 2);
    show(c, 1);
    EXPECT_EQ(batches->batch_count(), 2);
    EXPECT_FALSE(p.chunk(a)->solid()->visible) << "the batch draws the chunk now";
    ChunkBatch* ab = solid_batch(*s.world, a);
    ASSERT_NE(ab, nullptr);
    ab->sync_for_draw();
    ASSERT_TRUE(ab->mesh);
    const engine::MeshSurface& joined = ab->mesh->surface(0);
    ASSERT_EQ(joined.parts.size(), 2u);
    EXPECT_EQ(joined.parts[0].index_count, 6u);
    EXPECT_EQ(joined.parts[1].first_index, 6u);
    EXPECT_EQ(joined.parts[1].index_count, 12u);
    EXPECT_EQ(ab->mesh->primitive_count(), 6);
    // Every vertex stays where the chunk showed it, in the World's space.
    const glm::dvec3 b_corner = p.chunk(b)->position_d() + glm::dvec3(1, 0, 1);
    const glm::dvec3 joined_corner = glm::dvec3(ab->position) + glm::dvec3(joined.arrays.packed[4 + 2].position);
    EXPECT_LT(glm::length(joined_corner - b_corner), 1e-3);
    EXPECT_TRUE(ab->mesh->gpu_only());
    // A re-mesh of one member is joined again at the next draw.
    show(a, 3);
    ab->sync_for_draw();
    EXPECT_EQ(ab->mesh->primitive_count(), 10);
    // An unloaded member leaves the batch; the last one takes the square with it.
    s.world->notify_chunk_unloaded(b);
    ab->sync_for_draw();
    EXPECT_EQ(ab->mesh->primitive_count(), 6);
    s.world->notify_chunk_unloaded(a);
    EXPECT_EQ(batches->batch_count(), 1);
    EXPECT_EQ(solid_batch(*s.world, a), nullptr);
}
