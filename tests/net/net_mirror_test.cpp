// What a client does with the shared world the server tells it about: held
// back until its World exists, then replayed in order into that World.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "app/world_parts.h"
#include "items/items_part.h"
#include "net_rig.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "props/placed_prop.h"
#include "props/props_part.h"
#include "sky/planet_table.h"
#include "world/block_fakes.h"
#include "world/world.h"
#include "world/world_blocks.h"

using engine::NetArray;
using engine::NetDict;
using engine::NetValue;

namespace {

// Gives a client's program the game scene with a World of planet 0.
World* enter_game(NetPeer& p) {
    auto scene = std::make_unique<engine::Node>("Game");
    auto w = std::make_unique<World>();
    WorldPartsSetup parts;
    parts.net = p.net;
    install_world_parts(*w, parts);
    World* world = w.get();
    scene->add_child(std::move(w));
    p.tree.set_current_scene(std::move(scene));
    world->load_planet(PlanetTable::profile_of(0));
    return world;
}

NetArray chest_row(const glm::dvec3& at) {
    const glm::dvec3 up = glm::normalize(at), east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
    return {NetValue(ItemIds::CHEST), NetValue(at.x), NetValue(at.y), NetValue(at.z), NetValue(east.x), NetValue(east.y),
            NetValue(east.z), NetValue(up.x), NetValue(up.y), NetValue(up.z), NetValue(0.0), NetValue(0.0),
            NetValue(0.0), NetValue(-1), NetValue(0), NetValue(0), NetValue(0), NetValue(-1), NetValue(0),
            NetValue(0), NetValue(0), NetValue(7)};
}

}  // namespace

TEST(NetMirror, early_messages_are_replayed_into_the_world_in_order) {
    NetRig rig;
    Net& srv = *rig.start_server().net;
    NetPeer& c = rig.join("c", "Вика");
    const int id = c.net->local_id();
    const glm::dvec3 ground = Geom::block_center(Geom::FACE_PX, 1000, 1000, 62);
    for (int k = 0; k < 401; ++k)
        srv.send(id, "put_drop", {NetValue(0), NetValue(int64_t(5000000 + k)), NetValue(ItemIds::APPLE), NetValue(1),
                                  NetValue(glm::vec3(ground))});
    srv.send(id, "put_prop", {NetValue(0), NetValue(int64_t(6000001)), NetValue(chest_row(ground))});  // not held back
    rig.run(0.2);
    ASSERT_EQ(c.net->_pending_world.size(), 400u);

    World* w = enter_game(c);
    rig.run(0.2);
    EXPECT_TRUE(c.net->_pending_world.empty());
    ItemsPart* items = w->part<ItemsPart>();
    ASSERT_EQ(items->net_drops.size(), 400u);
    EXPECT_EQ(items->net_drops.begin()->first, 5000000);
    EXPECT_EQ(items->net_drops.rbegin()->first, 5000399);  // the 401st was lost
    // The prop that came before the World is not there; one after it is.
    PropsPart* props = w->part<PropsPart>();
    EXPECT_EQ(props->services().net_props.count(6000001), 0u);
    srv.send(id, "put_prop", {NetValue(0), NetValue(int64_t(6000002)), NetValue(chest_row(ground))});
    NetDict apples;
    apples.set(NetValue(int64_t(ItemIds::APPLE)), NetValue(4));
    srv.send(id, "chest_state", {NetValue(0), NetValue(int64_t(6000002)), NetValue(apples)});
    rig.run(0.1);
    ASSERT_EQ(props->services().net_props.count(6000002), 1u);
    auto* chest = dynamic_cast<PlacedProp*>(props->services().net_props[6000002].get());
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->built_by, 7);
    EXPECT_EQ(chest->bio, (Inventory{{ItemIds::APPLE, 4}}));
    srv.send(id, "drop_gone", {NetValue(0), NetValue(int64_t(5000000))});
    srv.send(id, "take_prop", {NetValue(0), NetValue(int64_t(6000002))});
    rig.run(0.1);
    EXPECT_EQ(items->net_drops.count(5000000), 0u);
    EXPECT_EQ(props->services().net_props.count(6000002), 0u);
}

TEST(NetMirror, an_own_edit_waits_for_the_server_and_a_refusal_ends_it) {
    NetRig rig;
    Net& srv = *rig.start_server().net;
    NetPeer& c = rig.join("c", "Вика");
    World* w = enter_game(c);
    w->blocks().clock = [&rig] { return rig.t; };
    const ChunkKey key{Geom::FACE_PX, 62, 62};
    give_data(*w, {key});
    const GridCell cell{key.face, 62 * 16 + 3, 62 * 16 + 3, 61};
    const GridCell other{key.face, 62 * 16 + 4, 62 * 16 + 3, 61};
    const glm::dvec3 at = Geom::block_center(cell.face, cell.i, cell.j, cell.y + 1);
    c.net->send(engine::NetTransport::SERVER_ID, "push",
                {NetValue(glm::vec3(at)), NetValue(glm::vec3(0, 0, -1)), NetValue(glm::vec3(glm::normalize(at))),
                 NetValue(0), NetValue(0), NetValue(0)});
    rig.run(0.1);
    std::vector<std::string> results;
    auto note = [&](const char* what) { return [&results, what](bool ok) { results.push_back(std::string(what) + (ok ? " yes" : " no")); }; };
    ASSERT_EQ(w->blocks().player_write_block(cell.face, cell.i, cell.j, cell.y, Vox::AIR), BlockWrite::SENT);
    w->blocks().await_server_edit(cell, Vox::AIR, note("dig"));
    EXPECT_EQ(w->get_block_ijy(cell.face, cell.i, cell.j, cell.y), Vox::GRASS);  // not yet
    rig.run(0.1);
    EXPECT_EQ(w->get_block_ijy(cell.face, cell.i, cell.j, cell.y), Vox::AIR);
    // A refusal answers the oldest waiting edit; silence ends one after 5 s.
    w->blocks().await_server_edit(other, Vox::AIR, note("refused"));
    srv.send(c.net->local_id(), "claim_denied", {NetValue("Здесь участок игрока кто-то")});
    rig.run(0.1);
    w->blocks().await_server_edit(other, Vox::STONE, note("silent"));
    rig.run(5.5);
    EXPECT_EQ(results, (std::vector<std::string>{"dig yes", "refused no", "silent no"}));
    // An edit for another planet changes nothing.
    srv.send(c.net->local_id(), "put_block", {NetValue(3), NetValue(other.face), NetValue(other.i), NetValue(other.j),
                                              NetValue(other.y), NetValue(0)});
    rig.run(0.1);
    EXPECT_EQ(w->get_block_ijy(other.face, other.i, other.j, other.y), Vox::GRASS);
}
