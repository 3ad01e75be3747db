// A modified client's pushes on the loopback rig, the server standing on
// flat stone ground of its own view: no body goes through the ground or up
// the open air, a fresh login starts at the landing point, the kit's home is
// no arrival point but the bed the server saw is, a planet changes only by a
// flight or a wake in the bed there, and a ship's phase and steps are the
// server's reading, not its driver's word.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "world/item_ids.h"
#include "items/ship_stages.h"
#include "net/server_ships.h"
#include "net_rig.h"
#include "planet/geom.h"
#include "sky/ship_frame.h"
#include "net_test_seam.h"

using engine::Json;
using engine::NetArgs;
using engine::NetValue;

namespace {

constexpr int SERVER = engine::NetTransport::SERVER_ID;

glm::dvec3 up_at(const glm::dvec3& p) { return glm::normalize(p); }
glm::dvec3 east_at(const glm::dvec3& p) { return glm::normalize(glm::cross(glm::dvec3(0.0, 1.0, 0.0), up_at(p))); }
// Feet on the judges' ground (the top of the stone), `up` metres above it.
glm::dvec3 feet(int i, int j, double up = 0.0) {
    return up_at(Geom::block_center(Geom::FACE_PX, i, j, Geom::GROUND)) * (Geom::layer_radius(Geom::GROUND) + 0.02 + up);
}
double height_of(const glm::dvec3& p) { return glm::length(p) - Geom::layer_radius(Geom::GROUND); }

struct Moves : ::testing::Test {
    NetRig rig;
    Net* srv = nullptr;
    NetPeer* a = nullptr;
    std::vector<NetArgs> put_backs;
    const glm::dvec3 base = feet(1000, 1000);

    void SetUp() override {
        rig.make_blocks = &JournalBlockView::make_ground;
        rig.rig_placement = false;
        srv = rig.start_server().net;
        a = &join("a", "Аня");
    }
    NetPeer& join(const std::string& home, const std::string& nick) {
        NetPeer& p = rig.join(home, nick);
        p.net->rpc().set_handler("Net", "z3_put_back", [this](const NetArgs& args) { put_backs.push_back(args); });
        return p;
    }
    void push(NetPeer& p, const glm::dvec3& at, int planet = 0, double wait = 1.0 / 15.0) {
        p.net->send(SERVER, "push", {NetValue(glm::vec3(at)), NetValue(glm::vec3(0, 0, -1)), NetValue(glm::vec3(up_at(at))),
                                     NetValue(0), NetValue(0), NetValue(planet)});
        rig.run(wait);
    }
    const PushJudge::Place& place(NetPeer& p) const { return *srv->peer_place(p.net->local_id()); }
    Json& record(NetPeer& p) { return *srv->world.accounts.find(srv->peers.at(p.net->local_id()).acc); }
};

}  // namespace

TEST_F(Moves, a_body_keeps_to_the_air_over_the_ground_and_down_is_not_free) {
    go_to(rig, *a, base);
    const glm::dvec3 target = feet(1000 + 900, 1000);
    // Three metres from the centre, then the target: two falls, both refused.
    push(*a, up_at(base) * 3.0);
    push(*a, target);
    EXPECT_LT(glm::distance(place(*a).pos, base), 0.01);
    // Into the ground at a walking pace: the body stays on it.
    for (double d = 0.0; d < 8.0; d += 0.3) push(*a, base - up_at(base) * d);
    EXPECT_GT(height_of(place(*a).pos), -PushJudge::BODY_LOW);
    // Up the open air half a metre a push: no higher than a jump.
    for (int k = 1; k <= 30; ++k) push(*a, base + up_at(base) * (0.5 * k));
    EXPECT_LT(height_of(place(*a).pos), PushJudge::JUMP_RISE + 0.6);
    // An honest run along the ground goes through, falls to the ground included.
    for (int k = 0; k <= 30; ++k) push(*a, base + east_at(base) * (k * 7.0 / 15.0));
    EXPECT_LT(glm::distance(place(*a).pos, base + east_at(base) * 14.0), 0.01);
}

TEST_F(Moves, a_fresh_account_starts_at_the_landing_point_and_is_put_back_there) {
    NetPeer& b = join("b", "Боря");
    for (int k = 0; k < 15; ++k) push(b, base);
    EXPECT_FALSE(place(b).placed) << "its first word is not where it stands";
    ASSERT_FALSE(put_backs.empty());
    const glm::dvec3 told((*put_backs.back().rbegin()).as_vector());
    EXPECT_TRUE(SpawnGuard::contains(told));
    EXPECT_NEAR(height_of(told), 0.05, 0.01) << "on the landing column's ground";
    push(b, told);
    EXPECT_TRUE(place(b).placed);
    EXPECT_LT(glm::distance(place(b).pos, told), 0.01);
}

TEST_F(Moves, the_kits_home_is_no_arrival_point_but_the_bed_the_server_saw_is) {
    go_to(rig, *a, base);
    const glm::dvec3 far_home = feet(1000 + 800, 1000);
    record(*a)["kit"] = Json{{"home", Json::array({far_home.x, far_home.y, far_home.z})}, {"home_planet", 0}};
    push(*a, far_home);
    EXPECT_LT(glm::distance(place(*a).pos, base), 0.01) << "the kit's home is the client's word";

    // A bed the server has, its home sent in the kit while the player lies
    // beside it: that is the server's record of the bed.
    const glm::dvec3 bed = base + east_at(base) * 2.0;
    srv->world.props[0][4343] = Json::array({ItemIds::BED, bed.x, bed.y, bed.z});
    const engine::NetDict kit = [&] {
        engine::NetDict d;
        d.set(NetValue(std::string("home")), NetValue(engine::NetArray{NetValue(bed.x), NetValue(bed.y), NetValue(bed.z)}));
        d.set(NetValue(std::string("home_planet")), NetValue(int64_t(0)));
        return d;
    }();
    // From afar, the same kit names no bed.
    go_to(rig, *a, far_home);
    a->net->send(SERVER, "ask_kit", {NetValue(kit)});
    rig.run(0.1);
    EXPECT_FALSE(NetTestSeam::bed_of(*srv, srv->peers.at(a->net->local_id()).acc));
    go_to(rig, *a, base);
    a->net->send(SERVER, "ask_kit", {NetValue(kit)});
    rig.run(0.1);
    ASSERT_TRUE(NetTestSeam::bed_of(*srv, srv->peers.at(a->net->local_id()).acc));
    go_to(rig, *a, far_home);
    push(*a, bed);
    EXPECT_LT(glm::distance(place(*a).pos, bed), 0.01) << "waking in its bed";
}

TEST_F(Moves, a_planet_changes_only_by_a_flight_or_a_wake_in_the_bed_there) {
    go_to(rig, *a, base);
    a->net->send(SERVER, "ask_world", {NetValue(2)});
    rig.run(0.1);
    EXPECT_EQ(place(*a).planet, 0) << "asked for, never flown";
    push(*a, base, 2);
    EXPECT_EQ(place(*a).planet, 0);

    const glm::dvec3 bed = feet(1500, 1500);
    record(*a)[Net::BED_KEY] = Json::array({2, bed.x, bed.y, bed.z});
    rig.run(Net::ASK_WORLD_GAP);
    a->net->send(SERVER, "ask_world", {NetValue(2)});
    rig.run(0.1);
    ASSERT_EQ(place(*a).planet, 2);
    const glm::dvec3 elsewhere = feet(1520, 1500);
    push(*a, elsewhere, 2);
    EXPECT_GT(glm::distance(place(*a).pos, elsewhere), 1.0) << "anywhere but its bed on arrival";
    push(*a, bed, 2);
    EXPECT_LT(glm::distance(place(*a).pos, bed), 0.01);
}

TEST_F(Moves, a_ships_phase_and_steps_are_the_servers_reading_of_its_flight) {
    const glm::dvec3 pad = Geom::block_center(Geom::FACE_PX, 1000, 1000, Geom::GROUND);
    srv->world.props[0][4242] = Json::array({ItemIds::LAUNCH_PAD, pad.x, pad.y, pad.z});
    for (const ShipStage& s : ShipStages::stages())
        for (const ItemCount& c : s.need_list()) srv->world.bio[0][4242][c.item] += c.count;
    go_to(rig, *a, pad);
    a->net->send(SERVER, "ask_ship_build", {NetValue(0), NetValue(int64_t(4242))});
    rig.run(0.1);
    ASSERT_EQ(srv->world.ships.size(), 1u);
    const int64_t sid = srv->world.ships.begin()->first;
    a->net->send(SERVER, "ask_ship_seat", {NetValue(sid)});
    rig.run(0.1);
    const glm::dvec3 up = up_at(pad);
    auto drive = [&](const glm::dvec3& to, int phase) {
        a->net->send(SERVER, "push_ship", {NetValue(sid), NetValue(0), NetValue(glm::vec3(to)),
                                           NetValue(glm::quat(1, 0, 0, 0)), NetValue(phase), NetValue(-1)});
        rig.run(1.0 / 15.0);
    };
    const ShipRecord& ship = srv->world.ships.at(sid);
    const glm::dvec3 rest = ship.p;
    // Landed by its word, hovering 60 m over the pad: it flies, and its home
    // (the land it claims) stays on the pad.
    drive(rest + up * 4.0, 1);
    for (double h = 8.0; h <= 60.0; h += 4.0) drive(rest + up * h, 0);
    EXPECT_NE(ship.phase, 0);
    EXPECT_LT(glm::distance(glm::dvec3(ship.home[1], ship.home[2], ship.home[3]), rest), 0.01);
    // A rider aboard the hovering ship, by the server's record.
    NetPeer& b = join("b", "Боря");
    const glm::dvec3 deck = ship.p + ship.q * glm::dvec3(0.0, ShipFrame::DECK1, 0.3);
    go_to(rig, b, deck);
    ASSERT_EQ(NetTestSeam::server_ships(*srv)->riders().ship_of(b.net->local_id()), sid);
    // 966 m across the land in one push, low in the air: refused, and the
    // rider goes only where the ship's accepted pose is.
    const glm::dvec3 was = ship.p;
    drive(was + east_at(pad) * 966.0, 1);
    EXPECT_LT(glm::distance(ship.p, was), 0.01);
    push(b, deck + east_at(pad) * 966.0);
    EXPECT_LT(glm::distance(place(b).pos, deck), 0.01);
    // Back on the ground and still, whatever its driver says: landed.
    for (double h = 56.0; h >= 0.0; h -= 4.0) drive(rest + up * h, 2);
    drive(rest, 2);
    EXPECT_EQ(ship.phase, 0);
}
