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
    ASSERT_TRUE(run(60 * 60, [&] {
        return bot->_count(Vox::LOG) >= 5 && bot->state != "collect" && bot->state != "goto";
    }))
        << "logs " << bot->_count(Vox::LOG) << ", state " << bot->state;
    EXPECT_EQ(bot->_block(cell(7, 2, top + 1)), Vox::AIR);
    EXPECT_EQ(bot->stats["trees"], 1);
    ASSERT_EQ(b._stumps.size(), 1u);
    EXPECT_EQ(b._stumps[0], cell(7, 2, top + 1));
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
