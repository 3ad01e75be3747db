// Ships over the loopback transport: a build on a finished pad reaches every
// client, a seat is granted, the driver's pushes are relayed in one batch a
// tick, a lost driver sends its ship home, and a planet change is streamed.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "world/item_ids.h"
#include "items/ship_stages.h"
#include "net/server_ships.h"
#include "app/world_parts.h"
#include "net_rig.h"
#include "sky/ship.h"
#include "world/world.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "net_test_seam.h"

using engine::NetArgs;
using engine::NetValue;

namespace {

constexpr int SERVER = engine::NetTransport::SERVER_ID;
// SetUp records these for clients a and b alone. The third client of the mirror test gets no such
// handlers, so its own handling of the ship messages is what that test sees.
constexpr const char* ANSWERS[] = {"claim_denied", "put_ship", "ship_sync", "ship_gone", "ship_seat", "chest_state"};

// One recording client. Messages are appended to got in the order they arrive and are not cleared
// between steps, so a test compares counts taken before and after a step.
struct Client {
    NetPeer* peer = nullptr;
    std::vector<std::pair<std::string, NetArgs>> got;
    int count(std::string_view name) const {
        int n = 0;
        // Each comparison adds 0 or 1, so n ends as the number of messages with that name.
        for (const auto& [m, a] : got) n += m == name;
        return n;
    }
    // Searches from the newest message back. The result is null when none has arrived, and it
    // points into got, so a message recorded later may leave it dangling: read it before running
    // the rig again.
    const NetArgs* last(std::string_view name) const {
        for (auto it = got.rbegin(); it != got.rend(); ++it)
            if (it->first == name) return &it->second;
        return nullptr;
    }
};

struct ShipsOnline : ::testing::Test {
    NetRig rig;
    Client a, b;
    Net* srv = nullptr;
    const glm::dvec3 pad = Geom::block_center(Geom::FACE_PX, 1000, 1000, 64);

    void SetUp() override {
        srv = rig.start_server().net;
        a.peer = &rig.join("a", "Аня");
        b.peer = &rig.join("b", "Боря");
        for (Client* c : {&a, &b})
            for (const char* m : ANSWERS)
                c->peer->net->rpc().set_handler("Net", m, [c, m](const NetArgs& args) { c->got.emplace_back(m, args); });
        // Puts a launch pad straight into the server's props on planet 0 under id 4242, as a row
        // of item and position. The build requests name it by that planet and id.
        srv->world.props[0][4242] = engine::Json::array({ItemIds::LAUNCH_PAD, pad.x, pad.y, pad.z});
        // Fills the pad's box with the materials of all stages at once. The += matters because an
        // item needed by two stages must be there in the sum of both counts.
        for (const ShipStage& s : ShipStages::stages())
            for (const ItemCount& c : s.need_list()) srv->world.bio[0][4242][c.item] += c.count;
        stand(a, pad);
        stand(b, pad);
    }
    void stand(Client& c, const glm::dvec3& at) { go_to(rig, *c.peer, at); }
    // Sends one request and runs the rig for wait seconds, so the answer can be checked as soon as
    // this returns.
    void ask(Client& c, std::string_view name, NetArgs args, double wait = 0.1) {
        c.peer->net->send(SERVER, name, std::move(args));
        rig.run(wait);
    }
};

}  // namespace

TEST_F(ShipsOnline, a_build_seat_drive_and_lost_driver_reach_every_client) {
    ask(a, "ask_ship_build", {NetValue(0), NetValue(int64_t(4242))});
    ASSERT_EQ(srv->world.ships.size(), 1u);
    const int64_t sid = srv->world.ships.begin()->first;
    ASSERT_EQ(b.count("put_ship"), 1);
    const engine::NetArray* row = (*b.last("put_ship"))[1].array();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->size(), 12u);
    EXPECT_EQ((*row)[0].as_int(), srv->peers.at(a.peer->net->local_id()).acc);
    EXPECT_EQ(a.count("chest_state"), 1);
    // claim_denied carries the good news too: its text is what tells a finished build from a
    // refusal.
    EXPECT_EQ((*a.last("claim_denied"))[0].as_text(), ServerShips::TEXT_BUILT);
    // A second build there: the landed ship claims the land for its owner,
    // and even the owner finds the pad taken.
    for (const ShipStage& s : ShipStages::stages())
        for (const ItemCount& c : s.need_list()) srv->world.bio[0][4242][c.item] += c.count;
    // The box was refilled just above, so a lack of materials cannot be the reason for either
    // refusal.
    ask(b, "ask_ship_build", {NetValue(0), NetValue(int64_t(4242))});
    EXPECT_EQ((*b.last("claim_denied"))[0].as_text(), "Здесь участок игрока Аня");
    ask(a, "ask_ship_build", {NetValue(0), NetValue(int64_t(4242))});
    EXPECT_EQ((*a.last("claim_denied"))[0].as_text(), ServerShips::TEXT_PAD_TAKEN);
    EXPECT_EQ(srv->world.ships.size(), 1u);
    // Refused builds must not empty the refilled box.
    EXPECT_FALSE(srv->world.bio[0][4242].empty());

    ask(a, "ask_ship_seat", {NetValue(sid)});
    EXPECT_TRUE((*a.last("ship_seat"))[1].as_bool());
    ask(b, "ask_ship_seat", {NetValue(sid)});
    EXPECT_FALSE((*b.last("ship_seat"))[1].as_bool());

    const glm::dvec3 up = glm::normalize(pad);
    // The ship is pushed 300 units above the pad with a fifth value of 2, which the server then
    // holds as its phase.
    ask(a, "push_ship", {NetValue(sid), NetValue(0), NetValue(glm::vec3(pad + up * 300.0)), NetValue(glm::quat(1, 0, 0, 0)),
                         NetValue(2), NetValue(1)});
    EXPECT_GE(b.count("ship_sync"), 1);
    EXPECT_EQ(srv->world.ships[sid].phase, 2);
    // The driver's program ends in cruise: the ship is home again, for all.
    const int syncs = b.count("put_ship");
    rig.clients[0]->net->leave();
    rig.run(1.0);
    EXPECT_EQ(srv->world.ships[sid].phase, 0);
    EXPECT_NEAR(glm::length(srv->world.ships[sid].p - (pad + up * 0.4)), 0.0, 1e-3);
    // Despite its name, syncs counts put_ship messages: the return home must reach b as exactly
    // one more of them.
    EXPECT_EQ(b.count("put_ship"), syncs + 1);
    // The seat refused to b earlier is granted now, so losing the driver must also free it.
    ask(b, "ask_ship_seat", {NetValue(sid)});
    EXPECT_TRUE((*b.last("ship_seat"))[1].as_bool());
}

TEST_F(ShipsOnline, planet_changes_stream_the_ships_and_storms_are_throttled) {
    ask(a, "ask_ship_build", {NetValue(0), NetValue(int64_t(4242))});
    const int before = b.count("put_ship");
    // The ship stands on planet 0, yet b is sent it again on moving to planet 3.
    ask(b, "ask_world", {NetValue(3)});
    EXPECT_EQ(b.count("put_ship"), before + 1);
    EXPECT_EQ(srv->peers.at(b.peer->net->local_id()).planet, 3);
    // Ten repeats 0.01 s apart bring no further ship, while one after a 2.5 s pause does. With
    // before at 1, the put_ship count goes 2, 2, 3.
    for (int k = 0; k < 10; ++k) ask(b, "ask_world", {NetValue(3)}, 0.01);
    EXPECT_EQ(b.count("put_ship"), before + 1);
    rig.run(2.5);
    ask(b, "ask_world", {NetValue(3)});
    EXPECT_EQ(b.count("put_ship"), before + 2);
}

TEST_F(ShipsOnline, a_client_with_a_world_mirrors_the_ship_and_forgets_it_when_gone) {
    NetPeer& c = rig.join("c", "Вика");
    auto scene = std::make_unique<engine::Node>("Game");
    auto w = std::make_unique<World>();
    w->render_distance = 1;
    w->worker_count = 1;
    install_world_parts(*w, WorldPartsSetup{.net = c.net, .only = std::vector<WorldPart>{WorldPart::SKY}});
    // Taken before the move below, which leaves w null; the scene owns the World from then on.
    World* world = w.get();
    scene->add_child(std::move(w));
    c.tree.set_current_scene(std::move(scene));
    rig.run(0.1);
    ask(a, "ask_ship_build", {NetValue(0), NetValue(int64_t(4242))});
    const int64_t sid = srv->world.ships.begin()->first;
    // Checked before the lookup by [], which would itself insert an empty entry for a missing id.
    ASSERT_EQ(world->net_ships.count(sid), 1u);
    auto* ship = dynamic_cast<Ship*>(world->net_ships[sid].get());
    ASSERT_NE(ship, nullptr);
    EXPECT_TRUE(ship->remote);
    EXPECT_EQ(ship->net_id, sid);
    EXPECT_NEAR(glm::length(ship->pos() - srv->world.ships[sid].p), 0.0, 1e-3);
    EXPECT_EQ(NetTestSeam::ship_rows(*c.net).count(sid), 1u);
    // The owner builds again elsewhere: the old ship is gone here too.
    const glm::dvec3 other = Geom::block_center(Geom::FACE_PX, 1100, 1000, 64);
    srv->world.props[0][4343] = engine::Json::array({ItemIds::LAUNCH_PAD, other.x, other.y, other.z});
    for (const ShipStage& s : ShipStages::stages())
        for (const ItemCount& it : s.need_list()) srv->world.bio[0][4343][it.item] += it.count;
    stand(a, other);
    ask(a, "ask_ship_build", {NetValue(0), NetValue(int64_t(4343))});
    EXPECT_EQ(world->net_ships.count(sid), 0u);
    // One entry under another id remains, so the new ship was added as well as the old one
    // dropped.
    EXPECT_EQ(world->net_ships.size(), 1u);
}

// The server reads a driver's "landed" against its own blocks, by the rule
// the ship itself lands by: the first cell under it that is not air holds it
// up, water too, a hand's breadth or a pad's height below its base.
TEST_F(ShipsOnline, a_still_ship_is_landed_over_water_or_a_pads_gap_and_flies_over_air) {
    ask(a, "ask_ship_build", {NetValue(0), NetValue(int64_t(4242))});
    ASSERT_EQ(srv->world.ships.size(), 1u);
    const int64_t sid = srv->world.ships.begin()->first;
    ask(a, "ask_ship_seat", {NetValue(sid)});
    ASSERT_TRUE((*a.last("ship_seat"))[1].as_bool());
    const glm::dvec3 up = glm::normalize(pad);
    const glm::dvec3 at = srv->world.ships[sid].p;
    // The base rests 0.4 above the pad's centre, so a depth of 0.6 picks the cell 0.2 below that
    // centre, and 2.2 the cell 1.8 below it.
    const struct {
        const char* what;
        double depth;  // where under the base the one block lies; < 0 for none
        uint8_t block;
        int phase;     // the server's reading
    } cases[] = {
        {"on water", 0.6, uint8_t(Vox::WATER), 0},
        {"on stone under a pad's gap", 2.2, uint8_t(Vox::STONE), 0},
        {"over air", -1.0, uint8_t(Vox::AIR), 1},
    };
    for (const auto& c : cases) {
        // Without this, the block of the case before would still hold the ship up in the next one.
        srv->world.edits[0].clear();
        if (c.depth > 0.0) srv->world.edits[0][Geom::block_at(at - up * c.depth)] = c.block;
        // Pushes the same spot twice, so by the second push the ship has not moved since the last.
        for (int k = 0; k < 2; ++k)
            ask(a, "push_ship", {NetValue(sid), NetValue(0), NetValue(glm::vec3(at)), NetValue(glm::quat(1, 0, 0, 0)),
                                 NetValue(0), NetValue(-1)});
        // The driver reports phase 0 in all three cases. Over air the server must hold 1 instead,
        // which shows that its own blocks decide.
        EXPECT_EQ(srv->world.ships[sid].phase, c.phase) << c.what;
    }
}
