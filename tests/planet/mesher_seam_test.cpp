// Neighbouring chunks, meshed each from its own border array, must meet
// without a gap: on a chunk edge inside a face and across the seams between
// faces, where the ring columns come from the adjoining face.
#include "planet/mesher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/hash.h"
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

Border gather(const ChunkKey& key) {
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
    ChunkKey a, b;
    bool seam_along_i;  // the seam is a line of constant i on a's face (else of constant j)
    double seam;        // that constant, in a's column coordinates
    double lo, hi;      // the along-seam range the two chunks share
};

}  // namespace

TEST(MesherSeam, neighbouring_chunks_leave_no_gap) {
    const SeamCase cases[] = {
        {"inside a face, along i", {4, 100, 120}, {4, 101, 120}, true, 1616, 1920, 1936},
        {"inside a face, along j", {4, 100, 120}, {4, 100, 121}, false, 1936, 1600, 1616},
        {"face 0 to face 4 across i = 0", {0, 0, 100}, {4, 271, 100}, true, 0, 1600, 1616},
        {"face 0 to face 3 across j = 0, mirrored", {0, 10, 0}, {3, 271, 261}, false, 0, 160, 176},
        {"face 2 to face 1 across i = 0, turned", {2, 0, 50}, Geom::wrap_chunk(2, -1, 50), true, 0, 800, 816},
    };
    for (const SeamCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Edge> seam_edges;
        size_t solid_quads = 0;
        for (const ChunkKey& key : {c.a, c.b}) {
            const MeshResult r = mesh(gather(key), key, 0, 70);
            solid_quads += r.v.size() / 4;
            const glm::dvec3 origin = chunk_origin(key);
            for (size_t t = 0; t < r.i.size(); t += 3) {
                for (int e = 0; e < 3; ++e) {
                    const glm::dvec3 p = glm::dvec3(r.v[size_t(r.i[t + size_t(e)])]) + origin;
                    const glm::dvec3 q = glm::dvec3(r.v[size_t(r.i[t + size_t((e + 1) % 3)])]) + origin;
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
        EXPECT_GT(solid_quads, 2 * 256u);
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
