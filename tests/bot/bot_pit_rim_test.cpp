// A bot at low health resting on the rim of a deep hole, its centre out over
// the hole and its round foot on the edge. Read by its column alone it stood
// at the hole's bottom: the walk planned from down there found no way, the
// way out of that "pit" raised a pillar from the bottom, and the pillar's
// walk onto its base took the body over the edge, a fall that killed it.
// It stands on the rim instead: in a pit by water it raises its pillar from
// the pit's own floor and climbs out, on open ground it walks round the
// hole, and either way it takes no fall.
#include <gtest/gtest.h>

#include <unistd.h>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "engine/core/log.h"
#include "planet/geom.h"
#include "player/hero_scene.h"
#include "world/item_ids.h"
#include "engine/physics/character_body.h"
#include "offline_bot.h"
#include "sandbox_fixture.h"

namespace {

struct RimCase {
    const char* what;
    int pit;  // layers the bot's floor lies below the ground, walled by stone with water behind; 0: open ground
    int hole;  // layers of the hole beside the bot's floor
};

void PrintTo(const RimCase& c, std::ostream* os) { *os << c.what; }

struct PitRim : SandboxFixture, ::testing::WithParamInterface<RimCase> {
    PitRim() : SandboxFixture("pit_rim") {}
    const int& ground = top;

    void block(int di, int dj, int y, int b) { scene.world->set_block_ijy(base.face, base.i + di, base.j + dj, y, b); }

    // Stone under open air around the spawn and toward the house (+j). The
    // bot's floor is the spawn column `pit` layers down; a pit's shaft takes
    // that column and the hole's, walled by one block of stone with water
    // behind it, so no step is cut into its walls. The hole is the column
    // beside (+j), `hole` layers below the bot's floor.
    void dig(int pit, int hole) {
        const int floor = ground - pit;
        for (int di = -8; di <= 8; ++di)
            for (int dj = -8; dj <= 36; ++dj) {
                for (int y = ground - 20; y <= ground; ++y) block(di, dj, y, Vox::STONE);
                for (int y = ground + 1; y <= ground + 10; ++y) block(di, dj, y, Vox::AIR);
            }
        for (int y = floor + 1; y <= ground; ++y) block(0, 0, y, Vox::AIR);
        for (int y = floor - hole + 1; y <= ground; ++y) block(0, 1, y, Vox::AIR);
        if (pit > 0)
            for (int y = floor + 1; y <= ground; ++y)
                for (int di = -2; di <= 2; ++di)
                    for (int dj = -2; dj <= 3; ++dj)
                        if (std::abs(di) == 2 || dj == -2 || dj == 3) block(di, dj, y, Vox::WATER);
        ASSERT_TRUE(scene.run_until_idle());
    }
    // The body on the floor's +j edge, its centre 0.2 m out over the hole and
    // facing across it; a builder with a pick and cobble, its house 30 columns
    // along +j, at `health`.
    void rest_on_rim(int floor_top, double health) {
        Player& hero = *scene.player;
        hero.set_position_d(Geom::direction(base.face, base.i + 0.5, base.j + 1.2) *
                            (Geom::layer_radius(floor_top) + 1.0 + 0.91));
        hero.velocity = glm::dvec3(0.0);
        scene.frames(30);
        bot = add_offline_bot(scene, "Обрыв", "builder", dir, 7);
        ASSERT_TRUE(run(120, [&] { return bot->started(); }));
        hero.inv.inventory.clear();
        hero.inv.give(ItemIds::PICK_IRON, 1);
        hero.inv.give(Vox::COBBLE, 20);
        BotBuilder& b = bot->builder();
        BotBuilderTestSeam::earth(b) = {};
        BotBuilderTestSeam::set_site(b, {base.face, base.i - 2, base.j + 30, ground + 1});
        const glm::dvec3 across = Geom::block_center(base.face, base.i, base.j + 1, floor_top + 1) -
                                  Geom::block_center(base.face, base.i, base.j, floor_top + 1);
        bot->body().snap(across);
        auto& v = hero.life().survival.vitals;
        v.health = health;
        v.hunger = 20.0;
    }
};

TEST_P(PitRim, the_bot_stands_on_the_rim_and_takes_no_fall_into_the_hole) {
    const RimCase& c = GetParam();
    dig(c.pit, c.hole);
    const int floor_top = ground - c.pit;
    rest_on_rim(floor_top, 4.0);
    const auto& v = scene.player->life().survival.vitals;
    ASSERT_TRUE(scene.player->body()->is_on_floor());
    EXPECT_EQ(bot->ground().stand_now(), (GridCell{base.face, base.i, base.j, floor_top + 1}));
    bot->next();
    // Two minutes of play: up over the pit's rim, or off round the hole,
    // toward the house. Never down in the hole, never a health lost.
    int deepest = 0;
    double low = v.health;
    const bool away = run(60 * 120, [&] {
        const GridCell st = bot->ground().stand_now();
        const bool resting = scene.player->body()->is_on_floor();
        if (resting && st.face == base.face && st.i == base.i && st.j == base.j + 1)
            deepest = std::max(deepest, floor_top + 1 - st.y);
        low = std::min(low, v.health);
        if (v.health <= 0.0) return true;
        return st.y > ground && glm::distance(scene.player->position_d(), bot->builder().home_center()) < 20.0;
    });
    EXPECT_GE(low, 4.0) << "fell";
    EXPECT_EQ(deepest, 0) << "went down into the hole";
    EXPECT_FALSE(any_line_has(lines, "Жёсткое приземление"));
    EXPECT_TRUE(away) << "state " << bot->state << ", stands at layer " << bot->ground().stand_now().y - ground
                      << " from the ground";
}

const RimCase RIMS[] = {
    {"a pit by water five deep, a hole eight deeper beside its floor: the pillar rises from the floor", 5, 8},
    {"open ground, a hole eight deep beside the feet: the walk goes round it", 0, 8},
};

INSTANTIATE_TEST_SUITE_P(Rims, PitRim, ::testing::ValuesIn(RIMS),
                         [](const ::testing::TestParamInfo<RimCase>& i) { return "case_" + std::to_string(i.index); });

}  // namespace
