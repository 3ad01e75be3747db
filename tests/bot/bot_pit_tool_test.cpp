// Down a pit three layers deep with no shovel in the bag (it broke on the
// last dig), the work table up at the house out of reach from down there.
// Earth gives way to no jackhammer, sharp stone or bare hand, so the way out
// is what the bag holds or what those tools can take from the walls: blocks
// carried, or cobble cut from a stone layer beside the feet, raised into a
// pillar. Too deep for a pillar of what it carries, a bag with the wood and
// cobble for a work table and a shovel sets the table down in the pit and
// makes the shovel there. A bag that has none of these cuts no step it has
// no tool for and sends itself on no errand for the tool it cannot make
// down here.
#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "items/pickup.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/hero_life.h"
#include "player/hero_scene.h"
#include "props/placed_prop.h"
#include "world/item_ids.h"
#include "bare_bot.h"
#include "offline_bot.h"
#include "pit_case_end.h"
#include "sandbox_fixture.h"

namespace {

struct PitTool : SandboxFixture {
    PitTool() : SandboxFixture("pittool") {}
    Player& hero() { return *scene.player; }
    void block(int di, int dj, int y, int b) { w().set_block_ijy(base.face, base.i + di, base.j + dj, y, b); }
    // Ground at `top`, earth down to `earth_to` and stone below, with a 3 by
    // 3 pit `depth` layers deep; the bot on its floor with `bag`, its house
    // 30 m off along +j and the work table beside the site. `more` shapes
    // the ground further before the bot comes.
    void down_the_pit(const std::vector<std::pair<ItemId, int>>& bag, int earth_to, int depth = 3,
                      const std::function<void()>& more = {}) {
        for (int di = -40; di <= 40; ++di)
            for (int dj = -40; dj <= 40; ++dj) {
                const bool pit = std::abs(di) <= 1 && std::abs(dj) <= 1;
                const int ground = pit ? top - depth : top;
                for (int y = top - 16; y <= ground; ++y) block(di, dj, y, y < earth_to ? Vox::STONE : Vox::DIRT);
                for (int y = ground + 1; y <= top + 8; ++y) block(di, dj, y, Vox::AIR);
            }
        if (more) more();
        // The last case's tables go, the one it set down in the pit with them.
        for (engine::Node* n : w().children())
            if (dynamic_cast<PlacedProp*>(n)) n->queue_free();
        ASSERT_TRUE(scene.run_until_idle());
        scene.stand(base, top - depth);
        bot = start_bare_bot(scene, "Тайга", "warrior", dir, bag, {base.face, base.i - 2, base.j + 30, top + 1});
        ASSERT_TRUE(bot->started());
        const glm::dvec3 at = Geom::block_center(base.face, base.i + 4, base.j + 28, top + 1);
        auto* table = w().make_child<PlacedProp>();
        table->position = at;
        table->setup(Vox::TABLE);
        table->set_cell(Geom::block_at(at + glm::normalize(at) * 0.5));
        table->align_to_surface();
        bot->job = "home";
    }
    int count(const std::string& text) const {
        int n = 0;
        for (const std::string& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }
};

}  // namespace

// The bot is sent home from the floor and left two minutes, fed. Out means
// standing on the ground above the pit. A bot that stays down has cut no
// step (every such dig waits for a shovel it cannot make there), walked off
// after no stone for a tool, and said once why it stays.
TEST_F(PitTool, a_bag_without_a_shovel_climbs_out_on_what_it_carries_or_cuts_from_stone_or_says_why_it_stays) {
    struct Case {
        const char* what;
        std::vector<std::pair<ItemId, int>> bag;
        int earth_layers;  // earth at the top of the ground, stone below
        bool out;
        int depth = 3;
        bool table = false;  // a work table set down in the pit on the way out
    };
    const std::vector<std::pair<ItemId, int>> jackhammer{{ItemIds::PICK_IRON, 1}};
    const std::vector<std::pair<ItemId, int>> sharp_stone{{ItemIds::SHARP_STONE, 1}};
    // What the bag held when the shovel broke in a crew's hour.
    const std::vector<std::pair<ItemId, int>> carried{
        {ItemIds::PICK_IRON, 1}, {Vox::PLANKS, 9}, {ItemIds::STICK, 2}, {Vox::SAND, 58}};
    const Case cases[] = {
        {"a jackhammer, stone at the feet", jackhammer, 2, true},
        {"a sharp stone, stone at the feet", sharp_stone, 2, true},
        {"a jackhammer, wood, sticks and sand, all earth", carried, 8, true},
        {"a jackhammer, all earth", jackhammer, 8, false},
        {"a sharp stone, all earth", sharp_stone, 8, false},
        {"nothing, stone at the feet", {}, 2, false},
        // Too deep for the cobble the bag holds to be a pillar: the logs and
        // cobble are a work table down there and a wooden shovel made at it.
        {"a jackhammer, a work table, sticks and a log, a deep pit all earth",
         {{ItemIds::PICK_IRON, 1}, {Vox::TABLE, 1}, {ItemIds::STICK, 2}, {Vox::LOG, 1}}, 12, true, 6, true},
        {"a jackhammer, two logs and cobble, a deep pit all earth",
         {{ItemIds::PICK_IRON, 1}, {Vox::LOG, 2}, {Vox::COBBLE, 4}}, 12, true, 6, true},
        // The table and no shovel after it: nothing is set down for nothing.
        {"a jackhammer, one log and cobble, a deep pit all earth",
         {{ItemIds::PICK_IRON, 1}, {Vox::LOG, 1}, {Vox::COBBLE, 4}}, 12, false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        down_the_pit(c.bag, top - c.earth_layers + 1, c.depth);
        const bool out = walk_out_of_pit(*this);
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(count("ставлю верстак"), c.table ? 1 : 0);
        if (!c.out) {
            EXPECT_EQ(count("прорубаю ступеньку"), 0);
            EXPECT_EQ(count("острым камнем") + count("острые камни"), 0);
            EXPECT_EQ(count("прорубить нечем"), 1);
        }
        end_pit_case(*this);
    }
}

// A trench two layers deep whose floor runs on far out of the box a pit is
// looked for in: no pit. A walk from it that fails (its goal walled in) has
// failed for another reason, and the earth of the trench's sides, which the
// bag has no tool for, is neither cut nor reported.
TEST_F(PitTool, a_failed_walk_from_a_long_trench_cuts_no_earth_the_bag_has_no_tool_for) {
    down_the_pit({{ItemIds::PICK_IRON, 1}}, top - 7, 2, [&] {
        // The pit's sides filled up again but for the trench through it.
        for (int di = -1; di <= 1; di += 2)
            for (int dj = -1; dj <= 1; ++dj)
                for (int y = top - 1; y <= top; ++y) block(di, dj, y, Vox::DIRT);
        for (int dj = -38; dj <= 38; ++dj)
            for (int y = top - 1; y <= top; ++y) block(0, dj, y, Vox::AIR);
        // The goal inside a closed box of stone 12 m off.
        for (int di = 10; di <= 14; ++di)
            for (int dj = -2; dj <= 2; ++dj)
                for (int y = top + 1; y <= top + 4; ++y)
                    block(di, dj, y, di == 10 || di == 14 || std::abs(dj) == 2 || y == top + 4 ? Vox::STONE : Vox::AIR);
    });
    bot->walker().set_goal(Geom::block_center(base.face, base.i + 12, base.j, top + 1));
    lines.clear();
    bot->enter("idle");
    BotBuilderTestSeam::escape_pit(bot->builder());
    EXPECT_NE(bot->state, "dig");
    EXPECT_TRUE(BotBuilderTestSeam::dig_q(bot->builder()).empty());
    EXPECT_EQ(count("в яме"), 0);
}
