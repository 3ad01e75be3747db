// A whole house built from a bag that holds every block but its panes, and
// the panes' sand and fuel instead: the furnace goes down as soon as its
// floor stands and smelts the windows while the walls and the roof go up,
// without a pause, rather than starting the quarter of an hour of panes
// after the last wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_plans.h"
#include "bot_builder_test_seam.h"
#include "engine/scene/scene_tree.h"
#include "items/items.h"
#include "offline_bot.h"
#include "planet/vox.h"
#include "props/placed_prop.h"
#include "world/item_ids.h"
#include "sandbox_fixture.h"

namespace {

struct GlassPace : SandboxFixture {
    GlassPace() : SandboxFixture("glass_pace") {}
};

}  // namespace

TEST_F(GlassPace, the_furnace_goes_down_with_the_first_half_of_the_house_and_smelts_its_panes_without_a_pause) {
    scene.flatten(BlockCell{base.face, base.i, base.j + 8, 0}, top, 13);
    scene.stand(base, top);
    bot = add_offline_bot(scene, "Каменщик", "warrior", dir, 42);
    ASSERT_TRUE(run_scene_frames(scene, 120, [&] { return bot->started(); }));
    // The warrior's whole house but its panes, with their sand and the logs
    // that burn them.
    give_warrior_house_bag(Vox::SAND, 14);
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::set_site(b, flat_site());
    bot->next();
    const double dt = engine::SceneTree::PHYSICS_DT;
    int frame = 0, furnace_at = -1, first_load_at = -1, last_other_at = -1, done_at = -1, idle = 0;
    int others_at_load = -1;
    const bool done = run_scene_frames(scene, 60 * 60 * 40, [&] {
        ++frame;
        const std::vector<GridCell> missing = b.missing();
        const auto& plan = BotBuilderTestSeam::plan_blocks(b);
        const int panes_left = int(std::count_if(missing.begin(), missing.end(), [&](const GridCell& c) {
            const auto it = plan.find(c);
            return it != plan.end() && it->second == Vox::GLASS;
        }));
        if (last_other_at < 0 && panes_left == int(missing.size())) last_other_at = frame;
        if (auto* f = static_cast<PlacedProp*>(b.prop_node("furnace"))) {
            if (furnace_at < 0) furnace_at = frame;
            if (first_load_at < 0 && !f->smelt_jobs.empty()) {
                first_load_at = frame;
                others_at_load = int(missing.size()) - panes_left;
            }
            // Idle while panes are still wanted beyond the bag and the output.
            int ready = bot->crafter().count(Vox::GLASS);
            if (const auto it = f->bio.find(Vox::GLASS); it != f->bio.end()) ready += it->second;
            if (f->smelt_jobs.empty() && panes_left > ready) ++idle;
        }
        if (bot->job == "role") done_at = frame;
        return bot->job == "role";
    });
    std::printf("[glass] furnace %.0f s, first load %.0f s (%d other blocks left), last other block %.0f s, "
                "done %.0f s, furnace idle %.0f s\n",
                furnace_at * dt, first_load_at * dt, others_at_load, last_other_at * dt, done_at * dt, idle * dt);
    ASSERT_TRUE(done) << "state " << bot->state << ", missing " << b.missing().size();
    EXPECT_EQ(b.built(), 400);
    ASSERT_GE(first_load_at, 0);
    // The furnace's floor goes in with the house's first half: its panes
    // start while most of the walls and the roof are still to lay.
    EXPECT_GE(others_at_load, 100) << "the panes waited for the walls";
    // From its first load on the furnace smelts until the last pane is out.
    EXPECT_LE(idle * dt, 60.0);
}

// A log house's bag holds every block and prop of its plan but the panes,
// and no sand: the sand lies a short walk off. Its walls go in faster than
// stone ones (a tree gives four to six logs, a log four planks), so a lead
// counted in stone walls sent the bot for the sand with a hundred and
// forty wall blocks left, and the quarter of an hour of panes came long
// after the roof.
TEST_F(GlassPace, a_log_house_fetches_its_panes_sand_while_most_of_its_walls_are_still_to_lay) {
    scene.flatten(BlockCell{base.face, base.i, base.j + 8, 0}, top, 13);
    scene.flatten(BlockCell{base.face, base.i + 22, base.j + 8, 0}, top, 3, Vox::SAND);
    scene.stand(base, top);
    bot = add_offline_bot(scene, "Заря", "friend", dir, 42);
    ASSERT_TRUE(run_scene_frames(scene, 120, [&] { return bot->started(); }));
    const HousePlan plan = BotPlans::world_plan("friend", flat_site());
    Player& hero = *scene.player;
    hero.inv.inventory.clear();
    for (const PlanBlock& e : plan.blocks)
        if (e.block != Vox::GLASS) hero.inv.give(e.block, 1);
    for (const PlanProp& pr : plan.props) hero.inv.give(pr.item, 1);
    hero.inv.give(Vox::LOG, 14);
    hero.inv.give(Vox::DIRT, 10);
    hero.inv.give(ItemIds::SHOVEL_IRON, 1);
    hero.inv.give(ItemIds::COOKED_BEEF, 16);
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::set_site(b, flat_site());
    bot->next();
    const auto& planned = BotBuilderTestSeam::plan_blocks(b);
    int others_at_load = -1, frame = 0;
    run_scene_frames(scene, 60 * 60 * 20, [&] {
        ++frame;
        const auto* f = static_cast<PlacedProp*>(b.prop_node("furnace"));
        if (f && !f->smelt_jobs.empty()) {
            const std::vector<GridCell> missing = b.missing();
            others_at_load = int(std::count_if(missing.begin(), missing.end(), [&](const GridCell& c) {
                const auto it = planned.find(c);
                return it != planned.end() && it->second != Vox::GLASS;
            }));
        }
        return others_at_load >= 0 || bot->job == "role";
    });
    std::printf("[glass] log house: first load at %.0f s with %d other blocks left of %zu\n",
                frame * engine::SceneTree::PHYSICS_DT, others_at_load, plan.blocks.size());
    ASSERT_GE(others_at_load, 0) << "no pane went in; state " << bot->state;
    EXPECT_GE(others_at_load, 200) << "the sand waited for the last walls";
}
