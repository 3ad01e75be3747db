/*
 * Drives the scanner through a block lookup function, so no world is needed. The first test calls
 * the static scan once for each small ore layout and checks which find wins. The second checks the
 * beep curve at two distances, then calls update for 600 frames and infers the searches from how
 * often the lookup was read. The frames must share one scanner, since its timers and last find
 * carry over between calls.
 */
#include "player/ore_scanner.h"

#include <cmath>
#include <map>
#include <tuple>

#include <gtest/gtest.h>

#include "planet/vox.h"

namespace {
// A few ore cells around a hero at (face 0, 100, 100, 60); everything else stone.
struct Cells {
    std::map<std::tuple<int, int, int>, int> ore;
    // Grows by one on each lookup; a change across an update means that frame searched.
    int reads = 0;
    OreScanner::BlockAt fn() {
        return [this](int, int i, int j, int y) {
            ++reads;
            // Keys are offsets from HERO, so block (103, 104, 60) is looked up as (3, 4, 0). The
            // face is ignored.
            auto it = ore.find({i - 100, j - 100, y - 60});
            return it == ore.end() ? int(Vox::STONE) : it->second;
        };
    }
};
const BlockCell HERO{0, 100, 100, 60};
}  // namespace

TEST(OreScanner, finds_the_nearest_ore_within_five_cells_first_in_loop_order) {
    struct Case {
        const char* name;
        std::map<std::tuple<int, int, int>, int> ore;  // (di, dj, dy)
        int want_ore;
        double want_dist;
    };
    // The range includes its limit: (3, 4, 0) gives sqrt(9 + 16) = 5.0 and is found, while (5, 5,
    // 5) is about 8.66 away.
    const Case cases[] = {
        {"(3, 4, 0) at exactly 5.0", {{{3, 4, 0}, Vox::IRON_ORE}}, Vox::IRON_ORE, 5.0},
        {"(5, 5, 5) is too far", {{{5, 5, 5}, Vox::GOLD_ORE}}, -1, 0.0},
        {"nearest wins", {{{0, 0, 3}, Vox::GOLD_ORE}, {{1, 1, 0}, Vox::DIAMOND_ORE}}, Vox::DIAMOND_ORE, std::sqrt(2.0)},
        // Equal distance: lower dy first.
        {"tie by dy", {{{0, 2, 0}, Vox::COPPER_ORE}, {{0, 0, -2}, Vox::IRON_ORE}}, Vox::IRON_ORE, 2.0},
        // Equal distance and dy: lower dj, then lower di.
        {"tie by dj", {{{0, 2, 0}, Vox::COPPER_ORE}, {{0, -2, 0}, Vox::GOLD_ORE}}, Vox::GOLD_ORE, 2.0},
        {"tie by di", {{{2, 0, 0}, Vox::COPPER_ORE}, {{-2, 0, 0}, Vox::IRON_ORE}}, Vox::IRON_ORE, 2.0},
        {"not an ore", {{{1, 0, 0}, Vox::GRASS}}, -1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cells cells;
        cells.ore = c.ore;
        const std::optional<OreFind> f = OreScanner::scan(HERO, cells.fn());
        if (c.want_ore < 0) {
            EXPECT_FALSE(f);
            continue;
        }
        ASSERT_TRUE(f);
        EXPECT_EQ(f->ore, c.want_ore);
        EXPECT_DOUBLE_EQ(f->dist, c.want_dist);
    }
}

TEST(OreScanner, beeps_faster_and_louder_when_near_and_searches_every_0_3_s) {
    EXPECT_DOUBLE_EQ(OreScanner::beep_period(5.0), 1.4);
    EXPECT_DOUBLE_EQ(OreScanner::beep_db(5.0), -22.0);
    EXPECT_NEAR(OreScanner::beep_period(1.0), 0.28, 0.005);
    EXPECT_NEAR(OreScanner::beep_db(1.0), -1.9, 0.05);

    Cells cells;
    cells.ore = {{{3, 4, 0}, Vox::IRON_ORE}};
    OreScanner scanner;
    int beeps = 0, refreshes = 0, searches = 0;
    for (int k = 0; k < 600; ++k) {  // 10 s at 60 frames a second
        const int before = cells.reads;
        const OreScanner::Frame f = scanner.update(1.0 / 60.0, HERO, cells.fn());
        searches += cells.reads != before;
        beeps += f.beep;
        refreshes += f.refresh_view;
    }
    EXPECT_EQ(refreshes, 1) << "the view refreshes when the ore changes, not every search";
    EXPECT_NEAR(searches, 10.0 / 0.3, 1.5);
    // Beeps fall at about 0, 1.4, 2.8 and so on to 9.8 s, which makes eight within 10 s.
    EXPECT_EQ(beeps, 8) << "one at once, then every 1.4 s";
    // The first clear has a find to drop and reports it; the second has nothing left.
    EXPECT_TRUE(scanner.clear());
    EXPECT_FALSE(scanner.clear());
}
