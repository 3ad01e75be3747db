#include "world/world_blocks.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "world/block_ray.h"
#include "houses/cave_life.h"
#include "houses/houses_part.h"
#include "planet/edit_journal.h"
#include "props/placed_prop.h"
#include "sky/planet_table.h"
#include "tutorial/tutorial.h"
#include "tutorial/tutorial_part.h"
#include "ui/hud.h"
#include "world/block_fakes.h"
#include "world/world_fixture.h"

namespace {

// A planet loaded, chunks given data by hand (no streaming), a HUD beside it.
struct BlockScene {
    WorldScene s;
    World& w;
    HUD* hud;
    BlockScene() : w(*s.world) {
        w.load_planet(PlanetTable::profile_of(0));
        hud = s.world->parent()->make_child<HUD>();
    }
    const std::deque<ChunkKey>& dirty() const { return w.pipeline().dirty(); }
};

}  // namespace

TEST(WorldBlocks, writes_list_each_dirty_chunk_once_across_edges_and_seams) {
    BlockScene b;
    const ChunkKey own{4, 100, 120};
    give_data(b.w, {own, {4, 99, 120}, {4, 100, 121}, {4, 99, 121}, {4, 101, 120}});
    // Local (0, 15): its own chunk, lower i and higher j; never the diagonal.
    ASSERT_TRUE(b.w.set_block_ijy(4, 1600, 1935, 70, Vox::PLANKS));
    ASSERT_TRUE(b.w.set_block_ijy(4, 1600, 1935, 71, Vox::PLANKS));
    ASSERT_TRUE(b.w.set_block_ijy(4, 1607, 1927, 62, Vox::AIR));  // inside: own only
    EXPECT_EQ(std::vector<ChunkKey>(b.dirty().begin(), b.dirty().end()),
              (std::vector<ChunkKey>{own, {4, 99, 120}, {4, 100, 121}}));
    EXPECT_EQ(b.w.blocks().access().edit_serial(), 3);
    EXPECT_EQ(b.w.get_block_ijy(4, 1607, 1927, 62), Vox::AIR);
    EXPECT_EQ(b.w.get_block_at(Geom::block_center(4, 1600, 1935, 71)), Vox::PLANKS);
    // The edge column i = 0 of a face marks the chunk across the seam.
    const ChunkKey across = key_of_column(4, -1, 2008);
    give_data(b.w, {{4, 0, 125}, across});
    ASSERT_TRUE(b.w.set_block_ijy(4, 0, 2008, 70, Vox::PLANKS));
    EXPECT_NE(std::find(b.dirty().begin(), b.dirty().end(), across), b.dirty().end());
    // Layers 0 and 128 change nothing.
    const int64_t serial = b.w.blocks().access().edit_serial();
    EXPECT_FALSE(b.w.set_block_ijy(4, 1605, 1925, 0, Vox::AIR));
    EXPECT_FALSE(b.w.set_block_ijy(4, 1605, 1925, 128, Vox::AIR));
    EXPECT_EQ(b.w.blocks().access().edit_serial(), serial);
    EXPECT_EQ(b.w.blocks().journal().active_chunk_edits(own)->count(Geom::cidx(5, 5, 0)), 0u);
}

TEST(WorldBlocks, a_dug_cell_survives_unload_and_a_server_edit_waits_for_generation) {
    BlockScene b;
    const ChunkKey k{4, 10, 10};
    give_data(b.w, {k});
    ASSERT_TRUE(b.w.blocks().player_set_block(4, 165, 166, 61, Vox::AIR));  // offline: written at once
    EXPECT_EQ(b.w.part<HousesPart>()->cave_life()->dug_count(), 1u);
    // A server edit for a chunk that is not loaded is only journaled.
    EXPECT_FALSE(b.w.blocks().apply_net_block(0, 4, 170, 200, 90, Vox::GLASS));
    EXPECT_EQ(b.w.get_block_ijy(4, 170, 200, 90), Vox::AIR);
    // Another planet's broadcast leaves no trace.
    EXPECT_FALSE(b.w.blocks().apply_net_block(3, 4, 171, 200, 90, Vox::GLASS));
    // Free the chunk as the pipeline's unload does, then generate both again.
    b.w.pipeline().free_all_chunks();
    EXPECT_EQ(b.w.get_block_ijy(4, 165, 166, 60), Vox::AIR);  // unloaded reads air
    give_data(b.w, {k, {4, 10, 12}});
    EXPECT_EQ(b.w.get_block_ijy(4, 165, 166, 61), Vox::AIR);
    EXPECT_EQ(b.w.get_block_ijy(4, 165, 166, 60), Vox::STONE);
    EXPECT_EQ(b.w.get_block_ijy(4, 170, 200, 90), Vox::GLASS);
    EXPECT_EQ(b.w.get_block_ijy(4, 171, 200, 90), Vox::AIR);
    EXPECT_EQ(b.w.pipeline().chunk({4, 10, 12})->max_y, 90);
    // A loaded chunk takes a broadcast at once; its plants are rebuilt once
    // it has built them (a player within their reach).
    EXPECT_TRUE(b.w.blocks().apply_net_block(0, 4, 165, 166, 61, Vox::SAND));
    EXPECT_EQ(b.w.get_block_ijy(4, 165, 166, 61), Vox::SAND);
    EXPECT_EQ(b.w.blocks().plants_dirty_set.count(k), 0u);
    b.s.put_body_over(k);
    b.s.follow();
    b.w.pipeline().chunk(k)->build_grass();
    EXPECT_TRUE(b.w.blocks().apply_net_block(0, 4, 165, 166, 62, Vox::SAND));
    EXPECT_EQ(b.w.blocks().plants_dirty_set.count(k), 1u);
}

TEST(WorldBlocks, planets_keep_their_own_edits) {
    BlockScene b;
    const ChunkKey k{4, 10, 10};
    give_data(b.w, {k});
    ASSERT_TRUE(b.w.set_block_ijy(4, 165, 166, 61, Vox::AIR));
    b.w.load_planet(PlanetTable::profile_of(1));
    give_data(b.w, {k});
    EXPECT_EQ(b.w.get_block_ijy(4, 165, 166, 61), Vox::GRASS);
    b.w.load_planet(PlanetTable::profile_of(0));
    give_data(b.w, {k});
    EXPECT_EQ(b.w.get_block_ijy(4, 165, 166, 61), Vox::AIR);
    EXPECT_EQ(b.w.blocks().journal().entry_count(PlanetTable::profile_of(0).name), 1u);
    EXPECT_EQ(b.w.blocks().journal().entry_count(PlanetTable::profile_of(1).name), 0u);
}

TEST(WorldBlocks, claims_refuse_edits_near_a_neighbours_safe_online) {
    BlockScene b;
    FakeNet net;
    b.w.blocks().set_net(&net);
    // A safe on face 4 whose own east axis is turned 30 degrees off the face's i axis.
    const int si = 1000, sj = 1000;
    const glm::dvec3 at = Geom::block_center(4, si, sj, 62);
    const glm::dvec3 up = glm::normalize(at);
    const auto axes = Geom::grid_axes(4, si + 0.5, sj + 0.5);
    const glm::dvec3 east = glm::normalize(axes[0] * std::cos(0.5236) + axes[1] * std::sin(0.5236));
    auto* safe = b.w.make_child<PlacedProp>();
    safe->position = at;
    safe->basis = glm::dmat3(east, up, glm::cross(east, up));
    safe->built_by = 77;
    safe->setup(ItemIds::SAFE);
    give_data(b.w, {key_of_column(4, si, sj)});

    struct Case {
        double east_m;
        bool sent;
    };
    for (const Case& c : {Case{24.0, false}, Case{26.0, true}}) {
        SCOPED_TRACE(c.east_m);
        const BlockCell cell = Geom::block_at(at + east * c.east_m);
        net.sent.clear();
        const int notices = b.hud->notice_count();
        EXPECT_EQ(b.w.blocks().player_set_block(cell.face, cell.i, cell.j, cell.y, Vox::AIR), c.sent);
        EXPECT_EQ(net.sent.size(), c.sent ? 1u : 0u);
        EXPECT_EQ(b.hud->notice_count(), notices + (c.sent ? 0 : 1));
        if (!c.sent) {
            EXPECT_EQ(b.hud->notice(), "Здесь чужой участок");
        }
    }
    // Sent edits wait for the server: nothing is written locally.
    EXPECT_EQ(b.w.blocks().access().edit_serial(), 0);
    // The owner may touch; with `only` the claim is the owner's alone.
    EXPECT_EQ(b.w.claim_owner_at(at), 77);
    EXPECT_EQ(b.w.claim_owner_at(at, 5), 0);
    net.acc = 77;
    EXPECT_TRUE(b.w.may_touch(at));
    net.acc = 1;
    EXPECT_FALSE(b.w.may_touch(at));
    // The spawn guard refuses everywhere; offline everything may be touched.
    net.guard = true;
    EXPECT_FALSE(b.w.may_touch(at + east * 200.0));
    // Its refusal is its own and says how far it reaches, not "a foreign claim".
    {
        const BlockCell cell = Geom::block_at(at + east * 200.0);
        net.sent.clear();
        EXPECT_FALSE(b.w.blocks().player_set_block(cell.face, cell.i, cell.j, cell.y, Vox::AIR));
        EXPECT_TRUE(net.sent.empty());
        EXPECT_EQ(b.hud->notice(), WorldBlocks::TEXT_SPAWN_GUARD);
        EXPECT_NE(b.hud->notice().find("110 × 110 м"), std::string::npos);
        EXPECT_EQ(std::string(b.w.blocks().touch_refusal(at)), WorldBlocks::TEXT_SPAWN_GUARD);
    }
    net.online = false;
    net.client = false;
    EXPECT_TRUE(b.w.may_touch(at));
    // A safe of nobody (offline, the town) claims nothing.
    net.online = true;
    net.guard = false;
    safe->built_by = 0;
    EXPECT_TRUE(b.w.may_touch(at));
}

// The claim test keeps the safes it found between calls: a safe placed,
// freed or taken out of the World between two tests is seen by the next one.
TEST(WorldBlocks, claims_follow_safes_placed_and_removed_between_tests) {
    BlockScene b;
    FakeNet net;
    b.w.blocks().set_net(&net);
    const glm::dvec3 at = Geom::block_center(4, 1000, 1000, 62);
    const auto axes = Geom::grid_axes(4, 1000.5, 1000.5);
    const auto place = [&](int64_t owner, double east_m) {
        auto* safe = b.w.make_child<PlacedProp>();
        safe->position = at + axes[0] * east_m;
        safe->basis = glm::dmat3(axes[0], glm::normalize(at), axes[1]);
        safe->built_by = owner;
        safe->setup(ItemIds::SAFE);
        return safe;
    };
    EXPECT_EQ(b.w.claim_owner_at(at), 0);
    PlacedProp* near = place(41, 10.0);
    EXPECT_EQ(b.w.claim_owner_at(at), 41);
    near->queue_free();
    b.s.tree.frame(0.0);  // freed at the end of the frame
    EXPECT_EQ(b.w.claim_owner_at(at), 0);
    PlacedProp* moved = place(42, -10.0);
    EXPECT_EQ(b.w.claim_owner_at(at), 42);
    std::unique_ptr<engine::Node> held = b.w.remove_child(moved);
    EXPECT_EQ(b.w.claim_owner_at(at), 0);
    b.w.add_child(std::move(held));
    EXPECT_EQ(b.w.claim_owner_at(at), 42);
    // A safe of nobody far off changes the group, not the answer.
    place(0, 300.0);
    EXPECT_EQ(b.w.claim_owner_at(at), 42);
}

// The ship is read through its marker, the way the server judges it: the
// client refuses what the server would, instead of sending it to be denied.
TEST(WorldBlocks, a_ship_claims_land_only_while_landed_and_where_no_safe_is) {
    BlockScene b;
    FakeNet net;
    b.w.blocks().set_net(&net);
    auto* ship = b.w.make_child<FakeShip>();
    ship->pos = Geom::block_center(4, 2000, 2000, 63);
    ship->east = Geom::grid_axes(4, 2000.5, 2000.5)[0];
    ship->owner_acc = 9;
    b.w.net_ships[5] = ship;
    EXPECT_EQ(b.w.claim_owner_at(ship->pos), 9);
    EXPECT_EQ(b.w.claim_owner_at(ship->pos + ship->east * 10.0), 9);
    EXPECT_EQ(b.w.claim_owner_at(ship->pos, 9), 9);
    EXPECT_EQ(b.w.claim_owner_at(ship->pos, 5), 0);
    EXPECT_FALSE(b.w.may_touch(ship->pos));
    net.acc = 9;
    EXPECT_TRUE(b.w.may_touch(ship->pos));
    net.acc = 1;
    ship->flying = true;
    EXPECT_EQ(b.w.claim_owner_at(ship->pos), 0);
    EXPECT_TRUE(b.w.may_touch(ship->pos));
    ship->flying = false;
    // Parked beside a base, the ship leaves the base's land to the safe.
    auto* safe = b.w.make_child<PlacedProp>();
    safe->position = ship->pos + ship->east * 40.0;
    safe->basis = glm::dmat3(ship->east, glm::normalize(ship->pos), glm::cross(ship->east, glm::normalize(ship->pos)));
    safe->built_by = 77;
    safe->setup(ItemIds::SAFE);
    const glm::dvec3 shared = ship->pos + ship->east * 20.0;
    EXPECT_EQ(b.w.claim_owner_at(shared), 77);
    EXPECT_EQ(b.w.claim_owner_at(shared, 9), 0);
    EXPECT_EQ(b.w.claim_owner_at(ship->pos, 9), 9);
    // A ship freed while still listed no longer claims anything.
    const glm::dvec3 at = ship->pos;
    std::unique_ptr<engine::Node> gone = b.w.remove_child(ship);
    gone.reset();
    EXPECT_EQ(b.w.claim_owner_at(at), 0);
}

TEST(WorldBlocks, the_tutorial_lock_refuses_with_one_notice_per_4_s) {
    BlockScene b;
    give_data(b.w, {{4, 10, 10}});
    double now = 100.0;
    auto& blocks = b.w.blocks();
    blocks.clock = [&now] { return now; };
    blocks.tutorial_locked = [](int, int i, int, int, bool) { return i < 165; };
    b.w.tut_on = true;
    TutorialPart* part = b.w.part<TutorialPart>();
    Tutorial::Links links;
    links.progress = TutorialProgress(std::filesystem::temp_directory_path() /
                                      ("lv_blocks_tutorial_" + std::to_string(::getpid()) + ".json"));
    auto* tut = b.w.make_child<Tutorial>(std::move(links), part->base());
    tut->world = &b.w;
    part->tutorial = tut;

    EXPECT_FALSE(b.w.blocks().player_set_block(4, 160, 160, 61, Vox::AIR));
    EXPECT_EQ(b.hud->notice(), "Это часть полигона - её не сломать");
    now += 3.9;
    EXPECT_FALSE(b.w.blocks().player_set_block(4, 160, 160, 62, Vox::PLANKS));
    EXPECT_EQ(b.hud->notice_count(), 1);
    now += 0.2;
    EXPECT_FALSE(b.w.blocks().player_set_block(4, 160, 160, 62, Vox::PLANKS));
    EXPECT_EQ(b.hud->notice_count(), 2);
    EXPECT_EQ(b.hud->notice(), "Здесь строить нельзя");
    EXPECT_EQ(b.w.blocks().access().edit_serial(), 0);
    // The lock holds online too, before anything is sent.
    FakeNet net;
    blocks.set_net(&net);
    EXPECT_FALSE(b.w.blocks().player_set_block(4, 160, 160, 61, Vox::AIR));
    EXPECT_TRUE(net.sent.empty());
    blocks.set_net(nullptr);
    // An unlocked cell offline is written; far from the current zone's cell
    // the course does not count it as a lesson's edit.
    EXPECT_TRUE(b.w.blocks().player_set_block(4, 170, 160, 61, Vox::AIR));
    EXPECT_EQ(b.w.blocks().access().edit_serial(), 1);
    EXPECT_EQ(tut->dug(), 0);
}

TEST(WorldBlocks, ground_queries_and_the_chunk_index_follow_chunks_in_and_out) {
    BlockScene b;
    const ChunkKey k{4, 10, 10};
    const glm::dvec3 above = Geom::direction(4, 165.5, 165.5) * 3020.0;
    EXPECT_DOUBLE_EQ(b.w.ground_radius_below(above), -1.0);
    give_data(b.w, {k});
    EXPECT_EQ(b.w.blocks().index().size(), 1);
    EXPECT_DOUBLE_EQ(b.w.ground_radius_below(above), Geom::layer_radius(62));
    EXPECT_EQ(b.w.blocks().access().top_block_below(above), Vox::GRASS);
    for (int y = 1; y <= 61; ++y) ASSERT_TRUE(b.w.set_block_ijy(4, 165, 165, y, Vox::AIR));
    EXPECT_DOUBLE_EQ(b.w.ground_radius_below(above), 2937.0);
    EXPECT_EQ(b.w.blocks().access().top_block_below(above), Vox::BEDROCK);
    b.w.load_planet(PlanetTable::profile_of(0));
    EXPECT_EQ(b.w.blocks().index().size(), 0);
    EXPECT_EQ(b.w.get_block_ijy(4, 165, 165, 10), Vox::AIR);
}

TEST(WorldBlocks, raycast_finds_the_first_solid_cell_and_the_cell_before_it) {
    BlockScene b;
    give_data(b.w, {{4, 10, 10}});
    ASSERT_TRUE(b.w.set_block_ijy(4, 165, 165, 64, Vox::WATER));  // water is looked through
    const glm::dvec3 eye = Geom::block_center(4, 165, 165, 66);
    const glm::dvec3 down = -glm::normalize(eye);
    const std::optional<BlockRayHit> hit = b.w.raycast(eye, down, 20.0);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->block, (BlockCell{4, 165, 165, 61}));
    EXPECT_EQ(hit->prev, (BlockCell{4, 165, 165, 62}));
    EXPECT_EQ(Geom::block_at(hit->prev_pos), hit->prev);
    EXPECT_EQ(hit->id, Vox::GRASS);
    EXPECT_FALSE(b.w.raycast(eye, down, 3.0).has_value());  // out of reach
    // The start cell itself is never the hit, even inside stone.
    const std::optional<BlockRayHit> inside = b.w.raycast(Geom::block_center(4, 165, 165, 30), down, 1.0);
    ASSERT_TRUE(inside.has_value());
    EXPECT_EQ(inside->block.y, 29);
}
