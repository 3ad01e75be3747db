#include "world/trees_part.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "items/drop_item.h"
#include "items/potato_plant.h"
#include "sky/planet_table.h"
#include "world/block_fakes.h"
#include "world/burst.h"
#include "world/fake_object_net.h"
#include "world/fake_tree_world.h"
#include "world/item_ids.h"
#include "world/world_blocks.h"
#include "world/world_fixture.h"

namespace {

// A flat planet (grass at layer 61) with the items and trees parts, a tree of
// 5 logs (layers 62..66) under a crown at 67..68 in the middle of one chunk.
struct TreeScene {
    static constexpr int I = 1607, J = 1927;
    FakeObjectNet net;
    std::unique_ptr<TreeWorld> scene_links;  // before the scene: the trees ask it until they go
    WorldScene s{{}, {.object_net = &net, .only = std::vector<WorldPart>{WorldPart::ITEMS, WorldPart::TREES}}};
    World& w = *s.world;
    TreesPart& trees = *w.part<TreesPart>();
    FakeTreeWorld* links = nullptr;

    explicit TreeScene(bool online = false) {
        net.online = net.client = online;
        w.load_planet(PlanetTable::profile_of(0));
        give_data(w, {{4, 100, 120}, {4, 99, 120}, {4, 101, 120}, {4, 100, 119}, {4, 100, 121}});
        auto fake = std::make_unique<FakeTreeWorld>();
        links = fake.get();
        scene_links = trees.set_tree_world(std::move(fake));
        links->through = scene_links.get();
    }
    int crown() {
        int n = 0;
        for (int y = 62; y <= 66; ++y) w.set_block_ijy(4, I, J, y, Vox::LOG);
        for (int y = 67; y <= 68; ++y)
            for (int di = -2; di <= 2; ++di)
                for (int dj = -2; dj <= 2; ++dj)
                    if (std::abs(di) + std::abs(dj) < 4 && w.set_block_ijy(4, I + di, J + dj, y, Vox::LEAVES)) ++n;
        return n;
    }
    std::vector<DropItem*> drops() const {
        std::vector<DropItem*> out;
        for (engine::Node* c : w.children())
            if (auto* d = dynamic_cast<DropItem*>(c); d && !d->is_queued_for_deletion()) out.push_back(d);
        return out;
    }
    int bursts() const {
        int n = 0;
        for (engine::Node* c : w.children()) n += dynamic_cast<Burst*>(c) != nullptr;
        return n;
    }
};

}  // namespace

TEST(TreesPart, a_cut_at_the_foot_drops_the_trunk_as_one_stack_and_queues_the_crown) {
    TreeScene t;
    const int leaves = t.crown();
    ASSERT_TRUE(t.w.set_block_ijy(4, t.I, t.J, 62, Vox::AIR));  // the hero's cut
    EXPECT_EQ(t.trees.fell_tree(4, t.I, t.J, 62), 4);
    for (int y = 63; y <= 66; ++y) EXPECT_EQ(t.w.get_block_ijy(4, t.I, t.J, y), Vox::AIR);
    const auto drops = t.drops();
    const auto logs = std::find_if(drops.begin(), drops.end(), [](DropItem* d) { return d->item == Vox::LOG; });
    ASSERT_NE(logs, drops.end());
    EXPECT_EQ((*logs)->count, 4);
    // It lies on the grass under the tree, 0.4 to 1.2 m from the trunk.
    EXPECT_NEAR(glm::length((*logs)->place), Geom::layer_radius(61) + 1.0, 0.01);
    EXPECT_EQ(int(t.trees.decay_queue().size()), leaves);
    EXPECT_EQ(t.trees.tree_looted().count("4:1607:1927"), 1u);
    // The column's loot comes once: a second cut there drops nothing more.
    const size_t before = t.drops().size();
    t.trees.queue_leaf_decay(4, t.I, t.J, 62);
    EXPECT_EQ(t.drops().size(), before);
    // A cut higher up the trunk of another tree fells nothing.
    EXPECT_EQ(t.trees.fell_tree(4, t.I + 5, t.J, 62), -1);
}

TEST(TreesPart, a_cut_higher_up_the_trunk_fells_what_stands_above_it_and_leaves_the_stump) {
    TreeScene t;
    t.crown();
    ASSERT_TRUE(t.w.set_block_ijy(4, t.I, t.J, 63, Vox::AIR));  // the hero's cut at eye height
    EXPECT_EQ(t.trees.fell_tree(4, t.I, t.J, 63), 3);
    EXPECT_EQ(t.w.get_block_ijy(4, t.I, t.J, 62), Vox::LOG) << "the stump stays";
    for (int y = 64; y <= 66; ++y) EXPECT_EQ(t.w.get_block_ijy(4, t.I, t.J, y), Vox::AIR) << "nothing hangs in the air";
    const auto drops = t.drops();
    const auto logs = std::find_if(drops.begin(), drops.end(), [](DropItem* d) { return d->item == Vox::LOG; });
    ASSERT_NE(logs, drops.end());
    EXPECT_EQ((*logs)->count, 3);
}

TEST(TreesPart, leaves_decay_one_at_a_time_every_0_2_to_0_36_s_skipping_broken_ones) {
    TreeScene t;
    const int leaves = t.crown();
    t.w.set_block_ijy(4, t.I, t.J, 62, Vox::AIR);
    t.trees.fell_tree(4, t.I, t.J, 62);
    // The hero already broke one leaf: it costs no time.
    const BlockCell broken = t.trees.decay_queue()[3];
    t.w.set_block_ijy(broken.face, broken.i, broken.j, broken.y, Vox::AIR);
    const int bursts = t.bursts();
    double elapsed = 0.0;
    int removed = 0;
    std::vector<double> removal_times;
    while (!t.trees.decay_queue().empty() && elapsed < 60.0) {
        const size_t q = t.trees.decay_queue().size();
        t.trees.update_decay(0.01);
        elapsed += 0.01;
        if (t.trees.decay_queue().size() < q) removal_times.push_back(elapsed);
    }
    for (int y = 67; y <= 68; ++y)
        for (int di = -2; di <= 2; ++di)
            for (int dj = -2; dj <= 2; ++dj) removed += t.w.get_block_ijy(4, t.I + di, t.J + dj, y) == Vox::AIR;
    EXPECT_EQ(t.bursts() - bursts, leaves - 1);
    // The first goes at once; each next one after 0.2 to 0.36 s.
    ASSERT_GE(removal_times.size(), 3u);
    for (size_t k = 2; k < removal_times.size(); ++k) {
        const double gap = removal_times[k] - removal_times[k - 1];
        if (gap < 0.015) continue;  // the skipped leaf went with its neighbour
        EXPECT_GE(gap, 0.2 - 0.011);
        EXPECT_LE(gap, 0.36 + 0.011);
    }
    EXPECT_GE(elapsed, (leaves - 2) * 0.2);
    EXPECT_LE(elapsed, (leaves - 1) * 0.36 + 0.05);
}

TEST(TreesPart, online_clears_leave_in_batches_of_160_with_the_logs_on_the_first) {
    TreeScene t(true);
    t.crown();
    t.w.set_block_ijy(4, t.I, t.J, 62, Vox::AIR);
    ASSERT_EQ(t.trees.fell_tree(4, t.I, t.J, 62), 4);  // 4 cells and 4 logs reported
    for (int k = 0; k < 166; ++k) t.trees.report_cleared(4, 1600 + k % 16, 1920 + k / 16, 70);
    t.trees.flush_net_clear(0.016);  // the very first batch goes at once
    auto asks = t.net.named("ask_clear");
    ASSERT_EQ(asks.size(), 2u);
    EXPECT_EQ(asks[0]->args[1].int32s()->size(), 160u * 4u);
    EXPECT_EQ(asks[0]->args[2].as_int(), 4);
    EXPECT_EQ(asks[1]->args[1].int32s()->size(), 10u * 4u);
    EXPECT_EQ(asks[1]->args[2].as_int(), 0);
    // After that a lone cell waits half a second.
    t.trees.report_cleared(4, 1601, 1921, 71);
    t.trees.flush_net_clear(0.3);
    EXPECT_EQ(t.net.named("ask_clear").size(), 2u);
    t.trees.flush_net_clear(0.3);
    EXPECT_EQ(t.net.named("ask_clear").size(), 3u);
}

TEST(TreesPart, leaving_a_planet_sends_waiting_reports_with_that_planets_index) {
    TreeScene t(true);
    t.w.blocks().planet_index = [] { return 3; };
    t.trees.report_cleared(4, 1601, 1921, 71);
    t.w.blocks().planet_index = [] { return 0; };
    t.trees.leave_planet(t.w);
    const auto asks = t.net.named("ask_clear");
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0]->args[0].as_int(), 3);
    EXPECT_TRUE(t.trees.pending_clear().empty());
    // Offline nothing is ever queued.
    TreeScene off;
    off.trees.report_cleared(4, 1601, 1921, 71);
    EXPECT_TRUE(off.trees.pending_clear().empty());
}

TEST(TreesPart, online_a_trunk_the_player_may_not_touch_stands) {
    TreeScene t(true);
    FakeNet guard;
    guard.guard = true;
    t.w.blocks().set_net(&guard);
    t.crown();
    t.w.set_block_ijy(4, t.I, t.J, 62, Vox::AIR);
    EXPECT_EQ(t.trees.fell_tree(4, t.I, t.J, 62), 0);
    EXPECT_EQ(t.w.get_block_ijy(4, t.I, t.J, 63), Vox::LOG);
    t.trees.update_decay(1.0);
    EXPECT_EQ(t.w.get_block_ijy(4, t.I, t.J, 67), Vox::LEAVES);
}

TEST(TreesPart, a_sapling_grows_into_a_tree_unless_its_cell_was_filled) {
    TreeScene t;
    EXPECT_FALSE(t.trees.plant_sapling(4, t.I, t.J, 61, 1.0));  // grass, not air
    ASSERT_TRUE(t.trees.plant_sapling(4, t.I, t.J, 62, 1.0));
    ASSERT_TRUE(t.trees.plant_sapling(4, t.I + 8, t.J, 62, 1.0));
    // A growing sapling's cell is still air, but it takes no second one.
    EXPECT_FALSE(t.trees.plant_sapling(4, t.I, t.J, 62, 1.0));
    ASSERT_EQ(t.trees.saplings().size(), 2u);
    engine::Node* marker = t.trees.saplings()[0].node.get();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->name(), "Sapling");
    t.w.set_block_ijy(4, t.I + 8, t.J, 62, Vox::STONE);
    t.trees.queue_leaf_decay(4, t.I, t.J, 62);  // the column's loot is spent
    t.trees.update_saplings(0.6);
    EXPECT_EQ(t.w.get_block_ijy(4, t.I, t.J, 62), Vox::AIR);
    t.trees.update_saplings(0.6);
    EXPECT_TRUE(t.trees.saplings().empty());
    EXPECT_EQ(t.w.get_block_ijy(4, t.I, t.J, 62), Vox::LOG);
    EXPECT_EQ(t.w.get_block_ijy(4, t.I, t.J, 65), Vox::LOG);
    EXPECT_EQ(t.w.get_block_ijy(4, t.I + 8, t.J, 63), Vox::AIR);  // filled: no tree
    // The new tree gives its loot again.
    EXPECT_EQ(t.trees.tree_looted().count("4:1607:1927"), 0u);
}

TEST(TreesPart, online_saplings_wait_for_the_server) {
    TreeScene t(true);
    ASSERT_TRUE(t.trees.plant_sapling(4, t.I, t.J, 62, 1.0));
    const auto asks = t.net.named("ask_sapling");
    ASSERT_EQ(asks.size(), 1u);
    const int64_t id = asks[0]->args[1].as_int();
    t.trees.update_saplings(5.0);
    EXPECT_EQ(t.w.get_block_ijy(4, t.I, t.J, 62), Vox::AIR);  // no countdown online
    // The server asks this client for the tree.
    EXPECT_TRUE(t.trees.net_grow_sapling(0, id + 1).empty());
    EXPECT_TRUE(t.trees.net_grow_sapling(2, id).empty());
    const TreesPart::TreeBlocks tree = t.trees.net_grow_sapling(0, id);
    EXPECT_EQ(tree.cells.size(), tree.blocks.size() * 4);
    EXPECT_GE(tree.blocks.size(), 4u + 48u);
    // Bad cells from the server are ignored; a known id is not planted twice.
    t.trees.spawn_net_sapling(0, 900, 9, t.I, t.J, 62);
    t.trees.spawn_net_sapling(0, 901, 4, t.I, t.J, 200);
    t.trees.spawn_net_sapling(0, id, 4, t.I + 3, t.J, 62);
    EXPECT_EQ(t.trees.saplings().size(), 1u);
    // Refused: the sapling goes, the item comes back, no "gone" is asked.
    t.trees.refuse_net_sapling(0, id);
    t.trees.update_saplings(0.1);
    EXPECT_EQ(t.links->given_back, std::vector<int>{ItemIds::SAPLING});
    EXPECT_TRUE(t.trees.saplings().empty());
    EXPECT_TRUE(t.net.named("ask_sapling_gone").empty());
}
