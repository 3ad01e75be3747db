// A pit three by three and five deep, two layers of earth over stone, the
// bot on its floor sent home with a jackhammer and a bag of blocks. With
// no shovel it cuts a step into the stone and stands there under the earth
// it has no tool for; water behind the walls (which no step may open) or
// not, a shovel in the bag or not, it climbs out on the blocks it carries.
#include <gtest/gtest.h>

#include <unistd.h>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "items/items.h"
#include "planet/vox.h"
#include "player/hero_life.h"
#include "player/hero_scene.h"
#include "world/item_ids.h"
#include "bare_bot.h"
#include "offline_bot.h"
#include "pit_case_end.h"
#include "sandbox_fixture.h"

namespace {

constexpr int DEPTH = 5;

struct PitBlocks : SandboxFixture {
    PitBlocks() : SandboxFixture("pitblocks") {}
    void block(int di, int dj, int y, int b) { w().set_block_ijy(base.face, base.i + di, base.j + dj, y, b); }
    // The ground at `top`, earth in its two upper layers; water, if `wet`,
    // behind one block of every wall from the floor up.
    void down_the_pit(const std::vector<std::pair<ItemId, int>>& bag, bool wet) {
        for (int di = -40; di <= 40; ++di)
            for (int dj = -40; dj <= 40; ++dj) {
                const int ring = std::max(std::abs(di), std::abs(dj));
                const int ground = ring <= 1 ? top - DEPTH : top;
                for (int y = top - 16; y <= ground; ++y) block(di, dj, y, y >= top - 1 ? Vox::DIRT : Vox::STONE);
                for (int y = ground + 1; y <= top + 8; ++y) block(di, dj, y, Vox::AIR);
                if (wet && ring == 3)
                    for (int y = top - DEPTH + 1; y <= top; ++y) block(di, dj, y, Vox::WATER);
            }
        ASSERT_TRUE(scene.run_until_idle());
        scene.stand(base, top - DEPTH);
        bot = start_bare_bot(scene, "Вереск", "explorer", dir, bag, {base.face, base.i - 2, base.j + 30, top + 1});
        ASSERT_TRUE(bot->started());
        bot->job = "home";
    }
};

}  // namespace

// Two minutes of play, fed. Out means standing on the ground above the pit.
TEST_F(PitBlocks, a_bag_of_blocks_climbs_out_by_water_or_dry_with_a_shovel_or_without) {
    struct Case {
        const char* what;
        bool wet;
        int blocks;  // what the bag holds to climb on
        bool shovel;
    };
    const Case cases[] = {
        {"dry, earth carried, no shovel", false, Vox::DIRT, false},
        {"dry, cobble carried, no shovel", false, Vox::COBBLE, false},
        {"by water, earth carried, no shovel", true, Vox::DIRT, false},
        {"by water, cobble carried, no shovel", true, Vox::COBBLE, false},
        {"dry, earth carried, a shovel", false, Vox::DIRT, true},
        {"by water, cobble carried, a shovel", true, Vox::COBBLE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<ItemId, int>> bag{{ItemIds::PICK_IRON, 1}, {ItemId(c.blocks), 40}};
        if (c.shovel) bag.push_back({ItemIds::SHOVEL_IRON, 1});
        down_the_pit(bag, c.wet);
        lines.clear();
        bot->walker().go_to(bot->builder().home_center(), "", 2.0);
        bool out = false;
        run(60 * 120, [&] {
            scene.player->life().survival.vitals.hunger = 20.0;
            const GridCell st = bot->ground().stand_now();
            out = st != BotBuilder::NO_CELL && st.y > top;
            return out;
        });
        EXPECT_TRUE(out) << "stands " << top - bot->ground().stand_now().y << " below the ground, state " << bot->state;
        EXPECT_EQ(count("ОТЧЁТ: в яме, а прорубить нечем"), 0);
        EXPECT_EQ(count("отсюда никуда не пройти"), 0);
        end_pit_case(*this);
    }
}
