// Gathering in a headless game scene: a tree felled and its logs picked up,
// a quarry stair cut down to the lowest layer a quarry may reach, ore seen
// from the stair tunnelled to, and a scaffold raised and taken down again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "engine/core/log.h"
#include "player/hero_scene.h"
#include "props/placed_prop.h"
#include "items/craft_rules.h"
#include "items/items.h"

namespace {

namespace fs = std::filesystem;

struct Gather : ::testing::Test {
    HeroScene scene{3};
    Bot* bot = nullptr;
    BlockCell base;
    int top = 0;
    fs::path dir = fs::temp_directory_path() / ("lv_bot_gather_" + std::to_string(::getpid()));
    std::vector<std::string> lines;
    std::unique_ptr<engine::ScopedLogCapture> capture;

    void SetUp() override {
        capture = std::make_unique<engine::ScopedLogCapture>(
            [this](engine::LogLevel, std::string_view t) { lines.emplace_back(t); });
        ASSERT_TRUE(scene.run_until_idle());
        base = scene.spawn_cell();
        top = base.y - 3;
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void start(const std::string& role) {
        BotOptions o;
        o.bot_name = "Лесоруб";
        o.role = role;
        o.offline = true;
        BotLinks links;
        links.input = &scene.input;
        links.settings = &scene.settings;
        links.find_player = [this]() -> std::pair<Player*, World*> { return {scene.player, scene.world}; };
        links.unix_clock = [] { return 1.8e9; };
        links.user_dir = dir;
        bot = static_cast<Bot*>(scene.tree.root()->add_child(std::make_unique<Bot>(o, links, 7)));
        ASSERT_TRUE(run(120, [&] { return bot->started(); }));
        scene.player->inv.inventory.clear();
    }
    World& w() { return *scene.world; }
    void block(int di, int dj, int y, int b) { w().set_block_ijy(base.face, base.i + di, base.j + dj, y, b); }
    GridCell cell(int di, int dj, int y) const { return {base.face, base.i + di, base.j + dj, y}; }
    bool run(int max_frames, const std::function<bool()>& done) {
        for (int n = 0; n < max_frames; ++n) {
            scene.frame();
            if (done()) return true;
        }
        return false;
    }
    bool logged(const std::string& text) const {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace

TEST_F(Gather, a_fixture_tree_is_felled_and_its_logs_are_collected_within_nine_metres) {
    scene.flatten(base, top, 10);
    // A trunk of five logs under a crown of leaves, seven columns away.
    for (int y = top + 1; y <= top + 5; ++y) block(7, 2, y, Vox::LOG);
    for (int di = 6; di <= 8; ++di)
        for (int dj = 1; dj <= 3; ++dj) block(di, dj, top + 6, Vox::LEAVES);
    scene.stand(base, top);
    start("builder");
    scene.player->give(ItemIds::SHARP_STONE, 1);
    BotBuilder& b = bot->builder();
    ASSERT_TRUE(b._get_wood());
    EXPECT_EQ(bot->state, "seek_tree");
    // The felled trunk's base goes on the stump list; the ladder may take it
    // off again afterwards (a stump on stone is no place for a sapling).
    std::vector<GridCell> stumps;
    ASSERT_TRUE(run(60 * 60, [&] {
        if (stumps.empty()) stumps = b._stumps;
        return bot->_count(Vox::LOG) >= 5 && bot->state != "collect" && bot->state != "goto";
    }))
        << "logs " << bot->_count(Vox::LOG) << ", state " << bot->state;
    EXPECT_EQ(bot->_block(cell(7, 2, top + 1)), Vox::AIR);
    EXPECT_EQ(bot->stats["trees"], 1);
    ASSERT_EQ(stumps.size(), 1u);
    EXPECT_EQ(stumps[0], cell(7, 2, top + 1));
    // Nothing of the tree was left lying within the collection's reach.
    EXPECT_EQ(b._nearest_drop(Bot::_ctr(cell(7, 2, top + 1)), 9.0, false), nullptr);
}

TEST_F(Gather, the_logs_of_its_own_house_and_a_trunk_on_leaves_are_no_trees) {
    // Wide enough that no tree of the terrain stands within the first search.
    scene.flatten(base, top, 20);
    scene.stand(base, top);
    start("farmer");
    BotBuilder& b = bot->builder();
    const GridCell site{base.face, base.i + 2, base.j - 4, top + 1};
    b._set_site(site);
    // A log corner of its own (farmer walls are logs), standing as built.
    for (int h = 0; h <= 4; ++h) block(2, -4, top + 1 + h, h == 0 ? Vox::COBBLE : Vox::LOG);
    // A log resting on leaves.
    block(-4, 3, top + 1, Vox::LEAVES);
    for (int y = top + 2; y <= top + 5; ++y) block(-4, 3, y, Vox::LOG);
    ASSERT_TRUE(scene.run_until_idle());
    scene.player->give(ItemIds::SHARP_STONE, 1);
    bot->_enter("seek_tree");
    ASSERT_TRUE(run(60, [&] { return bot->state != "seek_tree"; }))
        << "rows " << b._tree_rows << " r " << b._tree_r << " base " << b._tree_base.y << " found "
        << b._tree_found.size();
    EXPECT_TRUE(b._tree_found.empty());
    EXPECT_TRUE(logged("деревьев рядом нет (смотрел на 18 м)"));
    // The next search looks farther.
    bot->_enter("seek_tree");
    EXPECT_EQ(b._tree_r, 30);
}

TEST_F(Gather, a_quarry_stair_goes_down_to_layer_six_and_stops_there) {
    // A deep column of stone: the stair starts ten layers above layer 6.
    const int floor = 16;
    for (int di = -14; di <= 14; ++di)
        for (int dj = -14; dj <= 14; ++dj) {
            for (int y = 2; y <= floor; ++y) block(di, dj, y, Vox::STONE);
            for (int y = floor + 1; y <= floor + 10; ++y) block(di, dj, y, Vox::AIR);
        }
    ASSERT_TRUE(scene.run_until_idle());
    scene.stand(base, floor);
    start("miner");
    scene.player->give(ItemIds::SHARP_STONE, 1);
    scene.player->give(ItemIds::SHOVEL_IRON, 1);
    BotBuilder& b = bot->builder();
    // A site to quarry beside; no house work pulls the bot away meanwhile.
    b._earth = {};
    b._set_site({base.face, base.i - 5, base.j - 4, floor + 1});
    bot->job = "role";
    ASSERT_TRUE(b._quarry_new(false));
    const GridCell start = b._quarry->start;
    EXPECT_EQ(start.y, floor + 1);
    bot->_enter("quarry");
    ASSERT_TRUE(run(60 * 400, [&] { return b._quarry->done; })) << "step " << b._quarry->step << ", state "
                                                                 << bot->state;
    // Columns 1..11 were cut: the last one's feet stand in layer 6.
    const QuarryRecord& q = *b._quarry;
    EXPECT_EQ(q.step, start.y - 6);
    const GridCell last = b._quarry_col(q.step);
    EXPECT_EQ(last.y, 6);
    EXPECT_FALSE(bot->_solid(last));
    EXPECT_TRUE(bot->_solid({last.face, last.i, last.j, last.y - 1}));
    EXPECT_GE(bot->stats["dug"], 3 * q.step);
    EXPECT_GE(bot->_count(Vox::COBBLE), 2 * q.step);
    // The record was kept in the home file as it went.
    std::string why;
    const auto rec = BotHomeFile::read(BotHomeFile::path(dir, "Лесоруб"), why);
    ASSERT_TRUE(rec && rec->quarry) << why;
    EXPECT_EQ(rec->quarry->start, start);
}

TEST_F(Gather, ore_seen_from_the_stair_is_tunnelled_to_dug_and_smelted_in_a_furnace) {
    const int floor = 16;
    for (int di = -14; di <= 14; ++di)
        for (int dj = -14; dj <= 14; ++dj) {
            for (int y = 2; y <= floor; ++y) block(di, dj, y, Vox::STONE);
            for (int y = floor + 1; y <= floor + 10; ++y) block(di, dj, y, Vox::AIR);
        }
    ASSERT_TRUE(scene.run_until_idle());
    scene.stand(base, floor);
    start("miner");
    Player& hero = *scene.player;
    hero.give(ItemIds::SHARP_STONE, 1);
    hero.give(ItemIds::SHOVEL_IRON, 1);
    BotBuilder& b = bot->builder();
    b._earth = {};
    b._set_site({base.face, base.i - 5, base.j - 4, floor + 1});
    bot->job = "role";
    ASSERT_TRUE(b._quarry_new(true));
    const QuarryRecord q = *b._quarry;
    // Iron ore two columns beside the third step, at its feet.
    const GridCell ore{q.start.face, q.start.i + q.di * 2 + q.dj * 2, q.start.j + q.dj * 2 + q.di * 2, q.start.y - 2};
    w().set_block_ijy(ore.face, ore.i, ore.j, ore.y, Vox::IRON_ORE);
    ASSERT_TRUE(scene.run_until_idle());
    bot->_enter("quarry");
    ASSERT_TRUE(run(60 * 120, [&] { return bot->_count(Vox::IRON_ORE) > 0; }))
        << "step " << b._quarry->step << ", state " << bot->state << ", ore block " << bot->_block(ore);
    EXPECT_EQ(bot->_block(ore), Vox::AIR);
    EXPECT_GE(b._quarry->step, 2);

    // A furnace set down by the hero's own hands beside it; logs to burn.
    bot->_enter("rest");
    scene.stand(base, floor);
    hero.give(Vox::FURNACE, 1);
    hero.give(Vox::LOG, 3);
    ASSERT_TRUE(bot->_hold(Vox::FURNACE));
    const GridCell st = bot->_stand_now();
    const auto read = b.reader();
    GridCell put = BotPath::NO_CELL;
    std::optional<glm::dvec3> dir;
    for (const auto& [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {2, 0}, {-2, 0}, {0, 2}, {0, -2}}) {
        const GridCell c{st.face, st.i + di, st.j + dj, st.y};
        if (bot->_solid(c) || !bot->_solid({c.face, c.i, c.j, c.y - 1})) continue;
        dir = BotHouse::aim_face(read, hero.camera_position(), c, {c.face, c.i, c.j, c.y - 1}, 6.0);
        if (dir) {
            put = c;
            break;
        }
    }
    ASSERT_TRUE(dir) << "no floor beside the bot for the furnace";
    bot->body().snap(*dir);
    hero._update_target();
    hero._place_block();
    scene.frames(3);
    ASSERT_TRUE(hero.stations_near().furnace) << (hero.hud ? hero.hud->notice() : "");
    bot->_enter("smelt");
    scene.frames(2);
    EXPECT_TRUE(logged("заложил в печь: 1")) << "recipe " << bot->_recipe(ItemIds::IRON_INGOT, Vox::IRON_ORE)
                                             << " unlocked "
                                             << Items::recipe_unlocked(bot->_recipe(ItemIds::IRON_INGOT, Vox::IRON_ORE),
                                                                       hero.inv.craft_state())
                                             << " fuel " << CraftRules::fuel_available(hero.inv.inventory)
                                             << " ore " << bot->_count(Vox::IRON_ORE);
    EXPECT_EQ(bot->_count(Vox::IRON_ORE), 0);
    auto* f = static_cast<PlacedProp*>(bot->_station_node("furnace"));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->smelt_jobs.size(), 1u);
    EXPECT_EQ(f->smelt_jobs[0].out, ItemIds::IRON_INGOT);
}

TEST_F(Gather, the_glass_errand_sets_the_house_furnace_down_first_and_then_loads_it_with_sand) {
    scene.flatten(base, top, 14);
    scene.stand(base, top);
    start("builder");
    Player& hero = *scene.player;
    hero.give(Vox::SAND, 3);
    hero.give(Vox::LOG, 3);
    hero.give(Vox::FURNACE, 1);
    BotBuilder& b = bot->builder();
    // The floor layer on the ground itself, so the furnace's cell has footing.
    b._earth = {};
    b._set_site({base.face, base.i - 5, base.j - 4, top});
    bot->job = "role";
    ASSERT_TRUE(b._get_glass(2));
    ASSERT_TRUE(run(60 * 30, [&] { return b._prop_node("furnace") != nullptr; })) << bot->state;
    run(60, [] { return false; });
    EXPECT_TRUE(logged("поставил: Печь"));
    ASSERT_TRUE(b._get_glass(2));
    ASSERT_TRUE(run(60 * 30, [&] { return logged("заложил в печь"); })) << bot->state;
    // The house wants eighteen panes: all the sand goes in, not only the two asked for.
    EXPECT_TRUE(logged("заложил в печь: 3"));
    auto* f = static_cast<PlacedProp*>(b._prop_node("furnace"));
    ASSERT_NE(f, nullptr);
    int glass = 0;
    for (const PlacedProp::SmeltJob& j : f->smelt_jobs) glass += j.out == Vox::GLASS ? j.count : 0;
    EXPECT_EQ(glass, 3);
    EXPECT_EQ(bot->_count(Vox::SAND), 0);
    // With more than two on their way, a third ask waits by the furnace instead of loading more.
    ASSERT_TRUE(b._get_glass(2));
    EXPECT_TRUE(logged("жду, пока в печи доплавится"));
}
