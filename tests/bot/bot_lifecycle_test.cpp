// The bot's own lifecycle on a virtual clock: the quit file, the log's
// once-only lines, and the state machine's first steps on a real hero.
#include "bot/bot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "bot/bot_house.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "props/placed_prop.h"
#include "props/prop_frame.h"
#include "net/net_rig.h"
#include "player/hero_scene.h"
#include "offline_bot.h"
#include "bot_test_seam.h"
#include "user_dir.h"

namespace fs = std::filesystem;

namespace {

struct Lonely : ::testing::Test {
    TestDir dir;
    std::vector<int> quits;
    std::vector<std::string> lines;
    engine::ScopedLogCapture capture{[this](engine::LogLevel, std::string_view t) { lines.emplace_back(t); }};

    std::unique_ptr<Bot> make(const std::string& quit_file) {
        BotOptions o;
        o.bot_name = "Одинокий";
        o.role = "friend";
        o.offline = true;
        o.quit_file = quit_file;
        BotLinks links;
        links.quit = [this](int code) { quits.push_back(code); };
        links.user_dir = dir.path;
        return std::make_unique<Bot>(o, links, 3);
    }
    bool logged(const std::string& text) const {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace

TEST_F(Lonely, a_quit_file_there_before_the_start_is_honoured_at_once) {
    const fs::path quit = dir.path / "quit";
    { std::ofstream(quit) << "x"; }
    auto bot = make(quit.string());
    for (int k = 0; k < 30; ++k) bot->tick(0.1);
    ASSERT_EQ(quits, std::vector<int>{0});
    EXPECT_EQ(bot->exit_code(), 0);
    EXPECT_FALSE(fs::exists(quit));
    EXPECT_TRUE(logged("[bot Одинокий] смена: ухожу из игры"));
    EXPECT_TRUE(logged("[bot Одинокий] выхожу (0)"));
    // Once it has quit, further frames do nothing.
    for (int k = 0; k < 30; ++k) bot->tick(0.1);
    EXPECT_EQ(quits.size(), 1u);
}

TEST_F(Lonely, a_quit_file_in_a_missing_folder_never_exists) {
    auto bot = make((dir.path / "no" / "such" / "folder" / "quit").string());
    for (int k = 0; k < 600; ++k) bot->tick(0.1);
    EXPECT_TRUE(quits.empty());
}

TEST_F(Lonely, a_once_line_waits_its_time_per_key) {
    auto bot = make("");
    bot->log_once("k", "раз");
    bot->log_once("k", "раз");
    bot->log_once("other", "два");
    bot->tick(119.0);
    bot->log_once("k", "раз");
    bot->tick(2.0);
    bot->log_once("k", "раз");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.ends_with("раз"); }), 2);
    EXPECT_TRUE(logged("два"));
}

// Asked by its environment, the bot logs a frame that reached the limit
// with its sections, and no shorter frame.
TEST_F(Lonely, a_traced_bot_logs_each_frame_over_the_limit_and_no_other) {
    ::setenv(BotFrameTrace::ENV, "250", 1);
    BotOptions o;
    o.bot_name = "Одинокий";
    o.role = "friend";
    o.offline = true;
    BotLinks links;
    links.user_dir = dir.path;
    double ms = 0.0;
    links.clock_ms = [&ms] { return ms; };
    Bot bot(o, links, 3);
    ::unsetenv(BotFrameTrace::ENV);
    ASSERT_TRUE(BotTestSeam::trace(bot).on());
    const double gaps[] = {33.0, 33.0, 249.0, 33.0, 300.0, 33.0, 1024.0};
    for (double gap : gaps) {
        ms += gap;
        bot.tick(gap / 1000.0);
    }
    std::vector<std::string> traced;
    for (const std::string& l : lines)
        if (l.find("долгий кадр") != std::string::npos) traced.push_back(l);
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_NE(traced[0].find("[bot Одинокий] долгий кадр 300 мс: bot "), std::string::npos) << traced[0];
    EXPECT_NE(traced[1].find("долгий кадр 1024 мс"), std::string::npos) << traced[1];
}

namespace {

struct Playing : ::testing::Test {
    HeroScene scene{1};
    Bot* bot = nullptr;
    BlockCell base;
    int top = 0;
    std::filesystem::path dir = fresh_user_dir("bot_play");
    void SetUp() override {
        base = scene.spawn_cell();
        top = base.y - 3;
        scene.flatten(base, top, 6);
        scene.stand(base, top);
        bot = add_offline_bot(scene, "Игрун", "builder", dir, 9);
        for (int n = 0; n < 120 && !bot->started(); ++n) scene.frame();
        ASSERT_TRUE(bot->started());
        EXPECT_EQ(bot->state, "idle");
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    glm::dvec3 centre(int di, int dj, int y) const { return Geom::block_center(base.face, base.i + di, base.j + dj, y); }
};

}  // namespace

TEST_F(Playing, a_goto_that_starts_within_its_radius_enters_the_follow_up_on_the_first_frame) {
    const glm::dvec3 near = scene.player->position_d() + scene.player->look().forward() * 1.5;
    bot->walker().go_to(near, "chest", 2.0);
    EXPECT_EQ(bot->state, "goto");
    bot->tick(engine::SceneTree::PHYSICS_DT);
    EXPECT_EQ(bot->state, "chest");
    // No handler knows "chest" yet: the next frame decides anew.
    bot->tick(engine::SceneTree::PHYSICS_DT);
    EXPECT_NE(bot->state, "chest");
}

TEST_F(Playing, a_walk_with_nowhere_to_go_turns_into_a_short_idle) {
    // Walls three blocks high all round the hero's cell.
    for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj)
            if (di != 0 || dj != 0)
                for (int y = top + 1; y <= top + 3; ++y)
                    scene.world->set_block_ijy(base.face, base.i + di, base.j + dj, y, Vox::STONE);
    ASSERT_TRUE(scene.run_until_idle());
    const int serial = bot->serial();
    bot->enter("walk");
    EXPECT_EQ(bot->state, "idle");
    EXPECT_EQ(bot->stats["walks"], 1);
    EXPECT_EQ(bot->stats["no_path"], 1);
    EXPECT_EQ(bot->serial(), serial + 1);
    EXPECT_LT(bot->state_time(), -0.99);
    EXPECT_GT(bot->state_time(), -3.01);
    // Entering a state lets go of every key.
    bot->body().key(engine::Key::W, true);
    bot->enter("rest");
    EXPECT_FALSE(bot->body().key_held(engine::Key::W));
}

TEST(BotScene, a_hero_freed_by_a_scene_change_is_let_go_and_the_next_one_taken) {
    auto first = std::make_unique<HeroScene>(1);
    HeroScene* current = first.get();
    BotOptions o;
    o.bot_name = "Сменщик";
    o.offline = true;
    BotLinks links;
    links.find_player = [&current]() -> std::pair<Player*, World*> {
        if (!current) return {nullptr, nullptr};
        return {current->player, current->world};
    };
    links.user_dir = fresh_user_dir("bot_swap");
    Bot bot(o, links, 5);
    bot.tick(0.1);
    EXPECT_EQ(bot.player(), first->player);
    // The scene goes; until another exists the bot holds no hero.
    current = nullptr;
    first.reset();
    bot.tick(0.1);
    EXPECT_EQ(bot.player(), nullptr);
    HeroScene second(1);
    current = &second;
    bot.tick(0.1);
    EXPECT_EQ(bot.player(), second.player);
    std::error_code ec;
    std::filesystem::remove_all(links.user_dir, ec);
}

TEST_F(Playing, holding_pins_to_the_last_belt_slot_and_a_bare_hand_leaves_tools) {
    Player& hero = *scene.player;
    hero.inv.inventory.clear();
    for (int s = 0; s < 8; ++s) hero.inv.pin_to_slot(s, -1);
    hero.inv.refresh_hotbar();
    hero.inv.give(Vox::DIRT, 5);
    hero.inv.give(ItemIds::AXE_IRON, 1);
    hero.inv.give(Vox::SPRUCE_LOG, 2);
    // Put back into the bag by a pin over its slot: in the bag, not on the belt.
    const auto slot_of = [&hero](ItemId item) {
        return int(std::find(hero.inv.hotbar.begin(), hero.inv.hotbar.end(), item) - hero.inv.hotbar.begin());
    };
    hero.inv.pin_to_slot(slot_of(ItemIds::AXE_IRON), Vox::DIRT);
    ASSERT_EQ(slot_of(ItemIds::AXE_IRON), int(hero.inv.hotbar.size()));
    // Held: pinned to slot 8 and taken in hand.
    ASSERT_TRUE(bot->crafter().hold(ItemIds::AXE_IRON));
    EXPECT_EQ(hero.inv.held_item(), ItemIds::AXE_IRON);
    EXPECT_EQ(hero.inv.hotbar_pinned[7], ItemIds::AXE_IRON);
    // "A log" means whichever kind the bag holds.
    ASSERT_TRUE(bot->crafter().hold(Vox::LOG, 6));
    EXPECT_EQ(hero.inv.held_item(), Vox::SPRUCE_LOG);
    EXPECT_FALSE(bot->crafter().hold(ItemIds::HOE));
    // A bare hand: something that is neither a tool nor a weapon.
    ASSERT_TRUE(bot->crafter().hold(ItemIds::AXE_IRON));
    bot->crafter().hold_hand();
    EXPECT_FALSE(Items::is_tool_item(hero.inv.held_item()));
}

TEST_F(Playing, furniture_near_either_end_of_a_walk_is_kept_out_of_the_path) {
    auto add = [this](int item, const GridCell& c) {
        auto* p = scene.world->make_child<PlacedProp>();
        p->item = item;
        p->cell = c;
        p->position = BotHouse::floor_point(c);
        p->basis = PropFrame::surface_basis(p->position);
        return p;
    };
    const GridCell bed{base.face, base.i + 3, base.j, top + 1};
    PlacedProp* b = add(ItemIds::BED, bed);
    // A bed stands on the line between its two cells.
    const glm::dvec3 x = b->basis[0];
    b->position = BotHouse::floor_point(bed) + x * 0.5;
    add(ItemIds::DOOR, {base.face, base.i - 3, base.j, top + 1});
    // A chest 70 m from both ends of the walk blocks nothing.
    add(ItemIds::CHEST, {base.face, base.i + 70, base.j + 40, top + 1});
    bot->walker().set_goal(centre(0, 5, top + 1));
    bot->walker().mark_furniture();
    const auto& blocked = bot->path_finder().blocked;
    // The bed covers both its cells; the door and the far chest nothing.
    EXPECT_EQ(blocked.size(), 2u);
    EXPECT_TRUE(blocked.contains(bed));
    const glm::dvec3 lift = glm::normalize(b->position) * 0.3;
    EXPECT_TRUE(blocked.contains(Geom::block_at(b->position + x * 0.5 + lift)));
    EXPECT_NE(Geom::block_at(b->position + x * 0.5 + lift), bed);
}
