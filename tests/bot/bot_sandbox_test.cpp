// A bot plays the real hero of a headless game scene on a fixed seed: it
// walks a prepared strip of ground over steps and a three-layer drop,
// through a door of its own, gets free of a wall that rose in its way, and
// crafts with the hero's own crafting.
#include <algorithm>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_house.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "player/hero_scene.h"
#include "props/placed_prop.h"
#include "offline_bot.h"
#include "scene_sandbox.h"
#include "bot_test_seam.h"
#include "user_dir.h"

namespace {

struct Sandbox : ::testing::Test, SceneSandbox {
    Sandbox() : SceneSandbox("bot_sandbox", Clock::STILL) {}
    void SetUp() override {
        ASSERT_TRUE(land());
        bot = add_offline_bot(scene, "Песочник", "builder", user, 42);
    }

    // The column (di, dj) from the base: solid up to `t`, air for 10 layers above.
    void column(int di, int dj, int t, int fill = Vox::STONE) {
        for (int y = t - 4; y <= t; ++y) w().set_block_ijy(base.face, base.i + di, base.j + dj, y, fill);
        for (int y = t + 1; y <= t + 10; ++y) w().set_block_ijy(base.face, base.i + di, base.j + dj, y, Vox::AIR);
    }
    glm::dvec3 centre(int di, int dj, int y) const { return Geom::block_center(base.face, base.i + di, base.j + dj, y); }
    int ground_at(int di) const { return di < 10 ? top : di < 14 ? top + 1 : di < 24 ? top + 2 : top - 1; }

    // A corridor 7 columns wide along +i with walls beside it: level, two
    // one-block steps up, then a three-layer drop, 46 columns long.
    void lay_strip() {
        for (int di = -3; di <= 46; ++di) {
            const int g = ground_at(di);
            for (int dj = -3; dj <= 3; ++dj) column(di, dj, g);
            column(di, -4, g + 3);
            column(di, 4, g + 3);
        }
        for (int dj = -4; dj <= 4; ++dj) column(-4, dj, top + 3);
        ASSERT_TRUE(scene.run_until_idle());
    }
    // A wall across the corridor at di with a door in its middle, set by the
    // hero's own placing as a player sets one.
    void door_wall(int di) {
        const int g = ground_at(di);
        for (int dj = -3; dj <= 3; ++dj)
            if (dj != 0)
                for (int y = g + 1; y <= g + 3; ++y) set(di, dj, y, Vox::STONE);
        ASSERT_TRUE(scene.run_until_idle());
        scene.stand(BlockCell{base.face, base.i + di - 2, base.j, 0}, g);
        scene.player->inv.give(ItemIds::DOOR, 1);
        ASSERT_TRUE(bot->crafter().hold(ItemIds::DOOR));
        const glm::dvec3 eye = scene.player->camera_position();
        const auto dir = BotHouse::aim_place(
            [this](int f, int i, int j, int y) { return w().get_block_ijy(f, i, j, y); }, eye, cell(di, 0, g + 1), 6.0);
        ASSERT_TRUE(dir);
        bot->body().snap(*dir);
        scene.player->update_target();
        scene.player->place_block();
        scene.frames(5);
    }
    PlacedProp* door() {
        for (engine::Node* n : w().children())
            if (auto* p = dynamic_cast<PlacedProp*>(n); p && p->item == ItemIds::DOOR) return p;
        return nullptr;
    }
    // A workbench from the bag, set down two columns ahead by the hero's own placing.
    void set_bench() {
        Player& hero = *scene.player;
        ASSERT_TRUE(bot->crafter().hold(Vox::TABLE));
        const auto read = [this](int f, int i, int j, int y) { return w().get_block_ijy(f, i, j, y); };
        const auto dir = BotHouse::aim_place(read, hero.camera_position(), cell(2, 0, top + 1), 6.0);
        ASSERT_TRUE(dir);
        bot->body().snap(*dir);
        hero.update_target();
        hero.place_block();
        scene.frames(3);
    }
    double to(const glm::dvec3& p) const { return glm::distance(scene.player->position_d(), p); }
};

}  // namespace

TEST_F(Sandbox, walks_forty_metres_over_steps_and_a_drop_through_its_own_door_and_gets_free_of_a_wall) {
    lay_strip();
    door_wall(30);
    PlacedProp* d = door();
    ASSERT_NE(d, nullptr);
    ASSERT_FALSE(d->open);
    scene.stand(BlockCell{base.face, base.i, base.j, 0}, top);
    // The bot takes the hero once it stands on the floor.
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    EXPECT_NEAR(bot->body().eye_h(), 1.62, 0.3);

    const glm::dvec3 goal = centre(42, 0, top);
    bot->walker().go_to(goal, "rest", 1.0);
    ASSERT_FALSE(BotTestSeam::path(*bot).empty()) << "no path planned";
    bool opened = false, closed_again = false;
    const bool there = run(60 * 60, [&] {
        opened = opened || d->open;
        closed_again = closed_again || (opened && !d->open);
        return bot->state == "rest" && to(goal) < 1.5;
    });
    EXPECT_TRUE(there) << "stopped " << to(goal) << " m from the goal in state " << bot->state;
    EXPECT_TRUE(opened) << "the door never opened";
    EXPECT_TRUE(closed_again) << "the door was left open behind";
    EXPECT_GE(bot->stats["jumps"], 2) << "the steps up were walked without a jump";

    // Back along a low passage (a roof at head height, so a jump gets the
    // body nowhere); a wall rises across the middle of the way just after the
    // path is planned. Jumping does not help: the bot wiggles free, plans
    // again and goes round.
    for (int di = 41; di <= 43; ++di)
        for (int dj = -3; dj <= 3; ++dj) set(di, dj, top + 2, Vox::STONE);
    ASSERT_TRUE(scene.run_until_idle());
    scene.stand(BlockCell{base.face, base.i + 43, base.j, 0}, top - 1);
    const glm::dvec3 back = centre(36, 0, top);
    bot->walker().go_to(back, "rest", 1.0);
    ASSERT_FALSE(BotTestSeam::path(*bot).empty());
    for (int dj = -1; dj <= 1; ++dj)
        for (int y = top; y <= top + 2; ++y) set(40, dj, y, Vox::STONE);
    const bool round = run(60 * 40, [&] { return bot->state == "rest" && to(back) < 1.5; });
    EXPECT_TRUE(round) << "stuck " << to(back) << " m short, state " << bot->state;
    EXPECT_GE(BotTestSeam::wiggles(*bot), 1);
}

TEST_F(Sandbox, a_walk_across_the_grid_cuts_its_paths_corners_and_keeps_above_walking_pace) {
    // The path finder's steps go along the grid only: a way across it is a
    // staircase of one-metre legs. Walked corner to corner the body turned
    // at every cell, let go of the forward key in each turn and never
    // sprinted: a diagonal walk made a little over 3 m/s, against 6.6 m/s
    // along a row.
    scene.flatten(base, top, 44);
    scene.stand(base, top);
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    struct Case {
        int di, dj;
    };
    for (const Case c : {Case{36, 0}, Case{0, -36}, Case{26, 26}, Case{-26, 26}, Case{32, -16}}) {
        SCOPED_TRACE(engine::strf("to (%d, %d)", c.di, c.dj));
        scene.stand(base, top);
        scene.frames(30);
        const glm::dvec3 from = scene.player->position_d();
        const glm::dvec3 goal = centre(c.di, c.dj, top);
        bot->walker().go_to(goal, "rest", 1.0);
        ASSERT_EQ(bot->state, "goto");
        int frames = 0;
        const bool there = run(60 * 60, [&] {
            ++frames;
            return bot->state != "goto";
        });
        ASSERT_TRUE(there);
        EXPECT_LT(to(goal), 1.5) << "the walk ended short";
        // Faster than plain walking along the straight line: corners cut,
        // and the sprint the long straight walk allows.
        const double seconds = frames * engine::SceneTree::PHYSICS_DT;
        EXPECT_LT(seconds, glm::distance(from, goal) / scene.player->walk_speed)
            << glm::distance(from, goal) << " m in " << seconds << " s";
    }
}

TEST_F(Sandbox, a_body_held_fast_ends_its_walk_within_seconds_and_wiggles_do_not_hold_it_for_minutes) {
    scene.flatten(base, top, 24);
    scene.stand(base, top);
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    Player& hero = *scene.player;
    const glm::dvec3 held = hero.position_d();
    bot->walker().go_to(centre(20, 0, top), "rest", 1.0);
    ASSERT_EQ(bot->state, "goto");
    // Something holds the body where it stands (a snag the path finder does
    // not see): every stuck check fails, and the wiggles free nothing.
    int frames = 0;
    const bool ended = run(60 * 20, [&] {
        ++frames;
        hero.set_position_d(held);
        hero.velocity = glm::dvec3(0.0);
        return bot->state != "goto";
    });
    EXPECT_TRUE(ended) << "still walking after 20 s, wiggles " << BotTestSeam::wiggles(*bot);
    EXPECT_GE(BotTestSeam::wiggles(*bot), 1);
    EXPECT_LT(frames, 60 * 20);
}

TEST_F(Sandbox, crafts_birch_logs_into_planks_a_workbench_and_tools_by_the_item_rules) {
    scene.flatten(base, top, 5);
    scene.stand(base, top);
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    Player& hero = *scene.player;
    hero.inv.inventory.clear();
    hero.inv.give(Vox::BIRCH_LOG, 3);
    // The bench's four and the two a bag without a stone tool keeps for a sharp stone.
    hero.inv.give(Vox::COBBLE, 6);
    hero.inv.give(ItemIds::IRON_INGOT, 1);
    // The workbench's recipe opens once planks and sticks were made: the bot
    // makes them from the birch logs on the way.
    EXPECT_EQ(bot->crafter().craft_item(Vox::TABLE), 0);
    EXPECT_EQ(bot->crafter().count(Vox::TABLE), 1);
    EXPECT_EQ(bot->crafter().count(Vox::BIRCH_LOG), 1);
    EXPECT_GT(bot->crafter().count(Vox::BIRCH_PLANKS), 0);
    EXPECT_EQ(bot->crafter().count(Vox::PLANKS), bot->crafter().count(Vox::BIRCH_PLANKS));
    // A hand tool from what is left.
    EXPECT_EQ(bot->crafter().craft_item(ItemIds::HOE), 0);
    EXPECT_EQ(bot->crafter().count(ItemIds::HOE), 1);
    // An axe needs the workbench: without one standing near it is refused.
    EXPECT_EQ(bot->crafter().craft_item(ItemIds::AXE_IRON), 3);
    // Set down by the hero's own placing, the bench serves: the iron ingot
    // is cut into fragments first, then the axe is made.
    set_bench();
    ASSERT_TRUE(hero.inv.stations_near().table) << hero.hud->notice();
    EXPECT_EQ(bot->crafter().count(Vox::TABLE), 0);
    EXPECT_EQ(bot->crafter().craft_item(ItemIds::AXE_IRON), 0);
    EXPECT_EQ(bot->crafter().count(ItemIds::AXE_IRON), 1);
    EXPECT_EQ(bot->crafter().count(ItemIds::IRON_INGOT), 0);
    // The new axe is the best tool it has for wood.
    EXPECT_EQ(bot->crafter().tool_for(Vox::BIRCH_LOG), ItemIds::AXE_IRON);
    // One ingot gave three fragments: a shovel from the rest.
    EXPECT_EQ(bot->crafter().craft_item(ItemIds::SHOVEL_IRON), 0);
    EXPECT_EQ(bot->crafter().tool_for(Vox::DIRT), ItemIds::SHOVEL_IRON);
    // With no fragments and no ingot left, the missing material is named.
    hero.inv.take_from_bag(ItemIds::METAL_FRAGMENT, 99);
    EXPECT_EQ(bot->crafter().craft_item(ItemIds::AXE_IRON), 2);
    EXPECT_EQ(bot->crafter().lack(), ItemIds::METAL_FRAGMENT);
    EXPECT_GE(bot->stats["crafted"], 5);

    // Eight metres from the bench the bot walks to it and crafts there.
    scene.stand(BlockCell{base.face, base.i - 4, base.j + 3, 0}, top);
    ASSERT_FALSE(hero.inv.stations_near().table);
    hero.inv.give(ItemIds::IRON_INGOT, 1);
    hero.inv.give(Vox::BIRCH_PLANKS, 4);
    // The first thing the axe lacks that needs the bench is the fragments:
    // those are what the walk goes to make.
    EXPECT_EQ(bot->crafter().craft_item(ItemIds::AXE_IRON), 1);
    EXPECT_EQ(bot->state, "goto");
    EXPECT_EQ(bot->walker().after(), "craft");
    EXPECT_EQ(bot->crafter().wanted(), ItemIds::METAL_FRAGMENT);
    EXPECT_TRUE(run(60 * 20, [&] { return bot->crafter().count(ItemIds::METAL_FRAGMENT) == 3; })) << "state " << bot->state;
    ASSERT_TRUE(hero.inv.stations_near().table);
    // Asked again there, the axe is made at once.
    EXPECT_EQ(bot->crafter().craft_item(ItemIds::AXE_IRON), 0);
    EXPECT_EQ(bot->crafter().count(ItemIds::AXE_IRON), 2);
}

TEST_F(Sandbox, the_dirt_tool_is_an_iron_shovel_while_there_is_metal_and_a_wooden_one_after) {
    scene.flatten(base, top, 5);
    scene.stand(base, top);
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    Player& hero = *scene.player;
    hero.inv.inventory.clear();
    hero.inv.give(Vox::TABLE, 1);
    set_bench();
    ASSERT_TRUE(hero.inv.stations_near().table) << hero.hud->notice();
    struct Row {
        const char* bag;
        ItemId metal;
        ItemId shovel;
    };
    // The last row is a bot whose kit fragments went into two shovels that
    // wore out: it must still get a shovel for the rest of its soil.
    const Row rows[] = {
        {"a metal fragment", ItemIds::METAL_FRAGMENT, ItemIds::SHOVEL_IRON},
        {"an iron ingot", ItemIds::IRON_INGOT, ItemIds::SHOVEL_IRON},
        {"no metal", -1, ItemIds::SHOVEL_WOOD},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.bag);
        hero.inv.inventory.clear();
        hero.inv.give(Vox::LOG, 2);
        if (r.metal >= 0) hero.inv.give(r.metal, 1);
        hero.inv.refresh_hotbar();
        EXPECT_TRUE(bot->builder().make_tool("dirt"));
        EXPECT_EQ(bot->crafter().count(r.shovel), 1);
        EXPECT_EQ(bot->crafter().tool_for(Vox::DIRT), r.shovel);
    }
}

TEST_F(Sandbox, walks_to_a_workbench_that_end_out_of_its_reach_are_called_off_at_the_second) {
    scene.flatten(base, top, 9);
    scene.stand(base, top);
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    std::vector<std::string> lines;
    engine::ScopedLogCapture capture([&lines](engine::LogLevel, std::string_view t) { lines.emplace_back(t); });
    Player& hero = *scene.player;
    hero.inv.inventory.clear();
    hero.inv.give(Vox::PLANKS, 8);
    hero.inv.give(ItemIds::IRON_INGOT, 1);
    hero.inv.give(Vox::TABLE, 1);
    // The bench set down by the hero's hand, the bot then seven metres off.
    set_bench();
    ASSERT_TRUE(hero.inv.stations_near().table);
    scene.stand(BlockCell{base.face, base.i - 5, base.j, 0}, top);
    ASSERT_FALSE(hero.inv.stations_near().table);
    // The axe wants fragments cut at the bench: the bot sets off to it.
    EXPECT_EQ(bot->crafter().craft_item(ItemIds::AXE_IRON), 1);
    ASSERT_EQ(bot->walker().after(), "craft");
    // Each walk ends where it stands, out of the bench's reach (as a walk
    // out of a pit it cannot climb ends): the craft sends it off once more,
    // then calls the walks off.
    const std::string gave_up = "ОТЧЁТ: не могу подойти к станции, чтобы сделать «Металлические фрагменты»";
    const auto said = [&] {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(gave_up) != std::string::npos; });
    };
    for (int walk = 1; walk <= 2; ++walk) {
        EXPECT_EQ(said(), 0) << "walk " << walk;
        bot->enter("craft");
        scene.frame();
    }
    EXPECT_EQ(said(), 1);
    EXPECT_EQ(bot->state, "rest");
    EXPECT_EQ(bot->crafter().wanted(), -1);
    EXPECT_EQ(bot->crafter().count(ItemIds::IRON_INGOT), 1);
    // A walk that does reach the bench still crafts there.
    ASSERT_EQ(bot->crafter().craft_item(ItemIds::AXE_IRON), 1);
    EXPECT_TRUE(run(60 * 20, [&] { return bot->crafter().count(ItemIds::METAL_FRAGMENT) == 3; })) << "state " << bot->state;
}

TEST(TwoBots, two_bots_in_one_process_keep_their_own_state) {
    struct One {
        HeroScene scene{1};
        Bot* bot = nullptr;
        BlockCell base;
        std::filesystem::path dir = fresh_user_dir("two_bots");
        explicit One(const char* name, int64_t seed) {
            base = scene.spawn_cell();
            scene.flatten(base, base.y - 3, 6);
            scene.stand(base, base.y - 3);
            bot = add_offline_bot(scene, name, "miner", dir, seed);
        }
        glm::dvec3 at(int di, int dj) const {
            return Geom::block_center(base.face, base.i + di, base.j + dj, base.y - 2);
        }
    };
    One a("Первый", 1), b("Второй", 2);
    for (int n = 0; n < 120 && !(a.bot->started() && b.bot->started()); ++n) {
        a.scene.frame();
        b.scene.frame();
    }
    ASSERT_TRUE(a.bot->started() && b.bot->started());
    const glm::dvec3 goal_a = a.at(5, 0), goal_b = b.at(0, -5);
    a.bot->walker().go_to(goal_a, "rest", 1.0);
    // One bot's furniture never reaches the other's path finder.
    a.bot->path_finder().blocked.insert(Geom::block_at(a.at(5, 5)));
    EXPECT_TRUE(b.bot->path_finder().blocked.empty());
    bool a_there = false;
    for (int n = 0; n < 60 * 10 && !a_there; ++n) {
        a.scene.frame();
        b.scene.frame();
        a_there = a.bot->state == "rest" && glm::distance(a.scene.player->position_d(), goal_a) < 1.5;
    }
    EXPECT_TRUE(a_there);
    // The other one never took that walk: its keys and goal are its own.
    EXPECT_NE(b.bot->walker().goal(), a.bot->walker().goal());
    b.bot->walker().go_to(goal_b, "rest", 1.0);
    EXPECT_EQ(a.bot->state, "rest");
    EXPECT_EQ(b.bot->state, "goto");
    std::error_code ec;
    std::filesystem::remove_all(a.dir, ec);
    std::filesystem::remove_all(b.dir, ec);
}
