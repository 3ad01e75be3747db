/*
 * Checks the list of chunk keys that WantedSet::build returns for a centre chunk and a render
 * distance. A helper walks the list once and reduces it to two counts and three flags, which the
 * table test compares with the size of a full square. The second test reads the list directly: its
 * first entry, the faces it covers, and the result for an invalid centre.
 */
#include "world/wanted_set.h"

#include <set>

#include <gtest/gtest.h>

#include "planet/geom.h"

namespace {

struct Counts {
    size_t keys = 0, inner = 0;
    bool unique = true, valid = true, sorted = true;
};

Counts count(const ChunkKey& centre, int rd) {
    Counts c;
    const auto w = WantedSet::build(centre, rd);
    std::set<ChunkKey> seen;
    // Starts below zero so that a first entry with dist2 of 0 passes; equal distances in a row
    // also count as sorted.
    double last = -1.0;
    for (const WantedChunk& k : w) {
        c.unique &= seen.insert(k.key).second;
        c.valid &= Geom::valid_face(k.key.face) && k.key.ci >= 0 && k.key.ci < 272 && k.key.cj >= 0 && k.key.cj < 272;
        c.sorted &= k.dist2 >= last;
        last = k.dist2;
        c.inner += k.inner;
    }
    c.keys = w.size();
    return c;
}

}  // namespace

TEST(WantedSet, holds_the_square_at_a_face_centre_and_fewer_keys_at_seams) {
    struct Case {
        const char* what;
        ChunkKey centre;
        int rd;
        bool full;
    };
    const Case cases[] = {
        {"face centre", {4, 136, 136}, 8, true},
        {"one chunk from the edge", {4, 0, 136}, 8, false},
        {"edge of face 2", {2, 271, 100}, 8, false},
        {"corner", {4, 0, 0}, 8, false},
        {"far corner of face 5", {5, 271, 271}, 8, false},
        {"small distance", {1, 50, 60}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Counts n = count(c.centre, c.rd);
        // For rd 8 the whole square is 2 * 8 + 3 = 19 a side, 361 keys, and the inner one 17 a
        // side, 289 keys, so the outer ring is one chunk wide.
        const size_t side = size_t(2 * c.rd + 3), inner_side = size_t(2 * c.rd + 1);
        EXPECT_TRUE(n.unique);
        EXPECT_TRUE(n.valid);
        EXPECT_TRUE(n.sorted);
        if (c.full) {
            EXPECT_EQ(n.keys, side * side);
            EXPECT_EQ(n.inner, inner_side * inner_side);
        } else {
            EXPECT_LT(n.keys, side * side);
            EXPECT_LE(n.inner, inner_side * inner_side);
            // A seam folds a few offsets together, it never loses half the square.
            EXPECT_GT(n.keys, side * side * 3 / 4);
        }
    }
    EXPECT_EQ(count({4, 136, 136}, 8).keys, 361u);
    EXPECT_EQ(count({4, 136, 136}, 8).inner, 289u);
}

TEST(WantedSet, starts_at_the_player_chunk_and_crosses_the_seam_to_the_neighbour_face) {
    const auto w = WantedSet::build({4, 0, 136}, 8);
    ASSERT_FALSE(w.empty());
    EXPECT_EQ(w.front().key, (ChunkKey{4, 0, 136}));
    EXPECT_TRUE(w.front().inner);
    std::set<int> faces;
    for (const auto& k : w) faces.insert(k.key.face);
    EXPECT_EQ(faces.size(), 2u);  // face 4 and the face across its -i edge
    // A centre on face -1 gives an empty list.
    EXPECT_TRUE(WantedSet::build({-1, -1, -1}, 8).empty());
}
