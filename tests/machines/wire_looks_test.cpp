/*
 * Lays wires and devices in a fixture scene, runs frames, and reads back the looks held in each
 * prop's Machine under `wire`: the bridge, the arms of a wire, and the stubs of devices. Nothing
 * is checked straight after a placement or removal; a frame has to run first. WiredScene supplies
 * the ground, so a test can block a cell by adding it to the filled set.
 */
#include "machines/wire_looks.h"

#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/render/mesh_instance_3d.h"
#include "machine_fixture.h"
#include "machines/machine.h"
#include "planet/vox.h"

namespace {

// Ground below layer 64, air above, with cells filled by the test.
struct WiredScene : MachineScene {
    // Extra stone cells, keyed in the argument order of block_at. The callback reads the set on
    // each call, so cells may be added after construction.
    std::set<std::tuple<int, int, int, int>> filled;
    WiredScene() {
        // The callback holds `this`, so a copied or moved scene would still read the first scene's
        // set.
        ctx.block_at = [this](int f, int i, int j, int y) {
            if (filled.count({f, i, j, y})) return int(Vox::STONE);
            return y < 64 ? int(Vox::STONE) : 0;
        };
    }
    // Null means either that the prop has no Machine or that its Machine holds no bridge.
    PlacedProp* bridge_of(PlacedProp* device) {
        auto* m = device->machine_as<Machine>();
        return m ? dynamic_cast<PlacedProp*>(m->wire.bridge.get()) : nullptr;
    }
};

}  // namespace

TEST(WireLooks, a_socket_two_cells_from_a_wire_gets_a_bridge_and_three_cells_none) {
    struct Case {
        int gap;
        bool fill_middle;
        bool bridged;
    };
    for (const Case c : {Case{2, false, true}, Case{2, true, false}, Case{3, false, false}}) {
        // Traces read 20, 21 and 30: the gap in tens, the filled middle in units.
        SCOPED_TRACE(c.gap * 10 + c.fill_middle);
        WiredScene s;
        // Layer 64 is the lowest air layer, and 2176 + 1 is the column between socket and wire,
        // the same one the bridge is expected in below.
        if (c.fill_middle) s.filled.insert({4, 2176 + 1, 2176, 64});
        s.make(ItemIds::COPPER_WIRE, PropScene::cell_at(c.gap, 0, 0));
        PlacedProp* sock = s.make(ItemIds::SOCKET, PropScene::cell_at(0, 0, 0));
        s.frame();
        s.frame();
        PlacedProp* b = s.bridge_of(sock);
        EXPECT_EQ(b != nullptr, c.bridged);
        // Only the open two-cell gap goes on to the replacement check.
        if (!b) continue;
        EXPECT_TRUE(b->ghost);
        EXPECT_EQ(b->cell.i, 2176 + 1);
        // The bridge must not collide: it has no boxes at all, or its first box was given no
        // physics body.
        EXPECT_TRUE(b->body().boxes().empty() || b->body().boxes()[0].body == engine::NO_BODY);
        // A real wire laid on the bridge's spot takes its place.
        s.make(ItemIds::COPPER_WIRE, PropScene::cell_at(1, 0, 0));
        s.frame();
        s.frame();
        EXPECT_EQ(s.bridge_of(sock), nullptr);
    }
}

TEST(WireLooks, a_line_of_wires_turns_its_plates_and_a_removed_middle_splits_it) {
    WiredScene s;
    std::vector<PlacedProp*> line;
    for (int k = 0; k < 3; ++k) line.push_back(s.make(ItemIds::COPPER_WIRE, PropScene::cell_at(0, k, 0)));
    s.frame();
    auto look = [](PlacedProp* p) { return p->machine_as<Machine>()->wire.look; };
    EXPECT_EQ(look(line[1]).size(), 2u);
    line[1]->collapse();
    s.frame();
    s.frame();
    // The ends are now two cells apart, and each has lost its only neighbour, so no arm may be
    // left over.
    EXPECT_EQ(look(line[0]).size(), 0u);
    EXPECT_EQ(look(line[2]).size(), 0u);
}

TEST(WireLooks, a_device_beside_a_wire_shows_one_stub) {
    WiredScene s;
    s.make(ItemIds::COPPER_WIRE, PropScene::cell_at(1, 0, 0));
    PlacedProp* battery = s.make(ItemIds::BATTERY, PropScene::cell_at(0, 0, 0));
    s.frame();
    s.frame();
    int shown = 0;
    // `visible` adds 0 or 1, so this counts the stubs on show, not the meshes that exist.
    for (engine::MeshInstance3D* st : battery->machine_as<Machine>()->wire.stubs) shown += st->visible;
    EXPECT_EQ(shown, 1);
}

TEST(WireLooks, a_conduit_draws_a_stub_on_each_face_a_wire_meets) {
    WiredScene s;
    PlacedProp* conduit = s.make(ItemIds::CONDUIT, PropScene::cell_at(0, 0, 0));
    s.make(ItemIds::COPPER_WIRE, PropScene::cell_at(-1, 0, 0));
    s.make(ItemIds::COPPER_WIRE, PropScene::cell_at(1, 0, 0));
    s.frame();
    s.frame();
    EXPECT_EQ(conduit->machine_as<Machine>()->wire.conduit_stubs.size(), 2u);
}

TEST(WireLooks, a_controller_with_wires_on_two_square_sides_shows_one_corner) {
    WiredScene s;
    PlacedProp* ctl = s.make(ItemIds::CONTROLLER, PropScene::cell_at(0, 0, 0));
    s.make(ItemIds::COPPER_WIRE, PropScene::cell_at(1, 0, 0));
    s.make(ItemIds::COPPER_WIRE, PropScene::cell_at(0, 1, 0));
    s.frame();
    s.frame();
    int shown = 0;
    for (engine::MeshInstance3D* st : ctl->machine_as<Machine>()->wire.stubs) shown += st->visible;
    // Two wired sides give one visible mesh, the corner; a count of 2 would mean a separate stub
    // for each side.
    EXPECT_EQ(shown, 1);
}
