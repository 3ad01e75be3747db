#include "planet/mesher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/core/hash.h"
#include "engine/core/rng.h"
#include "mesh_fixture.h"

using namespace mesh_fixture;

namespace {

constexpr int SOLID = 0, WATERY = 1;

// The face direction (F_PI ... F_NJ) of a quad of block `owner`, from its
// normal against the local grid axes.
int face_dir(const ChunkKey& key, const LocalCell& owner, const Quad& q) {
    const std::array<glm::dvec3, 3> axes =
        Geom::grid_axes(key.face, key.ci * 16 + owner.lx + 0.5, key.cj * 16 + owner.lj + 0.5);
    const double di = glm::dot(q.normal, axes[0]), dj = glm::dot(q.normal, axes[1]), du = glm::dot(q.normal, axes[2]);
    if (std::abs(du) >= std::abs(di) && std::abs(du) >= std::abs(dj)) return du > 0 ? Mesher::F_UP : Mesher::F_DOWN;
    if (std::abs(di) >= std::abs(dj)) return di > 0 ? Mesher::F_PI : Mesher::F_NI;
    return dj > 0 ? Mesher::F_PJ : Mesher::F_NJ;
}

struct Block {
    int lx, lj, y, id;
};

Border border_of(std::initializer_list<Block> blocks) {
    Border b;
    for (const Block& k : blocks) b.set(k.lx, k.lj, k.y, k.id);
    return b;
}

// The 3 x 3 x 3 cube of one id with its lowest corner block at (lx, lj, y).
Border cube(int lx, int lj, int y, int id) {
    Border b;
    for (int dy = 0; dy < 3; ++dy)
        for (int dj = 0; dj < 3; ++dj)
            for (int di = 0; di < 3; ++di) b.set(lx + di, lj + dj, y + dy, id);
    return b;
}

}  // namespace

// Which faces survive between which blocks: counted in quads per surface and
// in collision points.
TEST(Mesher, culls_faces_by_block_class) {
    const int S = Vox::STONE, W = Vox::WATER, G = Vox::GLASS, LV = Vox::LEAVES;
    struct Case {
        std::string name;
        Border border;
        size_t solid_quads, water_quads, collision_points;
    };
    const Case cases[] = {
        {"air chunk", Border{}, 0, 0, 0},
        {"lone stone", border_of({{5, 5, 60, S}}), 6, 0, 36},
        {"stacked stone share no face", border_of({{5, 5, 60, S}, {5, 5, 61, S}}), 10, 0, 60},
        {"3x3x3 stone cube is its outer skin", cube(4, 4, 60, S), 54, 0, 54 * 6},
        {"stone under water keeps its top", border_of({{5, 5, 60, S}, {5, 5, 61, W}}), 6, 5, 36},
        {"glass under water keeps its top, water no bottom", border_of({{5, 5, 60, G}, {5, 5, 61, W}}), 0, 6 + 5,
         36},
        {"glass beside glass", border_of({{5, 5, 60, G}, {6, 5, 60, G}}), 0, 10, 60},
        {"stone beside glass", border_of({{5, 5, 60, S}, {6, 5, 60, G}}), 6, 5, 36 + 30},
        {"water beside stone: the stone face stays", border_of({{5, 5, 60, W}, {6, 5, 60, S}}), 6, 5, 36},
        {"water beside glass", border_of({{5, 5, 60, W}, {6, 5, 60, G}}), 0, 5 + 6, 36},
        {"leaves beside leaves", border_of({{5, 5, 60, LV}, {6, 5, 60, LV}}), 10, 0, 60},
        {"leaves beside stone", border_of({{5, 5, 60, LV}, {5, 5, 61, S}}), 10, 0, 60},
        {"layer 0 has no down face", border_of({{5, 5, 0, S}}), 5, 0, 30},
        {"layer 127 has an up face", border_of({{5, 5, 127, S}}), 6, 0, 36},
        {"glass only: empty solid surface", border_of({{5, 5, 60, G}}), 0, 6, 36},
        {"ring column culls the border face", border_of({{15, 5, 60, S}, {16, 5, 60, S}, {-1, 3, 60, S}}), 5, 0, 30},
        {"ring blocks are never meshed", border_of({{16, 5, 60, S}, {-1, -1, 60, S}}), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshResult r = mesh(c.border);
        EXPECT_EQ(r.solid.positions.size(), c.solid_quads * 4);
        EXPECT_EQ(r.solid.indices.size(), c.solid_quads * 6);
        EXPECT_EQ(r.solid.normals.size(), r.solid.positions.size());
        EXPECT_EQ(r.solid.uvs.size(), r.solid.positions.size());
        EXPECT_EQ(r.solid.colors.size(), r.solid.positions.size());
        EXPECT_EQ(r.water.positions.size(), c.water_quads * 4);
        EXPECT_EQ(r.water.indices.size(), c.water_quads * 6);
        EXPECT_EQ(r.water.normals.size(), r.water.positions.size());
        EXPECT_EQ(r.water.uvs.size(), r.water.positions.size());
        EXPECT_EQ(r.water.colors.size(), r.water.positions.size());
        EXPECT_EQ(r.faces.size(), c.collision_points);
    }
}

TEST(Mesher, lone_stone_is_open_and_lit_by_face) {
    const ChunkKey key = MIDDLE;
    const MeshResult r = mesh(border_of({{5, 5, 60, Vox::STONE}}), key);
    ASSERT_EQ(r.solid.positions.size(), 24u);
    const std::vector<Quad> qs = quads(r.solid.positions, r.solid.normals);
    bool seen[6] = {};
    for (size_t q = 0; q < qs.size(); ++q) {
        const LocalCell owner = owner_of(key, qs[q]);
        EXPECT_EQ(owner, (LocalCell{5, 5, 60}));
        const int f = face_dir(key, owner, qs[q]);
        seen[f] = true;
        for (int k = 0; k < 4; ++k) {
            const glm::vec4 col = r.solid.colors[q * 4 + size_t(k)];
            EXPECT_FLOAT_EQ(col.r, float(Mesher::FACE_LIGHT[f])) << "face " << f;  // occlusion level 3
            EXPECT_EQ(col.r, col.g);
            EXPECT_EQ(col.r, col.b);
            EXPECT_EQ(col.a, 1.0f);
        }
        // Stone shows tile 3 on every face: (3, 0) in the grid.
        EXPECT_FLOAT_EQ(r.solid.uvs[q * 4].x, float(3.0 / 8 + 1.0 / 256));
        EXPECT_FLOAT_EQ(r.solid.uvs[q * 4].y, float(1.0 / 256));
        EXPECT_FLOAT_EQ(r.solid.uvs[q * 4 + 2].x, float(4.0 / 8 - 1.0 / 256));
        EXPECT_FLOAT_EQ(r.solid.uvs[q * 4 + 2].y, float(1.0 / 8 - 1.0 / 256));
    }
    for (int f = 0; f < 6; ++f) EXPECT_TRUE(seen[f]) << "face " << f;
    // The collision list is the solid triangles, point for point.
    for (size_t k = 0; k < r.solid.indices.size(); ++k)
        EXPECT_EQ(r.faces[k], r.solid.positions[size_t(r.solid.indices[k])]);
}

// Positions lie on the sphere: every corner of the lone block is a node
// direction times a layer radius.
TEST(Mesher, corners_are_node_directions_times_layer_radius) {
    const ChunkKey key{Geom::FACE_NY, 3, 250};
    const MeshResult r = mesh(border_of({{0, 15, 70, Vox::DIRT}}), key);
    ASSERT_EQ(r.solid.positions.size(), 24u);
    for (const glm::vec3& v : r.solid.positions) {
        const glm::dvec3 world = glm::dvec3(v) + chunk_origin(key);
        const GeomLocation at = Geom::locate(world);
        EXPECT_EQ(at.face, key.face);
        const double ni = at.i - key.ci * 16, nj = at.j - key.cj * 16;
        EXPECT_TRUE(std::abs(ni - 0) < 1e-3 || std::abs(ni - 1) < 1e-3) << ni;
        EXPECT_TRUE(std::abs(nj - 15) < 1e-3 || std::abs(nj - 16) < 1e-3) << nj;
        const double r_over = glm::length(world) - Geom::layer_radius(70);
        EXPECT_TRUE(std::abs(r_over) < 1e-3 || std::abs(r_over - 1) < 1e-3) << r_over;
    }
}

// Occlusion of the four corners of an up face (p0 at node (0, 1), p1 (1, 1),
// p2 (1, 0), p3 (0, 0)) by blocks in the layer above, and the diagonal split
// that follows from it.
TEST(Mesher, ambient_occlusion_and_diagonal_split) {
    struct Case {
        std::string name;
        std::vector<Block> occluders;  // in layer 61, around the block at (5, 5, 60)
        int level[4];
        bool split_13;  // triangles (p1, p2, p3), (p1, p3, p0)
    };
    const int S = Vox::STONE;
    const Case cases[] = {
        {"open", {}, {3, 3, 3, 3}, false},
        {"one side cell: tie splits p0-p2", {{6, 5, 61, S}}, {3, 2, 2, 3}, false},
        {"diagonal only at p2: split p1-p3", {{6, 4, 61, S}}, {3, 3, 2, 3}, true},
        {"diagonal at p1: split p0-p2", {{6, 6, 61, S}}, {3, 2, 3, 3}, false},
        {"side and diagonal", {{6, 5, 61, S}, {6, 6, 61, S}}, {3, 1, 2, 3}, false},
        {"two sides close a corner", {{6, 5, 61, S}, {5, 4, 61, S}}, {3, 2, 0, 2}, true},
        {"glass and leaves occlude", {{6, 5, 61, Vox::GLASS}, {5, 4, 61, Vox::LEAVES}}, {3, 2, 0, 2}, true},
        {"water and air do not", {{6, 5, 61, Vox::WATER}, {5, 6, 61, Vox::WATER}}, {3, 3, 3, 3}, false},
        {"ring of eight", {{4, 4, 61, S}, {5, 4, 61, S}, {6, 4, 61, S}, {4, 5, 61, S}, {6, 5, 61, S}, {4, 6, 61, S},
                           {5, 6, 61, S}, {6, 6, 61, S}}, {0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Border b;
        b.set(5, 5, 60, Vox::STONE);
        for (const Block& k : c.occluders) b.set(k.lx, k.lj, k.y, k.id);
        const MeshResult r = mesh(b);
        const std::vector<Quad> qs = quads(r.solid.positions, r.solid.normals);
        bool found = false;
        for (size_t q = 0; q < qs.size(); ++q) {
            const LocalCell owner = owner_of(MIDDLE, qs[q]);
            if (!(owner == LocalCell{5, 5, 60}) || face_dir(MIDDLE, owner, qs[q]) != Mesher::F_UP) continue;
            found = true;
            for (int k = 0; k < 4; ++k)
                EXPECT_FLOAT_EQ(r.solid.colors[q * 4 + size_t(k)].r, float(Mesher::AO_LEVELS[c.level[k]]))
                    << "corner " << k;
            const int32_t base = int32_t(q * 4);
            const std::vector<int32_t> want =
                c.split_13 ? std::vector<int32_t>{1, 2, 3, 1, 3, 0} : std::vector<int32_t>{0, 1, 2, 0, 2, 3};
            // The block's up face is the first quad on the solid surface that
            // belongs to it; find its six indices by its first vertex.
            size_t at = 0;
            const std::vector<int32_t>& idx = r.solid.indices;
            while (at < idx.size() && !(idx[at] >= base && idx[at] < base + 4)) ++at;
            ASSERT_LE(at + 6, r.solid.indices.size());
            for (int t = 0; t < 6; ++t) EXPECT_EQ(idx[at + size_t(t)] - base, want[size_t(t)]) << "index " << t;
        }
        EXPECT_TRUE(found);
    }
}

// Water open to the sky is lowered at its corners by the columns around
// each node.
TEST(Mesher, water_surface_corner_heights) {
    // Water at (5, 5, 64) on stone; around it stone at (6, 5) and (6, 6) and
    // a column holding water one layer up at (4, 6).
    Border b = border_of({{5, 5, 64, Vox::WATER},
                          {6, 5, 64, Vox::STONE},
                          {6, 6, 64, Vox::STONE},
                          {4, 6, 65, Vox::WATER}});
    for (int lj = 3; lj <= 7; ++lj)
        for (int lx = 3; lx <= 7; ++lx) b.set(lx, lj, 63, Vox::STONE);
    // A 3 x 3 pool elsewhere: its middle block stands at full height.
    for (int lj = 10; lj <= 12; ++lj)
        for (int lx = 10; lx <= 12; ++lx) {
            b.set(lx, lj, 63, Vox::STONE);
            b.set(lx, lj, 64, Vox::WATER);
        }
    const MeshResult r = mesh(b);
    struct Case {
        int node_lx, node_lj;
        double height;
    };
    const Case cases[] = {
        {5, 5, 0.475},  // alone: only the water column itself
        {6, 5, 0.65},   // two non-air columns
        {6, 6, 0.825},  // three
        {5, 6, 1.0},    // beside a column with water one layer up
        {11, 11, 1.0}, {12, 11, 1.0}, {12, 12, 1.0}, {11, 12, 1.0},  // the pool's middle
    };
    const glm::dvec3 origin = chunk_origin(MIDDLE);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "node " << c.node_lx << "," << c.node_lj);
        const glm::dvec3 dir =
            Geom::direction(MIDDLE.face, MIDDLE.ci * 16 + c.node_lx, MIDDLE.cj * 16 + c.node_lj);
        const double want = Geom::layer_radius(64) + c.height;
        int hits = 0;
        for (const glm::vec3& v : r.water.positions) {
            const glm::dvec3 w = glm::dvec3(v) + origin;
            if (glm::length(glm::normalize(w) - dir) > 1e-6) continue;
            // Only the top corners of the block in layer 64 (not its lower
            // corners, nor the corners of the water standing above).
            if (std::abs(glm::length(w) - Geom::layer_radius(64)) < 1e-3) continue;
            if (glm::length(w) > Geom::layer_radius(65) + 1e-3) continue;
            EXPECT_NEAR(glm::length(w), want, 1e-3);
            ++hits;
        }
        EXPECT_GT(hits, 0);
    }
    // A lowered face gets its normal from the lowered corners: the up face of
    // the lone water block tilts away from the high corner.
    for (size_t q = 0; q < r.water.positions.size(); q += 4) {
        const glm::dvec3 p0(r.water.positions[q]), p1(r.water.positions[q + 1]), p2(r.water.positions[q + 2]);
        const glm::dvec3 want = -glm::normalize(glm::cross(p1 - p0, p2 - p0));
        EXPECT_LT(glm::length(glm::dvec3(r.water.normals[q]) - want), 1e-5);
    }
    for (const glm::vec4& c : r.water.colors) EXPECT_EQ(c.a, 1.0f);  // water is tagged 1
}

TEST(Mesher, water_under_a_block_keeps_full_height_sides) {
    // Water under water is not lowered; the top water block is.
    const MeshResult r = mesh(border_of({{5, 5, 60, Vox::WATER}, {5, 5, 61, Vox::WATER}}));
    const glm::dvec3 origin = chunk_origin(MIDDLE);
    double highest = 0;
    int at_61 = 0;
    for (const glm::vec3& v : r.water.positions) {
        const double rad = glm::length(glm::dvec3(v) + origin);
        highest = std::max(highest, rad);
        if (std::abs(rad - Geom::layer_radius(61)) < 1e-3) ++at_61;
    }
    EXPECT_NEAR(highest, Geom::layer_radius(61) + 0.475, 1e-3);
    EXPECT_EQ(at_61, 8 + 8);  // upper corners of the lower block's sides, lower corners of the upper block's
}

TEST(Mesher, leaf_corners_touching_a_log_are_pinned) {
    for (const int log : {int(Vox::LOG), int(Vox::SPRUCE_LOG_J)}) {
        SCOPED_TRACE(log);
        const MeshResult r = mesh(border_of({{5, 5, 70, Vox::LEAVES}, {6, 5, 70, log}}));
        const std::vector<Quad> qs = quads(r.solid.positions, r.solid.normals);
        int leaf_quads = 0;
        for (size_t q = 0; q < qs.size(); ++q) {
            const LocalCell owner = owner_of(MIDDLE, qs[q]);
            if (!(owner == LocalCell{5, 5, 70})) continue;
            ++leaf_quads;
            const int f = face_dir(MIDDLE, owner, qs[q]);
            EXPECT_NE(f, Mesher::F_PI);  // the face against the trunk is culled
            for (int k = 0; k < 4; ++k) {
                const bool touches_log = Mesher::CORNER_OFS[f][k][0] == 1;
                EXPECT_FLOAT_EQ(r.solid.colors[q * 4 + size_t(k)].a, touches_log ? float(Mesher::LEAF_PIN) : 0.0f)
                    << "face " << f << " corner " << k;
            }
        }
        EXPECT_EQ(leaf_quads, 5);
    }
    // A glass face is tagged 0 and a stone face 1.
    const MeshResult r = mesh(border_of({{5, 5, 70, Vox::GLASS}, {8, 5, 70, Vox::STONE}}));
    for (const glm::vec4& c : r.water.colors) EXPECT_EQ(c.a, 0.0f);
    for (const glm::vec4& c : r.solid.colors) EXPECT_EQ(c.a, 1.0f);
}

// Lying logs show their rings on the ends and bark turned so the grain runs
// along the log.
TEST(Mesher, lying_log_tiles_are_turned) {
    struct Case {
        int id;
        int tile[6];
        bool turned[6];
    };
    // Faces +i, -i, up, down, +j, -j. Plain log: ring 6, bark 5.
    const Case cases[] = {
        {Vox::LOG, {5, 5, 6, 6, 5, 5}, {false, false, false, false, false, false}},
        {Vox::LOG_I, {6, 6, 5, 5, 5, 5}, {false, false, true, true, true, true}},
        {Vox::LOG_J, {5, 5, 5, 5, 6, 6}, {true, true, false, false, false, false}},
        {Vox::BIRCH_LOG_I, {34, 34, 33, 33, 33, 33}, {false, false, true, true, true, true}},
        {Vox::GRASS, {1, 1, 0, 2, 1, 1}, {false, false, false, false, false, false}},
        {99, {3, 3, 3, 3, 3, 3}, {false, false, false, false, false, false}},  // outside the table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const MeshResult r = mesh(border_of({{5, 5, 70, c.id}}));
        const std::vector<Quad> qs = quads(r.solid.positions, r.solid.normals);
        ASSERT_EQ(qs.size(), 6u);
        for (size_t q = 0; q < qs.size(); ++q) {
            const int f = face_dir(MIDDLE, owner_of(MIDDLE, qs[q]), qs[q]);
            const int t = c.tile[f];
            const float left = float((t % 8) / 8.0 + 1.0 / 256), right = float((t % 8 + 1) / 8.0 - 1.0 / 256);
            const float top = float((t / 8) / 8.0 + 1.0 / 256), bottom = float((t / 8 + 1) / 8.0 - 1.0 / 256);
            const glm::vec2 plain[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
            const glm::vec2 turned[4] = {{left, top}, {left, bottom}, {right, bottom}, {right, top}};
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(r.solid.uvs[q * 4 + size_t(k)], c.turned[f] ? turned[k] : plain[k])
                    << "face " << f << " corner " << k;
        }
    }
}

// Buried cells are skipped by the opaque floors, but a pocket deep in the
// ground, in the chunk or in its ring, still shows every face around it.
TEST(Mesher, opaque_floor_skip_keeps_deep_faces) {
    struct Case {
        std::string name;
        std::vector<Block> holes;
        size_t quads;
    };
    const Case cases[] = {
        {"solid ground: its top only", {}, 256},
        {"a cave cell in the chunk: six faces around it", {{5, 5, 20, Vox::AIR}}, 256 + 6},
        {"a cave cell at layer 0", {{5, 5, 0, Vox::AIR}}, 256 + 5},
        {"a cave cell in the ring: the border block's face", {{-1, 5, 20, Vox::AIR}}, 256 + 1},
        {"a glass cell stops the floor too", {{9, 9, 10, Vox::GLASS}}, 256 + 6},
        {"a water cell", {{9, 9, 10, Vox::WATER}}, 256 + 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Border b;
        b.fill_ground(63, Vox::STONE);
        for (const Block& h : c.holes) b.set(h.lx, h.lj, h.y, h.id);
        const MeshResult r = mesh(b, MIDDLE, 0, 63);
        EXPECT_EQ(r.solid.positions.size() / 4, c.quads);
    }
    // min_y and max_y bound the scan: above max_y + 1 nothing is meshed.
    Border b = border_of({{5, 5, 90, Vox::STONE}});
    EXPECT_EQ(mesh(b, MIDDLE, 0, 80).solid.positions.size(), 0u);
    EXPECT_EQ(mesh(b, MIDDLE, 0, 89).solid.positions.size(), 24u);
}

// Invariants over a busy random chunk: indices in range, every face between
// its block and a cell that lets it be seen, normals out of the block,
// triangles wound clockwise seen from outside (the renderer's front face).
TEST(Mesher, random_chunk_invariants) {
    const int ids[] = {Vox::AIR, Vox::AIR, Vox::AIR, Vox::STONE, Vox::GRASS, Vox::LEAVES, Vox::GLASS, Vox::WATER,
                       Vox::LOG_I, Vox::BIRCH_LOG, 77, 255};
    for (const ChunkKey& key : {MIDDLE, ChunkKey{Geom::FACE_PX, 0, 0}, ChunkKey{Geom::FACE_NZ, 271, 135}}) {
        SCOPED_TRACE(testing::Message() << "chunk " << key.face << "," << key.ci << "," << key.cj);
        engine::Rng rng(engine::hash_ints({key.face, key.ci, key.cj}));
        Border b;
        for (int lj = -1; lj <= 16; ++lj)
            for (int lx = -1; lx <= 16; ++lx)
                for (int y = 50; y < 70; ++y) b.set(lx, lj, y, ids[rng.randi_range(0, std::size(ids) - 1)]);
        const MeshResult r = mesh(b, key, 50, 69);
        ASSERT_FALSE(r.solid.positions.empty());
        for (const int32_t k : r.solid.indices) ASSERT_TRUE(k >= 0 && size_t(k) < r.solid.positions.size());
        for (const int32_t k : r.water.indices) ASSERT_TRUE(k >= 0 && size_t(k) < r.water.positions.size());

        for (const int surface : {SOLID, WATERY}) {
            const auto& v = surface == SOLID ? r.solid.positions : r.water.positions;
            const auto& n = surface == SOLID ? r.solid.normals : r.water.normals;
            const auto& idx = surface == SOLID ? r.solid.indices : r.water.indices;
            const std::vector<Quad> qs = quads(v, n);
            for (size_t q = 0; q < qs.size(); ++q) {
                const LocalCell owner = owner_of(key, qs[q]);
                ASSERT_TRUE(owner.lx >= 0 && owner.lx < 16 && owner.lj >= 0 && owner.lj < 16);
                const int id = b.get(owner.lx, owner.lj, owner.y);
                ASSERT_NE(id, Vox::AIR);
                EXPECT_EQ(surface == WATERY, id == Vox::WATER || id == Vox::GLASS);
                const int f = face_dir(key, owner, qs[q]);
                const int* step = Mesher::NEIGH[f];
                const int nb = b.get(owner.lx + step[0], owner.lj + step[1], owner.y + step[2]);
                if (id == Vox::WATER)
                    EXPECT_EQ(nb, Vox::AIR);
                else
                    EXPECT_FALSE(Vox::is_opaque(nb) || (id == Vox::GLASS && nb == Vox::GLASS)) << id << " vs " << nb;
                // The normal points from the block's centre out through the face.
                const glm::dvec3 centre = Geom::block_center(key.face, key.ci * 16 + owner.lx,
                                                             key.cj * 16 + owner.lj, owner.y) - chunk_origin(key);
                EXPECT_GT(glm::dot(qs[q].normal, qs[q].centre() - centre), 0.0);
            }
            for (size_t t = 0; t + 2 < idx.size(); t += 3) {
                const glm::dvec3 a(v[size_t(idx[t])]), bb(v[size_t(idx[t + 1])]), c(v[size_t(idx[t + 2])]);
                EXPECT_GT(glm::dot(-glm::cross(bb - a, c - a), glm::dvec3(n[size_t(idx[t])])), 0.0);
            }
        }
        size_t glass_quads = 0;
        for (const glm::vec4& c : r.water.colors)
            if (c.a == 0.0f) ++glass_quads;
        EXPECT_EQ(r.faces.size(), r.solid.indices.size() + glass_quads / 4 * 6);
    }
}

// A closed blob of stone meshes to a closed surface: every directed edge of
// its triangles is matched by the reverse edge of a neighbouring triangle.
TEST(Mesher, blob_mesh_is_watertight) {
    Border b;
    engine::Rng rng(42);
    for (int lj = 2; lj < 14; ++lj)
        for (int lx = 2; lx < 14; ++lx)
            for (int y = 40; y < 52; ++y)
                if (rng.randf() < 0.55) b.set(lx, lj, y, rng.randf() < 0.5 ? Vox::STONE : Vox::LEAVES);
    const MeshResult r = mesh(b);
    ASSERT_FALSE(r.solid.indices.empty());
    std::map<std::array<int64_t, 6>, int> balance;
    const auto key_of = [](const glm::vec3& p) {
        return std::array<int64_t, 3>{std::llround(p.x * 1e3), std::llround(p.y * 1e3), std::llround(p.z * 1e3)};
    };
    for (size_t t = 0; t < r.solid.indices.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            const auto a = key_of(r.solid.positions[size_t(r.solid.indices[t + size_t(e)])]);
            const auto c = key_of(r.solid.positions[size_t(r.solid.indices[t + size_t((e + 1) % 3)])]);
            // Count a->b up and b->a down under one key.
            if (a < c)
                ++balance[{a[0], a[1], a[2], c[0], c[1], c[2]}];
            else
                --balance[{c[0], c[1], c[2], a[0], a[1], a[2]}];
        }
    }
    int open = 0;
    for (const auto& [edge, count] : balance)
        if (count != 0) ++open;
    EXPECT_EQ(open, 0);
}

TEST(Mesher, bad_input_gives_empty_result) {
    Mesher m1;
    const std::vector<uint8_t> short_border(Mesher::BORDER_CELLS - 1, uint8_t(Vox::STONE));
    EXPECT_TRUE(m1.build(short_border, 0, 0, 0, 0, 127, glm::dvec3(0)).empty());
    Mesher m2;
    const std::vector<uint8_t> long_border(Mesher::BORDER_CELLS + 128, uint8_t(Vox::STONE));
    EXPECT_TRUE(m2.build(long_border, 0, 0, 0, 0, 127, glm::dvec3(0)).empty());
    Mesher m3;
    EXPECT_TRUE(m3.build({}, 0, 0, 0, 0, 127, glm::dvec3(0)).empty());
    Border b = border_of({{5, 5, 60, Vox::STONE}});
    Mesher m4;
    EXPECT_TRUE(m4.build(b.cells, 6, 0, 0, 0, 127, glm::dvec3(0)).empty());
    Mesher m5;
    EXPECT_TRUE(m5.build(b.cells, -1, 0, 0, 0, 127, glm::dvec3(0)).empty());
    // Any byte anywhere, the first and last layers and the ring included:
    // never a read outside the border, every index in range, unknown ids
    // drawn with the fallback tile.
    Border noise;
    engine::Rng rng(7);
    for (uint8_t& cell : noise.cells) cell = uint8_t(rng.next_u32());
    const MeshResult r = mesh(noise);
    ASSERT_FALSE(r.solid.positions.empty());
    for (const int32_t k : r.solid.indices) ASSERT_TRUE(k >= 0 && size_t(k) < r.solid.positions.size());
    for (const int32_t k : r.water.indices) ASSERT_TRUE(k >= 0 && size_t(k) < r.water.positions.size());
    const glm::vec2 fallback(float(3.0 / 8 + 1.0 / 256), float(1.0 / 256));
    const std::vector<Quad> qs = quads(r.solid.positions, r.solid.normals);
    for (size_t q = 0; q < qs.size(); ++q) {
        const LocalCell owner = owner_of(MIDDLE, qs[q]);
        if (noise.get(owner.lx, owner.lj, owner.y) >= Vox::COUNT) {
            EXPECT_EQ(r.solid.uvs[q * 4], fallback);
        }
    }
    // Bounds outside the layers only clamp the scan.
    EXPECT_EQ(mesh(b, MIDDLE, -50, 500).solid.positions.size(), 24u);
    EXPECT_TRUE(mesh(b, MIDDLE, 200, -3).empty());
}

// The cached node directions are Geom's, bit for bit: neighbouring chunks
// share their edge nodes exactly, across face seams too.
TEST(Mesher, node_directions_equal_geom_exactly) {
    for (const ChunkKey& key : {ChunkKey{0, 0, 0}, ChunkKey{1, 271, 271}, ChunkKey{2, 135, 7}, ChunkKey{3, 19, 200},
                                ChunkKey{4, 136, 136}, ChunkKey{5, 271, 0}, ChunkKey{4, -1, 300}}) {
        SCOPED_TRACE(testing::Message() << key.face << "," << key.ci << "," << key.cj);
        const auto dirs = Mesher::node_directions(key.face, key.ci, key.cj);
        for (int nj = 0; nj < Mesher::NODES; ++nj)
            for (int ni = 0; ni < Mesher::NODES; ++ni) {
                const glm::dvec3 want = Geom::direction(key.face, key.ci * 16 + ni, key.cj * 16 + nj);
                const glm::dvec3& got = dirs[size_t(ni + nj * Mesher::NODES)];
                ASSERT_TRUE(got.x == want.x && got.y == want.y && got.z == want.z) << ni << "," << nj;
            }
    }
    EXPECT_EQ(Mesher::node_directions(6, 0, 0)[0], glm::dvec3(0.0));
}
