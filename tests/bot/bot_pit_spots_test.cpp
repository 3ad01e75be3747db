// A pit of stone with earth in the wall at two spots of its floor, though not
// on the side toward the house, the bag holding a shovel and nothing to climb
// on, and the steps cut from there again and again with no height gained
// (sand falling back in, say): neither spot lets the bot out. Walked from one to the other, each arrival started the next
// walk, which counted as a way out begun there, so the pair was walked to
// and fro for as long as the bot lived. A spot reached without getting out
// is given up; the bot takes the next way, the earth about its feet dug for
// blocks to climb on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "planet/vox.h"
#include "player/hero_life.h"
#include "player/hero_scene.h"
#include "world/item_ids.h"
#include "bare_bot.h"
#include "pit_case_end.h"
#include "sandbox_fixture.h"

namespace {

struct PitSpots : SandboxFixture {
    PitSpots() : SandboxFixture("pitspots") {}
    Player& hero() { return *scene.player; }
    void block(int di, int dj, int y, int b) { w().set_block_ijy(base.face, base.i + di, base.j + dj, y, b); }
};

}  // namespace

TEST_F(PitSpots, two_floor_spots_that_let_nothing_out_are_given_up_for_the_next_way) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> floor;  // columns of the pit's floor
        std::vector<std::pair<int, int>> earth;  // columns of earth in its wall, the rest stone
    };
    const Case cases[] = {
        {"a trench three long, earth behind both ends",
         {{0, -1}, {0, 0}, {0, 1}},
         {{-1, -1}, {-1, 1}}},
        {"three by three, earth beside the two corners toward the house",
         {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 0}, {0, 1}, {1, -1}, {1, 0}, {1, 1}},
         {{1, -2}, {1, 2}}},
    };
    const int depth = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto in = [](const std::vector<std::pair<int, int>>& cols, int di, int dj) {
            for (const auto& [i, j] : cols)
                if (i == di && j == dj) return true;
            return false;
        };
        for (int di = -30; di <= 30; ++di)
            for (int dj = -30; dj <= 30; ++dj) {
                const bool pit = in(c.floor, di, dj);
                const int ground = pit ? top - depth : top;
                const int wall = in(c.earth, di, dj) ? Vox::DIRT : Vox::STONE;
                for (int y = top - 10; y <= ground; ++y) block(di, dj, y, y > top - depth ? wall : Vox::STONE);
                for (int y = ground + 1; y <= top + 8; ++y) block(di, dj, y, Vox::AIR);
            }
        ASSERT_TRUE(scene.run_until_idle());
        scene.stand(base, top - depth);
        bot = start_bare_bot(scene, "Кремень", "miner", dir, {{ItemIds::SHOVEL_IRON, 1}},
                             {base.face, base.i + 25, base.j, top + 1});
        ASSERT_TRUE(bot->started());
        bot->job = "home";
        BotBuilder& b = bot->builder();
        // Steps cut from the middle of the floor again and again, none of them higher.
        BotBuilderTestSeam::pit_cut_from(b) = bot->ground().stand_now();
        BotBuilderTestSeam::pit_cuts(b) = 99;
        const bool out = walk_out_of_pit(*this);
        EXPECT_TRUE(out) << "state " << bot->state;
        EXPECT_LE(count("иду по дну"), 2);
        end_pit_case(*this);
    }
}
