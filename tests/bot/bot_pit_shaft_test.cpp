// Down a shaft deeper than any one pillar reaches, whose walls let no step
// be cut (water behind every one), with a
// bag full of earth: the bot raises what pillar it can and climbs on from
// its top. It used to find no rim near enough for a pillar, said it was
// stuck, and rested there walk after walk until it starved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "planet/vox.h"
#include "player/hero_life.h"
#include "player/hero_scene.h"
#include "world/item_ids.h"
#include "bare_bot.h"
#include "pit_case_end.h"
#include "sandbox_fixture.h"

namespace {

struct PitShaft : SandboxFixture {
    PitShaft() : SandboxFixture("pitshaft") {}
    void block(int di, int dj, int y, int b) { w().set_block_ijy(base.face, base.i + di, base.j + dj, y, b); }
    // Earth to `top` with a shaft two by two and `depth` deep at the spawn
    // column, and water a column off every wall, from the shaft's floor up
    // to the ground.
    void dig(int depth) {
        const int floor = top - depth;
        for (int di = -30; di <= 30; ++di)
            for (int dj = -30; dj <= 30; ++dj) {
                const bool shaft = di >= 0 && di < 2 && dj >= 0 && dj < 2;
                const int ground = shaft ? floor : top;
                for (int y = floor - 4; y <= ground; ++y) block(di, dj, y, Vox::DIRT);
                for (int y = ground + 1; y <= top + 8; ++y) block(di, dj, y, Vox::AIR);
                const bool ring = di >= -2 && di <= 3 && dj >= -2 && dj <= 3 &&
                                  (di == -2 || di == 3 || dj == -2 || dj == 3);
                if (ring)
                    for (int y = floor + 1; y <= top; ++y) block(di, dj, y, Vox::WATER);
            }
        ASSERT_TRUE(scene.run_until_idle());
    }
};

}  // namespace

// Sent home from the floor and kept fed: out means standing on the ground
// above the shaft within two minutes, with no word of being stuck.
TEST_F(PitShaft, a_bot_down_a_shaft_no_pillar_spans_climbs_out_on_what_it_carries) {
    struct Case {
        const char* what;
        int depth;
        bool shovel;
    };
    const Case cases[] = {
        {"eleven deep", 11, false},
        {"fourteen deep, a shovel", 14, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dig(c.depth);
        scene.stand({base.face, base.i, base.j, base.y}, top - c.depth);
        // What the miner's bag held when it starved down its quarry.
        std::vector<std::pair<ItemId, int>> bag = {{Vox::DIRT, 80}, {Vox::COBBLE, 12}};
        if (c.shovel) bag.push_back({ItemIds::SHOVEL_IRON, 1});
        bot = start_bare_bot(scene, "Ольха", "miner", dir, bag, {base.face, base.i - 2, base.j + 25, top + 1});
        ASSERT_TRUE(bot->started());
        bot->job = "home";
        const bool out = walk_out_of_pit(*this);
        EXPECT_TRUE(out) << "state " << bot->state;
        EXPECT_EQ(count("ОТЧЁТ: застрял"), 0);
        end_pit_case(*this);
    }
}

// A pillar given up at its base (the blocks ran out under it) is tried
// there again once the bag holds blocks anew: given up for good, the only
// way out of a shaft one column wide was gone, and the bot rested at the
// bottom walk after walk, the blocks in its bag.
TEST_F(PitShaft, a_pillar_given_up_in_a_shaft_is_raised_again_once_the_bag_holds_blocks) {
    const int depth = 5;
    const int floor = top - depth;
    for (int di = -12; di <= 12; ++di)
        for (int dj = -12; dj <= 12; ++dj) {
            const bool shaft = di == 0 && dj == 0;
            const int ground = shaft ? floor : top;
            for (int y = floor - 4; y <= ground; ++y) block(di, dj, y, Vox::DIRT);
            for (int y = ground + 1; y <= top + 8; ++y) block(di, dj, y, Vox::AIR);
            // Water a column off the walls: no step is cut into them.
            if ((std::abs(di) == 2 && std::abs(dj) <= 2) || (std::abs(dj) == 2 && std::abs(di) <= 2))
                for (int y = floor + 1; y <= top; ++y) block(di, dj, y, Vox::WATER);
        }
    ASSERT_TRUE(scene.run_until_idle());
    scene.stand({base.face, base.i, base.j, base.y}, floor);
    bot = start_bare_bot(scene, "Ольха", "miner", dir, {{Vox::DIRT, 4}},
                         {base.face, base.i - 2, base.j + 20, top + 1});
    ASSERT_TRUE(bot->started());
    bot->job = "home";
    lines.clear();
    bot->walker().go_to(bot->builder().home_center(), "", 2.0);
    // The blocks go the moment the first pillar starts, and come back a
    // little later, as if picked up.
    bool taken = false, back = false, out = false;
    double taken_t = 0.0, t = 0.0;
    run_scene_frames(scene, 60 * 240, [&] {
        t += 1.0 / 60.0;
        scene.player->life().survival.vitals.hunger = 20.0;
        if (!taken && bot->state == "pillar") {
            scene.player->inv.take_from_bag(Vox::DIRT, 99);
            taken = true;
            taken_t = t;
        }
        if (taken && !back && t - taken_t > 5.0) {
            scene.player->inv.give(Vox::DIRT, 40);
            back = true;
        }
        const GridCell st = bot->ground().stand_now();
        out = st != BotBuilder::NO_CELL && st.y > top;
        return out;
    });
    EXPECT_TRUE(taken);
    EXPECT_TRUE(out) << "state " << bot->state;
    end_pit_case(*this);
}
