// The last stone tool and the cobble for the next: a bot whose stone tools
// are gone or worn out keeps the two cobble of a sharp stone back from its
// scaffolds, a walk to the shore that found no beach stone is not made
// again and again, and with nothing to make a tool from the bot goes on to
// what needs none.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_house.h"
#include "bot_builder_test_seam.h"
#include "items/items.h"
#include "items/natural_pickups.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/player.h"
#include "player/hero_scene.h"
#include "props/placed_prop.h"
#include "offline_bot.h"
#include "plan_prop_stand.h"
#include "sandbox_fixture.h"

namespace {

struct ToolKeep : SandboxFixture {
    ToolKeep() : SandboxFixture("toolkeep") {}
    // A bot of `role` on a clearing of bare rock `half` about the house's
    // side of the spawn, started, with an empty bag.
    bool start_on_flat(const std::string& role, int half = 13) {
        scene.flatten(BlockCell{base.face, base.i, base.j + 8, 0}, top, half);
        scene.stand(base, top);
        bot = add_offline_bot(scene, "Каменотёс", role, dir, 42);
        if (!run(120, [&] { return bot->started(); })) return false;
        scene.player->inv.inventory.clear();
        return true;
    }
};

// The builder's sharp stone broke with two cobble in the bag, and a scaffold
// took one of them: from then on it had nothing to break stone with nor to
// make a tool from, and its house stood still for the rest of the hour.
TEST_F(ToolKeep, a_scaffold_is_not_raised_from_the_cobble_of_the_next_sharp_stone) {
    struct Case {
        const char* what;
        int sharp_left;      // uses left of the bag's sharp stone, 0 without one
        int pillar_cobble;   // a scaffold of cobble is raised
        int sharp_after;     // sharp stones in the bag after the try
    };
    const Case cases[] = {
        // The tool gone: the two cobble make a new one, no scaffold.
        {"no stone tool", 0, 0, 1},
        // Near its end, the wear on the belt in sight: the two are kept.
        {"a worn sharp stone", 3, 0, 1},
        // A fresh tool digs the scaffold back: the cobble serves as before.
        {"a fresh sharp stone", 50, 1, 1},
    };
    // No soil in a shovel's reach: the scaffold is raised from what the bag holds.
    ASSERT_TRUE(start_on_flat("builder", 22));
    BotBuilder& b = bot->builder();
    const GridCell site{base.face, base.i - 5, base.j + 5, top + 1};
    BotBuilderTestSeam::set_site(b, site);
    // The house up to its third layer; above it the cells out of reach from
    // the floor that are not the cobble the bag holds.
    std::vector<GridCell> high;
    for (const auto& [c, id] : BotBuilderTestSeam::plan_blocks(b)) {
        if (c.y < site.y + 3) w().set_block_ijy(c.face, c.i, c.j, c.y, id);
        else if (id != Vox::COBBLE) high.push_back(c);
    }
    ASSERT_TRUE(scene.run_until_idle());
    ASSERT_FALSE(high.empty());
    std::sort(high.begin(), high.end(), [](const GridCell& a, const GridCell& c) {
        return std::tie(a.y, a.i, a.j) < std::tie(c.y, c.i, c.j);
    });
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        BotBuilderTestSeam::drop_pillar(b);
        bot->enter("build");
        scene.player->inv.inventory.clear();
        scene.player->tool_wear.clear();
        scene.player->inv.give(Vox::COBBLE, 2);
        scene.player->inv.give(ItemIds::SHOVEL_IRON, 1);
        if (k.sharp_left > 0) {
            scene.player->inv.give(ItemIds::SHARP_STONE, 1);
            if (k.sharp_left < Items::durability_of(ItemIds::SHARP_STONE))
                scene.player->tool_wear[ItemIds::SHARP_STONE] = k.sharp_left;
        }
        for (const GridCell& c : high)
            if (BotBuilderTestSeam::try_pillar(b, c) && BotBuilderTestSeam::pillar_blocks(b) > 0) break;
        const bool cobble_pillar =
            BotBuilderTestSeam::pillar_blocks(b) > 0 && BotBuilderTestSeam::pillar_material(b) == Vox::COBBLE;
        EXPECT_EQ(cobble_pillar, k.pillar_cobble == 1) << "state " << bot->state << " k " << BotBuilderTestSeam::pillar_blocks(b) << " m " << BotBuilderTestSeam::pillar_material(b);
        EXPECT_EQ(bot->crafter().count(ItemIds::SHARP_STONE), k.sharp_after);
        // What is not laid nor made into the tool stays in the bag.
        const int cobble_left = k.sharp_left == 0 ? 0 : 2;
        EXPECT_EQ(bot->crafter().count(Vox::COBBLE), cobble_left);
    }
}

// A craft leaves the two cobble too: a workbench of the bag's last four,
// with no stone tool left to break stone, leaves nothing to make one from.
TEST_F(ToolKeep, a_craft_does_not_take_the_cobble_kept_for_a_sharp_stone) {
    struct Case {
        const char* what;
        int cobble;
        int sharp_left;  // uses left of the bag's sharp stone, 0 without one
        int res;         // craft_item's answer: 0 made, 2 a material lacks
        int cobble_after;
    };
    const Case cases[] = {
        {"no stone tool, the bench's four", 4, 0, 2, 4},
        {"no stone tool, two more", 6, 0, 0, 2},
        {"a worn sharp stone, the bench's four", 4, 3, 2, 4},
        {"a fresh sharp stone, the bench's four", 4, 50, 0, 0},
    };
    ASSERT_TRUE(start_on_flat("builder"));
    Player& hero = *scene.player;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        hero.inv.inventory.clear();
        hero.tool_wear.clear();
        hero.inv.give(Vox::BIRCH_LOG, 3);
        hero.inv.give(Vox::COBBLE, k.cobble);
        if (k.sharp_left > 0) {
            hero.inv.give(ItemIds::SHARP_STONE, 1);
            if (k.sharp_left < Items::durability_of(ItemIds::SHARP_STONE))
                hero.tool_wear[ItemIds::SHARP_STONE] = k.sharp_left;
        }
        EXPECT_EQ(bot->crafter().craft_item(Vox::TABLE), k.res);
        EXPECT_EQ(bot->crafter().count(Vox::TABLE), k.res == 0 ? 1 : 0);
        EXPECT_EQ(bot->crafter().count(Vox::COBBLE), k.cobble_after);
        if (k.res == 2) {
            EXPECT_EQ(bot->crafter().lack(), ItemId(Vox::COBBLE));
        }
        // The sharp stone itself is made from them.
        if (k.sharp_left == 0 && k.res == 2) {
            EXPECT_EQ(bot->crafter().craft_item(ItemIds::SHARP_STONE), 0);
            EXPECT_EQ(bot->crafter().count(Vox::COBBLE), k.cobble - 2);
        }
    }
}

// Out of stone tools, with no cobble and no beach stone in sight, the
// builder walked 40 m out to a shore goal drawn afresh each time and back,
// again and again for more than ten minutes.
TEST_F(ToolKeep, a_shore_walk_that_found_no_beach_stone_is_not_made_again_and_a_stone_seen_later_is_fetched) {
    ASSERT_TRUE(start_on_flat("builder"));
    for (engine::Node* n : w().children())
        if (dynamic_cast<BeachStone*>(n)) n->queue_free();
    scene.frame();
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::set_site(b, {base.face, base.i + 3, base.j + 3, top + 1});
    const std::string shore = "нет ни инструмента, ни камня - иду к воде искать острые камни";
    const std::string waits = "ОТЧЁТ: у воды острых камней не нашёл";
    bot->next();
    ASSERT_EQ(bot->state, "walk");
    EXPECT_EQ(count(shore), 1);
    // Back from the shore with nothing, ten times over: the house's work is
    // taken up again each time, but no walk out again, and the reason said
    // once; the house waits while the bot goes about its role.
    const auto home_again = [&] {
        bot->job = "home";
        BotBuilderTestSeam::pending_until(b) = 0.0;
        bot->enter("idle");
        bot->next();
    };
    for (int k = 0; k < 10; ++k) {
        home_again();
        EXPECT_FALSE(bot->job == "home" && bot->state == "walk") << k;
        scene.frames(5);
    }
    EXPECT_EQ(count(waits), 1);
    // A stone that turns up near by is fetched all the same.
    auto* stone = w().make_child<BeachStone>();
    stone->set_place(Geom::direction(base.face, base.i - 9 + 0.5, base.j + 0.5) * (Geom::layer_radius(top) + 1.0));
    stone->align_to_surface();
    scene.frame();
    home_again();
    EXPECT_EQ(count("иду за острым камнем на пляж"), 1) << "state " << bot->state;
    ASSERT_TRUE(run(60 * 30, [&] { return bot->crafter().count(ItemIds::SHARP_STONE) > 0; })) << "state " << bot->state;
}

// Cobble the bot put away in its house's chest is what a sharp stone is made
// of: it is taken out before any walk to the shore.
TEST_F(ToolKeep, the_cobble_in_the_house_chest_makes_the_sharp_stone_before_any_walk_to_the_shore) {
    ASSERT_TRUE(start_on_flat("builder"));
    for (engine::Node* n : w().children())
        if (dynamic_cast<BeachStone*>(n)) n->queue_free();
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::set_site(b, {base.face, base.i + 3, base.j + 3, top + 1});
    PlacedProp* chest = stand_plan_prop(w(), b, "chest", Items::CHEST);
    ASSERT_NE(chest, nullptr);
    chest->bio[Vox::COBBLE] = 5;
    scene.frame();
    ASSERT_TRUE(bot->own_chest());
    const std::string shore = "иду к воде искать острые камни";
    bot->next();
    EXPECT_TRUE(count("беру булыжник из сундука") == 1) << "state " << bot->state;
    ASSERT_TRUE(run(60 * 60, [&] { return bot->crafter().count(ItemIds::SHARP_STONE) > 0; })) << "state " << bot->state;
    EXPECT_TRUE(count("взял из сундука булыжник") == 1);
    EXPECT_EQ(count(shore), 0);
    EXPECT_EQ(chest->bio[Vox::COBBLE], 0);
}

// A miner whose kit held no tool (apples, a metal fragment, a scanner and a
// torch) came back from a shore with no stone, gave up every dig, craft and
// prop of its house in one decision, and the bed last, with its other half
// in soil it had no shovel for: the decision ended with no state entered,
// and the bot stood resting with nothing said about why.
TEST_F(ToolKeep, a_bot_with_no_tool_nor_stuff_for_one_goes_on_to_what_needs_none_after_the_shore) {
    ASSERT_TRUE(start_on_flat("miner"));
    for (engine::Node* n : w().children())
        if (dynamic_cast<BeachStone*>(n)) n->queue_free();
    Player& hero = *scene.player;
    hero.inv.give(ItemIds::APPLE, 2);
    hero.inv.give(ItemIds::METAL_FRAGMENT, 1);
    hero.inv.give(ItemIds::SCANNER, 1);
    hero.inv.give(ItemIds::FLASHLIGHT, 1);
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::set_site(b, {base.face, base.i + 3, base.j + 3, top + 1});
    // Soil on both sides of the bed's cell: the bed's other half waits for a shovel.
    const PlanProp* bed = nullptr;
    for (const PlanProp& p : b.home().props)
        if (p.tag == "bed") bed = &p;
    ASSERT_NE(bed, nullptr);
    ASSERT_NE(bed->stand, BotBuilder::NO_CELL);
    const bool along_i = bed->stand.i != bed->cell.i;
    for (int k : {1, -1})
        w().set_block_ijy(bed->cell.face, bed->cell.i + (along_i ? 0 : k), bed->cell.j + (along_i ? k : 0), bed->cell.y,
                          Vox::DIRT);
    scene.frame();
    bot->next();
    ASSERT_EQ(bot->state, "walk");
    ASSERT_EQ(count("иду к воде искать острые камни"), 1);
    // Back from the shore with nothing; then some minutes of play.
    bot->job = "home";
    BotBuilderTestSeam::pending_until(b) = 0.0;
    bot->enter("idle");
    bot->next();
    const std::string lost = "не знаю, чем заняться";
    EXPECT_EQ(count(lost), 0) << "state " << bot->job << "/" << bot->state;
    EXPECT_NE(bot->state, "rest") << bot->job;
    // The bed waits for a shovel rather than being given up for good.
    EXPECT_FALSE(b.prop_failed("bed"));
    for (int s = 0; s < 180; ++s) {
        scene.frames(60);
        ASSERT_EQ(count(lost), 0) << "second " << s << ", state " << bot->job << "/" << bot->state;
    }
    EXPECT_EQ(count("ОТЧЁТ: у воды острых камней не нашёл"), 1);
}

}  // namespace
