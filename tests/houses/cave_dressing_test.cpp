// The dressing of one chunk's dug tunnels, on a chunk of solid stone with a
// dug corridor and side pockets: what is dressed, when, and how much.
#include <algorithm>
#include <set>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "houses/cave_dressing.h"
#include "planet/geom.h"
#include "planet/vox.h"

namespace {

struct StoneChunk {
    ChunkKey key{4, 100, 100};
    int surface = 70;
    std::vector<uint8_t> data = std::vector<uint8_t>(Geom::CHUNK_CELLS, Vox::AIR);
    EditJournal::ChunkEdits edits;
    CaveJournal::Cells dug, torn;
    double now = 2.0;

    StoneChunk() {
        for (int lx = 0; lx < 16; ++lx)
            for (int lj = 0; lj < 16; ++lj)
                for (int y = 0; y < surface; ++y) data[size_t(Geom::cidx(lx, lj, y))] = Vox::STONE;
    }
    GridCell cell(int lx, int lj, int y) const { return {key.face, key.ci * 16 + lx, key.cj * 16 + lj, y}; }
    // Dug on day `day`: air in the data, air in the journal, its day in the age journal.
    void dig(int lx, int lj, int y, double day = 0.0) {
        data[size_t(Geom::cidx(lx, lj, y))] = Vox::AIR;
        edits[Geom::cidx(lx, lj, y)] = Vox::AIR;
        dug[cell(lx, lj, y)] = day;
    }
    // A corridor along lx at lj = 8 with a one-cell pocket on each side every other column.
    void corridor(int y, double day = 0.0) {
        for (int lx = 1; lx <= 14; ++lx) {
            dig(lx, 8, y, day);
            if (lx % 2 == 0) {
                dig(lx, 7, y, day);
                dig(lx, 9, y, day);
            }
        }
    }
    CaveDressing build() const { return build_cave_dressing(input()); }
    CaveDressInput input() const {
        CaveDressInput in;
        in.key = key;
        in.data = data.data();
        in.edits = &edits;
        in.dug = &dug;
        in.torn = &torn;
        in.now = now;
        const int s = surface;
        in.surface_layer = [s](const glm::dvec3&) { return s; };
        in.block = [s](int, int, int, int y) { return y >= 0 && y < s ? Vox::STONE : Vox::AIR; };
        return in;
    }
};

int meshes(const CaveDressing& d) {
    return int(std::count_if(d.surfaces.begin(), d.surfaces.end(), [](const auto& s) { return !s.vertices.empty(); }));
}

}  // namespace

TEST(CaveDressing, an_aged_tunnel_gets_webs_puddles_and_growth_in_at_most_four_meshes) {
    StoneChunk c;
    c.corridor(50);
    const CaveDressing d = c.build();
    EXPECT_FALSE(d.webs.empty());
    EXPECT_FALSE(d.puddles.empty());
    EXPECT_LE(d.puddles.size(), size_t(CaveDressing::MAX_PUDDLES));
    EXPECT_GT(d.features[size_t(CaveSurface::LIT)] + d.features[size_t(CaveSurface::GLOW)], 0);
    EXPECT_LE(meshes(d), 4);
    for (size_t s = 0; s < d.surfaces.size(); ++s)
        EXPECT_EQ(d.surfaces[s].vertices.empty(), d.features[s] == 0) << "a mesh only for a kind that got a feature";
    // Every dressed cell is a dug one; a puddle cell gives no floor point, so
    // nothing grows and no beetle walks in it.
    for (const GridCell& w : d.webs) EXPECT_TRUE(c.dug.count(w));
    for (const GridCell& p : d.puddles) {
        const glm::dvec3 floor = Geom::block_center(p.face, p.i, p.j, p.y) * (1.0 - 0.5 / Geom::layer_radius(p.y));
        for (const glm::dvec3& f : d.floors) EXPECT_GT(glm::distance(f, floor), 0.1);
    }
    EXPECT_EQ(d.puddle_points.size(), d.puddles.size());
    // Rebuilt without a change, it is the same geometry.
    const CaveDressing again = c.build();
    for (size_t s = 0; s < d.surfaces.size(); ++s) EXPECT_EQ(again.surfaces[s].vertices, d.surfaces[s].vertices);
}

TEST(CaveDressing, young_refilled_shallow_and_undug_cells_stay_bare) {
    struct Case {
        const char* what;
        void (*set)(StoneChunk&);
    };
    const Case cases[] = {
        {"younger than a game day", [](StoneChunk& c) { c.now = 0.99; }},
        {"dug after the clock went back", [](StoneChunk& c) {
             for (auto& [cell, day] : c.dug) day = 5.0;
             c.now = 5.5;
         }},
        {"filled again since", [](StoneChunk& c) {
             for (auto& [idx, blk] : c.edits) c.data[size_t(idx)] = Vox::STONE;
         }},
        {"one layer under the surface", [](StoneChunk& c) { c.surface = 51; }},
        {"a natural cave: no journal entries", [](StoneChunk& c) { c.edits.clear(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        StoneChunk c;
        c.corridor(50);
        k.set(c);
        EXPECT_TRUE(c.build().empty());
    }
    // Layers 0 and 1 are never dressed, however old.
    StoneChunk low;
    low.corridor(1);
    EXPECT_TRUE(low.build().empty());
    // A cell without an age record counts as old.
    StoneChunk unrecorded;
    unrecorded.corridor(50);
    unrecorded.dug.clear();
    EXPECT_FALSE(unrecorded.build().empty());
}

TEST(CaveDressing, a_torn_web_grows_back_after_a_game_day) {
    StoneChunk c;
    c.corridor(50);
    const std::vector<GridCell> webs = c.build().webs;
    ASSERT_FALSE(webs.empty());
    const GridCell w = webs.front();
    c.torn[w] = c.now - 0.5;
    const CaveDressing torn = c.build();
    EXPECT_EQ(std::count(torn.webs.begin(), torn.webs.end(), w), 0);
    EXPECT_EQ(torn.webs.size() + 1, webs.size());
    c.torn[w] = c.now - 1.0;
    const CaveDressing grown = c.build();
    EXPECT_EQ(std::count(grown.webs.begin(), grown.webs.end(), w), 1);
}

TEST(CaveDressing, puddles_need_depth_five_and_a_chunk_holds_four) {
    StoneChunk shallow;
    shallow.surface = 54;  // the corridor at depth 4
    shallow.corridor(50);
    const CaveDressing d = shallow.build();
    EXPECT_TRUE(d.puddles.empty());
    EXPECT_FALSE(d.floors.empty());
    // Many dead ends: still four puddles, the rest floor cells.
    StoneChunk many;
    for (int y : {20, 30, 40, 50}) many.corridor(y);
    const CaveDressing m = many.build();
    EXPECT_EQ(m.puddles.size(), size_t(CaveDressing::MAX_PUDDLES));
    EXPECT_LE(m.puddle_points.size(), size_t(CaveDressing::MAX_PUDDLES));
}

// A record dressed over and over keeps only its arrays' room: what a bigger
// chunk left in it never shows through in the next one, nor in an empty one.
TEST(CaveDressing, a_reused_record_holds_what_a_fresh_one_does) {
    const auto same = [](const CaveDressing& a, const CaveDressing& b) {
        EXPECT_EQ(a.origin, b.origin);
        EXPECT_EQ(a.features, b.features);
        EXPECT_EQ(a.webs, b.webs);
        EXPECT_EQ(a.puddles, b.puddles);
        EXPECT_EQ(a.floors, b.floors);
        EXPECT_EQ(a.puddle_points, b.puddle_points);
        for (size_t s = 0; s < a.surfaces.size(); ++s) {
            SCOPED_TRACE(s);
            EXPECT_EQ(a.surfaces[s].vertices, b.surfaces[s].vertices);
            EXPECT_EQ(a.surfaces[s].normals, b.surfaces[s].normals);
            EXPECT_EQ(a.surfaces[s].uvs, b.surfaces[s].uvs);
            EXPECT_EQ(a.surfaces[s].colors, b.surfaces[s].colors);
            EXPECT_EQ(a.surfaces[s].indices, b.surfaces[s].indices);
        }
    };
    StoneChunk big;
    for (int y = 20; y <= 60; y += 4) big.corridor(y);
    StoneChunk small;
    small.key = {2, 40, 41};
    small.corridor(50);
    StoneChunk bare;  // nothing dug: nothing dressed

    CaveDressing reused;
    build_cave_dressing(big.input(), reused);
    ASSERT_GT(reused.surfaces[size_t(CaveSurface::GLOW)].vertices.size(),
              small.build().surfaces[size_t(CaveSurface::GLOW)].vertices.size());
    build_cave_dressing(small.input(), reused);
    same(reused, small.build());
    build_cave_dressing(bare.input(), reused);
    same(reused, bare.build());
    EXPECT_TRUE(reused.empty());
    build_cave_dressing(big.input(), reused);
    same(reused, big.build());
}
