// A bot down a shaft whose walls hold water behind them: a step cut into a
// wet wall would let the water in, so the dig refuses it. The bot gets out
// all the same, on steps cut where the wall is dry, on blocks it carries or
// digs from the dry rock about its feet, and walks home; where nothing at all
// can be done it says so, and it still eats what it carries.
#include <gtest/gtest.h>

#include <unistd.h>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "planet/geom.h"
#include "player/hero_scene.h"
#include "world/item_ids.h"
#include "offline_bot.h"
#include "scene_sandbox.h"
#include "stuck_builder.h"
#include "user_dir.h"

namespace {

// Which walls of the shaft have water behind them.
enum class Wet { ALL, HOUSE_SIDE };

struct PitCase {
    const char* what;
    int depth;     // layers of air in the shaft; the floor is that far below the ground
    int wet_from;  // the water starts this many layers above the shaft's floor
    Wet sides;
    int cobble;  // carried into the pit
    double fullness = 20.0;
};

void PrintTo(const PitCase& c, std::ostream* os) { *os << c.what; }

struct WaterPitGround : ::testing::Test, SceneSandbox {
    WaterPitGround() : SceneSandbox("bot_water_pit", Clock::STILL) {}

    void SetUp() override { ASSERT_TRUE(land()); }
    int floor_of(int depth) const { return top - depth; }
    // Stone under open air around the spawn and toward the house (+j); a
    // shaft `depth` deep at the spawn column, walled by one block of stone
    // with the water behind it (two columns off the shaft).
    void dig_pit(int depth, int wet_from, Wet sides, int rock = Vox::STONE) {
        for (int di = -8; di <= 8; ++di)
            for (int dj = -8; dj <= 36; ++dj) {
                for (int y = top - 12; y <= top; ++y) set(di, dj, y, Vox::STONE);
                for (int y = top + 1; y <= top + 10; ++y) set(di, dj, y, Vox::AIR);
            }
        for (int y = floor_of(depth) - 2; y <= floor_of(depth); ++y) set(0, 0, y, rock);
        for (int y = floor_of(depth) + 1; y <= top; ++y) set(0, 0, y, Vox::AIR);
        for (int y = floor_of(depth) + 1 + wet_from; y <= top; ++y)
            for (int di = -2; di <= 2; ++di)
                for (int dj = -2; dj <= 2; ++dj) {
                    if (std::max(std::abs(di), std::abs(dj)) != 2) continue;
                    if (sides == Wet::HOUSE_SIDE && dj != 2) continue;
                    set(di, dj, y, Vox::WATER);
                }
        ASSERT_TRUE(scene.run_until_idle());
    }
    // The builder on the shaft's floor.
    BotBuilder& builder_down(int depth) { return stuck_builder(*this, "Колодец", floor_of(depth)); }
    int water_cells() const {
        int n = 0;
        for (int di = -3; di <= 3; ++di)
            for (int dj = -3; dj <= 3; ++dj)
                for (int y = top - 12; y <= top; ++y)
                    if (scene.world->get_block_ijy(base.face, base.i + di, base.j + dj, y) == Vox::WATER) ++n;
        return n;
    }
};

struct WaterPit : WaterPitGround, ::testing::WithParamInterface<PitCase> {};

TEST_P(WaterPit, the_bot_gets_out_without_letting_the_water_in_and_walks_home) {
    const PitCase& c = GetParam();
    dig_pit(c.depth, c.wet_from, c.sides);
    const int water = water_cells();
    BotBuilder& b = builder_down(c.depth);
    if (c.cobble) scene.player->inv.give(Vox::COBBLE, c.cobble);
    scene.player->life().survival.vitals.hunger = c.fullness;
    ASSERT_EQ(bot->ground().stand_now(), cell(0, 0, floor_of(c.depth) + 1));
    bot->next();
    // Two minutes of play: out over the rim; then, fed, on the way home (a
    // hungry one goes looking for food first).
    ASSERT_TRUE(run(60 * 120, [&] { return bot->ground().stand_now().y > top; }))
        << "state " << bot->state << ", stands " << top + 1 - bot->ground().stand_now().y << " below the rim";
    if (c.fullness > 10.0) {
        EXPECT_TRUE(run(60 * 60, [&] { return glm::distance(scene.player->position_d(), b.home_center()) < 26.0; }))
            << "state " << bot->state;
    }
    EXPECT_FALSE(said("ОТЧЁТ: застрял"));
    EXPECT_FALSE(said("рядом вода - здесь не копаю"));
    EXPECT_EQ(water_cells(), water) << "the water got into the shaft";
}

const PitCase PITS[] = {
    {"water behind every wall from the floor up and nothing carried: a layer down, blocks dug, a pillar", 6, 0,
     Wet::ALL, 0},
    {"water from two layers up and nothing carried: blocks from the dry rock at the feet", 6, 2, Wet::ALL, 0},
    {"water from three layers up, seven deep: a step into each dry wall, then a pillar", 7, 3, Wet::ALL, 0},
    {"water from four layers up, five deep: steps on dry rock, a pillar over the wet", 5, 4, Wet::ALL, 0},
    {"water behind every wall, seven deep, cobble carried: a pillar at once", 7, 0, Wet::ALL, 20},
    {"water behind the wall toward the house only: steps cut into a dry wall", 6, 0, Wet::HOUSE_SIDE, 0},
    // The food search's walks fail down there as the house walk's do.
    {"hungry with nothing to eat, water from two layers up", 6, 2, Wet::ALL, 0, 5.0},
};

INSTANTIATE_TEST_SUITE_P(Pits, WaterPit, ::testing::ValuesIn(PITS),
                         [](const ::testing::TestParamInfo<PitCase>& i) { return "case_" + std::to_string(i.index); });

// Bedrock under the feet and water behind every wall: no step, no block to
// dig and none carried. The bot says it is stuck, the walk that goes nowhere
// is given up in bounded time instead of being taken again frame after frame
// for ever, and the food in the bag is eaten down there.
TEST_F(WaterPitGround, with_no_way_out_the_bot_says_so_and_eats_what_it_carries) {
    dig_pit(6, 0, Wet::ALL, Vox::BEDROCK);
    builder_down(6);
    Player& hero = *scene.player;
    bot->next();
    // The walk home, failing at once from the one cell, is given up for a rest.
    ASSERT_TRUE(run(60 * 45, [&] { return bot->state == "rest"; })) << "state " << bot->state;
    EXPECT_TRUE(said("ОТЧЁТ: застрял в яме"));
    EXPECT_EQ(bot->ground().stand_now(), cell(0, 0, floor_of(6) + 1));
    // Hungry down there with apples in the bag: they are eaten.
    hero.inv.give(ItemIds::APPLE, 6);
    hero.life().survival.vitals.hunger = 4.0;
    run(60 * 20, [] { return false; });
    EXPECT_GT(hero.life().survival.vitals.hunger, 10.0);
    EXPECT_LT(bot->crafter().count(ItemIds::APPLE), 6);
}

}  // namespace
