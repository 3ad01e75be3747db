// A bot shut in by leaves: a crown hangs at head height round the few
// columns it stands on, so no walk leads out and no step can be cut (the
// walls are open at the feet). It cuts a lane through the leaves
// and walks on, as a player would; a wall that is no tree's (stone) or
// leaves on another's house ground are left alone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "engine/core/log.h"
#include "items/pickup.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/hero_scene.h"
#include "world/item_ids.h"
#include "bare_bot.h"
#include "offline_bot.h"
#include "sandbox_fixture.h"
#include "bot_test_seam.h"

namespace {

struct LeafGround : SandboxFixture {
    LeafGround() : SandboxFixture("leafpocket") {}
    void block(int di, int dj, int y, int b) { w().set_block_ijy(base.face, base.i + di, base.j + dj, y, b); }
    int at(int di, int dj, int y) { return w().get_block_ijy(base.face, base.i + di, base.j + dj, y); }
    GridCell cell(int di, int dj, int y) const { return {base.face, base.i + di, base.j + dj, y}; }
    // Flat stone at `top` (one layer higher from column `terrace` on along
    // +i), `shape` laid on it, the bot on the base column's floor with a
    // stone pick and nothing else, its house 36 m off along +j.
    BotBuilder& shut_in(const std::function<void()>& shape, int terrace = 1000) {
        for (int di = -40; di <= 40; ++di)
            for (int dj = -40; dj <= 40; ++dj) {
                for (int y = 2; y <= top; ++y) block(di, dj, y, Vox::STONE);
                for (int y = top + 1; y <= top + 8; ++y) block(di, dj, y, Vox::AIR);
                if (di >= terrace) block(di, dj, top + 1, Vox::STONE);
            }
        shape();
        EXPECT_TRUE(scene.run_until_idle());
        scene.stand(base, top);
        bot = start_bare_bot(scene, "Заря", "friend", dir, {{ItemIds::PICK_STONE, 1}},
                             {base.face, base.i - 2, base.j + 36, top + 1});
        EXPECT_TRUE(bot->started());
        return bot->builder();
    }
    // Round the 3 x 3 columns about the base, a ring two columns thick of
    // `wall` from head height (top + 2) three layers up, the feet layer open.
    void ring(int wall) {
        for (int di = -3; di <= 3; ++di)
            for (int dj = -3; dj <= 3; ++dj)
                if (std::max(std::abs(di), std::abs(dj)) >= 2)
                    for (int y = top + 2; y <= top + 4; ++y) block(di, dj, y, wall);
    }
    // A felled tree's crown down to the ground, five columns wide about the
    // stump the bot stands on, with the lane it cut to the trunk along +i
    // (two columns, two cells high); the lane began on the terrace one layer
    // up, and the leaves over the lane's head keep the body from stepping
    // back up onto it.
    void felled_crown() {
        for (int di = -2; di <= 2; ++di)
            for (int dj = -2; dj <= 2; ++dj)
                for (int y = top + 1; y <= top + 4; ++y) block(di, dj, y, Vox::LEAVES);
        for (int y = top + 1; y <= top + 3; ++y) block(0, 0, y, Vox::AIR);
        for (int di = 1; di <= 2; ++di)
            for (int y = top + 1; y <= top + 2; ++y) block(di, 0, y, Vox::AIR);
    }
    // A ring of stone with, toward the house, a sapling's tree grown in its
    // one gap: the trunk in the inner column of the ring (a crown on it or
    // none) and leaves at head height in the outer one.
    void trunk_in_gap(bool crown) {
        ring(Vox::STONE);
        for (int y = top + 1; y <= top + 5; ++y) block(0, 2, y, Vox::LOG);
        block(0, 2, top + 6, crown ? Vox::LEAVES : Vox::AIR);
        for (int y = top + 2; y <= top + 4; ++y) block(0, 3, y, Vox::LEAVES);
    }
    bool logged(const std::string& text) const {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    int columns_out() const {
        const GridCell st = bot->ground().stand_now();
        return std::max(std::abs(st.i - base.i), std::abs(st.j - base.j));
    }
};

// A cell relative to the base column and `top`, and the block it must hold
// once the bot is out.
struct After {
    int di, dj, dy, block;
};
struct PocketCase {
    const char* what;
    bool crown;  // the felled crown with its lane, else the ring at head height
    std::vector<After> after;
};
void PrintTo(const PocketCase& c, std::ostream* os) { *os << c.what; }
const PocketCase POCKETS[] = {
    // Only leaves are cut (the ring, held by no log, decays once cut into):
    // the stone floor the bot stood on is not dug down.
    {"the ring at head height",
     false,
     {{0, 0, 0, Vox::STONE}, {1, 1, 0, Vox::STONE}, {-1, -1, 0, Vox::STONE}, {0, 1, 0, Vox::STONE}}},
    // Out along the lane: the one leaf over its head is cut, not a lane
    // through the crown beside.
    {"the felled crown, its lane begun a step up",
     true,
     {{2, 0, 3, Vox::AIR}, {0, 1, 1, Vox::LEAVES}, {0, 1, 2, Vox::LEAVES}, {0, -1, 2, Vox::LEAVES}, {0, 0, 0, Vox::STONE}}},
};

struct LeafPocket : LeafGround, ::testing::WithParamInterface<PocketCase> {};

// The walk home ends again and again inside: the bot cuts the leaves in the
// way and walks out within two minutes, without a single rest in there.
TEST_P(LeafPocket, a_bot_shut_in_by_leaves_at_head_height_cuts_its_way_out_and_walks_on) {
    const PocketCase& c = GetParam();
    BotBuilder& b = c.crown ? shut_in([&] { felled_crown(); }, 3) : shut_in([&] { ring(Vox::LEAVES); });
    ASSERT_EQ(bot->ground().stand_now(), cell(0, 0, top + 1));
    bot->walker().go_to(b.home_center(), "", 2.0);
    const bool out = run(60 * 120, [&] { return columns_out() >= 5; });
    EXPECT_TRUE(out) << "state " << bot->state << ", " << columns_out() << " columns out";
    EXPECT_FALSE(logged("отсюда никуда не пройти"));
    for (const After& a : c.after)
        EXPECT_EQ(at(a.di, a.dj, top + a.dy), a.block) << a.di << "," << a.dj << "," << a.dy;
}

INSTANTIATE_TEST_SUITE_P(Leaves, LeafPocket, ::testing::ValuesIn(POCKETS));

}  // namespace

// A ring with a way out round the back is no pocket: the walk is left to
// find it. A ring of stone is no tree's: no lane is cut through it (the
// pit's own ways out judge rock); nor through leaves on another's house ground.
TEST_F(LeafGround, only_a_closed_ring_of_leaves_off_house_ground_gets_a_lane) {
    BotBuilder& b = shut_in([&] { ring(Vox::LEAVES); });
    struct Case {
        const char* what;
        int wall;
        std::vector<GridCell> shelters;
        bool gap;  // a way out round the back, away from the goal
        bool lane;
    };
    const Case cases[] = {
        {"leaves", Vox::LEAVES, {}, false, true},
        {"leaves with a way out round the back", Vox::LEAVES, {}, true, false},
        {"stone", Vox::STONE, {}, false, false},
        {"leaves on another's house ground all round", Vox::LEAVES,
         {cell(0, 3, top + 1), cell(0, -3, top + 1), cell(3, 0, top + 1), cell(-3, 0, top + 1)}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ring(c.wall);
        for (int di = -3; di <= -2 && c.gap; ++di)
            for (int y = top + 2; y <= top + 4; ++y) block(di, 0, y, Vox::AIR);
        scene.frames(2);
        BotBuilderTestSeam::shelters(b) = c.shelters;
        BotBuilderTestSeam::zones(b).expire();
        BotBuilderTestSeam::dig_q(b).clear();
        bot->walker().set_goal(b.home_center());
        bot->enter("idle");
        EXPECT_EQ(BotBuilderTestSeam::leaf_lane(b), c.lane);
        EXPECT_EQ(bot->state == "dig", c.lane);
        if (c.lane) {
            // Toward the house, the head-high leaves of both columns of the ring.
            EXPECT_EQ(BotBuilderTestSeam::dig_q(b), (std::vector<GridCell>{cell(0, 2, top + 2), cell(0, 3, top + 2)}));
        }
    }
}

// A sapling grew in the one gap of a ring at head height: its trunk stands
// in the feet and head cells of the way out, its leaves past it. The lane
// takes a tree's trunk as it takes leaves (cut at its foot, the tree falls
// whole); a pillar of logs with no crown on it is someone's building, not a
// tree, and bars the lane as stone does.
TEST_F(LeafGround, a_trunk_grown_in_the_way_out_is_cut_through_and_a_pillar_of_logs_is_not) {
    BotBuilder& b = shut_in([&] { ring(Vox::STONE); });
    struct Case {
        const char* what;
        bool crown;  // leaves on top of the logs: a tree
        bool lane;
    };
    const Case cases[] = {{"a tree's trunk", true, true}, {"a pillar of logs", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trunk_in_gap(c.crown);
        scene.frames(2);
        BotBuilderTestSeam::zones(b).expire();
        BotBuilderTestSeam::dig_q(b).clear();
        bot->walker().set_goal(b.home_center());
        bot->enter("idle");
        EXPECT_EQ(BotBuilderTestSeam::leaf_lane(b), c.lane);
        if (c.lane) {
            EXPECT_EQ(BotBuilderTestSeam::dig_q(b),
                      (std::vector<GridCell>{cell(0, 2, top + 1), cell(0, 2, top + 2), cell(0, 3, top + 2)}));
        }
    }
}
