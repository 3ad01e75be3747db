// The bot's drop collection on the real hero of a headless game scene: a
// drop that no walk can bring nearer is left lying at once, and the
// collection goes on with the drops it can reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "items/drop_item.h"
#include "world/trees_part.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/hero_scene.h"
#include "offline_bot.h"
#include "scene_sandbox.h"
#include "user_dir.h"

namespace {

struct Collect : ::testing::Test, SceneSandbox {
    Collect() : SceneSandbox("bot_collect", Clock::STILL) {}
    void SetUp() override {
        ASSERT_TRUE(land());
        scene.flatten(base, top, 18);
        bot = add_offline_bot(scene, "Сборщик", "builder", user, 5);
        scene.stand(base, top);
        ASSERT_TRUE(run(120, [&] { return bot->started(); }));
        BotBuilderTestSeam::kit(bot->builder()).skip();
        bot->job = "role";
        bot->enter("rest");
        scene.player->inv.inventory.clear();
    }
    // The floor point of the column (di, dj) from the base.
    glm::dvec3 floor_at(int di, int dj) const {
        const glm::dvec3 c = Geom::block_center(base.face, base.i + di, base.j + dj, top + 1);
        return c - glm::normalize(c) * 0.5;
    }
    DropItem* drop_at(int item, const glm::dvec3& at) {
        auto* d = w().make_child<DropItem>();
        d->setup(item, 1);
        d->set_place(at);
        d->align_to_surface();
        return d;
    }
};

}  // namespace

// An island column 4 m ahead ringed by a moat two columns wide and five
// layers deep: no step leads down into it nor up out of it. The drop on the
// island is the nearest to the collection's centre; the one behind the bot
// can be walked to.
TEST_F(Collect, a_drop_no_walk_brings_nearer_is_left_and_the_reachable_one_is_picked_up_soon) {
    const int island = 4;
    for (int di = island - 2; di <= island + 2; ++di)
        for (int dj = -2; dj <= 2; ++dj) {
            if (di == island && dj == 0) continue;
            for (int y = top - 4; y <= top; ++y) w().set_block_ijy(base.face, base.i + di, base.j + dj, y, Vox::AIR);
        }
    ASSERT_TRUE(scene.run_until_idle());
    DropItem* far = drop_at(Vox::COBBLE, floor_at(island, 0));
    drop_at(Vox::LOG, floor_at(-4, 3));
    bot->builder().start_collect(far->place, 12.0, false);
    ASSERT_EQ(bot->state, "collect");
    // Before, the bot walked up to the moat and then asked for the same walk
    // every 0.8 s until the collection's 30 s were up, and the log behind it
    // was never picked up.
    const bool got = run(60 * 15, [&] { return bot->crafter().count(Vox::LOG) > 0; });
    EXPECT_TRUE(got) << "still " << bot->state << " after 15 s";
    EXPECT_EQ(bot->crafter().count(Vox::COBBLE), 0);
    EXPECT_FALSE(far->picked());
}

// A blow to a wild mushroom leaves a drop of its own kind. The kinds fit to
// eat are collected like the plain one; a poisonous one is left lying.
TEST_F(Collect, a_collect_of_useful_drops_takes_every_edible_mushroom_kind_and_leaves_a_poisonous_one) {
    const int edible[] = {ItemIds::MUSHROOM, ItemIds::MUSH_BOROVIK, ItemIds::MUSH_OPENOK, ItemIds::MUSH_LISICHKA};
    for (int k = 0; k < 4; ++k) drop_at(edible[k], floor_at(2 + k, k % 2 ? 2 : -2));
    DropItem* poison = drop_at(ItemIds::MUSH_MUHOMOR, floor_at(-4, -4));
    bot->builder().start_collect(floor_at(3, 0), 9.0, false);
    ASSERT_EQ(bot->state, "collect");
    const auto taken = [&] {
        int n = 0;
        for (int item : edible) n += bot->crafter().count(item) > 0 ? 1 : 0;
        return n;
    };
    const bool all = run(60 * 20, [&] { return taken() == 4; });
    EXPECT_TRUE(all) << taken() << " of 4 taken, " << bot->state;
    EXPECT_FALSE(poison->picked());
    EXPECT_EQ(bot->crafter().count(ItemIds::MUSH_MUHOMOR), 0);
}

// A log on a platform two layers up, reached by one step, with a crown of
// leaves one layer above the platform: while the leaves stand no path leads
// up and no jump clears them. Leaves of a felled tree are going anyway: the
// hand cuts the few in the way and the log is picked up. The leaves of a
// standing tree stay: the log is left at once. (One case a test: a
// drop made after another was freed may take its address, and the bot's
// given-up drops are known by address.)
struct CrownCollect : Collect {
    // Runs the collection to its end; whether the log was taken, and the seconds it took.
    std::pair<bool, int> collect_under_crown(bool falling) {
        const auto put = [&](int di, int dj, int y, int b) { w().set_block_ijy(base.face, base.i + di, base.j + dj, y, b); };
        for (int di = 3; di <= 5; ++di)
            for (int dj = -1; dj <= 1; ++dj)
                for (int y = top + 1; y <= top + 2; ++y) put(di, dj, y, Vox::STONE);
        put(2, 0, top + 1, Vox::STONE);
        for (int di = 1; di <= 6; ++di)
            for (int dj = -2; dj <= 2; ++dj) put(di, dj, top + 4, di == 4 && dj == 0 ? Vox::AIR : Vox::LEAVES);
        EXPECT_TRUE(scene.run_until_idle());
        if (falling) {
            // The trunk's top was the one cell of the crown's layer without leaves.
            auto* trees = w().part<TreesPart>();
            EXPECT_NE(trees, nullptr);
            if (!trees) return {false, 0};
            trees->queue_leaf_decay(base.face, base.i + 4, base.j, top + 4, {BlockCell{base.face, base.i + 4, base.j, top + 4}});
            EXPECT_FALSE(trees->decay_queue().empty());
        }
        const glm::dvec3 cell = Geom::block_center(base.face, base.i + 4, base.j, top + 3);
        DropItem* log = drop_at(Vox::LOG, cell - glm::normalize(cell) * 0.5);
        bot->builder().start_collect(log->place, 9.0, false);
        EXPECT_EQ(bot->state, "collect");
        int frames = 0;
        EXPECT_TRUE(run(60 * 40, [&] {
            ++frames;
            return bot->state != "collect" && bot->state != "goto" && bot->state != "dig";
        }));
        // The log's node is freed once it is taken: the bag tells.
        return {bot->crafter().count(Vox::LOG) > 0, frames / 60};
    }
};

TEST_F(CrownCollect, a_drop_under_a_falling_crown_is_fetched_once_the_leaves_are_gone) {
    const auto [picked, seconds] = collect_under_crown(true);
    EXPECT_TRUE(picked) << "after " << seconds << " s";
    // The few leaves between are cut by hand: no waiting for the whole
    // crown of 29 leaves to decay one by one (14 s before).
    EXPECT_LT(seconds, 10);
}

TEST_F(CrownCollect, a_drop_under_a_standing_crown_is_left_without_waiting) {
    const auto [picked, seconds] = collect_under_crown(false);
    EXPECT_FALSE(picked);
    EXPECT_LT(seconds, 10) << "no waiting for leaves that stay";
}

// The bot has come to stand on a heap of blocks right over a drop that lies
// on the ground under it, farther down than its hands take anything in. Leaf
// blocks under its soles are cut by hand and it drops down to take it; any
// other block in the heap is nobody's to cut for a drop, and the drop is left.
struct HeapRow {
    const char* name;
    std::vector<int> heap;  // from the ground up, over the drop's cell
    bool taken;
};

struct OverDrop : Collect, ::testing::WithParamInterface<HeapRow> {};

TEST_P(OverDrop, a_drop_under_a_heap_the_bot_stands_on) {
    const HeapRow& row = GetParam();
    const auto put = [&](int di, int dj, int y, int b) { w().set_block_ijy(base.face, base.i + di, base.j + dj, y, b); };
    // A ring of leaves about the drop's cell seals it off from the sides.
    for (int di = 2; di <= 4; ++di)
        for (int dj = -1; dj <= 1; ++dj)
            if (di != 3 || dj != 0)
                for (int y = top + 1; y <= top + 1 + int(row.heap.size()); ++y) put(di, dj, y, Vox::LEAVES);
    for (size_t k = 0; k < row.heap.size(); ++k) put(3, 0, top + 2 + int(k), row.heap[k]);
    ASSERT_TRUE(scene.run_until_idle());
    DropItem* log = drop_at(Vox::LOG, floor_at(3, 0));
    const int heap_top = top + 1 + int(row.heap.size());
    scene.stand(BlockCell{base.face, base.i + 3, base.j, heap_top}, heap_top);
    ASSERT_TRUE(run(60, [&] { return scene.player->body() && scene.player->body()->is_on_floor(); }));
    bot->builder().start_collect(log->place, 9.0, false);
    ASSERT_EQ(bot->state, "collect");
    // Before, the bot stood on the heap for the stall's 5 s and left the log.
    run(60 * 20, [&] { return bot->crafter().count(Vox::LOG) > 0; });
    EXPECT_EQ(bot->crafter().count(Vox::LOG) > 0, row.taken) << "state " << bot->state;
    if (row.taken) return;
    for (size_t k = 0; k < row.heap.size(); ++k)
        EXPECT_EQ(w().get_block_ijy(base.face, base.i + 3, base.j, top + 2 + int(k)), row.heap[k]) << "layer " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Heaps, OverDrop,
    ::testing::Values(HeapRow{"two_leaves", {Vox::LEAVES, Vox::LEAVES}, true},
                      HeapRow{"three_leaves", {Vox::LEAVES, Vox::LEAVES, Vox::LEAVES}, true},
                      HeapRow{"leaves_on_a_plank", {Vox::PLANKS, Vox::LEAVES}, false}),
    [](const ::testing::TestParamInfo<HeapRow>& i) { return std::string(i.param.name); });
