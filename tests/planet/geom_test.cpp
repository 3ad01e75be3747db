/*
 * Pins down the mapping between the cube-sphere's grid and points in space. Positions go out
 * through direction, block_center or node_position and come back through locate or block_at, which
 * must land on the same column and layer. Steps past a face's edge go through wrap_column and
 * wrap_chunk, whose answers are compared with a seam table written out by hand and with distances
 * in space. The helpers at the top supply the indices, the expected images and the outside columns
 * for those loops.
 */
#include "planet/geom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

namespace {

// Column indices worth visiting on a face: both edges, their neighbours, the
// middle and a spread in between.
std::vector<int> sample_indices() {
    // 15 and 16 straddle the first chunk border, 4335 and 4336 the last one, and 2175 and 2176 the
    // face's middle.
    std::vector<int> out = {0, 1, 2, 15, 16, 2175, 2176, 4335, 4336, 4349, 4350, 4351};
    for (int k = 3; k < Geom::COLS; k += 211) out.push_back(k);
    return out;
}

// The image of the column one step past an edge, as the seam table gives it.
// edge: 0 past i = -1, 1 past i = 4352, 2 past j = -1, 3 past j = 4352;
// a is the along-edge index of the outside column.
ColumnRef seam_table(int face, int edge, int a) {
    // With 4352 columns the last index is 4351, so mirroring turns 100 into 4251. Seams whose two
    // faces count in opposite directions use m, the others a.
    const int L = Geom::COLS - 1;
    const int m = L - a;  // mirrored along-edge index
    // Four edges a face make the case number: face 0 past j = -1 is case 2, so a = 100 gives
    // column (4351, 4251) of face 3.
    switch (face * 4 + edge) {
        case 0: return {4, L, a};
        case 1: return {5, 0, a};
        case 2: return {3, L, m};
        case 3: return {2, L, a};
        case 4: return {5, L, a};
        case 5: return {4, 0, a};
        case 6: return {3, 0, a};
        case 7: return {2, 0, m};
        case 8: return {1, m, L};
        case 9: return {0, a, L};
        case 10: return {4, a, L};
        case 11: return {5, m, L};
        case 12: return {1, a, 0};
        case 13: return {0, m, 0};
        case 14: return {5, m, 0};
        case 15: return {4, a, 0};
        case 16: return {1, L, a};
        case 17: return {0, 0, a};
        case 18: return {3, a, L};
        case 19: return {2, a, 0};
        case 20: return {0, L, a};
        case 21: return {1, 0, a};
        case 22: return {3, m, 0};
        case 23: return {2, m, L};
    }
    return {};
}

// The outside column (i, j) one step past an edge at along-edge index a.
void outside_column(int edge, int a, int& i, int& j) {
    switch (edge) {
        case 0: i = -1; j = a; break;
        case 1: i = Geom::COLS; j = a; break;
        case 2: i = a; j = -1; break;
        default: i = a; j = Geom::COLS; break;
    }
}

}  // namespace

TEST(Geom, totals_and_constants) {
    EXPECT_EQ(Geom::CHUNKS_PER_SIDE, 272);
    EXPECT_EQ(6 * Geom::CHUNKS_PER_SIDE * Geom::CHUNKS_PER_SIDE, 443904);
    EXPECT_EQ(6LL * Geom::COLS * Geom::COLS, 113639424LL);
    EXPECT_NEAR(Geom::circumference(), 18849.56, 0.01);
    // This is √(2 × 3000 × 1.8) = 103.92. Adding the square of the height under the root would
    // give 103.94 and fall outside the tolerance.
    EXPECT_NEAR(Geom::horizon_distance(1.8), 103.92, 0.01);
    EXPECT_EQ(Geom::cidx(0, 0, 0), 0);
    EXPECT_EQ(Geom::cidx(15, 15, 127), Geom::CHUNK_CELLS - 1);
    EXPECT_EQ(Geom::cidx(1, 0, 0), 128);
    // Cells run up a column first, then along i, then along j: the index is (i + 16 j) × 128 + y.
    // Code that walks a chunk's bytes depends on this order.
    EXPECT_EQ(Geom::cidx(0, 1, 5), 16 * 128 + 5);
    EXPECT_DOUBLE_EQ(Geom::layer_radius(0), 2936.0);
    EXPECT_DOUBLE_EQ(Geom::layer_radius(64), 3000.0);
}

TEST(Geom, face_axes_are_right_handed) {
    for (int f = 0; f < Geom::FACES; ++f) {
        const auto ax = Geom::face_axes(f);
        const glm::dvec3 c = glm::cross(ax[1], ax[2]);
        // The first axis is the face's outward normal, and the i axis crossed with the j axis must
        // give it. A flipped sign would mirror the face's grid.
        EXPECT_EQ(c, ax[0]) << "face " << f;
        EXPECT_EQ(Geom::face_of(ax[0]), f);
    }
}

TEST(Geom, block_centre_round_trips_on_every_face) {
    const std::vector<int> idx = sample_indices();
    for (int f = 0; f < Geom::FACES; ++f)
        for (int i : idx)
            for (int j : idx)
                for (int y : {0, 1, 63, 64, 127}) {
                    // A block's centre is as far from its borders as a point can be, so rounding
                    // must not move it to a neighbour, even in the edge columns.
                    const BlockCell c = Geom::block_at(Geom::block_center(f, i, j, y));
                    ASSERT_EQ(c, (BlockCell{f, i, j, y})) << "face " << f << " i " << i << " j " << j << " y " << y;
                }
}

TEST(Geom, locate_inverts_direction) {
    for (int f = 0; f < Geom::FACES; ++f)
        for (double i : {0.001, 0.5, 100.25, 2176.0, 4351.5, 4351.999})
            for (double j : {0.001, 7.75, 2176.0, 4000.125, 4351.999}) {
                // Layer 0 starts at radius 2936, so 3010.25 is 74.25 layers up, which is layer 74,
                // and 10.25 m above the radius of 3000. The indices stay 0.001 or more inside the
                // face, so the point cannot fall to the neighbour.
                const GeomLocation l = Geom::locate(Geom::direction(f, i, j) * 3010.25);
                EXPECT_EQ(l.face, f);
                EXPECT_NEAR(l.i, i, 1e-6);
                EXPECT_NEAR(l.j, j, 1e-6);
                EXPECT_EQ(l.y, 74);
                EXPECT_NEAR(l.height, 10.25, 1e-9);
            }
}

TEST(Geom, locate_special_points) {
    // The planet's centre has no direction, so it gets fixed answers: layer 0, not the -2936 that
    // the radius alone would give, while the height stays the true -3000.
    const GeomLocation o = Geom::locate(glm::dvec3(0.0));
    EXPECT_EQ(o.face, 0);
    EXPECT_EQ(o.i, 0.0);
    EXPECT_EQ(o.j, 0.0);
    EXPECT_EQ(o.y, 0);
    EXPECT_EQ(o.height, -3000.0);
    // Layers are not limited to 0 to 127: 5000 - 2936 = 2064 and 100 - 2936 = -2836. A caller must
    // check the range before using y as a cell index.
    EXPECT_EQ(Geom::locate(glm::dvec3(0.0, 0.0, 5000.0)).y, 2064);
    EXPECT_EQ(Geom::locate(glm::dvec3(0.0, 0.0, 100.0)).y, -2836);
    // block_at clamps the columns but never the layer.
    const BlockCell far = Geom::block_at(glm::dvec3(0.0, 0.0, 5000.0));
    EXPECT_EQ(far.y, 2064);
    EXPECT_EQ(far.face, Geom::FACE_PZ);
}

TEST(Geom, face_of_ties_go_to_the_earlier_axis) {
    EXPECT_EQ(Geom::face_of({1, 1, 0}), Geom::FACE_PX);
    EXPECT_EQ(Geom::face_of({0, 1, 1}), Geom::FACE_PY);
    EXPECT_EQ(Geom::face_of({1, 1, 1}), Geom::FACE_PX);
    // The tie picks the axis first and the sign after, so x wins over y and its negative sign
    // gives FACE_NX.
    EXPECT_EQ(Geom::face_of({-1, 1, 0}), Geom::FACE_NX);
    EXPECT_EQ(Geom::face_of({0, 0, 0}), Geom::FACE_NX);
    EXPECT_EQ(Geom::face_of({0, 0, -2}), Geom::FACE_NZ);
}

TEST(Geom, block_sizes) {
    // Columns divide a face by equal angles, so along its middle line each block is 90° / 4352 of
    // a circle of radius 3000, or 1.083 m.
    for (int i = 0; i <= 4350; i += 7) EXPECT_NEAR(Geom::block_size_at(Geom::FACE_PZ, i, 2176), 1.083, 0.0005) << i;
    EXPECT_NEAR(Geom::block_size_at(Geom::FACE_PZ, 1, 1), 1.021, 0.0005);
    // In the middle of an edge the size shrinks by √2: 1.083 / 1.414 = 0.766.
    EXPECT_NEAR(Geom::block_size_at(Geom::FACE_PZ, 2176, 0), 0.766, 0.0005);
}

TEST(Geom, columns_are_radial) {
    for (int f = 0; f < Geom::FACES; ++f) {
        const glm::dvec3 a = glm::normalize(Geom::node_position(f, 13.0, 4000.0, 0));
        const glm::dvec3 b = glm::normalize(Geom::node_position(f, 13.0, 4000.0, 127));
        // Layers 0 and 127 of a grid node share one direction, so a column's walls run straight up
        // from the centre. The outer length is 2936 + 127 = 3063.
        EXPECT_NEAR(glm::length(a - b), 0.0, 1e-12);
        EXPECT_NEAR(glm::length(Geom::node_position(f, 13.0, 4000.0, 127)), 3063.0, 1e-9);
    }
}

TEST(Geom, grid_axes_are_orthonormal_and_follow_the_grid) {
    for (int f = 0; f < Geom::FACES; ++f)
        for (double i : {0.0, 1000.5, 4352.0})
            for (double j : {0.0, 2176.0, 4000.0}) {
                // Away from a face's middle lines the grid's own i and j directions are not
                // perpendicular, so orthonormal axes cannot follow both exactly. The checks below
                // therefore ask only for a positive component along each.
                const auto ax = Geom::grid_axes(f, i, j);
                EXPECT_NEAR(glm::dot(ax[0], ax[1]), 0.0, 1e-12);
                EXPECT_NEAR(glm::dot(ax[0], ax[2]), 0.0, 1e-12);
                EXPECT_NEAR(glm::dot(ax[1], ax[2]), 0.0, 1e-12);
                EXPECT_NEAR(glm::length(ax[0]), 1.0, 1e-12);
                EXPECT_NEAR(glm::length(ax[1]), 1.0, 1e-12);
                // One column further along i or j moves along that axis.
                const glm::dvec3 di = Geom::direction(f, i + 0.01, j) - Geom::direction(f, i, j);
                const glm::dvec3 dj = Geom::direction(f, i, j + 0.01) - Geom::direction(f, i, j);
                EXPECT_GT(glm::dot(di, ax[0]), 0.0);
                EXPECT_GT(glm::dot(dj, ax[1]), 0.0);
            }
}

TEST(Geom, wrap_column_named_cases) {
    struct Case { int face, i, j; ColumnRef want; };
    const Case cases[] = {
        {0, -1, 0, {4, 4351, 0}},
        {0, 4352, 100, {5, 0, 100}},
        {0, 100, -1, {3, 4351, 4251}},
        {0, -1, -1, {3, 4351, 4351}},
        {0, 17, 33, {0, 17, 33}},
        {0, 0, 4351, {0, 0, 4351}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.face << " " << c.i << " " << c.j);
        EXPECT_EQ(Geom::wrap_column(c.face, c.i, c.j), c.want);
    }
}

TEST(Geom, wrap_column_follows_the_seam_table_on_every_edge) {
    double largest_gap = 0.0;
    for (int f = 0; f < Geom::FACES; ++f)
        for (int edge = 0; edge < 4; ++edge)
            for (int a = 0; a < Geom::COLS; ++a) {
                int i = 0, j = 0;
                outside_column(edge, a, i, j);
                const ColumnRef got = Geom::wrap_column(f, i, j);
                // The table is exact, so a wrong mirror or a swapped axis fails here even near the
                // middle of an edge, where a and m are almost equal and the distance check below
                // could miss it.
                ASSERT_EQ(got, seam_table(f, edge, a)) << "face " << f << " edge " << edge << " a " << a;
                // The image lies beside the outside column's true place.
                const glm::dvec3 want_pos = Geom::direction(f, i + 0.5, j + 0.5) * Geom::RADIUS;
                const glm::dvec3 got_pos = Geom::direction(got.face, got.i + 0.5, got.j + 0.5) * Geom::RADIUS;
                ASSERT_LT(glm::length(got_pos - want_pos), 2.0);
                largest_gap = std::max(largest_gap, glm::length(got_pos - want_pos));
            }
    // Past an edge, the continued grid of one face and the neighbour's own grid do not quite
    // coincide. The worst mismatch must be about half a metre, so code that crosses a seam cannot
    // expect exact positions.
    EXPECT_NEAR(largest_gap, 0.5, 0.1);
}

TEST(Geom, stepping_back_over_a_seam_returns_to_the_edge_column) {
    for (int f = 0; f < Geom::FACES; ++f)
        for (int edge = 0; edge < 4; ++edge)
            for (int a : sample_indices()) {
                int i = 0, j = 0;
                outside_column(edge, a, i, j);
                const ColumnRef img = Geom::wrap_column(f, i, j);
                const ColumnRef inside{f, edge == 0 ? 0 : edge == 1 ? 4351 : a, edge == 2 ? 0 : edge == 3 ? 4351 : a};
                // The axes can turn at a seam, so the way back need not be the opposite step. From
                // face 0, (100, -1) leads to (4351, 4251) on face 3, and there i + 1 returns to
                // (100, 0). Exactly one of the four steps must do so.
                int back = 0;
                const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
                for (const auto& s : steps)
                    if (Geom::wrap_column(img.face, img.i + s[0], img.j + s[1]) == inside) ++back;
                EXPECT_EQ(back, 1) << "face " << f << " edge " << edge << " a " << a;
            }
}

TEST(Geom, wrap_column_past_a_corner_lands_on_a_corner_column) {
    for (int f = 0; f < Geom::FACES; ++f)
        for (int i : {-1, 4352})
            for (int j : {-1, 4352}) {
                const ColumnRef c = Geom::wrap_column(f, i, j);
                // Only three faces meet at a corner, so a column diagonally past it has no true
                // counterpart. The rule is just that the answer is a corner column of another
                // face.
                EXPECT_NE(c.face, f);
                EXPECT_TRUE(c.i == 0 || c.i == 4351) << f << " " << i << " " << j;
                EXPECT_TRUE(c.j == 0 || c.j == 4351) << f << " " << i << " " << j;
            }
}

TEST(Geom, wrap_chunk_named_cases) {
    EXPECT_EQ(Geom::wrap_chunk(0, -1, 0), (ChunkKey{4, 271, 0}));
    // The row is 1, not 0: the chunk's centre column is projected from beyond the edge and lands
    // one chunk nearer the middle.
    EXPECT_EQ(Geom::wrap_chunk(0, 272, 0), (ChunkKey{5, 0, 1}));
    EXPECT_EQ(Geom::wrap_chunk(3, 5, 9), (ChunkKey{3, 5, 9}));
    // Far outside the face: still a chunk of some face, never out of range.
    for (int ci : {-100000, -300, 600, 2000000000})
        for (int cj : {-2000000000, -1, 136, 272, 99999}) {
            // 2000000000 chunks are 32000000000 columns, more than a 32-bit int holds, so such
            // input must still end in range without relying on a plain int product.
            const ChunkKey k = Geom::wrap_chunk(2, ci, cj);
            EXPECT_TRUE(Geom::valid_face(k.face));
            EXPECT_GE(k.ci, 0);
            EXPECT_LT(k.ci, 272);
            EXPECT_GE(k.cj, 0);
            EXPECT_LT(k.cj, 272);
        }
}

// wrap_chunk carries the chunk's centre column, which lies 7.5 or 8.5 columns
// past the edge; near the low end of a past-271 edge the projection draws it
// one chunk toward the edge's middle.
TEST(Geom, wrap_chunk_agrees_with_wrap_column_on_every_edge) {
    const int L = Geom::CHUNKS_PER_SIDE - 1;
    for (int f = 0; f < Geom::FACES; ++f)
        for (int edge = 0; edge < 4; ++edge)
            for (int a = 0; a <= L; ++a) {
                const int ci = edge == 0 ? -1 : edge == 1 ? 272 : a;
                const int cj = edge == 2 ? -1 : edge == 3 ? 272 : a;
                const ChunkKey got = Geom::wrap_chunk(f, ci, cj);
                // The chunk holds the carried centre column.
                const ColumnRef c = Geom::wrap_column(f, ci * 16 + 8, cj * 16 + 8);
                ASSERT_EQ(got, (ChunkKey{c.face, c.i / 16, c.j / 16}));
                // Chunk-level image from the column table.
                const ColumnRef t = seam_table(f, edge, a * 16 + 8);
                // Mirrored seams work out at chunk level too: 4351 - (16a + 8) = 16 × (271 - a) +
                // 7, which divides down to chunk 271 - a.
                ChunkKey table{t.face, t.i / 16, t.j / 16};
                const bool past_high = edge == 1 || edge == 3;
                if (past_high && a < 42) {
                    // One chunk nearer the middle of the edge, along the edge.
                    const int dci = got.ci - table.ci, dcj = got.cj - table.cj;
                    EXPECT_EQ(std::abs(dci) + std::abs(dcj), 1) << "face " << f << " edge " << edge << " a " << a;
                    // For face 0 past i = 271 with a = 0, the table says chunk (0, 0) and the
                    // projection (0, 1). Measured from column 2176 that is 2168 + 2152 = 4320
                    // against 2168 + 2168 = 4336, so the shift is toward the middle.
                    EXPECT_LT(std::abs(got.ci * 16 + 8 - 2176) + std::abs(got.cj * 16 + 8 - 2176),
                              std::abs(table.ci * 16 + 8 - 2176) + std::abs(table.cj * 16 + 8 - 2176));
                } else {
                    EXPECT_EQ(got, table) << "face " << f << " edge " << edge << " a " << a;
                }
            }
}

TEST(Geom, invalid_face_gives_silent_values) {
    // A bad face raises no error: direction gives the zero vector, and the wrap functions hand
    // back their input, even with i = -1. A caller has to check the face itself, as with
    // valid_face.
    EXPECT_EQ(Geom::direction(6, 1, 1), glm::dvec3(0.0));
    EXPECT_EQ(Geom::direction(-1, 1, 1), glm::dvec3(0.0));
    EXPECT_EQ(Geom::wrap_column(7, -1, 3), (ColumnRef{7, -1, 3}));
    EXPECT_EQ(Geom::wrap_chunk(-2, 300, 3), (ChunkKey{-2, 300, 3}));
}
