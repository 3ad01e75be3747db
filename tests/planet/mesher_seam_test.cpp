// Neighbouring chunks, meshed each from its own border array, must meet
// without a gap: on a chunk edge inside a face and across the seams between
// faces, where the ring columns come from the adjoining face.
#include "planet/mesher.h"

#include "planet/mesh_border.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/hash.h"
#include "engine/pool/worker_pool.h"
#include "planet/terrain.h"
#include "mesh_fixture.h"

using namespace mesh_fixture;

namespace {

// A small hilly world that any column of any face can be asked about: a
// ground height per column, grass on top and glass-roofed holes here and
// there, so that steps, sides and the translucent surface all reach the edges.
int world_block(int face, int i, int j, int y) {
    const int32_t h = engine::hash_ints({face, i, j});
    const int ground = 60 + int(uint32_t(h) % 5u);
    if (y > ground) return Vox::AIR;
    if (y == ground) return (uint32_t(h) >> 8) % 7u == 0 ? Vox::GLASS : Vox::GRASS;
    return Vox::STONE;
}

// The border array read column by column from the world.
Border gather_columns(const ChunkKey& key) {
    Border b;
    for (int bj = 0; bj < Mesher::B; ++bj) {
        for (int bx = 0; bx < Mesher::B; ++bx) {
            const ColumnRef c = Geom::wrap_column(key.face, key.ci * 16 + bx - 1, key.cj * 16 + bj - 1);
            for (int y = 0; y < Mesher::LAYERS; ++y)
                b.cells[size_t(Mesher::border_index(bx, bj, y))] = uint8_t(world_block(c.face, c.i, c.j, y));
        }
    }
    return b;
}

// The chunk data of the world, as generation would hand it over.
std::vector<uint8_t> chunk_data(const ChunkKey& key) {
    std::vector<uint8_t> data(size_t(Geom::CHUNK_CELLS));
    for (int lj = 0; lj < 16; ++lj)
        for (int lx = 0; lx < 16; ++lx)
            for (int y = 0; y < Geom::LAYERS; ++y)
                data[size_t(Geom::cidx(lx, lj, y))] =
                    uint8_t(world_block(key.face, key.ci * 16 + lx, key.cj * 16 + lj, y));
    return data;
}

using ChunkSource = std::function<std::vector<uint8_t>(const ChunkKey&)>;

// The chunks of the home planet as terrain generation makes them.
std::vector<uint8_t> generated_data(const ChunkKey& key) {
    static const Terrain* terrain = [] {
        auto* t = new Terrain(1);
        t->load_planet(PlanetProfile{}, 1337);
        t->init_noise();
        return t;
    }();
    const std::optional<GenResult> r = terrain->gen_chunk_data(terrain->noise(1), key.face, key.ci, key.cj);
    return r ? r->data : std::vector<uint8_t>();
}

// The border array as the chunk pipeline gathers it from chunk data.
Border gather(const ChunkKey& key, const ChunkSource& source = chunk_data) {
    std::map<ChunkKey, std::vector<uint8_t>> chunks;
    Border b;
    b.cells = MeshBorder::gather(key, [&](const ChunkKey& k) -> std::span<const uint8_t> {
        auto it = chunks.find(k);
        if (it == chunks.end()) it = chunks.emplace(k, source(k)).first;
        return it->second;
    });
    return b;
}

// Column coordinates of a point on the frame of `face` (valid near that face).
glm::dvec2 on_face(int face, const glm::dvec3& world) {
    const std::array<glm::dvec3, 3> ax = Geom::face_axes(face);
    const glm::dvec3 d = glm::normalize(world);
    const double dn = glm::dot(d, ax[0]);
    return {Geom::unit_to_col(Geom::unwarp(glm::dot(d, ax[1]) / dn)),
            Geom::unit_to_col(Geom::unwarp(glm::dot(d, ax[2]) / dn))};
}

struct Edge {
    glm::dvec3 a, b;
};

struct SeamCase {
    std::string name;
    ChunkSource source;
    ChunkKey a, b;
    bool seam_along_i;  // the seam is a line of constant i on a's face (else of constant j)
    double seam;        // that constant, in a's column coordinates
    double lo, hi;      // the along-seam range the two chunks share
};

}  // namespace

TEST(MesherSeam, neighbouring_chunks_leave_no_gap) {
    const SeamCase cases[] = {
        {"inside a face, along i", chunk_data, {4, 100, 120}, {4, 101, 120}, true, 1616, 1920, 1936},
        {"inside a face, along j", chunk_data, {4, 100, 120}, {4, 100, 121}, false, 1936, 1600, 1616},
        {"face 0 to face 4 across i = 0", chunk_data, {0, 0, 100}, {4, 271, 100}, true, 0, 1600, 1616},
        {"face 0 to face 3 across j = 0, mirrored", chunk_data, {0, 10, 0}, {3, 271, 261}, false, 0, 160, 176},
        {"face 2 to face 1 across i = 0, turned", chunk_data, {2, 0, 50}, Geom::wrap_chunk(2, -1, 50), true, 0, 800,
         816},
        {"generated: under the spawn", generated_data, {4, 136, 136}, {4, 137, 136}, true, 2192, 2176, 2192},
        {"generated: face 4 to face 0 across i = 4352", generated_data, {4, 271, 136}, {0, 0, 136}, true, 4352,
         2176, 2192},
    };
    for (const SeamCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Edge> seam_edges;
        size_t solid_quads = 0;
        for (const ChunkKey& key : {c.a, c.b}) {
            const MeshResult r = mesh(gather(key, c.source), key, 0, 127);
            solid_quads += r.solid.positions.size() / 4;
            const glm::dvec3 origin = chunk_origin(key);
            for (size_t t = 0; t < r.solid.indices.size(); t += 3) {
                for (int e = 0; e < 3; ++e) {
                    const glm::dvec3 p = glm::dvec3(r.solid.positions[size_t(r.solid.indices[t + size_t(e)])]) + origin;
                    const size_t next = size_t(r.solid.indices[t + size_t((e + 1) % 3)]);
                    const glm::dvec3 q = glm::dvec3(r.solid.positions[next]) + origin;
                    const glm::dvec2 fp = on_face(c.a.face, p), fq = on_face(c.a.face, q);
                    const double sp = c.seam_along_i ? fp.x : fp.y, sq = c.seam_along_i ? fq.x : fq.y;
                    const double ap = c.seam_along_i ? fp.y : fp.x, aq = c.seam_along_i ? fq.y : fq.x;
                    if (std::abs(sp - c.seam) > 1e-3 || std::abs(sq - c.seam) > 1e-3) continue;
                    // Radial edges at the ends of the shared range also meet
                    // chunks that are not meshed here.
                    const bool at_end = (std::abs(ap - c.lo) < 1e-3 && std::abs(aq - c.lo) < 1e-3) ||
                                        (std::abs(ap - c.hi) < 1e-3 && std::abs(aq - c.hi) < 1e-3);
                    if (at_end || ap < c.lo - 1e-3 || aq < c.lo - 1e-3 || ap > c.hi + 1e-3 || aq > c.hi + 1e-3) continue;
                    seam_edges.push_back({p, q});
                }
            }
        }
        EXPECT_GE(solid_quads, 2 * 256u);
        ASSERT_GT(seam_edges.size(), 16u);
        // Every edge on the seam is met by the reverse edge of another
        // triangle, from either chunk, within a millimetre.
        std::vector<bool> used(seam_edges.size(), false);
        int unmatched = 0;
        for (size_t k = 0; k < seam_edges.size(); ++k) {
            if (used[k]) continue;
            used[k] = true;
            bool matched = false;
            for (size_t m = 0; m < seam_edges.size() && !matched; ++m) {
                if (used[m]) continue;
                if (glm::length(seam_edges[m].a - seam_edges[k].b) < 1e-3 &&
                    glm::length(seam_edges[m].b - seam_edges[k].a) < 1e-3) {
                    used[m] = true;
                    matched = true;
                }
            }
            if (!matched) ++unmatched;
        }
        EXPECT_EQ(unmatched, 0);
    }
}

// The gathered border holds the chunk and, in its ring, the columns that
// wrap_column names, also across a face edge and at a cube corner; a chunk
// without data leaves its ring columns air.
TEST(MeshBorder, gathers_ring_columns_across_seams) {
    for (const ChunkKey& key : {ChunkKey{4, 100, 120}, ChunkKey{0, 0, 100}, ChunkKey{0, 0, 0}, ChunkKey{3, 271, 271}}) {
        SCOPED_TRACE(testing::Message() << key.face << "," << key.ci << "," << key.cj);
        EXPECT_EQ(gather(key).cells, gather_columns(key).cells);
    }
    const ChunkKey key{0, 0, 100};
    int asked = 0;
    const std::vector<uint8_t> own = chunk_data(key);
    const std::vector<uint8_t> cells = MeshBorder::gather(key, [&](const ChunkKey& k) -> std::span<const uint8_t> {
        ++asked;
        if (k == key) return own;
        if (k == ChunkKey{4, 271, 100}) return std::span<const uint8_t>(own).first(100);  // wrong size: none
        return {};
    });
    EXPECT_EQ(asked, 9);
    Border b;
    b.cells = cells;
    const Border want = gather_columns(key);
    for (int y = 0; y < Geom::LAYERS; ++y) {
        EXPECT_EQ(b.get(-1, 5, y), Vox::AIR);        // across the seam on face 4: no data
        EXPECT_EQ(b.get(16, 5, y), Vox::AIR);        // the next chunk: no data
        EXPECT_EQ(b.get(3, 7, y), want.get(3, 7, y));  // its own columns
    }
}

// Mesh tasks share nothing: the same chunks meshed on four workers at once
// come out exactly as meshed one after another.
TEST(MesherTasks, workers_mesh_alike) {
    const ChunkKey keys[] = {{0, 0, 100}, {4, 271, 100}, {4, 100, 120}, {2, 0, 50}};
    std::vector<Border> borders;
    std::vector<MeshResult> serial;
    for (const ChunkKey& key : keys) {
        borders.push_back(gather(key));
        serial.push_back(mesh(borders.back(), key, 0, 70));
    }
    std::vector<MeshResult> parallel(std::size(keys) * 4);
    {
        engine::WorkerPool pool(4);
        for (size_t k = 0; k < parallel.size(); ++k)
            pool.submit("mesh", [&, k] {
                const size_t which = k % std::size(keys);
                parallel[k] = mesh(borders[which], keys[which], 0, 70);
            });
        pool.wait_all();
    }
    for (size_t k = 0; k < parallel.size(); ++k) {
        const MeshResult& want = serial[k % std::size(keys)];
        EXPECT_EQ(parallel[k].solid.positions, want.solid.positions);
        EXPECT_EQ(parallel[k].solid.colors, want.solid.colors);
        EXPECT_EQ(parallel[k].solid.indices, want.solid.indices);
        EXPECT_EQ(parallel[k].water.positions, want.water.positions);
        EXPECT_EQ(parallel[k].faces, want.faces);
    }
}
