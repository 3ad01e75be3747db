#include "player/block_placer.h"

#include <gtest/gtest.h>

#include "hand_fixture.h"
#include "items/items.h"

namespace {

// Aims at the ground block beside the hero's column (+i) with the cell in
// front of its top face, or at a wall block two columns away with the cell
// in front of its side face.
void aim_at_ground_top(HandScene& s, int di = 1) {
    const BlockCell ground = cell_at(di, 0, GROUND_Y);
    // Grass goes in only where the ground cell is still air, so a block that a test has already
    // put there is kept.
    if (s.world.get_block(ground) == Vox::AIR) s.world.cells[ground] = Vox::GRASS;
    s.aim(ground, cell_at(di, 0, GROUND_Y + 1));
}

}  // namespace

// The hero's own cell is closed to dirt but open to water, so that refusal depends on what is
// being placed as well as on where. Water in the cell gives way to stone yet refuses more water.
TEST(BlockPlacer, the_cell_in_front_must_be_free_of_the_hero_for_solid_blocks) {
    struct Case {
        const char* what;
        int item;
        int prev_di;       // column of the cell in front, in i from the hero
        int cell_before;   // what that cell holds
        int cell_after;
        bool used;
        // What the rule asked beforehand answers: the cell's part of it (the
        // item in hand is the action's own first question).
        BlockPlacer::Refusal why;
    };
    using R = BlockPlacer::Refusal;
    // The bedrock row separates the two questions: the cell itself is fine, so plain_refusal
    // answers NONE, but the action turns the item down and nothing changes.
    const Case cases[] = {
        {"a solid block into the hero's own cell", Vox::DIRT, 0, Vox::AIR, Vox::AIR, false, R::HERO_IN_CELL},
        {"water into the hero's own cell", Vox::WATER, 0, Vox::AIR, Vox::WATER, true, R::NONE},
        {"a solid block beside the hero", Vox::DIRT, 1, Vox::AIR, Vox::DIRT, true, R::NONE},
        {"a block replaces water", Vox::STONE, 1, Vox::WATER, Vox::STONE, true, R::NONE},
        {"water into water", Vox::WATER, 1, Vox::WATER, Vox::WATER, false, R::TAKEN},
        {"into a cell that holds a block", Vox::DIRT, 1, Vox::SAND, Vox::SAND, false, R::TAKEN},
        {"bedrock is no block in hand", Vox::BEDROCK, 1, Vox::AIR, Vox::AIR, false, R::NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandScene s;
        // Three in hand make both outcomes visible: a placed block leaves 2, a refused one leaves
        // all 3.
        s.hold(c.item, 3);
        const BlockCell front = cell_at(c.prev_di, 0, GROUND_Y + 1);
        s.world.cells[cell_at(c.prev_di, 0, GROUND_Y)] = Vox::GRASS;
        if (c.cell_before != Vox::AIR) s.world.cells[front] = c.cell_before;
        s.aim(cell_at(c.prev_di, 0, GROUND_Y), front);
        // This has to be asked before place_block, because a successful placement fills the cell
        // and the answer would then be about the new block.
        EXPECT_EQ(s.placer.plain_refusal(front, c.item), c.why);
        s.placer.place_block();
        EXPECT_EQ(s.world.get_block(front), c.cell_after);
        EXPECT_EQ(s.hero.count_of(c.item), c.used ? 2 : 3);
        EXPECT_EQ(s.hero.stats["placed"], c.used ? 1 : 0);
        EXPECT_EQ(s.fx.placed.size(), c.used ? 1u : 0u);
    }
}

TEST(BlockPlacer, a_prop_in_the_cell_refuses_solid_blocks_with_a_notice) {
    // Aimed at a face or placed against a pod: the same rule refuses the cell.
    for (const bool pod : {false, true}) {
        SCOPED_TRACE(pod ? "against a pod" : "before the aimed face");
        HandScene s;
        s.hold(Vox::PLANKS);
        const BlockCell cell = cell_at(2, 0, GROUND_Y + 1);
        // Both routes lead to the same cell: pod_cell names it outright, while the aim gives it as
        // the cell above the ground block at (2, 0).
        if (pod)
            s.reach.pod_cell = cell;
        else
            aim_at_ground_top(s, 2);
        // The prop is recorded apart from the blocks, so the cell still reads as air. That is why
        // the expected reason is PROP_IN_CELL and not TAKEN.
        s.world.prop_cells.push_back(cell);
        EXPECT_EQ(s.placer.plain_refusal(cell, Vox::PLANKS), BlockPlacer::Refusal::PROP_IN_CELL);
        EXPECT_TRUE(s.hero.notices.empty()) << "asking shows nothing";
        s.placer.place_block();
        // The whole list is compared, so the notice must appear exactly once and come from the
        // action, not from the question asked before it.
        EXPECT_EQ(s.hero.notices, std::vector<std::string>{"Клетка занята постройкой"});
        EXPECT_EQ(s.world.get_block(cell), Vox::AIR);
        EXPECT_EQ(s.hero.count_of(Vox::PLANKS), 1);
        EXPECT_TRUE(s.fx.placed.empty());
    }
}

// Item, aim and cell are all acceptable here, and only the world's own answer stops the block. The
// count, the statistic and the effect must therefore wait until the world has accepted the write.
TEST(BlockPlacer, a_refusal_by_the_world_uses_nothing_up) {
    HandScene s;
    s.hold(Vox::COBBLE);
    aim_at_ground_top(s, 2);
    s.world.refuse = true;
    s.placer.place_block();
    EXPECT_EQ(s.hero.count_of(Vox::COBBLE), 1);
    EXPECT_EQ(s.hero.stats["placed"], 0);
    EXPECT_TRUE(s.fx.placed.empty());
}

// The direction of a log is decided in steps. A side face sets it by the axis on which the aimed
// and front cells differ, an upright log below keeps the new one upright, and on other tops the
// look decides.
TEST(BlockPlacer, logs_lie_across_the_face_they_are_built_against) {
    // The first axis runs along i and the second along j, taken at the middle of the column two
    // cells from the hero where most of the logs are placed.
    const auto axes = Geom::grid_axes(FACE, MID + 2.5, MID + 0.5);
    struct Case {
        const char* what;
        BlockCell aimed;
        int aimed_block;
        BlockCell front;
        glm::dvec3 look;
        int want;
    };
    // In the first two rows the look is set across the expected axis, so a log that followed the
    // view would fail. The fourth shows that a lying log does not pass on its direction: LOG_I
    // below and a look along j give LOG_J. In the last, 0.8 along j outweighs 0.3 along i, and the
    // minus sign makes no difference.
    const Case cases[] = {
        {"against a side face across i", cell_at(3, 0, GROUND_Y + 1), Vox::STONE, cell_at(2, 0, GROUND_Y + 1),
         axes[1], Vox::LOG_I},
        {"against a side face across j", cell_at(2, 1, GROUND_Y + 1), Vox::STONE, cell_at(2, 0, GROUND_Y + 1),
         axes[0], Vox::LOG_J},
        {"on top of an upright log", cell_at(2, 0, GROUND_Y + 1), Vox::LOG, cell_at(2, 0, GROUND_Y + 2), axes[1],
         Vox::LOG},
        {"on a lying log, along the look", cell_at(2, 0, GROUND_Y + 1), Vox::LOG_I, cell_at(2, 0, GROUND_Y + 2),
         axes[1], Vox::LOG_J},
        {"on grass, looking along i", cell_at(2, 0, GROUND_Y), Vox::GRASS, cell_at(2, 0, GROUND_Y + 1), axes[0],
         Vox::LOG_I},
        {"on grass, looking along j", cell_at(2, 0, GROUND_Y), Vox::GRASS, cell_at(2, 0, GROUND_Y + 1),
         -axes[1] * 0.8 + axes[0] * 0.3 - axes[2] * 0.5, Vox::LOG_J},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandScene s;
        s.hold(Vox::LOG, 2);
        s.hero.aim = c.look;
        s.world.cells[c.aimed] = c.aimed_block;
        s.aim(c.aimed, c.front);
        s.placer.place_block();
        EXPECT_EQ(s.world.get_block(c.front), c.want);
        EXPECT_EQ(s.hero.count_of(Vox::LOG), 1);  // the id in hand is used up
        // The effect gets the id that was written, with its direction, while the bag loses the
        // plain LOG.
        EXPECT_EQ(s.fx.placed, std::vector<int>{c.want});
    }
    // A species keeps its wood.
    EXPECT_EQ(BlockPlacer::log_orient(Vox::BIRCH_LOG, std::nullopt, cell_at(2, 0, 70), axes[1]), Vox::BIRCH_LOG_J);
}

// Three sources of a target compete here: the aimed ground, a cube prop and a pod cell. The prop
// wins over the ground, and the pod cell wins over the prop, which stays set to the end of the
// test.
TEST(BlockPlacer, blocks_go_in_front_of_a_cube_prop_and_against_pods) {
    HandScene s;
    s.hold(Vox::LOG, 3);
    aim_at_ground_top(s, 3);
    // A furnace prop stands at (2, 0); its side face toward the hero is hit.
    TargetRecord furnace{cell_at(2, 0, GROUND_Y + 1), cell_at(1, 0, GROUND_Y + 1), {}, 0};
    s.reach.cube = furnace;
    s.placer.place_block();
    // The furnace at (2, 0) and the cell at (1, 0) differ in i, so the log lies as LOG_I. The
    // aimed cell at (3, 0) must stay air.
    EXPECT_EQ(s.world.get_block(cell_at(1, 0, GROUND_Y + 1)), Vox::LOG_I);
    EXPECT_EQ(s.world.get_block(cell_at(3, 0, GROUND_Y + 1)), Vox::AIR);
    EXPECT_EQ(s.hero.stats["placed"], 1);

    // Against a pod the log keeps its id and the statistic stays.
    s.reach.pod_cell = cell_at(3, 3, GROUND_Y + 1);
    s.placer.place_block();
    EXPECT_EQ(s.world.get_block(cell_at(3, 3, GROUND_Y + 1)), Vox::LOG);
    EXPECT_EQ(s.hero.stats["placed"], 1);
    EXPECT_EQ(s.hero.count_of(Vox::LOG), 1);
    // A pod's cell that holds something, or the hero's own, takes nothing.
    s.reach.pod_cell = cell_at(0, 0, GROUND_Y + 1);
    s.placer.place_block();
    s.reach.pod_cell = cell_at(3, 3, GROUND_Y + 1);
    s.placer.place_block();
    // Three logs went down to 1 through two placements. The two further tries meet the hero's own
    // cell and the log already standing at (3, 3), so the last one stays in the bag.
    EXPECT_EQ(s.hero.count_of(Vox::LOG), 1);
}

// Each row allows at most one outcome. The recorded calls are compared as a whole list, so chicken
// given to a cat must not be eaten as well, and a plain block must reach no special handler.
TEST(BlockPlacer, the_dispatcher_takes_the_first_case_that_applies) {
    struct Case {
        const char* what;
        int item;
        int aimed_block;
        bool cat;
        std::vector<std::string> calls;
        int block_after;  // in the cell in front
    };
    const Case cases[] = {
        {"a rod casts", Items::FISHING_ROD, Vox::GRASS, false, {"fish"}, Vox::AIR},
        {"cat food with a cat in reach", Items::RAW_CHICKEN, Vox::GRASS, true, {"cat"}, Vox::AIR},
        {"cat food without a cat is eaten", Items::RAW_CHICKEN, Vox::GRASS, false, {"eat"}, Vox::AIR},
        {"a potato on farmland is planted", Items::POTATO, Vox::FARMLAND, false, {"plant_potato"}, Vox::AIR},
        {"a potato elsewhere is eaten", Items::POTATO, Vox::GRASS, false, {"eat"}, Vox::AIR},
        {"the workbench is a prop in hand", Vox::TABLE, Vox::GRASS, false, {"place_prop"}, Vox::AIR},
        {"a furnace too", Vox::FURNACE, Vox::GRASS, false, {"place_prop"}, Vox::AIR},
        {"a bucket", Items::BUCKET, Vox::GRASS, false, {"bucket"}, Vox::AIR},
        {"a lamp", Items::LAMP, Vox::GRASS, false, {"place_big"}, Vox::AIR},
        {"a stick does nothing", Items::STICK, Vox::GRASS, false, {}, Vox::AIR},
        {"a plain block is placed", Vox::GLASS, Vox::GRASS, false, {}, Vox::GLASS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandScene s;
        s.hold(c.item);
        s.uses.cat = c.cat;
        // The aimed block matters for the potato, which is planted on FARMLAND and eaten over
        // GRASS.
        s.world.cells[cell_at(2, 0, GROUND_Y)] = c.aimed_block;
        s.aim(cell_at(2, 0, GROUND_Y), cell_at(2, 0, GROUND_Y + 1));
        s.placer.place_block();
        EXPECT_EQ(s.uses.calls, c.calls);
        EXPECT_EQ(s.world.get_block(cell_at(2, 0, GROUND_Y + 1)), c.block_after);
    }
}

TEST(BlockPlacer, nothing_happens_with_a_panel_open_or_an_empty_hand) {
    // Each round spoils one condition of an otherwise valid placement: the personal panel, the
    // crafting panel, or the selection, where -1 means no slot although the dirt is still in the
    // bag.
    for (int k = 0; k < 3; ++k) {
        HandScene s;
        s.hold(Vox::DIRT);
        aim_at_ground_top(s, 2);
        if (k == 0) s.hero.personal = true;
        if (k == 1) s.hero.crafting = true;
        if (k == 2) s.hero.selected = -1;
        s.placer.place_block();
        EXPECT_EQ(s.world.get_block(cell_at(2, 0, GROUND_Y + 1)), Vox::AIR);
        EXPECT_EQ(s.hero.count_of(Vox::DIRT), 1);
    }
}

// The space is a cylinder around the hero's up direction, reaching 1.35 both above and below the
// cell's centre and 0.85 sideways.
TEST(BlockPlacer, the_standing_space_is_1_35_m_up_and_0_85_m_around) {
    const glm::dvec3 up = glm::normalize(Geom::block_center(FACE, MID, MID, 70));
    const BlockCell c = cell_at(0, 0, 70);
    const glm::dvec3 centre = Geom::block_center(c.face, c.i, c.j, c.y);
    const auto axes = Geom::grid_axes(FACE, MID + 0.5, MID + 0.5);
    struct Case {
        glm::dvec3 offset;  // hero position from the cell's centre
        bool overlaps;
    };
    // The diagonal rows show that the sideways limit is round: 0.62 on both axes is about 0.877
    // away and clear, though each part alone is under 0.85. With 0.6 on both it is about 0.849,
    // which still overlaps at a height of 1.
    const Case cases[] = {
        {up * 1.34, true}, {up * 1.36, false}, {-up * 1.34, true}, {axes[0] * 0.84, true},
        {axes[1] * 0.86, false}, {axes[0] * 0.62 + axes[1] * 0.62, false}, {axes[0] * 0.6 + axes[1] * 0.6 + up, true},
    };
    for (const Case& k : cases)
        EXPECT_EQ(BlockPlacer::overlaps_player(c, centre + k.offset, up), k.overlaps);
}

// Every refused row breaks a single condition of the accepted one: the ground under the cell, the
// cell itself, or the prop list.
TEST(BlockPlacer, a_bed_needs_air_on_solid_ground_with_nothing_in_the_way) {
    struct Case {
        const char* what;
        int here, below;
        bool prop;
        bool free;
    };
    const Case cases[] = {
        {"air on grass", Vox::AIR, Vox::GRASS, false, true},
        {"over water", Vox::AIR, Vox::WATER, false, false},
        {"into a block", Vox::DIRT, Vox::GRASS, false, false},
        {"where a prop stands", Vox::AIR, Vox::GRASS, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandScene s;
        const BlockCell cell = cell_at(3, 0, GROUND_Y + 1);
        s.world.cells[cell] = c.here;
        s.world.cells[cell_at(3, 0, GROUND_Y)] = c.below;
        if (c.prop) s.world.prop_cells.push_back(cell);
        const glm::dvec3 centre = Geom::block_center(cell.face, cell.i, cell.j, cell.y);
        // The point lies 0.3 below the cell's centre, still inside the same cell, so the check has
        // to find the cell from a position that is not its middle.
        EXPECT_EQ(s.placer.bed_cell_free(centre - glm::normalize(centre) * 0.3), c.free);
    }
}
