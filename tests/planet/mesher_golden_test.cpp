// Pinned mesh bytes of generated chunks. Every peer draws and collides with
// these arrays: a change here must be a deliberate decision, never the side
// effect of making the mesher faster.
#include "planet/mesher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <span>

#include "planet/mesh_border.h"
#include "planet/mesh_result_pool.h"
#include "mesh_fixture.h"
#include "terrain_fixture.h"

namespace {

// FNV-1a over the bytes of every array, each led by its length, so that a
// value moved from one array to the next changes the sum.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t k = 0; k < n; ++k) {
            h ^= b[k];
            h *= 1099511628211ull;
        }
    }
    template <typename T>
    void array(const std::vector<T>& v) {
        const uint64_t n = v.size();
        bytes(&n, sizeof n);
        bytes(v.data(), v.size() * sizeof(T));
    }
};

uint64_t mesh_sum(const MeshResult& r) {
    Fnv f;
    for (const MeshSurface* s : {&r.solid, &r.water})
        f.array(s->positions), f.array(s->normals), f.array(s->uvs), f.array(s->colors), f.array(s->indices);
    f.array(r.faces);
    return f.h;
}

struct GoldenMesh {
    const char* label;
    int planet;
    ChunkKey key;
    uint64_t sum;
};

// Surface, forest, sea, city glass and caves of the home planet, halls of the
// desert, a cube corner where three faces meet.
const GoldenMesh GOLDEN[] = {
    {"terra spawn", 0, {4, 136, 136}, 0xd9212635f7d04799ull},  {"terra forest", 0, {4, 120, 138}, 0xebeb18fbe9f88a37ull},
    {"terra sea", 0, {4, 122, 124}, 0x9d6a13b641a6650dull},    {"terra city", 0, {4, 146, 138}, 0xcf42349e5b255a25ull},
    {"terra caves", 0, {4, 148, 157}, 0x847e252b95d0b2e3ull},  {"arida halls", 1, {4, 136, 136}, 0xad0ca29826da6bf4ull},
    {"terra cube corner", 0, {0, 0, 0}, 0x63167488c9c67cb5ull},
};

}  // namespace

TEST(MesherGolden, pinned_meshes_of_generated_chunks) {
    std::map<int, std::unique_ptr<Terrain>> terrains;
    Mesher mesher;
    MeshResultPool pool;
    for (const GoldenMesh& g : GOLDEN) {
        SCOPED_TRACE(g.label);
        std::unique_ptr<Terrain>& t = terrains[g.planet];
        if (!t) t = make_terrain(g.planet, 1);
        std::map<ChunkKey, GenResult> chunks;
        const auto chunk = [&](const ChunkKey& k) -> const GenResult& {
            auto it = chunks.find(k);
            if (it == chunks.end()) it = chunks.emplace(k, gen(*t, k)).first;
            return it->second;
        };
        const std::vector<uint8_t> border =
            MeshBorder::gather(g.key, [&](const ChunkKey& k) -> std::span<const uint8_t> { return chunk(k).data; });
        const GenResult& own = chunk(g.key);
        const glm::dvec3 origin = mesh_fixture::chunk_origin(g.key);
        const MeshResult plain = mesher.build(border, g.key.face, g.key.ci, g.key.cj, own.min_y, own.max_y, origin);
        EXPECT_EQ(mesh_sum(plain), g.sum) << std::hex << mesh_sum(plain);
        EXPECT_FALSE(plain.empty());
        // Twice through the pool: the second build reuses the first's arrays.
        for (int round = 0; round < 2; ++round) {
            const std::shared_ptr<const MeshResult> pooled =
                mesher.build(border, g.key.face, g.key.ci, g.key.cj, own.min_y, own.max_y, origin, pool);
            EXPECT_EQ(mesh_sum(*pooled), mesh_sum(plain));
        }
    }
}
