/*
 * Exercises ServerShips in memory, with no sockets: Rig answers its callbacks from plain maps, and
 * the tests call build, seat, push and the rest directly, as peers' requests. Outcomes are read
 * from the ship records in the world, the messages captured in sending order and the event log. A
 * ship has to be built, and its driver seated, before a pushed pose counts. Positions are set by
 * hand before the calls, because the distance rules read them through the callbacks.
 */
#include "net/server_ships.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "world/item_ids.h"
#include "items/ship_stages.h"
#include "sky/ship_frame.h"

namespace {

struct Sent {
    int peer;
    std::string name;
    engine::NetArgs args;
};

// A server's ship table with two players (peers 2 and 3, accounts 20 and 30)
// and a launch pad 0 of planet 1 at the top of the planet.
struct Rig {
    ServerWorld w;
    std::vector<Sent> sent;
    // Doubles as the list of connected peers: without an entry here a peer is offline for
    // in_peers, account, position and planet_of alike.
    std::map<int, glm::dvec3> pos;
    std::map<int, int> planet;  // the server's planet of each peer
    std::vector<std::string> events;
    std::unique_ptr<ServerShips> ships;
    const glm::dvec3 pad{0.0, 3000.0, 0.0};

    // The callbacks capture this and ServerShips works on w, so a Rig must stay where it was
    // constructed.
    Rig() {
        ServerShips::Io io;
        io.send = [this](int peer, std::string_view name, engine::NetArgs a) {
            sent.push_back({peer, std::string(name), std::move(a)});
        };
        io.in_peers = [this](int p) { return pos.count(p) > 0; };
        // Peer 2 gets account 20; a peer that is not connected gets 0, which stands for no
        // account.
        io.account = [this](int p) { return pos.count(p) ? int64_t(p * 10) : int64_t(0); };
        io.position = [this](int p) -> std::optional<glm::dvec3> {
            if (!pos.count(p)) return std::nullopt;
            return pos[p];
        };
        io.touch_reason = [](int, int, const glm::dvec3&) { return std::string(); };
        io.nick = [](int p) { return "игрок" + std::to_string(p); };
        io.log_event = [this](const std::string& t) { events.push_back(t); };
        io.planet_of = [this](int p) -> std::optional<int> {
            if (!pos.count(p)) return std::nullopt;
            return planet[p];
        };
        io.move_to_planet = [this](int p, int to, const glm::dvec3& feet) {
            planet[p] = to;
            pos[p] = feet;
        };
        ships = std::make_unique<ServerShips>(w, std::move(io));
        // Both players start 5 m from the pad, close enough to build without moving.
        pos[2] = pad + glm::dvec3(5.0, 0.0, 0.0);
        pos[3] = pad + glm::dvec3(-5.0, 0.0, 0.0);
        planet[2] = planet[3] = 1;
        add_pad(1, 100, pad);
    }
    // With full set, the needs of all stages are summed, so an item that several stages ask for
    // adds up. Calling it again for a pad that a build has emptied stocks it anew.
    void add_pad(int planet, int64_t id, const glm::dvec3& at, bool full = true) {
        w.props[planet][id] = engine::Json::array({ItemIds::LAUNCH_PAD, at.x, at.y, at.z});
        if (full)
            for (const ShipStage& s : ShipStages::stages())
                for (const ItemCount& c : s.need_list()) w.bio[planet][id][c.item] += c.count;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Sent& s : sent) out.push_back(s.name);
        return out;
    }
    // Searches from the newest message back. "claim_denied" carries good news too: a finished
    // build reports TEXT_BUILT through it.
    std::string last_notice() const {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->name == "claim_denied") return it->args[0].as_text();
        return {};
    }
    // The second argument of "ship_seat" says whether the seat was granted. The result is also
    // false when no answer was sent at all.
    bool last_seat() const {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->name == "ship_seat") return it->args[1].as_bool();
        return false;
    }
};

}  // namespace

TEST(ServerShips, a_complete_pad_builds_a_ship_above_it_and_empties_the_pad) {
    Rig r;
    r.ships->build(2, 1, 100);
    ASSERT_EQ(r.w.ships.size(), 1u);
    const ShipRecord& s = r.w.ships.begin()->second;
    EXPECT_EQ(s.acc, 20);
    EXPECT_EQ(s.planet, 1);
    // The ship's origin lies 0.4 m above the pad, at y = 3000.4 here.
    EXPECT_NEAR(glm::length(s.p - (r.pad + glm::dvec3(0, 0.4, 0))), 0.0, 1e-9);
    // Column 1 of the rotation matrix is the ship's own y axis; a dot product of 1 with the
    // planet's up means it stands upright.
    EXPECT_NEAR(glm::dot(glm::dmat3(glm::mat3_cast(s.q))[1], glm::dvec3(0, 1, 0)), 1.0, 1e-9);
    // The home is a flat list of numbers: the planet first, then the position, then the rotation.
    EXPECT_EQ(s.home[0], 1.0);
    EXPECT_TRUE(r.w.bio[1][100].empty());
    // The order matters: the emptied pad is told first, then the new ship, and the builder's
    // notice last.
    EXPECT_EQ(r.names(), (std::vector<std::string>{"chest_state", "put_ship", "claim_denied"}));
    EXPECT_EQ(r.last_notice(), ServerShips::TEXT_BUILT);
    EXPECT_EQ(r.events, (std::vector<std::string>{"игрок2 собрал ракету"}));
    const engine::NetArray* row = r.sent[1].args[1].array();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->size(), 12u);
}

TEST(ServerShips, build_refusals) {
    Rig r;
    r.add_pad(1, 101, r.pad + glm::dvec3(40.0, 0, 0), false);
    // Standing on the pad itself rules out distance as the reason for the refusal.
    r.pos[2] = r.pad + glm::dvec3(40.0, 0, 0);
    r.ships->build(2, 1, 101);
    EXPECT_EQ(r.last_notice(), ServerShips::TEXT_NOT_BUILT);
    // Every part but one stage's: still not built.
    for (const ShipStage& s : ShipStages::stages().subspan(0, 3))
        for (const ItemCount& c : s.need_list()) r.w.bio[1][101][c.item] += c.count;
    r.ships->build(2, 1, 101);
    EXPECT_EQ(r.last_notice(), ServerShips::TEXT_NOT_BUILT);
    // Pad 100 has every part, so only the 15 m between player and pad can refuse this one.
    r.pos[2] = r.pad + glm::dvec3(0, 0, 15.0);
    r.ships->build(2, 1, 100);
    EXPECT_EQ(r.last_notice(), ServerShips::TEXT_COME_CLOSER);
    r.pos[2] = r.pad;
    r.ships->build(2, 1, 100);
    ASSERT_EQ(r.w.ships.size(), 1u);
    // A second build on the same pad while the ship stands there.
    r.add_pad(1, 100, r.pad);
    // Peer 3 has another account and stands 5 m away at a restocked pad, so the ship standing
    // there is the only obstacle.
    r.ships->build(3, 1, 100);
    EXPECT_EQ(r.last_notice(), ServerShips::TEXT_PAD_TAKEN);
    EXPECT_FALSE(r.w.bio[1][100].empty());  // the parts stay
    // No account, no pad row, not a pad: no answer at all.
    const size_t n = r.sent.size();
    r.ships->build(9, 1, 100);
    r.ships->build(2, 1, 999);
    // A prop row of another kind at the pad's very position: the item id decides, not the place.
    r.w.props[1][102] = engine::Json::array({ItemIds::SHIP, 0.0, 3000.0, 0.0});
    r.ships->build(2, 1, 102);
    EXPECT_EQ(r.sent.size(), n);
}

TEST(ServerShips, a_rebuild_by_the_same_account_removes_the_old_ship_first) {
    Rig r;
    r.ships->build(2, 1, 100);
    const int64_t first = r.w.ships.begin()->first;
    // An eighth of the way round the planet, about 2300 m from the first pad, so the old ship
    // cannot block the new one.
    const glm::dvec3 other = glm::normalize(glm::dvec3(1, 1, 0)) * 3000.0;
    r.add_pad(1, 200, other);
    r.pos[2] = other;
    r.sent.clear();
    r.ships->build(2, 1, 200);
    ASSERT_EQ(r.w.ships.size(), 1u);
    EXPECT_NE(r.w.ships.begin()->first, first);
    // The old ship's removal goes out before anything about the new one, and carries the old id.
    EXPECT_EQ(r.names(), (std::vector<std::string>{"ship_gone", "chest_state", "put_ship", "claim_denied"}));
    EXPECT_EQ(r.sent[0].args[0].as_int(), first);
}

TEST(ServerShips, seats_by_distance_and_driver) {
    Rig r;
    r.ships->build(2, 1, 100);
    const int64_t sid = r.w.ships.begin()->first;
    const glm::dvec3 at = r.w.ships[sid].p;
    // 17 m is refused and 15 m granted, so the limit for taking a seat lies between them.
    r.pos[3] = at + glm::dvec3(17.0, 0, 0);
    r.ships->seat(3, sid);
    EXPECT_FALSE(r.last_seat());
    r.pos[3] = at + glm::dvec3(15.0, 0, 0);
    r.ships->seat(3, sid);
    EXPECT_TRUE(r.last_seat());
    EXPECT_EQ(r.ships->driver_of(sid), 3);
    // Peer 2 still stands about 5 m from the ship, so only the occupied seat can refuse it.
    r.ships->seat(2, sid);
    EXPECT_FALSE(r.last_seat());  // another connected peer drives it
    r.ships->seat(3, sid);
    EXPECT_TRUE(r.last_seat());   // asking again is granted again
    // Taking the peer out of the connected list before drop_driver mirrors a lost connection; the
    // seat is then free for another.
    r.pos.erase(3);
    r.ships->drop_driver(3);
    r.ships->seat(2, sid);
    EXPECT_TRUE(r.last_seat());
}

TEST(ServerShips, pushes_clamp_relay_once_and_a_lost_driver_sends_the_ship_home) {
    Rig r;
    r.ships->build(2, 1, 100);
    const int64_t sid = r.w.ships.begin()->first;
    // A copy, not a reference: the later checks need the pose from before the pushes.
    const ShipRecord built = r.w.ships[sid];
    r.ships->push(2, sid, 1, built.p + glm::dvec3(0, 500, 0), built.q, 1, 2);
    EXPECT_EQ(r.w.ships[sid].p, built.p);  // not the driver yet
    r.ships->seat(2, sid);
    r.sent.clear();
    EXPECT_FALSE(r.ships->sync());
    // Each value out of range is pulled to its limit: planet 9 to 5, phase 9 to 3, target 42 to 5.
    // The rotation, three times too long, is normalized.
    r.ships->push(2, sid, 9, built.p + glm::dvec3(0, 500, 0), built.q * 3.0, 9, 42);
    const ShipRecord& s = r.w.ships[sid];
    EXPECT_EQ(s.planet, 5);
    EXPECT_EQ(s.phase, 3);
    EXPECT_EQ(s.tgt, 5);
    EXPECT_NEAR(glm::length(s.q), 1.0, 1e-12);
    EXPECT_EQ(s.home[2], built.home[2]);  // only idle poses move the home
    // A NaN position and a zero rotation, which cannot be normalized, drop the whole push. Had
    // either been taken, the planet would read 1 instead of 5.
    r.ships->push(2, sid, 1, {NAN, 0, 0}, built.q, 1, 2);
    r.ships->push(2, sid, 1, built.p, glm::dquat(0, 0, 0, 0), 1, 2);
    EXPECT_EQ(s.planet, 5);
    // A push sends nothing by itself; sync relays what has changed and then has nothing left until
    // the next accepted push.
    EXPECT_TRUE(r.ships->sync());
    EXPECT_FALSE(r.ships->sync());
    EXPECT_EQ(r.names(), (std::vector<std::string>{"ship_sync"}));
    // The driver vanishes in flight: home, idle, no target, told to all.
    r.sent.clear();
    r.ships->drop_driver(2);
    EXPECT_EQ(s.phase, 0);
    EXPECT_EQ(s.tgt, -1);
    EXPECT_EQ(s.planet, 1);
    EXPECT_NEAR(glm::length(s.p - built.p), 0.0, 1e-9);
    // The return home is sent at once as "put_ship", without waiting for a sync.
    EXPECT_EQ(r.names(), (std::vector<std::string>{"put_ship"}));
    EXPECT_EQ(r.ships->driver_of(sid), 0);
    // A driver that releases an idle ship keeps its pose.
    r.ships->seat(2, sid);
    r.ships->push(2, sid, 1, built.p + glm::dvec3(1, 0, 0), built.q, 0, -1);
    // Only the driver can release the ship; the call from peer 3 changes nothing.
    r.ships->release(3, sid);
    EXPECT_EQ(r.ships->driver_of(sid), 2);
    r.ships->release(2, sid);
    EXPECT_EQ(r.ships->driver_of(sid), 0);
    EXPECT_NEAR(r.w.ships[sid].p.x, 1.0, 1e-9);
}

// The third argument is the time in seconds. A repeat for the same planet is refused after 0.5 s
// and granted after 2.4 s, while another planet or another peer is not held back.
TEST(ServerShips, world_asks_are_throttled_per_planet) {
    Rig r;
    EXPECT_TRUE(r.ships->ask_world(2, 3, 10.0));
    EXPECT_FALSE(r.ships->ask_world(2, 3, 10.5));
    EXPECT_TRUE(r.ships->ask_world(2, 4, 10.6));
    EXPECT_TRUE(r.ships->ask_world(2, 4, 13.0));
    EXPECT_TRUE(r.ships->ask_world(3, 4, 13.0));
    EXPECT_TRUE(r.ships->ask_world(2, 99, 14.0));  // clamped to planet 5
    EXPECT_FALSE(r.ships->ask_world(2, 5, 14.1));
}

// Peer 2 drives to planet 4 with peer 3 aboard and peer 4 beside the ramp:
// only the rider goes along and is told so; one that went elsewhere by
// itself stays there; and a lost driver's ship takes its rider home.
TEST(ServerShips, riders_go_with_their_ship_to_another_planet) {
    Rig r;
    r.ships->build(2, 1, 100);
    const int64_t sid = r.w.ships.begin()->first;
    const ShipRecord built = r.w.ships[sid];
    const glm::dvec3 up = glm::normalize(built.p);
    r.pos[4] = built.p + built.q * glm::dvec3(0.0, 0.0, ShipFrame::R_OUT + 1.5);
    r.planet[4] = 1;
    // Deck points are in the ship's frame, so they are rotated by q and shifted by p to become
    // planet positions.
    r.ships->rider_seen(3, 1, built.p + built.q * glm::dvec3(0.8, ShipFrame::DECK1, -0.4));
    r.ships->rider_seen(4, 1, r.pos[4]);
    r.ships->seat(2, sid);
    // Seated first, then seen on the upper deck: the driver is not counted among the riders.
    r.ships->rider_seen(2, 1, built.p + built.q * glm::dvec3(0.0, ShipFrame::DECK2, 0.1));
    EXPECT_EQ(r.ships->riders().riders(sid), (std::vector<int>{3}));
    r.ships->push(2, sid, 1, built.p + up * 600.0, built.q, 2, 4);
    // The ship is now 600 m up. The rider at 590 m is 10 m from it and in reach; at the pad it is
    // 600 m off and is not.
    EXPECT_TRUE(r.ships->rides_within_reach(3, 1, built.p + up * 590.0));
    EXPECT_FALSE(r.ships->rides_within_reach(4, 1, built.p + up * 590.0));
    EXPECT_FALSE(r.ships->rides_within_reach(3, 1, built.p));
    r.sent.clear();
    const glm::dvec3 there{0.0, 0.0, 5000.0};
    r.ships->push(2, sid, 4, there, built.q, 3, 4);
    EXPECT_EQ(r.planet[3], 4);
    EXPECT_LT(glm::distance(r.pos[3], there), ShipFrame::DECK1 + 0.5);  // on the ship's lower deck
    EXPECT_EQ(r.planet[4], 1);
    EXPECT_EQ(r.planet[2], 1);  // the driver's own client asks for its planet
    // The ship's own move waits for a sync, so the carry message is the only one here.
    ASSERT_EQ(r.names(), (std::vector<std::string>{ServerShips::MSG_CARRY}));
    EXPECT_EQ(r.sent[0].peer, 3);
    EXPECT_EQ(r.sent[0].args[0].as_int(), sid);
    const engine::NetArray* row = r.sent[0].args[1].array();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ((*row)[1].as_int(), 4);
    EXPECT_NEAR((*row)[4].as_real(), 5000.0, 1e-9);
    // Still aboard on the new planet, near the ship.
    EXPECT_TRUE(r.ships->rides_within_reach(3, 4, there + glm::dvec3(0.0, 0.0, -15.0)));

    // The driver vanishes there: the ship goes home and takes its rider.
    r.sent.clear();
    r.ships->drop_driver(2);
    EXPECT_EQ(r.planet[3], 1);
    // The ship's new place is sent before its rider is told to follow.
    EXPECT_EQ(r.names(), (std::vector<std::string>{"put_ship", ServerShips::MSG_CARRY}));

    // A rider that asked for another planet itself is not taken along.
    r.ships->seat(2, sid);
    r.ships->rider_seen(3, 1, built.p + built.q * glm::dvec3(0.8, ShipFrame::DECK1, -0.4));
    r.ships->push(2, sid, 1, built.p + up * 600.0, built.q, 2, 4);
    r.planet[3] = 5;
    // Takes the peer off the ship's list, so the push below neither moves it nor sends it
    // anything.
    r.ships->rider_left(3, 5);
    r.sent.clear();
    r.ships->push(2, sid, 4, there, built.q, 3, 4);
    EXPECT_EQ(r.planet[3], 5);
    EXPECT_TRUE(r.sent.empty());
}
