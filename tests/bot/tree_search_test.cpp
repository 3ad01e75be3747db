// The tree look's radius: each look that found nothing widens the next one,
// up to the widest; an apple look keeps its own radius; a felled tree starts
// small again. The trunks of the looks are remembered for a look that finds
// none.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "bot/tree_search.h"
#include "planet/geom.h"
#include "planet/vox.h"

namespace {

// Flat stone up to layer 29; trunks of five logs under a leaf. Columns from
// `unloaded_from` on read as nothing, as a chunk not loaded does; columns
// from `hill_from` on stand `rise` layers higher (lower when negative).
struct Wood {
    std::set<std::tuple<int, int>> trunks;
    int unloaded_from = 1 << 30;
    int hill_from = 1 << 30;
    int rise = 0;
    int read(int, int i, int j, int y) const {
        if (i >= unloaded_from) return Vox::AIR;
        const int ground = i >= hill_from ? 30 + rise : 30;
        if (y < ground) return Vox::STONE;
        if (!trunks.contains({i, j})) return Vox::AIR;
        return y < ground + 5 ? Vox::LOG : y == ground + 5 ? Vox::LEAVES : Vox::AIR;
    }
};

void look_round(TreeSearch& look, const Wood& wood, const GridCell& base, bool apple = false) {
    look.begin(base, apple);
    const auto read = [&wood](int f, int i, int j, int y) { return wood.read(f, i, j, y); };
    while (!look.scanned()) look.scan(read, [](const GridCell&) { return true; });
}

glm::dvec3 at(const GridCell& c) { return Geom::block_center(c.face, c.i, c.j, c.y); }

}  // namespace

TEST(TreeSearch, failed_looks_widen_the_next_up_to_the_widest_and_a_hit_starts_small_again) {
    struct Case {
        const char* what;
        int misses;
        bool apple;
        bool hit;
        int want_r;
    };
    const Case cases[] = {
        {"the first look", 0, false, false, TreeSearch::R},
        {"after one miss", 1, false, false, 30},
        {"after three misses", 3, false, false, TreeSearch::R_MAX},
        {"never past the widest", 9, false, false, TreeSearch::R_MAX},
        {"an apple look", 3, true, false, TreeSearch::APPLE_R},
        {"a hit after misses", 3, false, true, TreeSearch::R},
    };
    const GridCell base{1, 40, 50, 30};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TreeSearch look;
        for (int k = 0; k < c.misses; ++k) look.miss();
        if (c.hit) look.hit();
        look.begin(base, c.apple);
        EXPECT_EQ(look.radius(), c.want_r);
        EXPECT_EQ(look.base(), base);
        EXPECT_FALSE(look.scanned());
        EXPECT_TRUE(look.found().empty());
    }
}

TEST(TreeSearch, trunks_seen_from_elsewhere_are_remembered_and_a_look_over_their_ground_forgets_the_gone_ones) {
    const int f = 4;
    const GridCell home{f, 2000, 2000, 30}, wood_a{f, 2100, 2000, 30}, wood_b{f, 2000, 1890, 30};
    const GridCell a1{f, 2105, 2003, 30}, a2{f, 2098, 1995, 30}, b1{f, 2002, 1885, 30};
    Wood wood;
    for (const GridCell& t : {a1, a2, b1}) wood.trunks.insert({t.i, t.j});
    TreeSearch look;
    for (int k = 0; k < 3; ++k) look.miss();  // every look is as wide as it gets

    look_round(look, wood, wood_a);
    look_round(look, wood, wood_b);
    look_round(look, wood, home);
    EXPECT_TRUE(look.found().empty()) << "no tree within reach of home";
    ASSERT_EQ(look.seen().size(), 3u) << "the woods of both earlier looks are remembered";
    const auto any = [](const GridCell&) { return true; };
    EXPECT_EQ(look.nearest_seen(at(home), any), std::optional<GridCell>(a2));
    EXPECT_EQ(look.nearest_seen(at(wood_b), any), std::optional<GridCell>(b1));
    EXPECT_EQ(look.nearest_seen(at(home), [&](const GridCell& t) { return t != a2; }), std::optional<GridCell>(a1))
        << "a trunk the caller no longer takes is passed over";

    // A look over wood A while its ground is not loaded saw nothing there: it
    // forgets nothing.
    wood.unloaded_from = 2090;
    look_round(look, wood, wood_a);
    EXPECT_EQ(look.seen().size(), 3u);
    wood.unloaded_from = 1 << 30;

    // Somebody felled a1: the next look over wood A forgets it and keeps B's.
    wood.trunks.erase({a1.i, a1.j});
    look_round(look, wood, wood_a);
    EXPECT_EQ(std::set<GridCell>(look.seen().begin(), look.seen().end()), (std::set<GridCell>{a2, b1}));

    // An apple look over wood B (none there is an apple tree) says nothing of its trees.
    look.begin(wood_b, true);
    const auto read = [&wood](int fc, int i, int j, int y) { return wood.read(fc, i, j, y); };
    while (!look.scanned()) look.scan(read, [](const GridCell&) { return false; });
    EXPECT_EQ(look.seen().size(), 2u);

    // A felled trunk is forgotten at once.
    look.forget(b1);
    EXPECT_EQ(look.seen(), std::vector<GridCell>{a2});
    look.forget(a2);
    EXPECT_EQ(look.nearest_seen(at(home), any), std::nullopt);
}

// A wood up a hill (or down in a dip), seen from its own ground, is out of
// the layers a look from the bot's ground reads: that look did not see it,
// so it forgets none of it, while a wood within its layers that is gone is
// forgotten. A farmer coming back for more wood turned round half-way when
// its look from the valley forgot the wood on the hill it had felled in.
TEST(TreeSearch, a_look_forgets_only_the_trunks_within_the_layers_it_reads) {
    struct Case {
        const char* what;
        int rise;
        bool felled;
        bool kept;
    };
    const Case cases[] = {
        {"up a hill past the look's layers", 12, false, true},
        {"down a dip past the look's layers", -11, false, true},
        {"felled on the highest layer the look reads", 11, true, false},
        {"felled on the lowest layer the look reads", -10, true, false},
        {"standing on the highest layer the look reads", 11, false, true},
    };
    const int f = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GridCell valley{f, 2000, 2000, 30}, hill{f, 2040, 2000, 30 + c.rise};
        const GridCell trunk{f, 2042, 2003, 30 + c.rise};
        Wood wood;
        wood.hill_from = 2030;
        wood.rise = c.rise;
        wood.trunks.insert({trunk.i, trunk.j});
        TreeSearch look;
        for (int k = 0; k < 3; ++k) look.miss();
        look_round(look, wood, hill);
        ASSERT_EQ(look.seen(), std::vector<GridCell>{trunk});
        if (c.felled) wood.trunks.clear();
        look_round(look, wood, valley);
        EXPECT_EQ(look.seen().size(), c.kept ? 1u : 0u);
    }
}
