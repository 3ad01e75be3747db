// An angry wolf on the real hero of a headless game scene, on level stone
// ground. It runs at 6.5 m/s and bites 10 of the hero's 20 every 1.1 s; it
// gives a player up only 25 s after its last hurt or beyond 30 m. Stood at
// with an axe, it bit the bot to death before the axe's fifth blow; run
// from, it caught the bot where the ground rose. Kept beyond its bite and
// within a blow's reach, it dies without biting, even to bare fists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "creatures/creatures_part.h"
#include "creatures/wolf.h"
#include "creatures/zombie.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "player/hero_scene.h"
#include "offline_bot.h"
#include "scene_sandbox.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "bot_test_seam.h"
#include "items/natural_pickups.h"
#include "scene_night.h"
#include "user_dir.h"

namespace {

struct Case {
    const char* what;
    bool armed;
    double hp;
    std::vector<double> wolves;  // each wolf's distance along +i, in columns
    int wall_behind;             // a wall this many columns along −i (0: none)
    double hp_left;              // the health the bot keeps at least
    bool on_site = false;        // the bot stands on its house site, no wall built yet
    bool rough = false;          // bumps of one block and posts of three about
    int layout = 0;              // which of the rough grounds' layouts of bumps and posts
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

const Case CASES[] = {
    {"axe_full_health", true, 20.0, {9.0}, 0, 20.0},
    {"axe_one_bite_from_death", true, 9.0, {9.0}, 0, 9.0},
    {"fists_full_health", false, 20.0, {9.0}, 0, 20.0},
    {"fists_one_bite_from_death", false, 9.0, {9.0}, 0, 9.0},
    // Already at its heels: one bite may land before the bot is clear.
    {"axe_wolf_close_by", true, 20.0, {3.0}, 0, 10.0},
    // Backed against a wall it cannot jump, the bot runs along it.
    {"axe_wall_behind", true, 20.0, {9.0}, 3, 10.0},
    {"axe_two_wolves", true, 20.0, {9.0, 11.0}, 0, 10.0},
    // Inside its house only a foe within 2.5 m counts, the walls keep the
    // rest out; on a site with no walls yet the wolf came that near and bit
    // before the next scan.
    {"axe_on_its_bare_site", true, 20.0, {9.0}, 0, 20.0, true},
    // Over bumps and posts the back-step bears off to level ground behind:
    // straight back, the jump over a bump let the wolf close in and bite,
    // and the blows at it while it hopped struck the posts.
    {"axe_rough_ground", true, 20.0, {9.0}, 0, 20.0, false, true},
    {"fists_rough_ground", false, 20.0, {9.0}, 0, 20.0, false, true},
    {"axe_rough_ground_other_bumps", true, 20.0, {9.0}, 0, 20.0, false, true, 1},
    {"fists_rough_ground_other_bumps", false, 20.0, {9.0}, 0, 20.0, false, true, 3},
};

struct WolfScene : ::testing::Test, SceneSandbox {
    WolfScene() : SceneSandbox("bot_wolf") {}
    void SetUp() override {
        ASSERT_TRUE(land());
        bot = add_offline_bot(scene, "Волчатник", "explorer", user, 7);
    }
    void ground(int wall_behind, bool rough = false, int layout = 0) {
        for (int di = -60; di <= 60; ++di)
            for (int dj = -60; dj <= 60; ++dj) {
                for (int y = top - 3; y <= top; ++y) w().set_block_ijy(base.face, base.i + di, base.j + dj, y, Vox::STONE);
                int high = wall_behind > 0 && di == -wall_behind ? 3 : 0;
                // Away from the bot's own column and the wolves' spots ahead
                // of it; the ground it backs over is rough.
                if (rough && (std::abs(di) > 1 || std::abs(dj) > 1) && !(di > 1 && dj == 0)) {
                    const int k = ((di + 60) * 7 + (dj + 60) * 13 + layout) % 29;
                    high = k == 0 ? 3 : k % 5 == 0 ? 1 : 0;
                }
                for (int y = top + 1; y <= top + 8; ++y)
                    w().set_block_ijy(base.face, base.i + di, base.j + dj, y, y <= top + high ? Vox::STONE : Vox::AIR);
            }
        ASSERT_TRUE(scene.run_until_idle());
        // A bare stone field: the generated ground's wild apples and
        // mushrooms no longer lie on it, and the walks between two bouts
        // toward them put the fight wherever they happened to lie.
        for (engine::Node* n : w().children())
            if (dynamic_cast<Apple*>(n) || dynamic_cast<Mushroom*>(n)) n->queue_free();
        ASSERT_TRUE(scene.run_until_idle());
    }
    glm::dvec3 spot(double di, double dj) const {
        return Geom::direction(base.face, base.i + di + 0.5, base.j + dj + 0.5) * (Geom::layer_radius(top + 1) + 0.4);
    }
    Vitals& vitals() { return scene.player->life().survival.vitals; }
};

struct WolfFight : WolfScene, ::testing::WithParamInterface<Case> {};

enum class Killer { WOLF, ZOMBIE };

struct Death {
    const char* what;
    Killer killer;
    const char* cause;  // the bot's report
    const char* game;   // what the game itself recorded
};

void PrintTo(const Death& d, std::ostream* os) { *os << d.what; }

const Death DEATHS[] = {
    {"by_a_wolf", Killer::WOLF, "ОТЧЁТ: погиб (убил волк)", "Волк"},
    {"by_a_zombie", Killer::ZOMBIE, "ОТЧЁТ: погиб (убил зомби)", "Зомби"},
};

struct DeathBy : WolfScene, ::testing::WithParamInterface<Death> {};

}  // namespace

TEST_P(WolfFight, an_angry_wolf_is_fought_from_beyond_its_bite) {
    const Case& c = GetParam();
    ground(c.wall_behind, c.rough, c.layout);
    scene.stand(base, top);
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    if (c.on_site) {
        BotBuilderTestSeam::kit(bot->builder()).skip();
        BotBuilderTestSeam::set_site(bot->builder(), GridCell{base.face, base.i - 3, base.j - 3, top + 1});
        bot->job = "role";
        bot->enter("rest");
        ASSERT_TRUE(BotTestSeam::inside_home(*bot));
    }
    scene.player->inv.inventory.clear();
    if (c.armed) scene.player->inv.give(ItemIds::AXE_IRON, 1);
    scene.player->inv.give(ItemIds::APPLE, 4);
    vitals().health = c.hp;
    std::vector<Wolf*> wolves;
    for (double d : c.wolves) {
        Wolf* wolf = w().part<CreaturesPart>()->animals().spawn_wolf(spot(d, 0.0));
        ASSERT_NE(wolf, nullptr);
        // Struck by someone else: angry, and after the nearest player.
        wolf->hurt_feedback(spot(0.0, 0.0));
        wolves.push_back(wolf);
    }
    const auto all_dead = [&] {
        for (const Wolf* wolf : wolves)
            if (!wolf->creature_dead()) return false;
        return true;
    };
    bool ran = false;
    // A wolf is beaten only once it is dead: one it lost from sight above a
    // bump, or knocked back out of its scan, was reported beaten and the bot
    // went back to its errand with the wolf still after it.
    int beaten_alive = 0;
    run(60 * 40, [&] {
        ran = ran || bot->mode() == "flee";
        int dead = 0;
        for (const Wolf* wolf : wolves) dead += wolf->creature_dead() ? 1 : 0;
        beaten_alive = std::max(beaten_alive, bot->stats["kills"] - dead);
        // Below 16 the hero does not heal, from 15 up it does not eat: only
        // the wolves' bites count.
        vitals().hunger = 15.5;
        return bot->stats["deaths"] > 0 || all_dead();
    });
    EXPECT_EQ(bot->stats["deaths"], 0) << "bitten to death";
    EXPECT_TRUE(all_dead()) << "a wolf lives on";
    EXPECT_GE(vitals().health, c.hp_left);
    EXPECT_FALSE(ran) << "the bot ran from a wolf that outlasts a flight";
    EXPECT_EQ(beaten_alive, 0) << "a wolf reported beaten while it lived";
    EXPECT_EQ(bot->stats["kills"], int(wolves.size()));
    EXPECT_TRUE(any_line_has(lines, "волк рядом - дерусь"));
    EXPECT_TRUE(any_line_has(lines, "волк побеждён"));
    EXPECT_FALSE(any_line_has(lines, "зомби"));
}

INSTANTIATE_TEST_SUITE_P(Wolf, WolfFight, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.what); });

// One blow from death with the killer at its side, at night (a zombie walks
// only then): the report names the creature the game blamed. Every creature
// death read "убил зомби", a wolf's too.
TEST_P(DeathBy, the_death_report_names_the_creature_that_killed) {
    const Death& d = GetParam();
    ground(0);
    // A pen of stone the bot cannot run out of.
    for (int di = -2; di <= 2; ++di)
        for (int dj = -2; dj <= 2; ++dj)
            if (std::abs(di) == 2 || std::abs(dj) == 2)
                for (int y = top + 1; y <= top + 4; ++y) w().set_block_ijy(base.face, base.i + di, base.j + dj, y, Vox::STONE);
    ASSERT_TRUE(scene.run_until_idle());
    scene.stand(base, top);
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    ASSERT_TRUE(set_scene_midnight(scene));
    scene.player->inv.inventory.clear();
    vitals().health = 4.0;
    CreaturesPart* part = w().part<CreaturesPart>();
    if (d.killer == Killer::WOLF) {
        Wolf* wolf = part->animals().spawn_wolf(spot(1.0, 0.0));
        ASSERT_NE(wolf, nullptr);
        wolf->hurt_feedback(spot(0.0, 0.0));
    } else {
        ASSERT_NE(part->zombies().make_zombie(spot(1.0, 0.0)), nullptr);
    }
    ASSERT_TRUE(run(60 * 20, [&] {
        vitals().hunger = 10.0;  // no healing
        return bot->stats["deaths"] > 0;
    })) << "the bot outlived the blow";
    EXPECT_TRUE(any_line_has(lines, d.cause)) << d.cause;
    EXPECT_EQ(scene.player->life().survival.stats.last_death_cause, d.game);
}

INSTANTIATE_TEST_SUITE_P(Death, DeathBy, ::testing::ValuesIn(DEATHS),
                         [](const ::testing::TestParamInfo<Death>& i) { return std::string(i.param.what); });
