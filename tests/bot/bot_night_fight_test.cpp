// Night fights on the real hero of a headless game scene, on open level
// ground: an armed bot beats the zombies that come at it (a zombie's blow
// takes 8 of the hero's 20, but the bot's longer reach strikes first), and a
// wolf asleep near it is no foe at all: struck, it woke and its bites of 10
// killed the bot from full health before the five blows it takes landed.
#include <gtest/gtest.h>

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
#include "scene_night.h"
#include "user_dir.h"

namespace {

enum class Kind { ZOMBIE, SLEEPING_WOLF };

struct Foe {
    Kind kind;
    double di, dj;  // columns from the bot along +i and +j
};

struct Case {
    const char* what;
    std::vector<Foe> foes;
    bool armed;
    double hp;
    bool fights;  // the bot ever takes the mode "fight"
    bool runs;    // the bot ever takes the mode "flee"
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// Zombies 14 m off come at the bot risen and walking, side by side, as they
// do at night; each row starts afresh, since a death respawns the hero and
// sends the bot after its grave.
const Case CASES[] = {
    {"one_zombie", {{Kind::ZOMBIE, 14.0, 0.0}}, true, 20.0, true, false},
    {"one_zombie_one_blow_from_death", {{Kind::ZOMBIE, 14.0, 0.0}}, true, 8.0, true, false},
    {"three_zombies_at_once", {{Kind::ZOMBIE, 14.0, -1.0}, {Kind::ZOMBIE, 14.0, 0.0}, {Kind::ZOMBIE, 14.0, 1.0}}, true,
     20.0, true, true},
    {"a_sleeping_wolf", {{Kind::SLEEPING_WOLF, 6.0, 0.0}}, true, 20.0, false, false},
    // Unarmed, the bot ran from it over and over, for nothing.
    {"a_sleeping_wolf_and_no_weapon", {{Kind::SLEEPING_WOLF, 6.0, 0.0}}, false, 20.0, false, false},
};

struct NightFightBase : ::testing::Test, SceneSandbox {
    std::vector<Wolf*> wolves;

    NightFightBase() : SceneSandbox("bot_night_fight") {}
    void SetUp() override {
        ASSERT_TRUE(land());
        bot = add_offline_bot(scene, "Ночник", "explorer", user, 7);
    }
    // Level stone ground, open sky: nothing to hide behind, nowhere to fall.
    void ground() {
        for (int di = -40; di <= 40; ++di)
            for (int dj = -40; dj <= 40; ++dj) {
                for (int y = top - 3; y <= top; ++y) w().set_block_ijy(base.face, base.i + di, base.j + dj, y, Vox::STONE);
                for (int y = top + 1; y <= top + 8; ++y) w().set_block_ijy(base.face, base.i + di, base.j + dj, y, Vox::AIR);
            }
        ASSERT_TRUE(scene.run_until_idle());
    }
    glm::dvec3 spot(double di, double dj) const {
        return Geom::direction(base.face, base.i + di + 0.5, base.j + dj + 0.5) * (Geom::layer_radius(top + 1) + 0.4);
    }
    Vitals& vitals() { return scene.player->life().survival.vitals; }
    void night() { ASSERT_TRUE(set_scene_midnight(scene)); }
    void add(const Foe& f) {
        CreaturesPart* part = w().part<CreaturesPart>();
        ASSERT_NE(part, nullptr);
        if (f.kind == Kind::ZOMBIE) {
            ASSERT_NE(part->zombies().make_zombie(spot(f.di, f.dj)), nullptr);
            return;
        }
        Wolf* wolf = part->animals().spawn_wolf(spot(f.di, f.dj));
        ASSERT_NE(wolf, nullptr);
        wolf->state = Wolf::SLEEP;
        wolves.push_back(wolf);
    }
};

struct NightFight : NightFightBase, ::testing::WithParamInterface<Case> {};

}  // namespace

TEST_P(NightFight, an_armed_bot_beats_the_zombies_that_come_and_leaves_a_sleeping_wolf_be) {
    const Case& c = GetParam();
    ground();
    scene.stand(base, top);
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    night();
    scene.player->inv.inventory.clear();
    if (c.armed) scene.player->inv.give(ItemIds::AXE_IRON, 1);
    scene.player->inv.give(ItemIds::APPLE, 4);
    vitals().health = c.hp;
    for (const Foe& f : c.foes) add(f);
    bool fought = false, ran = false;
    run(60 * 30, [&] {
        fought = fought || bot->mode() == "fight";
        ran = ran || bot->mode() == "flee";
        // Below 16 the hero does not heal, from 15 up it does not eat: only
        // the fight's own harm counts.
        vitals().hunger = 15.5;
        return bot->stats["deaths"] > 0;
    });
    EXPECT_EQ(bot->stats["deaths"], 0) << "the bot died";
    EXPECT_EQ(fought, c.fights);
    EXPECT_EQ(ran, c.runs);
    int zombies = 0;
    for (const Foe& f : c.foes) zombies += f.kind == Kind::ZOMBIE;
    EXPECT_GE(bot->stats["kills"], zombies > 1 ? 1 : zombies);
    for (const Wolf* wolf : wolves) EXPECT_EQ(wolf->health, Wolf::MAX_HEALTH) << "the sleeping wolf was struck";
    if (!wolves.empty()) {
        EXPECT_DOUBLE_EQ(vitals().health, c.hp);
    }
}

INSTANTIATE_TEST_SUITE_P(Night, NightFight, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.what); });

// A zombie behind a wall is out of the bot's blows: after 12 s without one
// the bot gives it up for a minute. When it then comes round the wall and
// strikes, it is a foe again: before, the bot stood and took blow after blow
// from full health to its death.
TEST_F(NightFightBase, a_zombie_given_up_behind_a_wall_is_fought_once_it_strikes) {
    ground();
    const auto wall = [&](int blk) {
        for (int dj = -8; dj <= 8; ++dj)
            for (int y = top + 1; y <= top + 3; ++y) w().set_block_ijy(base.face, base.i + 2, base.j + dj, y, blk);
        ASSERT_TRUE(scene.run_until_idle());
    };
    wall(Vox::STONE);
    scene.stand(base, top);
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    night();
    scene.player->inv.inventory.clear();
    scene.player->inv.give(ItemIds::AXE_IRON, 1);
    scene.player->inv.give(ItemIds::APPLE, 4);
    add({Kind::ZOMBIE, 3.0, 0.0});
    bool fought = false;
    ASSERT_TRUE(run(60 * 20, [&] {
        fought = fought || bot->mode() == "fight";
        return fought && bot->mode().empty();
    }));
    ASSERT_EQ(bot->stats["kills"], 0) << "the wall kept the zombie out of reach";
    // The way round: the wall is gone, and the bot rests where it stands.
    wall(Vox::AIR);
    bot->enter("rest");
    run(60 * 30, [&] {
        vitals().hunger = 15.5;
        return bot->stats["deaths"] > 0 || bot->stats["kills"] > 0;
    });
    EXPECT_EQ(bot->stats["deaths"], 0) << "the bot died";
    EXPECT_EQ(bot->stats["kills"], 1);
    EXPECT_GE(vitals().health, 12.0) << "it fought back after the first blow";
}
