/*
 * Drives PropsPart the way a server would: rows create mirrored props, state messages change them
 * and take_prop removes them. The fixture joins the part to a world, a recording network and a
 * bag, so a test can follow an item between the bag and the world. Props are found by network id,
 * and the part's services hold the shared tables of live props, pending placements and cached job
 * values. Most tests first take a row from a real prop and then feed it back through
 * spawn_net_prop.
 */
#include "props/props_part.h"

#include "items/items.h"
#include "props/fake_prop_bag.h"
#include "props/prop_fixture.h"

namespace {

struct PartScene : PropScene {
    PropsPart* part = nullptr;
    Inventory bag;
    PartScene() {
        part = &world->add_component(std::make_unique<PropsPart>());
        part->services().net = &net;
        part->set_bag(std::make_unique<FakePropBag>(bag));
    }
    // Gets a valid row by building a real prop, reading its row and removing it again. The frame
    // lets the removal finish, so the source prop is gone before a mirror is spawned from the row.
    NetPropRow row_of(int item) {
        PlacedProp* p = make(item, cell_at(5, 5));
        const NetPropRow r = p->row();
        p->net_remove();
        frame();
        return r;
    }
};

}  // namespace

TEST(PropsPart, rows_from_the_server_build_one_mirror_each_and_bad_rows_none) {
    PartScene s;
    const NetPropRow row = s.row_of(ItemIds::CHEST);
    PlacedProp* p = s.part->spawn_net_prop(*s.world, 0, 700001, row);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->item, ItemIds::CHEST);
    EXPECT_EQ(p->net_id, 700001);
    EXPECT_TRUE(p->net_chest());
    EXPECT_EQ(s.part->spawn_net_prop(*s.world, 0, 700001, row), nullptr);  // held already
    EXPECT_EQ(s.part->spawn_net_prop(*s.world, 3, 700002, row), nullptr);  // another planet
    NetPropRow bad = row;
    bad[0] = 31337;
    EXPECT_EQ(s.part->spawn_net_prop(*s.world, 0, 700003, bad), nullptr);
    bad = row;
    bad[4] = bad[5] = bad[6] = 0.0;
    EXPECT_EQ(s.part->spawn_net_prop(*s.world, 0, 700004, bad), nullptr);
}

TEST(PropsPart, a_spot_the_server_refuses_gives_the_item_back) {
    PartScene s;
    PlacedProp* p = s.make(ItemIds::CHEST);
    p->services = nullptr;  // from the part, as the hero's placing does
    p->net_id = 42;
    s.part->services().net_props[42] = p;
    // The pending entry marks a placement the server has not confirmed, and it is what makes
    // take_prop return the item. The second prop below has no such entry, so the count stays at 1.
    s.part->services().pending_props[42] = ItemIds::CHEST;
    s.part->take_prop(42);
    EXPECT_EQ(Contents::count(s.bag, ItemIds::CHEST), 1);
    EXPECT_TRUE(p->is_queued_for_deletion());
    // A prop the server stored and later took away gives nothing.
    PlacedProp* q = s.make(ItemIds::CHEST, PropScene::cell_at(2, 0));
    q->net_id = 43;
    s.part->services().net_props[43] = q;
    s.part->take_prop(43);
    EXPECT_EQ(Contents::count(s.bag, ItemIds::CHEST), 1);
}

TEST(PropsPart, a_refused_dismantle_takes_the_item_back_before_the_prop_returns) {
    PartScene s;
    const NetPropRow row = s.row_of(ItemIds::CHEST);
    PlacedProp* p = s.part->spawn_net_prop(*s.world, 0, 900, row);
    ASSERT_NE(p, nullptr);
    // Its bag is the scene's, where the refusal takes the item back from.
    struct BagUser final : FakePropUser {
        Inventory* scene_bag = nullptr;
        void give(int item, int n) override { Contents::add(*scene_bag, item, n); }
    } user;
    user.scene_bag = &s.bag;
    // Three hits complete the dismantle, and the item reaches the bag through give. The row
    // arriving again under id 900 is then read as a refusal, which brings the count from 1 back to
    // 0, so the player cannot keep both item and prop.
    for (int n = 0; n < 3; ++n) p->hit(&user);
    EXPECT_EQ(Contents::count(s.bag, ItemIds::CHEST), 1);
    s.frame();
    ASSERT_NE(s.part->spawn_net_prop(*s.world, 0, 900, row), nullptr);  // the server sends it back
    EXPECT_EQ(Contents::count(s.bag, ItemIds::CHEST), 0);
}

// Door state needs a live prop with that id on the world's own planet. Job keys are instead cached
// by planet and id, so they are kept even for planet 4, where no prop exists here. A zero erases
// the key, and the entry goes with its last key, which leaves the cache empty.
TEST(PropsPart, state_values_reach_their_prop_job_keys_any_planet_and_absent_props_drop_them) {
    PartScene s;
    const NetPropRow row = s.row_of(ItemIds::DOOR);
    PlacedProp* door = s.part->spawn_net_prop(*s.world, 0, 55, row);
    ASSERT_NE(door, nullptr);
    s.part->apply_net_prop_state(*s.world, 0, 55, "door", 1);
    EXPECT_TRUE(door->open);
    s.part->apply_net_prop_state(*s.world, 2, 55, "door", 0);  // another planet
    EXPECT_TRUE(door->open);
    s.part->apply_net_prop_state(*s.world, 0, 56, "door", 0);  // no such prop: dropped
    s.part->apply_net_prop_state(*s.world, 4, 77, "sj7_1", 1234);
    EXPECT_EQ(s.part->services().job_cache.at({4, 77}).at("sj7_1"), 1234);
    s.part->apply_net_prop_state(*s.world, 4, 77, "sj7_1", 0);
    EXPECT_TRUE(s.part->services().job_cache.empty());
}

TEST(PropsPart, an_empty_cell_and_a_near_zero_mount_are_left_unset) {
    PartScene s;
    const BlockCell cell = PropScene::cell_at(3, 3);
    const struct {
        const char* name;
        bool cell;
        glm::dvec3 mount;
        glm::dvec3 expect_mount;
    } cases[] = {
        {"cell and mount", true, {0.0, 0.0, 1.0}, {0.0, 0.0, 1.0}},
        {"face -1: no cell", false, {0.0, 0.0, 1.0}, {0.0, 0.0, 1.0}},
        {"a mount shorter than 0.1: none", true, {0.0, 0.0, 0.05}, {0.0, 0.0, 0.0}},
    };
    int64_t id = 800;
    // Each case takes a fresh id, 801 to 803, because a row for an id already held would return
    // null.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PropRowFields f;
        f.item = ItemIds::CHEST;
        const glm::dvec3 centre = Geom::block_center(cell.face, cell.i, cell.j, cell.y);
        f.position = centre;
        // Up points from the planet's centre through the cell, and east is at right angles to it
        // and to the y axis. The three columns form a right-handed orthonormal basis; if up lay
        // along y, the cross product would be zero and could not be normalized.
        const glm::dvec3 up = glm::normalize(centre), east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
        f.basis = glm::dmat3(east, up, glm::cross(east, up));
        f.wire_mount = c.mount;
        if (c.cell) f.cell = cell;
        PlacedProp* p = s.part->spawn_net_prop(*s.world, 0, ++id, PropRows::make(f));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->has_cell(), c.cell);
        EXPECT_EQ(p->wire_mount, c.expect_mount);
        EXPECT_TRUE(p->wire_batch);
    }
}
