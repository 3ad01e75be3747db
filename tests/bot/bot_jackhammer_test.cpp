// The jackhammer before a long dig, in a headless game scene: ore for one in
// the bag goes into the house furnace, its ingots come out and are made into
// the tool at the house table, and the stair's rock is then struck with it;
// a stair cut without one turns aside to the ore it still lacks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "engine/core/log.h"
#include "items/drop_item.h"
#include "items/items.h"
#include "planet/geom.h"
#include "player/hero_scene.h"
#include "props/placed_prop.h"
#include "world/world_blocks.h"
#include "offline_bot.h"
#include "sandbox_fixture.h"

namespace {

namespace fs = std::filesystem;

struct Jackhammer : SandboxFixture {
    static constexpr int FLOOR = 21;
    Jackhammer() : SandboxFixture("jackhammer") {}
    int ground = FLOOR;  // the layer the house stands on
    Player& hero() { return *scene.player; }
    GridCell cell(int di, int dj, int y) const { return {base.face, base.i + di, base.j + dj, y}; }
    void block(int di, int dj, int y, int b) { w().set_block_ijy(base.face, base.i + di, base.j + dj, y, b); }
    bool run(int max_frames, const std::function<bool()>& done) {
        for (int n = 0; n < max_frames; ++n) {
            // Fed all along: the errands under test are the quarry's, not the meals'.
            hero().life().survival.vitals.hunger = 20.0;
            scene.frame();
            if (done()) return true;
        }
        return false;
    }
    // A warrior at its stone house's work standing on deep rock, its site
    // beside the quarry-to-be, a sharp stone, a shovel and wood (fuel and
    // sticks) in the bag; the house's furnace and table stand outside the
    // footprint, on the side away from the stair.
    BotBuilder& warrior_at_home(int floor = FLOOR, int half = 14) {
        for (int di = -half; di <= half; ++di)
            for (int dj = -half; dj <= half; ++dj) {
                for (int y = 2; y <= floor; ++y) block(di, dj, y, Vox::STONE);
                for (int y = floor + 1; y <= floor + 10; ++y) block(di, dj, y, Vox::AIR);
            }
        EXPECT_TRUE(scene.run_until_idle());
        scene.stand(base, floor);
        ground = floor;
        bot = add_offline_bot(scene, "Каменщик", "warrior", dir, 7);
        EXPECT_TRUE(run_scene_frames(scene, 120, [&] { return bot->started(); }));
        hero().inv.inventory.clear();
        hero().inv.give(ItemIds::SHARP_STONE, 1);
        hero().inv.give(ItemIds::SHOVEL_IRON, 1);
        hero().inv.give(Vox::LOG, 64);
        hero().inv.give(Vox::PLANKS, 64);
        hero().inv.craft_state().mark_crafted(Vox::FURNACE);
        BotBuilder& b = bot->builder();
        BotBuilderTestSeam::earth(b) = {};
        BotBuilderTestSeam::set_site(b, {base.face, base.i - 5, base.j - 4, floor + 1});
        bot->job = "home";
        return b;
    }
    PlacedProp* prop(int item, int di, int dj) {
        const glm::dvec3 where = Geom::block_center(base.face, base.i + di, base.j + dj, ground + 1);
        auto* f = w().make_child<PlacedProp>();
        f->position = where;
        f->setup(item);
        f->set_cell(Geom::block_at(where + glm::normalize(where) * 0.5));
        f->align_to_surface();
        return f;
    }
    // The furnace and the work table by the house that a trip for stone
    // begins at; the furnace.
    PlacedProp* stations() {
        PlacedProp* furnace = prop(Vox::FURNACE, -2, -8);
        prop(Vox::TABLE, 2, -8);
        return furnace;
    }
    int smelting(const PlacedProp& f, ItemId out) const {
        int n = 0;
        for (const PlacedProp::SmeltJob& j : f.smelt_jobs) n += j.out == out ? j.count : 0;
        return n;
    }
    int stone_missing(BotBuilder& b) const {
        const auto need = b.need_counts(b.missing());
        int n = 0;
        for (int id : {int(Vox::COBBLE), int(Vox::STONE_BRICK)})
            if (need.contains(id)) n += need.at(id);
        return n;
    }
};

}  // namespace

// A stone house's stair with a sharp stone takes about four times the
// jackhammer's blows for each block. Ore enough for one, dug on the way,
// goes into the house furnace before the next trip down; the ingots come
// out once all are smelted, the tool is made at the house table, and the
// rock of the stair is struck with it from then on.
TEST_F(Jackhammer, ore_for_a_jackhammer_is_smelted_made_into_one_and_the_stair_is_cut_with_it) {
    BotBuilder& b = warrior_at_home();
    ASSERT_GE(stone_missing(b), PickRules::WORTH);
    PlacedProp* furnace = stations();
    hero().inv.give(Vox::IRON_ORE, PickRules::IRON);
    hero().inv.give(Vox::COPPER_ORE, PickRules::COPPER);
    ASSERT_TRUE(BotBuilderTestSeam::get_stone(b, 64));
    ASSERT_TRUE(run(60 * 30, [&] { return bot->crafter().count(Vox::IRON_ORE) == 0; })) << bot->state;
    EXPECT_EQ(smelting(*furnace, ItemIds::IRON_INGOT), PickRules::IRON);
    EXPECT_EQ(smelting(*furnace, ItemIds::COPPER_INGOT), PickRules::COPPER);
    EXPECT_EQ(bot->crafter().count(Vox::COPPER_ORE), 0);
    // The stair is dug on with the sharp stone while the furnace works; back
    // at the house the ingots are taken and the tool made.
    ASSERT_TRUE(run(60 * 1500, [&] { return bot->crafter().count(ItemIds::PICK_IRON) > 0; }))
        << bot->state << ", furnace jobs " << furnace->smelt_jobs.size() << ", iron ingots "
        << bot->crafter().count(ItemIds::IRON_INGOT);
    const int dug = bot->stats["dug"];
    ASSERT_TRUE(run(60 * 600, [&] {
        return bot->state == "dig" && bot->body().mouse_held() && bot->stats["dug"] > dug &&
               Items::required_kind(bot->ground().block_at(BotBuilderTestSeam::dig_q(b).front())) == "stone";
    })) << bot->state;
    EXPECT_EQ(hero().inv.held_item(), ItemIds::PICK_IRON);
}

// The house furnace is otherwise first set down for the panes, late in the
// build: with the ore for the tool in the bag it is set down as soon as its
// footing and the floor of the stand it is pressed from stand.
TEST_F(Jackhammer, without_a_furnace_yet_the_house_s_own_is_set_down_for_the_jackhammer_s_ore) {
    BotBuilder& b = warrior_at_home();
    prop(Vox::TABLE, 2, -8);
    ASSERT_EQ(b.furnace(), nullptr);
    const PlanProp* place = b.prop_by_tag("furnace");
    ASSERT_NE(place, nullptr);
    const GridCell& c = place->cell;
    const GridCell under = place->mount ? *place->mount : GridCell{c.face, c.i, c.j, c.y - 1};
    w().set_block_ijy(under.face, under.i, under.j, under.y, Vox::COBBLE);
    const GridCell& s = place->stand;
    w().set_block_ijy(s.face, s.i, s.j, s.y - 1, Vox::COBBLE);
    ASSERT_TRUE(scene.run_until_idle());
    hero().inv.give(Vox::IRON_ORE, PickRules::IRON);
    hero().inv.give(Vox::COPPER_ORE, PickRules::COPPER);
    hero().inv.give(Vox::COBBLE, 16);
    ASSERT_TRUE(BotBuilderTestSeam::get_stone(b, 64));
    ASSERT_TRUE(run(60 * 60, [&] { return b.prop_node("furnace") != nullptr; })) << bot->state;
    ASSERT_TRUE(run(60 * 60, [&] { return bot->crafter().count(Vox::IRON_ORE) == 0; })) << bot->state;
    const auto* f = static_cast<PlacedProp*>(b.prop_node("furnace"));
    EXPECT_EQ(smelting(*f, ItemIds::IRON_INGOT), PickRules::IRON);
    EXPECT_EQ(smelting(*f, ItemIds::COPPER_INGOT), PickRules::COPPER);
}

// The first trip for stone from the house, by what the bag holds toward the
// tool: ore for all of it is walked to the furnace, ingots for it are made
// into it at the table; ore for part of it, or the tool at hand, go straight
// down the stair.
TEST_F(Jackhammer, a_long_trip_for_stone_begins_with_the_step_toward_the_jackhammer_the_bag_allows) {
    BotBuilder& b = warrior_at_home();
    PlacedProp* furnace = stations();
    const Inventory kept = hero().inv.inventory;
    struct Case {
        const char* what;
        std::map<ItemId, int> bag;
        const char* to;  // the state entered, or the follow-up of the walk begun
        bool made;       // the jackhammer is in the bag at once, or after the walk
    };
    const std::vector<Case> cases = {
        {"ore for the whole tool", {{Vox::IRON_ORE, 3}, {Vox::COPPER_ORE, 1}}, "smelt", false},
        {"ingots for it", {{ItemIds::IRON_INGOT, 3}, {ItemIds::COPPER_INGOT, 1}}, "craft", true},
        {"iron ingots and copper ore", {{ItemIds::IRON_INGOT, 3}, {Vox::COPPER_ORE, 1}}, "smelt", false},
        {"no copper", {{Vox::IRON_ORE, 3}}, "quarry", false},
        {"too little iron", {{Vox::IRON_ORE, 2}, {Vox::COPPER_ORE, 1}}, "quarry", false},
        {"the tool at hand", {{ItemIds::PICK_IRON, 1}, {Vox::IRON_ORE, 3}, {Vox::COPPER_ORE, 1}}, "quarry", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hero().inv.inventory = kept;
        for (const auto& [item, n] : c.bag) hero().inv.give(item, n);
        furnace->smelt_jobs.clear();
        scene.stand(base, FLOOR);
        bot->enter("idle");
        scene.frames(2);
        BotBuilderTestSeam::quarry(b).reset();
        ASSERT_TRUE(BotBuilderTestSeam::get_stone(b, 64));
        const std::string to = bot->state == "goto" ? bot->walker().after() : bot->state;
        EXPECT_EQ(to, c.to);
        if (c.made) {
            run(60 * 20, [&] { return bot->crafter().count(ItemIds::PICK_IRON) > 0; });
            EXPECT_GT(bot->crafter().count(ItemIds::PICK_IRON), 0);
        }
    }
}

// Without the tool and short of its ore, a stair cut for a house's stone
// turns aside to iron ore it sees: the tunnel's rock is cobble all the same.
// With the tool in the bag the stair goes past it.
TEST_F(Jackhammer, a_stair_without_a_jackhammer_turns_aside_to_the_ore_it_lacks) {
    struct Case {
        const char* what;
        bool pick;
        bool dug;
    };
    BotBuilder& b = warrior_at_home();
    const Inventory kept = hero().inv.inventory;
    for (const Case& c : {Case{"no jackhammer", false, true}, Case{"a jackhammer in the bag", true, false}}) {
        SCOPED_TRACE(c.what);
        hero().inv.inventory = kept;
        if (c.pick) hero().inv.give(ItemIds::PICK_IRON, 1);
        // A new stair for each, from the house.
        scene.stand(base, FLOOR);
        bot->enter("idle");
        scene.frames(2);
        if (BotBuilderTestSeam::quarry(b)) BotBuilderTestSeam::quarry(b)->done = true;
        ASSERT_TRUE(b.quarry_new(true));
        // Iron ore two columns beside the fourth step's feet, off the stair itself.
        const QuarryRecord& q = *BotBuilderTestSeam::quarry(b);
        const GridCell col = BotBuilderTestSeam::quarry_col(b, 4);
        const GridCell ore{col.face, col.i + q.dj * 2, col.j + q.di * 2, col.y};
        w().set_block_ijy(ore.face, ore.i, ore.j, ore.y, Vox::IRON_ORE);
        ASSERT_TRUE(scene.run_until_idle());
        bot->enter("quarry");
        run(60 * 120, [&] { return BotBuilderTestSeam::quarry(b)->step >= 7; });
        ASSERT_GE(BotBuilderTestSeam::quarry(b)->step, 7) << bot->state;
        EXPECT_EQ(w().get_block_ijy(ore.face, ore.i, ore.j, ore.y) != Vox::IRON_ORE, c.dug);
        EXPECT_EQ(bot->crafter().count(Vox::IRON_ORE) > 0, c.dug);
    }
}

// A trip for stone from the house down a deep stair: the walk down and the
// climb back with the load took longer than the jackhammer's digging, a
// stack a trip. The trip brings two bag cells of cobble while the house
// lacks that much; a bag with no room left ends it once what it can hold
// is in, with none of it dropped on the stair.
TEST_F(Jackhammer, a_trip_down_a_deep_stair_brings_a_load_of_two_bag_cells_or_what_the_bag_holds) {
    BotBuilder& b = warrior_at_home(52, 40);
    hero().inv.give(ItemIds::PICK_IRON, 1);
    ASSERT_GT(stone_missing(b), OreRules::STONE_LOAD);
    const Inventory kept = hero().inv.inventory;
    // Things the bot keeps and does not build with.
    const std::vector<ItemId> filler = {ItemIds::ROPE,       ItemIds::CHIP,        ItemIds::HULL_PLATE,
                                        ItemIds::GRASS_TUFT, ItemIds::COPPER_WIRE, ItemIds::SILICON,
                                        ItemIds::CHARCOAL,   ItemIds::DIAMOND,     ItemIds::GOLD_INGOT};
    const auto cobble_lying = [&] {
        int n = 0;
        for (engine::Node* node : w().children())
            if (auto* d = dynamic_cast<DropItem*>(node); d && !d->is_queued_for_deletion() && d->item == Vox::COBBLE)
                n += d->count;
        return n;
    };
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "a bag with no room left" : "a roomy bag");
        hero().inv.inventory = kept;
        for (size_t k = 0; full && hero().inv.bag_room(Vox::COBBLE) > 0 && k < 10 * filler.size(); ++k)
            hero().inv.give(filler[k % filler.size()], Items::BAG_STACK);
        ASSERT_EQ(hero().inv.bag_room(Vox::COBBLE) == 0, full);
        scene.stand(base, ground);
        bot->enter("idle");
        scene.frames(2);
        BotBuilderTestSeam::stone_want(b) = 0;
        // A new stair each time: the last one's foot is near the lowest layer.
        if (BotBuilderTestSeam::quarry(b)) BotBuilderTestSeam::quarry(b)->done = true;
        ASSERT_TRUE(BotBuilderTestSeam::get_stone(b, stone_missing(b)));
        ASSERT_EQ(bot->state, "quarry");
        // Down the stair until the trip is over and the bot turns for home.
        ASSERT_TRUE(run(60 * 600, [&] { return bot->state == "goto" && bot->walker().after().empty(); }))
            << bot->state << ", cobble " << bot->crafter().count(Vox::COBBLE);
        const int brought = bot->crafter().count(Vox::COBBLE);
        if (full) {
            EXPECT_GT(brought, 0);
            EXPECT_LE(brought, OreRules::STONE_LOAD);
        } else {
            EXPECT_GE(brought, OreRules::STONE_LOAD - 2);
            EXPECT_LE(brought, OreRules::STONE_LOAD);
        }
        EXPECT_EQ(cobble_lying(), 0);
    }
}

// A bag with the tool's ore but no wood to burn, or its ingots but no wood
// for its sticks: the step toward the jackhammer used to wait for wood the
// bot never went for, and every trip down the stair was cut with the sharp
// stone meanwhile. A tree is felled first, and the ore goes in, or the tool
// is made, before any stone is struck.
TEST_F(Jackhammer, with_no_wood_for_the_jackhammer_s_step_a_tree_is_felled_before_the_stair) {
    BotBuilder& b = warrior_at_home();
    PlacedProp* furnace = stations();
    for (int y = FLOOR + 1; y <= FLOOR + 5; ++y) block(9, 6, y, Vox::LOG);
    for (int di = 8; di <= 10; ++di)
        for (int dj = 5; dj <= 7; ++dj) block(di, dj, FLOOR + 6, Vox::LEAVES);
    ASSERT_TRUE(scene.run_until_idle());
    const auto no_wood = [&] {
        for (ItemId item : {ItemId(Vox::LOG), ItemId(Vox::PLANKS), ItemIds::STICK})
            hero().inv.take_from_bag(item, bot->crafter().count(item));
    };
    no_wood();
    const Inventory kept = hero().inv.inventory;
    struct Case {
        const char* what;
        std::map<ItemId, int> bag;
        std::function<bool()> done;  // the step the wood was wanted for
    };
    const std::vector<Case> cases = {
        {"ore for the whole tool, nothing to burn",
         {{Vox::IRON_ORE, PickRules::IRON}, {Vox::COPPER_ORE, PickRules::COPPER}},
         [&] { return smelting(*furnace, ItemIds::IRON_INGOT) == PickRules::IRON; }},
        {"ingots for it, nothing for the sticks",
         {{ItemIds::IRON_INGOT, PickRules::IRON}, {ItemIds::COPPER_INGOT, PickRules::COPPER}},
         [&] { return bot->crafter().count(ItemIds::PICK_IRON) > 0; }},
    };
    ASSERT_GE(stone_missing(b), PickRules::WORTH);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hero().inv.inventory = kept;
        for (const auto& [item, n] : c.bag) hero().inv.give(item, n);
        ASSERT_TRUE(BotBuilderTestSeam::get_stone(b, 64));
        EXPECT_EQ(bot->state, "seek_tree");
        const int dug = bot->stats["dug"];
        const int trees = bot->stats["trees"];
        const bool done = run(60 * 120, [&] { return c.done() || bot->stats["dug"] > dug + 4; });
        EXPECT_EQ(bot->stats["trees"], trees + 1);
        EXPECT_TRUE(done && c.done()) << bot->state << ", dug " << bot->stats["dug"] - dug << ", logs "
                                      << bot->crafter().count(Vox::LOG);
        EXPECT_LE(bot->stats["dug"], dug + 4) << "stone struck before the step";
        // The next case begins from the house again, with no wood.
        scene.stand(base, FLOOR);
        bot->enter("idle");
        scene.frames(2);
        BotBuilderTestSeam::quarry(b).reset();
        furnace->smelt_jobs.clear();
        for (int y = FLOOR + 1; y <= FLOOR + 5; ++y) block(9, 6, y, Vox::LOG);
        ASSERT_TRUE(scene.run_until_idle());
    }
}

// The tool's ingots come to hand while the bot is down its stair (the last
// one out of the furnace, or the ingots carried once a failed step is
// past): the rest of a long trip used to be cut with the sharp stone, at
// some four times the jackhammer's blows. The bot goes up for the tool and
// digs on with it.
TEST_F(Jackhammer, ingots_come_to_hand_during_a_long_stair_trip_and_the_rest_is_cut_with_the_tool) {
    BotBuilder& b = warrior_at_home();
    PlacedProp* furnace = stations();
    const Inventory kept = hero().inv.inventory;
    struct Case {
        const char* what;
        bool in_bag;  // else waiting in the furnace's output
    };
    for (const Case& c : {Case{"ingots in the bag", true}, Case{"ingots out of the furnace", false}}) {
        SCOPED_TRACE(c.what);
        hero().inv.inventory = kept;
        furnace->smelt_jobs.clear();
        furnace->bio.clear();
        scene.stand(base, FLOOR);
        bot->enter("idle");
        scene.frames(2);
        BotBuilderTestSeam::quarry(b).reset();
        ASSERT_TRUE(BotBuilderTestSeam::get_stone(b, 120));
        ASSERT_EQ(bot->state, "quarry");
        ASSERT_TRUE(run(60 * 120, [&] { return BotBuilderTestSeam::quarry(b)->step >= 4; })) << bot->state;
        if (c.in_bag) {
            hero().inv.give(ItemIds::IRON_INGOT, PickRules::IRON);
            hero().inv.give(ItemIds::COPPER_INGOT, PickRules::COPPER);
        } else {
            furnace->bio[ItemIds::IRON_INGOT] = PickRules::IRON;
            furnace->bio[ItemIds::COPPER_INGOT] = PickRules::COPPER;
        }
        const int cobble = bot->crafter().count(Vox::COBBLE);
        const bool made = run(60 * 240, [&] {
            return bot->crafter().count(ItemIds::PICK_IRON) > 0 || bot->crafter().count(Vox::COBBLE) >= cobble + 60;
        });
        ASSERT_TRUE(made) << bot->state;
        EXPECT_GT(bot->crafter().count(ItemIds::PICK_IRON), 0)
            << "cobble dug with the sharp stone meanwhile: " << bot->crafter().count(Vox::COBBLE) - cobble;
        EXPECT_LT(bot->crafter().count(Vox::COBBLE), cobble + 16);
        // The bot goes on from the house with the tool.
        run(60 * 10, [] { return false; });
    }
}

// The same ingots with no wood in the bag for the tool's sticks: the house
// would make no jackhammer of them either, so the stair is not left for a
// walk up that ends in a search for a tree or back down the same stair.
TEST_F(Jackhammer, ingots_to_hand_down_the_stair_with_no_wood_for_the_sticks_leave_the_trip_be) {
    BotBuilder& b = warrior_at_home();
    stations();
    for (ItemId item : {ItemId(Vox::LOG), ItemId(Vox::PLANKS), ItemIds::STICK})
        hero().inv.take_from_bag(item, bot->crafter().count(item));
    ASSERT_TRUE(BotBuilderTestSeam::get_stone(b, 120));
    ASSERT_EQ(bot->state, "quarry");
    ASSERT_TRUE(run(60 * 120, [&] { return BotBuilderTestSeam::quarry(b)->step >= 4; })) << bot->state;
    hero().inv.give(ItemIds::IRON_INGOT, PickRules::IRON);
    hero().inv.give(ItemIds::COPPER_INGOT, PickRules::COPPER);
    const int step = BotBuilderTestSeam::quarry(b)->step;
    const int cobble = bot->crafter().count(Vox::COBBLE);
    ASSERT_TRUE(run(60 * 240, [&] {
        return bot->crafter().count(Vox::COBBLE) >= cobble + 24 || count("схожу за ним к дому") > 0;
    })) << bot->state;
    EXPECT_EQ(count("схожу за ним к дому"), 0);
    EXPECT_GT(BotBuilderTestSeam::quarry(b)->step, step) << "the stair goes on";
    EXPECT_EQ(bot->crafter().count(ItemIds::PICK_IRON), 0);
}
