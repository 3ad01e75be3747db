// Down a pit of earth with a pool of water on part of its floor: the way out
// is a pillar of what the bag carries, or steps cut with the shovel. With
// water behind every wall but one, and that one standing in the pool, the
// steps are cut from the pool's top, where the body floats. The floor's
// search took the bottom of a deep pool for the stand there, where no step
// may be cut (the water beside it), never looked at the pool's top, and the
// bot dug itself down and stayed.
#include <gtest/gtest.h>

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

// Where the pool lies on the pit's floor.
enum class Pool { WALL, HALF, ALL_BUT_ONE };

struct PitWater : SandboxFixture {
    PitWater() : SandboxFixture("pitwater") {}
    Player& hero() { return *scene.player; }
    void block(int di, int dj, int y, int b) { w().set_block_ijy(base.face, base.i + di, base.j + dj, y, b); }
    // Earth to `top` with a pit `side` by `side` and `depth` deep whose
    // corner is the spawn column, the pool one layer deep on its floor (two
    // when `deep`). A `moat` stands behind every wall but the -i one, a
    // column off the pit, up to the ground.
    void dig(int side, int depth, Pool pool, bool moat, bool deep) {
        const int floor = top - depth;
        for (int di = -40; di <= 40; ++di)
            for (int dj = -40; dj <= 40; ++dj) {
                const bool pit = di >= 0 && di < side && dj >= 0 && dj < side;
                const int ground = pit ? floor : top;
                for (int y = top - 14; y <= ground; ++y) block(di, dj, y, Vox::DIRT);
                for (int y = ground + 1; y <= top + 8; ++y) block(di, dj, y, Vox::AIR);
                const bool ring = di >= -2 && di <= side + 1 && dj >= -2 && dj <= side + 1 &&
                                  (di == side + 1 || dj == -2 || dj == side + 1);
                if (moat && ring)
                    for (int y = floor + 1; y <= top; ++y) block(di, dj, y, Vox::WATER);
                if (!pit) continue;
                const bool wet = pool == Pool::WALL ? di == 0 : pool == Pool::HALF ? di < side / 2 : di + dj > 0;
                if (wet) block(di, dj, floor + 1, Vox::WATER);
                if (wet && deep) block(di, dj, floor, Vox::WATER);
            }
        ASSERT_TRUE(scene.run_until_idle());
    }
};

}  // namespace

// The bot is sent home from the floor and kept fed. Out means standing on
// the ground above the pit within two minutes.
TEST_F(PitWater, a_bot_down_a_pit_with_a_pool_on_its_floor_climbs_out) {
    struct Case {
        const char* what;
        int side, depth;
        Pool pool;
        int at;  // the bot starts this many columns along the diagonal
        bool shovel, blocks, moat, deep;
    };
    const Case cases[] = {
        {"three across, four deep, water along a wall, dirt, cobble and a shovel", 3, 4, Pool::WALL, 2, true, true,
         false, false},
        {"four across, four deep, in the water over half the floor, dirt and cobble", 4, 4, Pool::HALF, 0, false, true,
         false, false},
        {"four across, three deep, water but in one corner, a shovel", 4, 3, Pool::ALL_BUT_ONE, 0, true, false, false,
         false},
        {"a moat behind three walls, the pool along the dry one, a shovel", 4, 4, Pool::WALL, 3, true, false, true,
         false},
        {"a moat behind three walls, a deep pool along the dry one, a shovel", 4, 4, Pool::WALL, 3, true, false, true,
         true},
        {"a moat behind three walls, a deep pool along the dry one, dirt and cobble", 4, 4, Pool::WALL, 3, false, true,
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dig(c.side, c.depth, c.pool, c.moat, c.deep);
        scene.stand({base.face, base.i + c.at, base.j + c.at, base.y}, top - c.depth);
        // What the explorer's bag held when it starved down there.
        std::vector<std::pair<ItemId, int>> bag;
        if (c.blocks) bag = {{Vox::DIRT, 87}, {Vox::COBBLE, 6}};
        if (c.shovel) bag.push_back({ItemIds::SHOVEL_IRON, 1});
        bot = start_bare_bot(scene, "Вереск", "explorer", dir, bag, {base.face, base.i - 2, base.j + 30, top + 1});
        ASSERT_TRUE(bot->started());
        bot->job = "home";
        const bool out = walk_out_of_pit(*this);
        EXPECT_TRUE(out) << "state " << bot->state;
        EXPECT_EQ(count("ОТЧЁТ: застрял"), 0);
        end_pit_case(*this);
    }
}
