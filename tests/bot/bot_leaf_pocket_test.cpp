// A bot shut in by leaves: the crown of a felled tree hangs at head height
// all round the few columns it stands on, so no walk leads out and no step
// can be cut (the walls are open at the feet). It cuts a lane through the
// leaves toward its goal and walks on, as a player would; a wall that is no
// tree's (stone) or another's house is left alone.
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
#include "offline_bot.h"
#include "sandbox_fixture.h"
#include "bot_test_seam.h"

namespace {

struct LeafPocket : SandboxFixture {
    LeafPocket() : SandboxFixture("leafpocket") {}
    void block(int di, int dj, int y, int b) { w().set_block_ijy(base.face, base.i + di, base.j + dj, y, b); }
    GridCell cell(int di, int dj, int y) const { return {base.face, base.i + di, base.j + dj, y}; }
    bool run(int max_frames, const std::function<bool()>& done) { return run_scene_frames(scene, max_frames, done); }
    // Flat stone at `top`; round the 3 x 3 columns the bot stands on, a ring
    // two columns thick of `wall` from head height (top + 2) three layers up,
    // the feet layer under it open. The bot holds a stone pick and nothing
    // else; its house lies 36 m off along +j.
    BotBuilder& shut_in(int wall) {
        for (int di = -40; di <= 40; ++di)
            for (int dj = -40; dj <= 40; ++dj) {
                for (int y = 2; y <= top; ++y) block(di, dj, y, Vox::STONE);
                for (int y = top + 1; y <= top + 8; ++y) block(di, dj, y, Vox::AIR);
            }
        ring(wall);
        EXPECT_TRUE(scene.run_until_idle());
        scene.stand(base, top);
        bot = add_offline_bot(scene, "Заря", "friend", dir, 7);
        EXPECT_TRUE(run(120, [&] { return bot->started(); }));
        for (engine::Node* n : w().children())
            if (dynamic_cast<Pickup*>(n)) n->queue_free();
        scene.frames(2);
        scene.player->inv.inventory.clear();
        scene.player->inv.give(ItemIds::PICK_STONE, 1);
        BotBuilder& b = bot->builder();
        BotBuilderTestSeam::earth(b) = {};
        BotBuilderTestSeam::set_site(b, {base.face, base.i - 2, base.j + 36, top + 1});
        return b;
    }
    void ring(int wall) {
        for (int di = -3; di <= 3; ++di)
            for (int dj = -3; dj <= 3; ++dj)
                if (std::max(std::abs(di), std::abs(dj)) >= 2)
                    for (int y = top + 2; y <= top + 4; ++y) block(di, dj, y, wall);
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

}  // namespace

// The walk home ends again and again at the ring: the bot cuts the leaves in
// the way, toward its house, and walks out of the crown within two minutes,
// without a single rest in the pocket.
TEST_F(LeafPocket, a_bot_under_a_crown_at_head_height_all_round_cuts_its_way_out_toward_its_goal) {
    BotBuilder& b = shut_in(Vox::LEAVES);
    ASSERT_EQ(bot->ground().stand_now(), cell(0, 0, top + 1));
    bot->walker().go_to(b.home_center(), "", 2.0);
    const bool out = run(60 * 120, [&] { return columns_out() >= 5; });
    EXPECT_TRUE(out) << "state " << bot->state << ", " << columns_out() << " columns out";
    EXPECT_FALSE(logged("отсюда никуда не пройти"));
    // The lane runs toward the house (+j), and only leaves were cut.
    int cut = 0;
    for (int dj = 2; dj <= 3; ++dj)
        for (int di = -1; di <= 1; ++di)
            if (w().get_block_ijy(base.face, base.i + di, base.j + dj, top + 2) == Vox::AIR) ++cut;
    EXPECT_GE(cut, 2);
    EXPECT_EQ(w().get_block_ijy(base.face, base.i, base.j - 2, top + 2), Vox::LEAVES);
}

// The same ring of stone is no tree's: no lane is cut through it (the pit's
// own ways out judge rock); nor through leaves on another's house ground.
TEST_F(LeafPocket, a_ring_of_stone_or_of_leaves_on_another_house_ground_gets_no_lane) {
    BotBuilder& b = shut_in(Vox::LEAVES);
    struct Case {
        const char* what;
        int wall;
        std::vector<GridCell> shelters;
        bool lane;
    };
    const Case cases[] = {
        {"leaves", Vox::LEAVES, {}, true},
        {"stone", Vox::STONE, {}, false},
        {"leaves on another's house ground all round", Vox::LEAVES,
         {cell(0, 3, top + 1), cell(0, -3, top + 1), cell(3, 0, top + 1), cell(-3, 0, top + 1)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ring(c.wall);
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
