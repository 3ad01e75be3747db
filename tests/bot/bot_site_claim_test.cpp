// Two bots that surveyed the same ground in the same moment, each before
// the other's record reached its board: exactly one of them gives its site
// up and surveys again, while neither has built on it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_home_file.h"
#include "bot/bot_shared.h"
#include "bot/site_claim.h"
#include "bot_builder_test_seam.h"
#include "items/items.h"
#include "offline_bot.h"
#include "planet/geom.h"
#include "props/placed_prop.h"
#include "sandbox_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr double SPREAD = BotBuilder::SPREAD;

SiteClaim::Home at(const std::string& name, double home_x, double middle_x) {
    return {name, GridCell{0, 100, 100, 40}, glm::dvec3(home_x, 0.0, 0.0), glm::dvec3(middle_x, 0.0, 0.0)};
}

}  // namespace

// Both bots ask the same question of the same two records; whichever asks,
// a clashing pair has exactly one that gives way, and a pair that one survey
// could have accepted with the other's home in view is no clash at all.
TEST(SiteClaimRule, of_two_clashing_homes_exactly_the_later_name_gives_way_whichever_asks) {
    struct Case {
        const char* what;
        SiteClaim::Home a, b;
        bool clash;
        // Which of the two gives way, when they clash.
        bool a_yields;
    };
    const Case cases[] = {
        {"one site, the earlier name asks", at("Ольха", 0, 0), at("Тайга", 0, 0), true, false},
        {"one site, the later name asks", at("Тайга", 0, 0), at("Ольха", 0, 0), true, true},
        {"overlapping, 40 m apart", at("Вереск", 0, 2), at("Заря", 40, 38), true, false},
        {"just inside the spacing", at("Заря", 0, 0), at("Вереск", 54.9, 54.9), true, true},
        {"at the spacing", at("Заря", 0, 0), at("Вереск", 55, 55), false, false},
        {"one middle clear of the other's home: a survey that saw it took it", at("Гроза", 0, 0),
         at("Миро", 50, 56), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SiteClaim::clash(c.a, c.b, SPREAD), c.clash);
        EXPECT_EQ(SiteClaim::clash(c.b, c.a, SPREAD), c.clash) << "the two bots must agree";
        if (!c.clash) continue;
        EXPECT_NE(SiteClaim::gives_way(c.a, c.b), SiteClaim::gives_way(c.b, c.a)) << "never both, never neither";
        EXPECT_EQ(SiteClaim::gives_way(c.a, c.b), c.a_yields);
    }
}

namespace {

struct ClaimSandbox : SandboxFixture {
    ClaimSandbox() : SandboxFixture("claim") {}
    bool logged(const std::string& text) const { return any_line_has(lines, text); }
    Bot* start(const std::string& role) {
        scene.flatten(base, top, 26, Vox::GRASS);
        scene.stand(base, top);
        Bot* b = add_offline_bot(scene, "Каменщик", role, dir, 7);
        return run(120, [&] { return b->started(); }) ? b : nullptr;
    }
    // Another bot process writes its record into the shared folder: its home
    // on this very site, as a survey that did not see this bot's would.
    void publish_rival(const std::string& name) {
        BotShared other(bot->board().folder(), [] { return 1.8e9; }, [] { return 0.0; });
        const GridCell s = bot->builder().site();
        other.publish({{"name", name},
                       {"role", bot->options().role},
                       {"server", bot->server_key()},
                       {"planet", bot->planet_index()},
                       {"site", engine::Json::array({s.face, s.i, s.j, s.y})},
                       {"home", BotShared::v3(bot->builder().home_center())}});
    }
    // A miner on a site just surveyed, its yard table in the bag (with the
    // kit's pick when `pick`: a prop comes apart only under a tool's blows);
    // the site and its home's centre are kept.
    GridCell taken_site = BotBuilder::NO_CELL;
    glm::dvec3 taken_home{0.0};
    bool miner_on_site_with_table(bool pick) {
        bot = start("miner");
        if (!bot) return false;
        Player& hero = *scene.player;
        hero.inv.inventory.clear();
        hero.inv.give(Vox::TABLE, 1);
        if (pick) hero.inv.give(ItemIds::PICK_STONE, 1);
        hero.inv.give(ItemIds::METAL_FRAGMENT, 2);
        hero.inv.give(Vox::PLANKS, 6);
        bot->board().all();
        bot->enter("survey");
        if (!run(120, [&] { return bot->builder().has_site(); })) return false;
        taken_site = bot->builder().site();
        taken_home = bot->builder().home_center();
        return true;
    }
};

}  // namespace

// In a crew run two bots took one site in the same second and built one
// house together: the crew lost a house. The record of the other arrives
// seconds later through a board whose cache is ten seconds old.
TEST_F(ClaimSandbox, the_later_name_of_two_bots_on_one_new_site_gives_it_up_and_surveys_clear_of_the_other) {
    struct Case {
        const char* rival;
        bool gives_way;
    };
    const Case cases[] = {{"Агат", true}, {"Ясень", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rival);
        lines.clear();
        fs::remove_all(dir);
        fs::create_directories(dir);
        bot = start("miner");
        ASSERT_TRUE(bot);
        BotBuilder& b = bot->builder();
        // The board is read now, and then kept for its ten seconds.
        bot->board().all();
        bot->enter("survey");
        ASSERT_TRUE(run(120, [&] { return b.has_site(); })) << bot->state;
        const GridCell first = b.site();
        const glm::dvec3 rival_home = b.home_center();
        publish_rival(c.rival);
        const bool gave = run(int(4.0 * SiteClaim::EVERY * 60), [&] { return b.site() != first; });
        EXPECT_EQ(gave, c.gives_way);
        EXPECT_EQ(logged("место для дома в тот же миг выбрал " + std::string(c.rival)), c.gives_way);
        bot->files().flush();
        std::string why;
        const auto file = BotHomeFile::read(BotHomeFile::path(dir, "Каменщик"), why);
        if (c.gives_way) {
            // No file left to bring the old site back after a restart.
            if (file) {
                EXPECT_NE(file->site, first);
            }
            // The new site keeps the spacing from the other's home.
            ASSERT_TRUE(run(60 * 120, [&] { return b.has_site(); })) << bot->state;
            EXPECT_GE(glm::distance(b.home_center(), rival_home), SPREAD);
            bot->files().flush();
            const auto again = BotHomeFile::read(BotHomeFile::path(dir, "Каменщик"), why);
            ASSERT_TRUE(again) << why;
            EXPECT_EQ(again->site, b.site());
            bot->board().refresh();
            const engine::Json& mine = bot->board().all().at("Каменщик");
            ASSERT_TRUE(mine.contains("home"));
            EXPECT_GE(glm::distance(*BotShared::to_v3(mine["home"]), rival_home), SPREAD);
        } else {
            EXPECT_EQ(b.site(), first);
            ASSERT_TRUE(file) << why;
            EXPECT_EQ(file->site, first);
        }
        bot->queue_free();
        scene.frames(2);
    }
}

// The kit's work table was set down on a site given up a moment later and
// stayed there: 75 m on, with no table and no cobble for one, the miner never
// made its shovel and ended shut in a pit on its new site. The table on its
// way down is given up with the site and stays in the bag.
TEST_F(ClaimSandbox, a_bot_that_gives_way_while_setting_its_yard_table_down_keeps_the_table) {
    ASSERT_TRUE(miner_on_site_with_table(false)) << (bot ? bot->state : "");
    BotBuilder& b = bot->builder();
    publish_rival("Агат");
    ASSERT_TRUE(run(int(4.0 * SiteClaim::EVERY * 60), [&] { return b.site() != taken_site; })) << bot->state;
    scene.frames(30);
    EXPECT_EQ(bot->crafter().count(Vox::TABLE), 1);
    EXPECT_EQ(bot->crafter().station_near("table", taken_home), nullptr);
}

// The same table already standing when the rival's record comes in: the
// bot finished setting it down, was free again and gave the site up, and
// the table stayed behind on ground no longer its own. It is taken back
// before the survey of the next site; one another hero set down there is
// left alone.
TEST_F(ClaimSandbox, a_bot_that_gives_way_after_its_yard_table_stands_takes_the_table_back) {
    struct Case {
        const char* what;
        int64_t built_by;  // 0: set down by this hero offline
        bool taken;
    };
    const Case cases[] = {{"its own table", 0, true}, {"a table of another hero's", 99, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(miner_on_site_with_table(true)) << (bot ? bot->state : "");
        BotBuilder& b = bot->builder();
        ASSERT_TRUE(run(60 * 30, [&] { return bot->crafter().station_near("table", taken_home) != nullptr; }))
            << bot->state;
        static_cast<PlacedProp*>(bot->crafter().station_near("table", taken_home))->built_by = c.built_by;
        publish_rival("Агат");
        ASSERT_TRUE(run(int(4.0 * SiteClaim::EVERY * 60), [&] { return b.site() != taken_site; })) << bot->state;
        const bool back = run(60 * 30, [&] { return bot->crafter().count(Vox::TABLE) == 1; });
        EXPECT_EQ(back, c.taken) << bot->state;
        EXPECT_EQ(bot->crafter().station_near("table", taken_home) == nullptr, c.taken);
        EXPECT_EQ(logged("забираю своё"), c.taken);
        for (engine::Node* n : w().children())
            if (dynamic_cast<PlacedProp*>(n)) n->queue_free();
        bot->queue_free();
        scene.frames(2);
    }
}

// A house under way is never given up, nor one the bot found again in its
// home file: only a site untouched since its survey moments ago.
TEST_F(ClaimSandbox, a_bot_that_has_laid_a_block_or_came_back_to_its_home_keeps_its_site) {
    struct Case {
        const char* what;
        bool from_file;
    };
    const Case cases[] = {{"blocks laid on a surveyed site", false}, {"the site read from the home file", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        fs::remove_all(dir);
        fs::create_directories(dir);
        bot = start("builder");
        ASSERT_TRUE(bot);
        BotBuilder& b = bot->builder();
        Player& hero = *scene.player;
        hero.inv.inventory.clear();
        hero.inv.give(Vox::COBBLE, 64);
        hero.inv.give(Vox::PLANKS, 99);
        hero.inv.give(Vox::BRICK, 64);
        hero.inv.give(ItemIds::SHOVEL_IRON, 1);
        if (c.from_file) {
            BotHomeRecord rec;
            rec.key = "offline/0";
            rec.role = "builder";
            rec.site = GridCell{base.face, base.i - 5, base.j + 5, top + 1};
            ASSERT_TRUE(BotHomeFile::write(BotHomeFile::path(dir, "Каменщик"), rec));
            ASSERT_TRUE(BotBuilderTestSeam::load_home(b));
        } else {
            bot->enter("survey");
            ASSERT_TRUE(run(120, [&] { return b.has_site(); })) << bot->state;
            // Well within the watch's minute.
            ASSERT_TRUE(run(int(0.5 * SiteClaim::OPEN_FOR * 60), [&] { return bot->stats["placed"] > 0; }))
                << bot->state;
        }
        const GridCell site = b.site();
        publish_rival("Агат");
        run(int(4.0 * SiteClaim::EVERY * 60), [] { return false; });
        EXPECT_EQ(b.site(), site);
        EXPECT_FALSE(logged("место для дома в тот же миг выбрал"));
        bot->queue_free();
        scene.frames(2);
    }
}
