// A hole left in the bot's own floor, where the floor was laid over ground
// never filled in: the bot dropped into it inside a walled room of its
// house. No step may be cut into the house's floor or walls, and a pillar
// on a house's ground was refused too, so it rested there, starving, for
// half an hour of a crew run. The block under its feet is one the house's
// fill lays there anyway: it climbs out on that and walks out the door.
#include <gtest/gtest.h>

#include <cstdlib>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/hero_scene.h"
#include "offline_bot.h"
#include "sandbox_fixture.h"

namespace {

struct PitFloor : SandboxFixture {
    PitFloor() : SandboxFixture("pitfloor") {}
    void block(int di, int dj, int y, int b) { w().set_block_ijy(base.face, base.i + di, base.j + dj, y, b); }
};

}  // namespace

TEST_F(PitFloor, a_bot_in_a_hole_of_its_own_floor_in_a_walled_room_climbs_out_on_the_fill_under_it) {
    // Dirt up to `top`, the house's stone floor on it, a room three by three
    // walled four high with a door on its -i side; the hole two deep under
    // the room's middle, down through the floor and the unfilled layer.
    const int floor = top + 1;
    for (int di = -20; di <= 20; ++di)
        for (int dj = -20; dj <= 20; ++dj) {
            for (int y = top - 6; y <= top; ++y) block(di, dj, y, Vox::DIRT);
            for (int y = floor; y <= floor + 8; ++y) block(di, dj, y, Vox::AIR);
            if (std::abs(di) <= 6 && std::abs(dj) <= 6) block(di, dj, floor, Vox::STONE);
            const bool ring = std::max(std::abs(di), std::abs(dj)) == 2;
            const bool door = di == -2 && dj == 0;
            for (int y = floor + 1; y <= floor + 4 && ring && !door; ++y) block(di, dj, y, Vox::STONE);
        }
    block(0, 0, floor, Vox::AIR);
    block(0, 0, top, Vox::AIR);
    ASSERT_TRUE(scene.run_until_idle());
    scene.stand(base, top - 1);
    bot = add_offline_bot(scene, "Ольха", "miner", dir, 7);
    ASSERT_TRUE(run_scene_frames(scene, 120, [&] { return bot->started(); }));
    scene.player->inv.inventory.clear();
    scene.player->inv.give(Vox::COBBLE, 17);
    BotBuilder& b = bot->builder();
    // The hole's column inside the house's footprint, as it stood in the run.
    BotBuilderTestSeam::set_site(b, {base.face, base.i - 7, base.j - 1, floor});
    ASSERT_TRUE(b.is_protected({base.face, base.i, base.j, top}));
    BotBuilderTestSeam::earth(b) = {};
    BotBuilderTestSeam::earth(b).fill = {{base.face, base.i, base.j, top}};
    bot->job = "home";
    const GridCell hole = bot->ground().stand_now();
    ASSERT_EQ(hole, (GridCell{base.face, base.i, base.j, top}));
    bot->walker().go_to(BotGround::cell_centre({base.face, base.i - 12, base.j, floor + 1}), "rest", 2.0);
    const bool out = run_scene_frames(scene, 60 * 60, [&] {
        const GridCell st = bot->ground().stand_now();
        return st != BotPath::NO_CELL && std::abs(st.i - base.i) > 2;
    });
    EXPECT_TRUE(out) << "state " << bot->state << ", at " << bot->ground().stand_now().i - base.i << ","
                     << bot->ground().stand_now().j - base.j << "," << bot->ground().stand_now().y - top;
    EXPECT_TRUE(Vox::is_solid(BlockId(w().get_block_ijy(base.face, base.i, base.j, top))))
        << "the fill under the floor is where the pillar stands";
}
