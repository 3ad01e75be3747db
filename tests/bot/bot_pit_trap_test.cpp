// Down a pit of bare stone, terraces a walk goes down and no walk comes up:
// the way out keeps one heading while the walks change goal, and a hungry
// bot's hunt for a bird up on the rim ends at once instead of running at the
// wall below it. And the edge of a cliff, at low health: the run at food
// below stops at the edge.
#include <gtest/gtest.h>

#include <unistd.h>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/fall_rule.h"
#include "bot_builder_test_seam.h"
#include "creatures/animal_life.h"
#include "creatures/chicken.h"
#include "creatures/creatures_part.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "items/items_part.h"
#include "items/pickup.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/hero_life.h"
#include "player/hero_scene.h"
#include "world/item_ids.h"
#include "bare_bot.h"
#include "offline_bot.h"
#include "sandbox_fixture.h"
#include "bot_test_seam.h"

namespace {
namespace fs = std::filesystem;

struct PitTrap : SandboxFixture {
    PitTrap() : SandboxFixture("pittrap") {}
    void block(int di, int dj, int y, int b) { w().set_block_ijy(base.face, base.i + di, base.j + dj, y, b); }
    GridCell cell(int di, int dj, int y) const { return {base.face, base.i + di, base.j + dj, y}; }
    // Stone ground at `top` with a square pit in it: rings `ring` columns
    // wide, each `drop` layers below the one outside it, `rings` of them;
    // the bot on the floor of the innermost, with a stone pick and nothing
    // else, its house 36 m off along +j.
    BotBuilder& down_the_pit(int drop, int rings, int ring) {
        for (int di = -44; di <= 44; ++di)
            for (int dj = -44; dj <= 44; ++dj) {
                const int r = std::max(std::abs(di), std::abs(dj));
                const int ground = top - std::max(0, rings - r / ring) * drop;
                for (int y = top - 16; y <= ground; ++y) block(di, dj, y, Vox::STONE);
                for (int y = ground + 1; y <= top + 8; ++y) block(di, dj, y, Vox::AIR);
            }
        EXPECT_TRUE(scene.run_until_idle());
        scene.stand(base, top - rings * drop);
        bot = start_bare_bot(scene, "Лесоруб", "builder", dir, {{ItemIds::PICK_STONE, 1}},
                             {base.face, base.i - 2, base.j + 36, top + 1});
        EXPECT_TRUE(bot->started());
        return bot->builder();
    }
};

}  // namespace

// A walk out of the pit fails; the next goal lies the other way (a hungry
// bot's fresh heading for food). The step is cut on the first goal's side
// again, so the stair grows on one wall; once the escapes have stopped for
// two minutes, or a walk got to its goal, the next way out follows the goal
// of its own walk.
TEST_F(PitTrap, the_steps_out_of_one_pit_keep_the_heading_of_its_first_failed_walk) {
    BotBuilder& b = down_the_pit(3, 1, 1);
    const int floor = top - 3 + 1;
    ASSERT_EQ(bot->ground().stand_now(), cell(0, 0, floor));
    struct Case {
        const char* what;
        int goal_dj;    // the walk's goal, along j from the pit
        double ago;     // seconds since the last escape, set back by hand
        int step_dj;    // the side the step is cut into
        bool arrived;   // a walk got to its goal just before
    };
    const Case cases[] = {
        {"the first walk, toward +j", 30, 0.0, 1, false},
        {"the next, toward -j, at once", -30, 0.0, 1, false},
        {"toward -j, a minute and a half after the last escape", -30, 90.0, 1, false},
        {"toward -j, after two minutes without an escape", -30, 125.0, -1, false},
        {"toward +j, after a walk that got to its goal", 30, 0.0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (auto& way = BotBuilderTestSeam::pit_way(b)) way->t -= c.ago;
        if (c.arrived) {
            bot->walker().go_to(scene.player->position_d(), "", 2.0);
            scene.frame();
            ASSERT_NE(bot->state, "goto");
        }
        bot->walker().set_goal(BotGround::cell_centre(cell(0, c.goal_dj, top + 1)));
        BotBuilderTestSeam::escapes(b) = 0;
        BotBuilderTestSeam::pit_cut_from(b) = BotBuilder::NO_CELL;
        BotBuilderTestSeam::dig_q(b).clear();
        bot->enter("idle");
        lines.clear();
        BotBuilderTestSeam::escape_pit(b);
        ASSERT_EQ(bot->state, "dig") << (lines.empty() ? std::string() : lines.back());
        EXPECT_EQ(BotBuilderTestSeam::dig_q(b),
                  (std::vector<GridCell>{cell(0, c.step_dj, floor + 1), cell(0, c.step_dj, floor + 2)}));
    }
}

// The walk to a bird ends below the rim it stands on. Running at the wall
// under it held the hungry bot for the whole 14 s of a hunt, hunt after hunt,
// down a pit it was cutting its way out of.
TEST_F(PitTrap, a_hunt_for_a_bird_up_on_the_rim_is_given_up_at_once_or_once_the_bird_comes_no_nearer) {
    struct Case {
        const char* what;
        int drop;        // the rim's height over the bot's floor
        double within;   // seconds the hunt may last
    };
    const Case cases[] = {
        {"five layers up: out of reach from the floor", 5, 1.0},
        {"three layers up: no nearer while the bot runs at the wall", 3, 8.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        down_the_pit(c.drop, 1, 2);
        Player& hero = *scene.player;
        hero.life().survival.vitals.hunger = 9.0;
        const glm::dvec3 up = glm::normalize(hero.position_d());
        AnimalLife& life = w().part<CreaturesPart>()->animals();
        // On the rim three columns off, where the pit's wall is between.
        const glm::dvec3 rim = Geom::block_center(base.face, base.i + 3, base.j, top + 1) - up * 0.4;
        Chicken* hen = life.spawn_hatched(rim, false, false, 1, 0.0);
        ASSERT_NE(hen, nullptr);
        scene.frames(2);
        BotTestSeam::food_mob(*bot) = BotFoe::of_creature(*hen);
        BotTestSeam::food_node(*bot) = engine::NodeRef();
        bot->enter("forage");
        int frames = 0;
        ASSERT_TRUE(run(60 * 20, [&] {
            ++frames;
            return bot->state != "forage";
        }));
        EXPECT_LE(frames, int(c.within * 60.0)) << "the hunt lasted " << frames / 60.0 << " s";
        EXPECT_NE(BotTestSeam::food_mob(*bot).creature(), static_cast<const CreatureTag*>(hen));
        EXPECT_FALSE(hen->dead());
        hen->mark_removed();
        bot->queue_free();
        scene.frames(2);
        bot = nullptr;
    }
}

// Apples lie at the foot of a rock six layers high, three columns out from
// its edge; the bot stands on top, hungry, with no way down but a fall. The walk there ends at the edge
// and the run straight at the apples goes over it. At full health the fall
// takes what the hero's rule gives (about 2.7); with a fall that would leave
// it under ten the bot stays on top.
TEST_F(PitTrap, a_bot_low_on_health_runs_at_food_below_a_cliff_no_farther_than_its_edge) {
    struct Case {
        const char* what;
        double health;
        bool down;  // goes over the edge
    };
    const Case cases[] = {
        {"full health", 20.0, true},
        {"twelve: the fall would leave nine", 12.0, false},
        {"three", 3.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int di = -40; di <= 40; ++di)
            for (int dj = -40; dj <= 40; ++dj) {
                const int ground = std::abs(di) <= 6 && std::abs(dj) <= 6 ? top : top - 6;
                for (int y = top - 10; y <= ground; ++y) block(di, dj, y, Vox::STONE);
                for (int y = ground + 1; y <= top + 8; ++y) block(di, dj, y, Vox::AIR);
            }
        ASSERT_TRUE(scene.run_until_idle());
        scene.stand(base, top);
        bot = add_offline_bot(scene, "Лесоруб", "builder", dir, 7);
        ASSERT_TRUE(run(120, [&] { return bot->started(); }));
        for (engine::Node* n : w().children())
            if (dynamic_cast<Pickup*>(n)) n->queue_free();
        scene.frames(2);
        Player& hero = *scene.player;
        hero.inv.inventory.clear();
        BotBuilder& b = bot->builder();
        BotBuilderTestSeam::earth(b) = {};
        BotBuilderTestSeam::set_site(b, {base.face, base.i - 4, base.j - 6, top + 1});
        auto& vitals = hero.life().survival.vitals;
        vitals.hunger = 12.0;
        vitals.health = c.health;
        const glm::dvec3 foot = Geom::direction(base.face, base.i + 0.5, base.j + 9.5) * Geom::layer_radius(top - 5);
        ASSERT_NE(w().part<ItemsPart>()->drop_at(foot + scene.up() * 0.3, Items::APPLE, 3), nullptr);
        bot->next();
        double lowest = vitals.health;
        int low_y = top + 1;
        run(60 * 30, [&] {
            lowest = std::min(lowest, vitals.health);
            if (const GridCell st = bot->ground().stand_now(); st != BotBuilder::NO_CELL) low_y = std::min(low_y, st.y);
            return bot->crafter().count(Items::APPLE) > 0 || bot->stats["eaten"] > 0;
        });
        EXPECT_EQ(low_y < top + 1, c.down) << "lowest stand " << low_y - top - 1;
        if (c.down) {
            EXPECT_GE(lowest, FallRule::HEALTH_LEFT);
        } else {
            EXPECT_EQ(lowest, c.health) << "no fall taken";
            EXPECT_GT(bot->stats["edge_stops"], 0);
        }
        bot->queue_free();
        scene.frames(2);
        bot = nullptr;
    }
}
