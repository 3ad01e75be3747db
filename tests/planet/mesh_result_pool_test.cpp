#include "planet/mesh_result_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/rng.h"
#include "mesh_fixture.h"

using namespace mesh_fixture;

namespace {

void expect_same_arrays(const MeshResult& got, const MeshResult& want) {
    EXPECT_EQ(got.key, want.key);
    EXPECT_EQ(got.solid.positions, want.solid.positions);
    EXPECT_EQ(got.solid.normals, want.solid.normals);
    EXPECT_EQ(got.solid.uvs, want.solid.uvs);
    EXPECT_EQ(got.solid.colors, want.solid.colors);
    EXPECT_EQ(got.solid.indices, want.solid.indices);
    EXPECT_EQ(got.water.positions, want.water.positions);
    EXPECT_EQ(got.water.normals, want.water.normals);
    EXPECT_EQ(got.water.uvs, want.water.uvs);
    EXPECT_EQ(got.water.colors, want.water.colors);
    EXPECT_EQ(got.water.indices, want.water.indices);
    EXPECT_EQ(got.faces, want.faces);
}

// Twenty layers of mixed blocks: thousands of quads on both surfaces.
Border busy_border() {
    const int ids[] = {Vox::AIR, Vox::AIR, Vox::STONE, Vox::LEAVES, Vox::GLASS, Vox::WATER, Vox::LOG_I};
    engine::Rng rng(7);
    Border b;
    for (int lj = -1; lj <= 16; ++lj)
        for (int lx = -1; lx <= 16; ++lx)
            for (int y = 50; y < 70; ++y) b.set(lx, lj, y, ids[rng.randi_range(0, std::size(ids) - 1)]);
    return b;
}

Border small_border() {
    Border b;
    b.set(5, 5, 60, Vox::STONE);
    b.set(5, 5, 61, Vox::WATER);
    b.set(9, 3, 60, Vox::GLASS);
    return b;
}

}  // namespace

// One mesher and one pool over chunks of very different sizes: whatever a
// reused result held before, it comes out as a fresh mesher's result; the
// big chunk's arrays go back to the big chunk, not to the small one.
TEST(MeshResultPool, a_reused_result_holds_exactly_what_a_fresh_mesher_gives) {
    const Border busy = busy_border(), small = small_border();
    const ChunkKey other{Geom::FACE_NX, 7, 30};
    Mesher mesher;
    MeshResultPool pool;
    const auto pooled = [&](const Border& b, const ChunkKey& key) {
        return mesher.build(b.cells, key.face, key.ci, key.cj, 0, 127, chunk_origin(key), pool);
    };
    const glm::vec3* busy_memory = nullptr;
    {
        const std::shared_ptr<const MeshResult> r = pooled(busy, MIDDLE);
        expect_same_arrays(*r, mesh(busy, MIDDLE));
        ASSERT_GT(r->solid.positions.size(), 4000u);
        busy_memory = r->solid.positions.data();
    }
    EXPECT_EQ(pool.kept(), 1u);
    {
        const std::shared_ptr<const MeshResult> r = pooled(small, other);
        expect_same_arrays(*r, mesh(small, other));
        EXPECT_NE(r->solid.positions.data(), busy_memory);  // far too big for it: a chunk keeps its result
    }
    EXPECT_EQ(pool.kept(), 2u);
    {
        const std::shared_ptr<const MeshResult> r = pooled(busy, other);
        expect_same_arrays(*r, mesh(busy, other));
        EXPECT_EQ(r->solid.positions.data(), busy_memory);
    }
    // A bad border gives an empty result, as build() does.
    const std::shared_ptr<const MeshResult> bad = mesher.build({}, 0, 0, 0, 0, 127, glm::dvec3(0), pool);
    EXPECT_TRUE(bad->empty());
    EXPECT_TRUE(bad->faces.empty());
}

TEST(MeshResultPool, keeps_a_bounded_few_and_lets_results_outlive_it) {
    std::shared_ptr<MeshResult> survivor;
    {
        MeshResultPool pool;
        const MeshCounts counts{};  // any kept result has room for nothing
        std::vector<std::shared_ptr<MeshResult>> held;
        for (size_t k = 0; k < MeshResultPool::KEEP + 3; ++k) {
            held.push_back(pool.take(counts));
            held.back()->solid.positions.resize(40);  // as a mesher fills it
            held.back()->faces.resize(72);
        }
        held.clear();
        EXPECT_EQ(pool.kept(), MeshResultPool::KEEP);
        // Handed out again empty, with the room still there.
        survivor = pool.take(counts);
        EXPECT_TRUE(survivor->solid.positions.empty() && survivor->faces.empty());
        EXPECT_GE(survivor->solid.positions.capacity(), 40u);
        EXPECT_EQ(pool.kept(), MeshResultPool::KEEP - 1);
    }
    // The pool is gone: the last holder frees the result itself.
    survivor->solid.positions.push_back(glm::vec3(1.0f));
    survivor.reset();
}
