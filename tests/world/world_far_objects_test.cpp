/*
 * Checks how the World shows, hides, saves and restores objects as chunks are meshed and unloaded
 * and as the followed body moves away. A configurable object serves as drop, sparrow or mushroom,
 * while the distance test uses a real placed prop. The scene applies mesh records by hand, so each
 * test decides when a chunk counts as meshed, and then steps frames to let the World react.
 */
#include "world/world_far_objects.h"

#include <gtest/gtest.h>

#include "props/placed_prop.h"
#include "sky/planet_table.h"
#include "world/block_fakes.h"
#include "world/world_fixture.h"

namespace {

// Any object of the planet, its kind given by name.
struct Thing final : engine::Node, WorldObject {
    // The base is built before kind_name, so it reads kind before the move empties it.
    explicit Thing(std::string kind = "DropItem") : engine::Node(kind), kind_name(std::move(kind)) {}
    std::string kind_name;
    glm::dvec3 pos{0.0};
    glm::dmat3 basis{1.0};
    bool shown = true;
    std::optional<int> kind;
    bool was_picked = false;
    // Counts the apply_look calls, so a test can tell that a restored object had its look applied
    // exactly once.
    int looks = 0;
    std::string_view object_kind() const override { return kind_name; }
    glm::dvec3 object_position() const override { return pos; }
    glm::dmat3 object_basis() const override { return basis; }
    void set_object_transform(const glm::dvec3& p, const glm::dmat3& b) override {
        pos = p;
        basis = b;
    }
    bool object_shown() const override { return shown; }
    void set_object_shown(bool on) override { shown = on; }
    std::optional<int> kind_field() const override { return kind; }
    void set_kind_field(int k) override { kind = k; }
    bool picked() const override { return was_picked; }
    void apply_look() override { ++looks; }
};

// Chunk (10, 10) covers columns 160 to 175 on both axes, since a chunk is 16 columns wide; the
// tests put their objects inside that range.
struct FarScene {
    WorldScene s;
    World& w;
    FarScene() : w(*s.world) {
        w.load_planet(PlanetTable::profile_of(0));
        s.put_body_over({4, 10, 10});
        s.follow();
    }
    // On the ground of column (i, j) of face 4.
    static glm::dvec3 ground(int i, int j) { return Geom::direction(4, i + 0.5, j + 0.5) * Geom::layer_radius(62); }
    // Sends a record without a mesh through push, reap and apply, the way a finished task's record
    // is taken in. The tests give the chunk its data first.
    void mesh(const ChunkKey& k) {
        w.pipeline().push_result_for_test(MeshRecord{k, nullptr});
        w.pipeline().reap();
        w.pipeline().apply_some();
    }
};

}  // namespace

TEST(WorldFarObjects, a_drop_stays_hidden_until_its_chunk_is_meshed) {
    FarScene f;
    give_data(f.w, {{4, 10, 10}});
    auto* drop = f.w.make_child<Thing>();
    drop->pos = FarScene::ground(165, 165);
    auto* sparrow = f.w.make_child<Thing>("Sparrow");  // not a watched kind
    f.s.frame();
    f.s.frame();
    EXPECT_FALSE(drop->shown);
    EXPECT_TRUE(sparrow->shown);
    f.mesh({4, 10, 10});
    f.s.frame();
    EXPECT_TRUE(drop->shown);
    // A freed object leaves the watch.
    drop->queue_free();
    // A queued free is carried out at the end of the frame, and the watch must already be empty
    // then, without a further frame.
    f.s.frame();
    EXPECT_EQ(f.w.far_objects().watch().watched_count(), 0u);
}

TEST(WorldFarObjects, placed_props_beyond_the_view_distance_are_hidden) {
    FarScene f;
    f.w.render_distance = 8;  // 76.8 m
    give_data(f.w, {{4, 10, 10}});
    f.mesh({4, 10, 10});
    auto* prop = f.w.make_child<PlacedProp>();
    prop->position = FarScene::ground(165, 165);
    prop->setup(ItemIds::DINING_TABLE);
    const glm::dvec3 up = glm::normalize(prop->position);
    // Moving straight up keeps the body over the same chunk, so only the distance to the prop
    // changes.
    f.s.body->pos = prop->position + up * 70.0;
    f.s.frame();
    f.s.frame();
    EXPECT_TRUE(prop->visible);
    // The limit for hiding is 76.8 + 4 = 80.8 m: 80 m keeps the prop shown and 81 m hides it.
    // Coming back to 78 m is still beyond 76.8 m, so it stays hidden and does not flicker at the
    // edge.
    f.s.body->pos = prop->position + up * 80.0;  // inside the 4 m band: stays
    f.s.frame();
    EXPECT_TRUE(prop->visible);
    f.s.body->pos = prop->position + up * 81.0;
    f.s.frame();
    EXPECT_FALSE(prop->visible);
    f.s.body->pos = prop->position + up * 78.0;  // hidden inside the band: stays hidden
    f.s.frame();
    EXPECT_FALSE(prop->visible);
}

TEST(WorldFarObjects, decor_is_stashed_with_its_chunk_and_comes_back_when_meshed) {
    FarScene f;
    const ChunkKey k{4, 10, 10};
    give_data(f.w, {k});
    f.mesh(k);
    int made = 0;
    f.w.far_objects().decor_factories["Mushroom"] = [&made] {
        ++made;
        auto t = std::make_unique<Thing>("Mushroom");
        // Differs from the saved kind 2, so finding 2 later proves that the saved value was put
        // back over the factory's own.
        t->kind = 0;
        return t;
    };
    auto* a = f.w.make_child<Thing>("Mushroom");
    a->pos = FarScene::ground(163, 164);
    a->kind = 2;
    auto* picked = f.w.make_child<Thing>("Mushroom");
    picked->pos = FarScene::ground(166, 166);
    picked->was_picked = true;
    // New decor is registered under its chunk during a frame, so one must pass before the count is
    // read.
    f.s.frame();
    EXPECT_EQ(f.w.far_objects().decor().registered(k), 2u);
    EXPECT_FALSE(f.w.far_objects().watch().watched(a));  // decor is never watched

    f.w.far_objects().stash(k);  // as the pipeline's unload does
    f.s.frame();
    EXPECT_EQ(picked->parent(), &f.w);  // the picked one is not saved, nor freed here
    // The object may be destroyed by now, so the loop compares its address and does not read
    // through it.
    for (engine::Node* n : f.w.children()) EXPECT_NE(n, static_cast<engine::Node*>(a)) << "stashed decor is freed";
    EXPECT_EQ(f.w.far_objects().decor().saved(k), 1u);

    f.mesh(k);  // restored after the mesh apply
    // Only the unpicked mushroom was saved, so the factory runs once.
    ASSERT_EQ(made, 1);
    // The picked mushroom is still a child of the same kind and has to be skipped in the search.
    Thing* back = nullptr;
    for (engine::Node* n : f.w.children())
        if (auto* t = dynamic_cast<Thing*>(n); t && t != picked && t->kind_name == "Mushroom") back = t;
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->pos, FarScene::ground(163, 164));
    EXPECT_EQ(back->kind, 2);
    EXPECT_EQ(back->looks, 1);
    f.s.frame();
    // One, not two: the picked mushroom does not count again.
    EXPECT_EQ(f.w.far_objects().decor().registered(k), 1u);  // registered again
}
