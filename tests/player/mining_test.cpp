/*
 * These tests drive the mining code by hand, one mine_step per 0.01 s frame, against the fake
 * world, hero and effects of a HandScene. Usually a test puts a tool in the hand, aim_down_at sets
 * a block and points at it, and hold_on keeps the control pressed. What happened is then read from
 * the fakes: effect counters give the times of hits and breaks, while the bag, wear, notices and
 * cells show the results.
 */
#include "player/mining.h"

#include <set>

#include <gtest/gtest.h>

#include "hand_fixture.h"
#include "items/items.h"

namespace {

constexpr double DT = 0.01;  // the fake clock's frame

// Times in seconds within one hold; broke_at stays at -1 when no break effect was seen.
struct Held {
    std::vector<double> hits;
    double broke_at = -1.0;
};

// Holds the control on the aimed block; times count from the first frame.
Held hold_on(HandScene& s, double seconds) {
    Held out;
    // Adding 0.5 before the cut rounds to the nearest frame, so a quotient a hair below 130 still
    // gives 130.
    const int frames = int(seconds / DT + 0.5);
    // The first step is at time 0 and the last one is included, so a hold of 1.0 s makes 101
    // steps.
    for (int k = 0; k <= frames; ++k) {
        // The effect counters run on over the whole scene, so each frame compares them with their
        // values just before the step.
        const int hits = s.fx.hits, breaks = s.fx.breaks;
        s.mining.mine_step(DT);
        if (s.fx.hits > hits) out.hits.push_back(k * DT);
        if (s.fx.breaks > breaks) {
            out.broke_at = k * DT;
            // Stopping here keeps later steps from disturbing the state right after the break,
            // which the tests look at.
            break;
        }
    }
    return out;
}

// Writes the cell directly, so it can be called again to put back a block that was dug out. The
// second cell given to aim is the one above, as if the block were struck from the top.
void aim_down_at(HandScene& s, int block) {
    const BlockCell c = cell_at(0, 1, GROUND_Y);
    s.world.cells[c] = block;
    s.aim(c, cell_at(0, 1, GROUND_Y + 1));
}

}  // namespace

// The time is hardness divided by speed. The sharp stone digs stone at 1.25 in 1.76 s, so the
// hardness is 2.2; the stone pick's 0.88 s then means a speed of 2.5.
TEST(Mining, dig_times_follow_hardness_over_the_tool_speed) {
    // A tool of -1 is the bare hand, and a drop of AIR means that nothing enters the bag.
    struct Case {
        int block, tool;
        double seconds;
        int drop;
    };
    const Case cases[] = {
        {Vox::STONE, Items::PICK_STONE, 0.88, Vox::COBBLE},
        {Vox::STONE, Items::SHARP_STONE, 1.76, Vox::COBBLE},  // its second kind, 1.25
        {Vox::STONE, Items::PICK_IRON, 0.4, Vox::COBBLE},
        {Vox::LOG, Items::SHARP_STONE, 1.5, Vox::LOG},
        {Vox::LOG_J, Items::AXE_WOOD, 0.96, Vox::LOG},
        {Vox::TABLE, Items::AXE_WOOD, 0.72, Vox::TABLE},
        {Vox::TABLE, Items::PICK_STONE, 1.8, Vox::TABLE},  // a pick does not fit wood
        {Vox::LEAVES, -1, 0.2, Vox::AIR},
        {Vox::GRASS, Items::SHOVEL_WOOD, 0.2, Vox::DIRT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Vox::name(c.block) << " with " << c.tool);
        HandScene s;
        if (c.tool >= 0) s.hold(c.tool);
        aim_down_at(s, c.block);
        // Three seconds outlast the slowest case, 1.8 s. A time of 0.88 s takes 88 steps, and the
        // 88th is at 0.87 because counting starts at 0.
        const Held h = hold_on(s, 3.0);
        // The frame whose progress reaches the need breaks it.
        EXPECT_NEAR(h.broke_at, c.seconds - DT, DT * 1.01);
        EXPECT_EQ(s.world.get_block(s.hero.aimed->block), Vox::AIR);
        EXPECT_EQ(s.hero.count_of(c.drop), c.drop == Vox::AIR ? 0 : 1);
        EXPECT_EQ(s.hero.stats["mined"], 1);
        EXPECT_EQ(s.mining.mine_key(), std::nullopt);
    }
}

TEST(Mining, stone_with_the_stone_pick_hits_every_0_32_s) {
    HandScene s;
    s.hold(Items::PICK_STONE);
    aim_down_at(s, Vox::STONE);
    const Held h = hold_on(s, 2.0);
    // A fourth hit would be due at 0.96 s, after the block has gone at 0.88 s.
    ASSERT_EQ(h.hits.size(), 3u);
    const double want[] = {0.0, 0.32, 0.64};
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(h.hits[k], want[k], DT * 1.01);
    EXPECT_NEAR(h.broke_at, 0.88, DT * 1.01);
    EXPECT_DOUBLE_EQ(s.mining.swing(), 1.0);
}

TEST(Mining, a_missing_tool_is_named_at_most_every_1_2_s) {
    HandScene s;
    aim_down_at(s, Vox::DIRT);
    hold_on(s, 3.0);
    ASSERT_EQ(s.hero.notices.size(), 3u);  // at 0, 1.2 and 2.4 s
    EXPECT_EQ(s.hero.notices[0], "Земля: нужна лопата");
    EXPECT_EQ(s.world.get_block(s.hero.aimed->block), Vox::DIRT);
    EXPECT_EQ(s.mining.mine_fraction(), 0.0);

    // Stone with the wrong tool names its own hint.
    HandScene t;
    t.hold(Items::SHOVEL_IRON);
    aim_down_at(t, Vox::STONE);
    // One step is enough, since the first notice comes without delay.
    t.mining.mine_step(DT);
    ASSERT_EQ(t.hero.notices.size(), 1u);
    EXPECT_EQ(t.hero.notices[0], "Камень: нужен острый камень или отбойный молоток");
}

// Unlike a block that lacks its tool, bedrock gives no notice either, even with an iron pick in
// the hand.
TEST(Mining, bedrock_does_nothing_at_all) {
    HandScene s;
    s.hold(Items::PICK_IRON);
    aim_down_at(s, Vox::BEDROCK);
    const Held h = hold_on(s, 5.0);
    EXPECT_TRUE(h.hits.empty());
    EXPECT_LT(h.broke_at, 0.0);
    EXPECT_TRUE(s.hero.notices.empty());
    EXPECT_EQ(s.mining.mine_fraction(), 0.0);
}

TEST(Mining, a_refused_write_leaves_block_bag_and_wear_alone) {
    HandScene s;
    s.hold(Items::PICK_STONE);
    // With one use left, a dig that counted would break the pick, so the checks on count and wear
    // below would both catch it.
    s.hero.wear[Items::PICK_STONE] = 1;
    aim_down_at(s, Vox::STONE);
    s.world.refuse = true;
    // Just past the 0.88 s need: the write is refused around the 88th of 91 steps. About three
    // steps follow from zero, and 0.03 / 0.88 is roughly 0.034, below the 0.1 checked at the end.
    const Held h = hold_on(s, 0.9);
    EXPECT_LT(h.broke_at, 0.0);  // no break effect
    EXPECT_EQ(s.world.get_block(s.hero.aimed->block), Vox::STONE);
    EXPECT_EQ(s.hero.count_of(Vox::COBBLE), 0);
    EXPECT_EQ(s.hero.count_of(Items::PICK_STONE), 1);
    EXPECT_EQ(s.hero.wear.at(Items::PICK_STONE), 1);
    EXPECT_EQ(s.hero.stats["mined"], 0);
    // The refusal still ends the cell's mining: it starts again from 0.
    EXPECT_LT(s.mining.mine_fraction(), 0.1);
}

TEST(Mining, a_tool_with_one_use_left_breaks_and_the_next_is_fresh) {
    HandScene s;
    s.hold(Items::PICK_STONE, 2);
    // The wear entry holds the uses left of the tool in use, not of the whole stack. When that
    // tool breaks the entry is removed, and a missing entry reads as full, here 90.
    s.hero.wear[Items::PICK_STONE] = 1;
    aim_down_at(s, Vox::STONE);
    hold_on(s, 1.0);
    ASSERT_EQ(s.hero.notices.size(), 1u);
    EXPECT_EQ(s.hero.notices[0], "Каменная кирка сломался");
    EXPECT_EQ(s.hero.count_of(Items::PICK_STONE), 1);
    EXPECT_EQ(s.hero.wear.count(Items::PICK_STONE), 0u);
    EXPECT_EQ(s.mining.tool_left_of(Items::PICK_STONE), 90);

    // The first dig emptied the cell, so the stone is set again for the second pick.
    aim_down_at(s, Vox::STONE);
    hold_on(s, 1.0);
    EXPECT_EQ(s.hero.wear.at(Items::PICK_STONE), 89);
    EXPECT_EQ(s.hero.count_of(Vox::COBBLE), 2);

    // The last one leaves the bag with its notice.
    HandScene t;
    t.hold(Items::SHARP_STONE, 1);
    t.hero.wear[Items::SHARP_STONE] = 1;
    aim_down_at(t, Vox::LOG);
    hold_on(t, 2.0);
    EXPECT_EQ(t.hero.count_of(Items::SHARP_STONE), 0);
    EXPECT_EQ(t.mining.tool_item(), -1);
    EXPECT_EQ(t.hero.notices.back(), "Острый камень сломался");
}

// A tool starts without an entry and gets one at its first fitting block: 49 is 50 less one, 59 is
// 60 less one.
TEST(Mining, wear_counts_only_blocks_the_tool_fits) {
    struct Case {
        int block, tool, wear_left;  // -1: no entry
    };
    const Case cases[] = {
        {Vox::STONE, Items::SHARP_STONE, 49},  // the second kind wears too
        {Vox::LOG, Items::SHARP_STONE, 49},
        {Vox::LEAVES, Items::AXE_WOOD, -1},    // leaves have no kind
        {Vox::TABLE, Items::PICK_STONE, -1},   // dug at speed 1, the pick does not fit wood
        {Vox::TABLE, Items::AXE_WOOD, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Vox::name(c.block) << " with " << c.tool);
        HandScene s;
        s.hold(c.tool);
        aim_down_at(s, c.block);
        hold_on(s, 3.0);
        // Wear says nothing unless the block was really dug, so the case stops here otherwise.
        ASSERT_EQ(s.world.get_block(s.hero.aimed->block), Vox::AIR);
        // find, unlike operator[], does not create the entry whose absence is being checked.
        auto it = s.hero.wear.find(c.tool);
        EXPECT_EQ(it == s.hero.wear.end() ? -1 : it->second, c.wear_left);
    }
}

TEST(Mining, the_tool_chosen_at_the_first_strike_keeps_its_speed_on_that_cell) {
    HandScene s;
    s.hold(Items::PICK_STONE);
    s.hero.bag[Items::PICK_IRON] = 1;
    aim_down_at(s, Vox::STONE);
    for (int k = 0; k < 10; ++k) s.mining.mine_step(DT);
    s.hero.selected = Items::PICK_IRON;
    const Held h = hold_on(s, 2.0);
    // The break needs 88 steps at the stone pick's speed. Ten were made before the switch, so it
    // falls on the 78th step of this hold, at 0.77 s. The wear goes to the stone pick as well.
    EXPECT_NEAR(h.broke_at, 0.88 - 11 * DT, DT * 1.01);
    EXPECT_EQ(s.hero.wear.at(Items::PICK_STONE), 89);
    EXPECT_EQ(s.hero.wear.count(Items::PICK_IRON), 0u);
}

// fell is the number the fake world answers with: -1 for no felling, otherwise the count of
// further logs. For 3 the notice says 4, as the cut log is added.
TEST(Mining, a_trunk_log_is_dug_alone_until_felling_answers) {
    struct Case {
        int fell;
        std::vector<std::string> notices;
        size_t decays;
    };
    const Case cases[] = {
        {-1, {}, 0},                             // no felling yet: the log alone
        {3, {"Дерево повалено: брёвен 4"}, 0},   // the cut log counts
        {0, {}, 1},                              // a trunk below: leaves decay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fell);
        HandScene s;
        s.hold(Items::AXE_IRON);
        s.world.fell_result = c.fell;
        for (int y = GROUND_Y + 1; y <= GROUND_Y + 4; ++y) s.world.cells[cell_at(1, 0, y)] = Vox::LOG;
        s.aim(cell_at(1, 0, GROUND_Y + 1), cell_at(0, 0, GROUND_Y + 1));
        hold_on(s, 1.0);
        EXPECT_EQ(s.world.get_block(cell_at(1, 0, GROUND_Y + 1)), Vox::AIR);
        // The fake only returns its number and removes nothing, so the upper logs stay and the bag
        // gains just the cut one.
        for (int y = GROUND_Y + 2; y <= GROUND_Y + 4; ++y) EXPECT_EQ(s.world.get_block(cell_at(1, 0, y)), Vox::LOG);
        EXPECT_EQ(s.hero.count_of(Vox::LOG), 1);
        EXPECT_EQ(s.hero.notices, c.notices);
        EXPECT_EQ(s.world.decay.size(), c.decays);
    }
}

TEST(Mining, a_lying_log_on_soil_lets_out_up_to_two_worms) {
    // The number of worms depends on the seed; over 40 seeds each of the outcomes 0, 1 and 2 has
    // to turn up.
    std::set<int> seen;
    for (int64_t seed = 1; seed <= 40; ++seed) {
        HandScene s(seed);
        s.hold(Items::AXE_IRON);
        s.world.cells[cell_at(1, 0, GROUND_Y)] = Vox::GRASS;
        s.world.cells[cell_at(1, 0, GROUND_Y + 1)] = Vox::LOG_I;
        s.aim(cell_at(1, 0, GROUND_Y + 1), cell_at(0, 0, GROUND_Y + 1));
        hold_on(s, 1.0);
        const int worms = int(s.world.drops.size());
        seen.insert(worms);
        const std::vector<std::vector<std::string>> want = {{}, {"Выполз червь"}, {"Выползли черви: 2"}};
        // Must come before the lookup: worms is the index into want, which has three entries.
        ASSERT_LE(worms, 2);
        EXPECT_EQ(s.hero.notices, want[size_t(worms)]);
        for (int d : s.world.drops) EXPECT_EQ(d, Items::WORM);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST(Mining, workbench_bare_handed_toggles_crafting_every_0_6_s) {
    HandScene s;
    aim_down_at(s, Vox::TABLE);
    // Touches fall at 0, 0.6 and 1.2 s, so 1.3 s gives three. The table is not dug, although with
    // a tool in the hand it would be.
    hold_on(s, 1.3);
    EXPECT_EQ(s.hero.stations_touched, (std::vector<std::string>{"table", "table", "table"}));
    EXPECT_EQ(s.world.get_block(s.hero.aimed->block), Vox::TABLE);
}

// A creature in reach goes before the aimed block: the stone behind it stays whole throughout.
TEST(Mining, creatures_take_blows_on_the_hit_timer) {
    HandScene s;
    FakeStrikeable alien;
    alien.tool_needed = true;
    s.reach.mob = &alien;
    aim_down_at(s, Vox::STONE);
    hold_on(s, 1.3);
    EXPECT_TRUE(alien.blows.empty());
    // The refusal is repeated at 0 and 1.2 s, the same pace as the missing tool notice for blocks.
    EXPECT_EQ(s.hero.notices.size(), 2u);
    EXPECT_EQ(s.hero.notices[0], "Голыми руками не одолеть: нужен камень или топор");

    s.hold(Items::SHARP_STONE);
    // Clears what is left of the hit timer, so that the next blow lands on the first frame and the
    // times count from 0.
    s.mining.reset_mining();
    hold_on(s, 1.1);
    EXPECT_EQ(alien.blows, (std::vector<double>{2.0, 2.0, 2.0}));  // at 0, 0.5 and 1.0 s
    EXPECT_EQ(s.world.get_block(s.hero.aimed->block), Vox::STONE);

    FakeStrikeable lamp;
    s.reach.mob = &lamp;
    s.hero.selected = -1;
    s.mining.reset_mining();
    s.mining.mine_step(DT);
    EXPECT_EQ(lamp.blows, std::vector<double>{1.0});
}

TEST(Mining, changing_cell_restarts_progress_but_not_the_timer) {
    HandScene s;
    s.hold(Items::PICK_STONE);
    aim_down_at(s, Vox::STONE);
    for (int k = 0; k < 20; ++k) s.mining.mine_step(DT);
    // Twenty frames cover 0.2 s of the 0.32 s between hits, so the timer is still running when the
    // cell changes.
    const double timer = s.mining.hit_timer();
    const BlockCell other = cell_at(0, 2, GROUND_Y);
    s.world.cells[other] = Vox::STONE;
    s.aim(other, cell_at(0, 2, GROUND_Y + 1));
    s.mining.mine_step(DT);
    // Progress holds only this one frame, while the timer merely loses DT. Jumping between cells
    // therefore brings no early hit.
    EXPECT_NEAR(s.mining.mine_progress(), DT, 1e-12);
    EXPECT_NEAR(s.mining.hit_timer(), timer - DT, 1e-12);
    EXPECT_NEAR(s.mining.mine_fraction(), DT / 0.88, 1e-9);

    // With no block aimed at, the timer is cleared too, not just the cell.
    s.hero.aimed.reset();
    s.mining.mine_step(DT);
    EXPECT_EQ(s.mining.mine_key(), std::nullopt);
    EXPECT_EQ(s.mining.hit_timer(), 0.0);
}

