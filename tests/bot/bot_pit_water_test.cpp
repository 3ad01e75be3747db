// Down a pit of earth a few layers deep with a pool of water on part of its
// floor, the bag full of dirt and some cobble: the way out is a pillar of
// what it carries or a step cut with the shovel, raised from dry floor. A
// spot in the pool is no spot to climb from: the body floats there and the
// walk to it never arrives, and the bot went to and fro on the floor till it
// starved.
#include <gtest/gtest.h>

#include <cstdlib>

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
enum class Pool { WALL, CORNER, HALF, ALL_BUT_ONE };

struct PitWater : SandboxFixture {
    PitWater() : SandboxFixture("pitwater") {}
    Player& hero() { return *scene.player; }
    void block(int di, int dj, int y, int b) { w().set_block_ijy(base.face, base.i + di, base.j + dj, y, b); }
    // Earth to `top` with a pit `side` by `side` and `depth` deep whose
    // corner is the spawn column; the pool one layer deep on its floor.
    void dig(int side, int depth, Pool pool) {
        for (int di = -40; di <= 40; ++di)
            for (int dj = -40; dj <= 40; ++dj) {
                const bool pit = di >= 0 && di < side && dj >= 0 && dj < side;
                const int ground = pit ? top - depth : top;
                for (int y = top - 14; y <= ground; ++y) block(di, dj, y, Vox::DIRT);
                for (int y = ground + 1; y <= top + 8; ++y) block(di, dj, y, Vox::AIR);
                if (!pit) continue;
                const bool wet = pool == Pool::WALL     ? di == side - 1
                                 : pool == Pool::CORNER ? di >= side - 2 && dj >= side - 2
                                 : pool == Pool::HALF   ? di >= side / 2
                                                        : di + dj > 0;
                if (wet) block(di, dj, top - depth + 1, Vox::WATER);
            }
        ASSERT_TRUE(scene.run_until_idle());
    }
};

}  // namespace

// The bot is sent home from the dry corner of the floor and kept fed. Out
// means standing on the ground above the pit within two minutes.
TEST_F(PitWater, a_bot_down_a_pit_with_a_pool_on_its_floor_climbs_out_from_the_dry_floor) {
    struct Case {
        const char* what;
        int side, depth;
        Pool pool;
        bool shovel;
        int at = 0;  // the bot starts this many columns along the diagonal
    };
    const Case cases[] = {
        {"four across, three deep, water along a wall, dirt and cobble", 4, 3, Pool::WALL, false},
        {"four across, four deep, water in a corner, dirt and cobble", 4, 4, Pool::CORNER, false},
        {"four across, four deep, water over half the floor, dirt and cobble", 4, 4, Pool::HALF, false},
        {"three across, four deep, water along a wall, dirt, cobble and a shovel", 3, 4, Pool::WALL, true},
        {"four across, four deep, water over half the floor, dirt, cobble and a shovel", 4, 4, Pool::HALF, true},
        {"four across, four deep, in the water over half the floor, dirt and cobble", 4, 4, Pool::HALF, false, 3},
        {"four across, four deep, in the water over half the floor, a shovel", 4, 4, Pool::HALF, true, 3},
        {"four across, three deep, water but in one corner, dirt and cobble", 4, 3, Pool::ALL_BUT_ONE, false, 2},
        {"three across, four deep, water but in one corner, a shovel", 3, 4, Pool::ALL_BUT_ONE, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dig(c.side, c.depth, c.pool);
        scene.stand({base.face, base.i + c.at, base.j + c.at, base.y}, top - c.depth);
        std::vector<std::pair<ItemId, int>> bag{{Vox::DIRT, 87}, {Vox::COBBLE, 6}};
        if (c.shovel) bag.push_back({ItemIds::SHOVEL_IRON, 1});
        bot = start_bare_bot(scene, "Вереск", "explorer", dir, bag, {base.face, base.i - 2, base.j + 30, top + 1});
        ASSERT_TRUE(bot->started());
        bot->job = "home";
        lines.clear();
        bot->walker().go_to(bot->builder().home_center(), "", 2.0);
        bool out = false;
        run_scene_frames(scene, 60 * 120, [&] {
            hero().life().survival.vitals.hunger = 20.0;
            const GridCell st = bot->ground().stand_now();
            out = st != BotBuilder::NO_CELL && st.y > top;
            return out;
        });
        EXPECT_TRUE(out) << "state " << bot->state;
        EXPECT_EQ(count("ОТЧЁТ: застрял"), 0);
        end_pit_case(*this);
    }
}
