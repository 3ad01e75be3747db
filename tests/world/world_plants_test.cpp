#include "world/world_plants.h"

#include <gtest/gtest.h>

#include "creatures/flytrap.h"
#include "engine/files/user_paths.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh.h"
#include "engine/render/multi_mesh.h"
#include "engine/render/multi_mesh_instance_3d.h"
#include "engine/render/shader_material.h"
#include "engine/render/texture.h"
#include "items/drop_item.h"
#include "items/natural_pickups.h"
#include "planet/flora.h"
#include "props/placed_prop.h"
#include "world/world_far_objects.h"
#include "sky/planet_table.h"
#include "world/block_fakes.h"
#include "world/chunk.h"
#include "world/chunk_pipeline.h"
#include "world/fake_plant_spawns.h"
#include "world/world_blocks.h"
#include "world/world_fixture.h"

namespace {

int desert_index() {
    for (int n = 0; n < 6; ++n)
        if (PlanetTable::profile_of(n).cave_lakes) return n;
    return -1;
}

}  // namespace

// A dressed desert chunk near the player has cactus colliders and thorns;
// leaving the 64 m range drops them with the plants, and coming back places
// the same ones.
TEST(WorldPlants, desert_chunk_colliders_and_thorns_follow_the_scatter) {
    const int arida = desert_index();
    ASSERT_GE(arida, 0);
    WorldScene s({}, WorldPartsSetup{.only = std::vector<WorldPart>{}});
    World& w = *s.world;
    w.load_planet(PlanetTable::profile_of(arida));
    size_t thorns = 0, boxes = 0;
    ChunkKey own{};
    // Find a chunk of sand whose scatter has a cactus.
    for (int k = 0; k < 60 && boxes == 0; ++k) {
        own = ChunkKey{4, 100 + k, 120};
        GenResult r{own, std::vector<uint8_t>(Geom::CHUNK_CELLS, 0), 0, 61};
        for (int c = 0; c < 256; ++c)
            for (int y = 0; y <= 61; ++y) r.data[size_t(c) * 128 + size_t(y)] = Vox::SAND;
        w.pipeline().get_or_create(own);
        w.pipeline().push_result_for_test(std::move(r));
        w.pipeline().reap();
        w.pipeline().apply_some();
        s.put_body_over(own);
        s.follow();
        Chunk* c = w.pipeline().chunk(own);
        ASSERT_NE(c, nullptr);
        c->build_grass();
        EXPECT_TRUE(c->flora_pending());  // dressed on a worker
        EXPECT_TRUE(c->flora_colliders().empty());
        s.land_tasks();
        EXPECT_FALSE(c->flora_pending());
        boxes = c->flora_colliders().size();
        thorns = w.plants().thorns().thorn_count();
    }
    ASSERT_GT(boxes, 0u);
    EXPECT_GE(thorns, boxes);
    Chunk* c = w.pipeline().chunk(own);
    const glm::dvec3 first = w.plants().flora(w).dress(own, c->data.data(), c->max_y).thorn_positions[0];
    EXPECT_EQ(w.plants().thorns().thorn_at(first + glm::normalize(first) * 0.1), first);
    // Far away: plants, colliders and thorns go together.
    s.body->pos = glm::normalize(s.body->pos) * (Geom::RADIUS + 500.0);
    c->build_grass();
    EXPECT_TRUE(c->flora_colliders().empty());
    EXPECT_EQ(w.plants().thorns().thorn_count(), 0u);
    EXPECT_FALSE(c->grass_built());
    s.put_body_over(own);
    c->build_grass();
    s.land_tasks();
    EXPECT_EQ(c->flora_colliders().size(), boxes);
    EXPECT_EQ(w.plants().thorns().thorn_count(), thorns);
}

// Server writes list only chunks that have built their plants; the set
// drains two chunks a frame and drops chunks that are gone.
TEST(WorldPlants, dirty_set_drains_two_a_frame) {
    WorldScene s({}, WorldPartsSetup{.only = std::vector<WorldPart>{}});
    World& w = *s.world;
    w.load_planet(PlanetTable::profile_of(0));
    give_data(w, {{4, 100, 120}, {4, 101, 120}, {4, 102, 120}, {4, 103, 120}});
    // Not built (no player near): not listed.
    w.blocks().mark_plants_dirty(4, 1605, 1925);
    EXPECT_TRUE(w.blocks().plants_dirty_set.empty());
    s.put_body_over({4, 101, 120});
    s.follow();
    for (int ci = 100; ci <= 103; ++ci) w.pipeline().chunk({4, ci, 120})->build_grass();
    s.land_tasks();
    for (int ci = 100; ci <= 103; ++ci) w.blocks().mark_plants_dirty(4, ci * 16 + 5, 1925);
    w.blocks().plants_dirty_set.insert({4, 50, 50});  // a chunk that is gone
    ASSERT_EQ(w.blocks().plants_dirty_set.size(), 5u);
    w.flush_plants_dirty();
    EXPECT_LE(w.blocks().plants_dirty_set.size(), 3u);
    EXPECT_GE(w.blocks().plants_dirty_set.size(), 2u);
    w.flush_plants_dirty();
    w.flush_plants_dirty();
    EXPECT_TRUE(w.blocks().plants_dirty_set.empty());
}

// A flora build dresses the blocks it copied: an edit while it runs lists the
// chunk, the edit's rebuild dresses the new blocks at once, and the late
// build is dropped instead of adding a second set of plants.
TEST(WorldPlants, a_flora_build_from_before_an_edit_gives_way_to_the_edits_rebuild) {
    WorldScene s({}, WorldPartsSetup{.only = std::vector<WorldPart>{}});
    World& w = *s.world;
    w.load_planet(PlanetTable::profile_of(0));
    const ChunkKey k{4, 100, 120};
    give_data(w, {k});
    s.put_body_over(k);
    s.follow();
    Chunk& c = *w.pipeline().chunk(k);
    c.build_grass();
    ASSERT_TRUE(c.flora_pending());
    EXPECT_FALSE(c.grass_built());
    w.blocks().mark_plants_dirty(4, 1605, 1925);
    EXPECT_EQ(w.blocks().plants_dirty_set.count(k), 1u);
    w.flush_plants_dirty();
    EXPECT_TRUE(c.grass_built());
    EXPECT_FALSE(c.flora_pending());
    const size_t shown = c.plant_nodes().size();
    EXPECT_GT(shown, 0u);
    s.land_tasks();
    EXPECT_EQ(c.plant_nodes().size(), shown);
}

// Digging grass drops one tuft at the cell's centre; dirt drops none.
TEST(WorldPlants, digging_grass_drops_a_tuft) {
    WorldScene s({}, WorldPartsSetup{.only = std::vector<WorldPart>{}});
    World& w = *s.world;
    w.load_planet(PlanetTable::profile_of(0));
    give_data(w, {{4, 100, 120}});
    const auto tufts = [&w] {
        int n = 0;
        for (engine::Node* c : w.children())
            if (const auto* d = dynamic_cast<const DropItem*>(c)) n += d->item == ItemIds::GRASS_TUFT ? d->count : 0;
        return n;
    };
    w.grass_disturb(4, 1605, 1925, 61, false);
    EXPECT_EQ(tufts(), 0);
    w.grass_disturb(4, 1605, 1925, 61, true);
    EXPECT_EQ(tufts(), 1);
}

// The tuft is asked of whichever subsystem owns drops, at the dug cell's
// centre, and only for grass.
TEST(WorldPlants, a_dug_tuft_is_asked_at_the_cell_centre) {
    WorldScene s({}, WorldPartsSetup{.only = std::vector<WorldPart>{}});
    World& w = *s.world;
    w.load_planet(PlanetTable::profile_of(0));
    auto spawns = std::make_unique<FakePlantSpawns>();
    FakePlantSpawns& seen = *spawns;
    w.plants().set_spawns(std::move(spawns));
    w.grass_disturb(4, 1605, 1925, 61, false);
    w.grass_disturb(4, 1605, 1925, 61, true);
    ASSERT_EQ(seen.tufts.size(), 1u);
    EXPECT_EQ(seen.tufts[0], Geom::block_center(4, 1605, 1925, 61));
    EXPECT_TRUE(seen.mushrooms.empty());
}

// The desert life of a chunk's first mesh, as the game's parts make it:
// glowing mushrooms on the hall floor and a flytrap on the sand, once per
// chunk and only for a player; the flytrap is decor that its chunk keeps.
TEST(WorldPlants, desert_life_grows_glow_mushrooms_and_a_flytrap_once_for_a_player) {
    const int arida = desert_index();
    ASSERT_GE(arida, 0);
    WorldScene s({}, WorldPartsSetup{.only = std::vector<WorldPart>{WorldPart::CREATURES, WorldPart::ITEMS}});
    World& w = *s.world;
    w.load_planet(PlanetTable::profile_of(arida));
    // Sand over a hall: stone to 40, air 41..50, stone 51..60, sand at 61.
    const auto hall = [](const ChunkKey& key) {
        GenResult r{key, std::vector<uint8_t>(Geom::CHUNK_CELLS, 0), 0, 61};
        for (int c = 0; c < 256; ++c)
            for (int y = 0; y <= 61; ++y)
                if (y <= 40 || y > 50) r.data[size_t(c) * 128 + size_t(y)] = y == 61 ? Vox::SAND : Vox::STONE;
        return r;
    };
    // A chunk whose seed grows both.
    ChunkKey key{};
    AridaLife want;
    for (int k = 0; k < 400 && !(want.flytrap && !want.mushrooms.empty()); ++k) {
        key = ChunkKey{4, 100 + k % 20, 120 + k / 20};
        const GenResult r = hall(key);
        want = w.plants().flora(w).arida_life(key, r.data.data(), r.max_y);
    }
    ASSERT_TRUE(want.flytrap.has_value());
    ASSERT_FALSE(want.mushrooms.empty());
    w.pipeline().get_or_create(key);
    w.pipeline().push_result_for_test(hall(key));
    w.pipeline().reap();
    w.pipeline().apply_some();

    const auto grown = [&w] {
        std::vector<glm::dvec3> mushrooms, traps;
        for (engine::Node* c : w.children()) {
            if (c->is_queued_for_deletion()) continue;
            if (const auto* m = dynamic_cast<const GlowMushroom*>(c)) mushrooms.push_back(m->place);
            if (const auto* t = dynamic_cast<const Flytrap*>(c)) traps.push_back(t->place);
        }
        return std::pair{mushrooms, traps};
    };
    w.notify_chunk_meshed(key);  // no player yet: nothing grows
    EXPECT_TRUE(grown().first.empty());
    EXPECT_TRUE(grown().second.empty());

    s.put_body_over(key);
    s.follow();
    w.notify_chunk_meshed(key);
    w.notify_chunk_meshed(key);  // a second mesh of the chunk adds nothing
    auto [mushrooms, traps] = grown();
    EXPECT_EQ(mushrooms, want.mushrooms);
    ASSERT_EQ(traps.size(), 1u);
    EXPECT_EQ(traps[0], *want.flytrap);
    Flytrap* trap = nullptr;
    for (engine::Node* c : w.children())
        if (auto* t = dynamic_cast<Flytrap*>(c)) trap = t;
    ASSERT_NE(trap, nullptr);
    EXPECT_EQ(trap->player.get(), s.body);
    EXPECT_NEAR(glm::dot(trap->axes[1], glm::normalize(trap->place)), 1.0, 1e-9);  // stands on the local up
    EXPECT_EQ(trap->creature_label(), "Мухоловка");

    // The chunk unloads and comes back: the flytrap is made again where it stood.
    const glm::dmat3 turned = trap->axes;
    s.frame();
    w.far_objects().stash(key);
    s.frame();
    EXPECT_TRUE(grown().second.empty());
    w.far_objects().restore(key);
    traps = grown().second;
    ASSERT_EQ(traps.size(), 1u);
    EXPECT_EQ(traps[0], *want.flytrap);
    for (engine::Node* c : w.children())
        if (auto* t = dynamic_cast<Flytrap*>(c); t && !t->is_queued_for_deletion()) {
            EXPECT_EQ(t->player.get(), s.body);
            EXPECT_EQ(t->axes, turned);
        }
}

// The game's World names every plant picture for decoding when it starts, so
// a kind first seen in play is made from the worker's decode: the same
// pixels the file gives.
TEST(WorldPlants, plant_pictures_are_decoded_ahead_from_the_start) {
    WorldScene s;
    WorldPlants& plants = s.world->plants();
    for (const WorldPlants::KindRow& row : WorldPlants::KINDS) {
        SCOPED_TRACE(std::string(row.texture));
        ASSERT_TRUE(plants.picture_waiting(row));
        const std::shared_ptr<engine::Mesh> mesh = plants.mesh(row.family, row.kind);
        ASSERT_NE(mesh, nullptr);
        EXPECT_FALSE(plants.picture_waiting(row));
        const auto* material = dynamic_cast<const engine::ShaderMaterial*>(mesh->surface_material(0).get());
        ASSERT_NE(material, nullptr);
        const auto* tex = std::get_if<std::shared_ptr<engine::Texture>>(material->param("tex"));
        ASSERT_TRUE(tex && *tex);
        const engine::Image file = engine::Image::load_png(engine::resource_path(row.texture));
        ASSERT_FALSE(file.empty());
        ASSERT_EQ((*tex)->image().size(), file.size());
        for (int y = 0; y < file.height(); y += 7)
            for (int x = 0; x < file.width(); x += 5) ASSERT_EQ((*tex)->image().get_pixel(x, y), file.get_pixel(x, y));
    }
}

// A bed set down on the grass: the chunk dresses again without the plants
// at its foot, and they come back when it is taken away.
TEST(WorldPlants, no_grass_or_flower_grows_through_a_placed_prop) {
    WorldScene s({}, WorldPartsSetup{.only = std::vector<WorldPart>{}});
    World& w = *s.world;
    w.load_planet(PlanetTable::profile_of(0));
    const ChunkKey k{4, 100, 120};
    give_data(w, {k});
    s.put_body_over(k);
    s.follow();
    Chunk& c = *w.pipeline().chunk(k);
    const auto shown = [&] {
        int n = 0;
        for (engine::Node* node : c.plant_nodes())
            if (auto* m = dynamic_cast<engine::MultiMeshInstance3D*>(node); m && m->multimesh)
                n += m->multimesh->instance_count();
        return n;
    };
    c.rebuild_grass();
    const int before = shown();
    const FloraScatter scatter = w.plants().flora(w).dress(k, c.data.data(), c.max_y);
    const auto kind = std::find_if(scatter.grass.begin(), scatter.grass.end(), [](const auto& v) { return !v.empty(); });
    ASSERT_NE(kind, scatter.grass.end()) << "the chunk grows grass";
    ASSERT_GT(before, 0);
    const glm::dvec3 foot = kind->front().origin;
    int near = 0;
    for (const auto& list : scatter.grass)
        for (const FloraInstance& p : list) near += glm::distance(p.origin, foot) < Chunk::PROP_CLEAR_M;

    auto* bed = w.make_child<PlacedProp>();
    bed->position = foot;
    bed->setup(ItemIds::BED);
    EXPECT_EQ(w.blocks().plants_dirty_set.count(k), 1u);
    w.flush_plants_dirty();
    EXPECT_EQ(shown(), before - near);
    bed->queue_free();
    s.tree.frame(1.0 / 60.0);
    w.flush_plants_dirty();
    EXPECT_EQ(shown(), before);
}
