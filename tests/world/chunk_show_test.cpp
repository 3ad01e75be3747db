// What the renderer gets of a chunk: a flat patch of sand with one-block
// risers, meshed and turned into the solid surface. Every face must stay one
// quad of two triangles wound the renderer's way round; a face drawn as a
// single triangle, or as two triangles wound apart, stands on flat sand as
// an upright sliver.
#include "world/chunk_show.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/mesh.h"
#include "planet/geom.h"
#include "planet/mesher.h"
#include "planet/vox.h"

namespace {

constexpr int GROUND = 60;

void set(std::vector<uint8_t>& cells, int lx, int lj, int y, int id) {
    cells[size_t(Mesher::border_index(lx + 1, lj + 1, y))] = uint8_t(id);
}

// Sand to layer 60 over the chunk and its ring, with single risers, a
// two-block step and a terrace along one edge, and a riser on the ring.
std::vector<uint8_t> sand_with_risers() {
    std::vector<uint8_t> cells(Mesher::BORDER_CELLS, uint8_t(Vox::AIR));
    for (int lj = -1; lj <= 16; ++lj)
        for (int lx = -1; lx <= 16; ++lx)
            for (int y = GROUND - 4; y <= GROUND; ++y) set(cells, lx, lj, y, Vox::SAND);
    for (const auto& [lx, lj] : {std::pair{2, 3}, {7, 7}, {8, 7}, {12, 1}, {0, 15}, {15, 0}, {-1, 5}})
        set(cells, lx, lj, GROUND + 1, Vox::SAND);
    set(cells, 4, 10, GROUND + 1, Vox::SAND);
    set(cells, 4, 10, GROUND + 2, Vox::SAND);
    for (int lx = 0; lx < 16; ++lx) set(cells, lx, 13, GROUND + 1, Vox::SAND);
    return cells;
}

}  // namespace

TEST(ChunkShow, every_face_of_flat_sand_with_risers_is_two_triangles_of_one_winding) {
    for (const ChunkKey key : {ChunkKey{Geom::FACE_PZ, 100, 120}, ChunkKey{Geom::FACE_NX, 0, 271}}) {
        SCOPED_TRACE(testing::Message() << "chunk " << key.face << "," << key.ci << "," << key.cj);
        const glm::dvec3 origin = Geom::direction(key.face, key.ci * 16 + 8.0, key.cj * 16 + 8.0) * Geom::RADIUS;
        Mesher mesher;
        const MeshResult r = mesher.build(sand_with_risers(), key.face, key.ci, key.cj, 0, 127, origin);
        const ChunkShow show = ChunkShow::from_mesh(&r);
        ASSERT_NE(show.solid, nullptr);
        ASSERT_EQ(show.solid->surface_count(), 1);
        const engine::SurfaceArrays& a = show.solid->surface(0).arrays;
        // Kept as the GPU reads it, in the record's vertex order.
        const std::vector<engine::PackedVertex>& v = a.packed;
        ASSERT_EQ(v.size(), r.solid.positions.size());
        ASSERT_EQ(v.size() % 4, 0u);
        const size_t quads = v.size() / 4;
        // 16 x 16 tops, 10 riser cells with 4 sides each less the shared
        // ones, a terrace side: at least the tops and some sides.
        ASSERT_GT(quads, size_t(16 * 16));
        ASSERT_EQ(a.indices.size(), quads * 6) << "two triangles a face";
        int sides = 0;
        for (size_t q = 0; q < quads; ++q) {
            SCOPED_TRACE(q);
            const glm::dvec3 n(r.solid.normals[q * 4]);
            const glm::dvec3 centre = (glm::dvec3(v[q * 4].position) + glm::dvec3(v[q * 4 + 1].position) +
                                       glm::dvec3(v[q * 4 + 2].position) + glm::dvec3(v[q * 4 + 3].position)) / 4.0;
            const glm::dvec3 up = glm::normalize(centre + origin);
            if (std::abs(glm::dot(n, up)) < 0.5) ++sides;
            bool used[4] = {false, false, false, false};
            double area = 0.0;
            for (size_t t = 0; t < 2; ++t) {
                const uint32_t* tri = &a.indices[q * 6 + t * 3];
                glm::dvec3 p[3];
                for (int k = 0; k < 3; ++k) {
                    ASSERT_GE(tri[k], q * 4) << "a triangle reaches into another face";
                    ASSERT_LT(tri[k], q * 4 + 4) << "a triangle reaches into another face";
                    used[tri[k] - q * 4] = true;
                    p[k] = glm::dvec3(v[tri[k]].position);
                }
                // Counter-clockwise seen from outside: the renderer's front.
                const glm::dvec3 c = glm::cross(p[1] - p[0], p[2] - p[0]);
                EXPECT_GT(glm::dot(c, n), 0.0) << "triangle " << t << " is wound the other way";
                area += 0.5 * glm::length(c);
            }
            for (bool u : used) EXPECT_TRUE(u) << "a corner of the face is left out";
            // The two halves cover the face: a block face is about 1 m² (less
            // near a cube corner, where the grid is warped most).
            EXPECT_GT(area, 0.5);
            EXPECT_LT(area, 1.6);
        }
        EXPECT_GE(sides, 4 * 8) << "the risers' sides are there";
    }
}

// The chunk keeps no collision triangles of its own: it reads them back from
// the surfaces it shows. They must be the record's, in its order and winding,
// glass included and water left out, or the ground it stands on moves.
TEST(ChunkShow, collision_faces_read_back_from_the_surfaces_are_the_records) {
    std::vector<uint8_t> cells = sand_with_risers();
    for (int lx = 3; lx < 9; ++lx) set(cells, lx, 5, GROUND + 1, Vox::GLASS);
    set(cells, 3, 6, GROUND + 2, Vox::GLASS);
    for (int lx = 10; lx < 15; ++lx)
        for (int lj = 8; lj < 12; ++lj) set(cells, lx, lj, GROUND, Vox::WATER);
    struct Case {
        const char* name;
        std::vector<uint8_t> cells;
    };
    const Case cases[] = {{"sand", sand_with_risers()}, {"sand, glass and water", cells}};
    const ChunkKey key{Geom::FACE_PZ, 100, 120};
    const glm::dvec3 origin = Geom::direction(key.face, key.ci * 16 + 8.0, key.cj * 16 + 8.0) * Geom::RADIUS;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesher mesher;
        const MeshResult r = mesher.build(c.cells, key.face, key.ci, key.cj, 0, 127, origin);
        ASSERT_FALSE(r.faces.empty());
        const ChunkShow show = ChunkShow::from_mesh(&r);
        EXPECT_TRUE(show.has_faces);
        EXPECT_EQ(ChunkShow::collision_faces(show.solid.get(), show.water.get()), r.faces);
    }
    EXPECT_TRUE(ChunkShow::collision_faces(nullptr, nullptr).empty());
}
