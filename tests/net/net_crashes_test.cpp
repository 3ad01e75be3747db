// Crash pods on the server, with fake peers on the loopback transport: who
// may propose a pod, the waiting order, the wreck's opening within reach and
// the cargo it scatters, and the crashes a joining player is told of.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <set>

#include <glm/geometric.hpp>

#include "app/world_parts.h"
#include "engine/core/hash.h"
#include "items/drop_item.h"
#include "items/items_part.h"
#include "world/item_ids.h"
#include "net_inbox.h"
#include "net_rig.h"
#include "planet/geom.h"
#include "sky/sky_clock.h"
#include "sky/planet_table.h"
#include "structures/crashed_pod.h"
#include "structures/falling_pod.h"
#include "structures/landing_pods.h"
#include "world/block_fakes.h"
#include "world/world.h"
#include "net_test_seam.h"

using engine::NetArgs;
using engine::NetValue;

namespace {

constexpr int SERVER = engine::NetTransport::SERVER_ID;

// The answers that listen() records. A message not named here leaves no trace in an inbox, so a
// check that it did not arrive would prove nothing until its name is added.
constexpr const char* ANSWERS[] = {"z2_crash", "z2_crash_done", "put_drop"};

// Columns may be fractional, so 1000.5 lies between columns 1000 and 1001. The height is fixed at
// the radius of layer 65, whatever the terrain holds there.
glm::dvec3 ground_at(int face, double i, double j) { return Geom::direction(face, i, j) * Geom::layer_radius(65); }
glm::dvec3 up_at(const glm::dvec3& p) { return glm::normalize(p); }
// East is the y axis crossed with up, so it lies flat on the ground at p. On the y axis itself the
// cross product is zero and normalizing it gives no direction; the tests stay off it.
glm::dvec3 east_at(const glm::dvec3& p) { return glm::normalize(glm::cross(glm::dvec3(0.0, 1.0, 0.0), up_at(p))); }

const glm::dvec3 HOME = ground_at(Geom::FACE_PX, 1000.5, 1000.5);

// A rig peer paired with the record of what the server told it. The handlers set by listen() keep
// a reference to this object, so it must not move or go away while the rig still delivers
// messages.
struct Peer {
    NetPeer* peer = nullptr;
    Inbox inbox;
    int id() const { return peer->net->local_id(); }
};

// Two players logged in at HOME. Tests send requests through ask(), which runs the rig, then read
// the server's own tables and the inboxes; NetTestSeam opens the tables for the day, the sender's
// wait and who saw a pod.
struct CrashPods : ::testing::Test {
    NetRig rig;
    Peer a, b;
    Net* srv = nullptr;

    void SetUp() override {
        srv = rig.start_server().net;
        a.peer = &rig.join("a", "Аня");
        b.peer = &rig.join("b", "Боря");
        listen(a);
        listen(b);
        stand(a, HOME);
        stand(b, HOME);
        // 0.7 is past the 0.6 up to which players who saw a pod less recently go first, so tests
        // that leave the clock alone are not refused over that order.
        clock().time_of_day = 0.7;
        clock().day = 10;
    }
    SkyClock& clock() { return *srv->sky_clock(); }
    // Who saw a pod is kept by account, not by peer id, so the tests must translate. The lookup
    // throws for a peer the server does not know.
    int64_t acc(const Peer& p) const { return srv->peers.at(p.id()).acc; }
    static void listen(Peer& p) {
        // p is captured by reference and m by value: m is the loop's variable and would be gone by
        // the time the handler runs, while the literal it points to stays.
        for (const char* m : ANSWERS)
            p.peer->net->rpc().set_handler("Net", m, [&p, m](const NetArgs& args) { p.inbox.got.emplace_back(m, args); });
    }
    void stand(Peer& p, const glm::dvec3& at, int planet = 0) { go_to(rig, *p.peer, at, planet); }
    // The short run carries the request to the server and its answers back, so callers can check
    // both sides on the next line.
    void ask(Peer& p, std::string_view name, NetArgs args) {
        p.peer->net->send(SERVER, name, std::move(args));
        rig.run(0.05);
    }
    // A spot `metres` east of home.
    static glm::dvec3 spot_east(double metres) { return HOME + east_at(HOME) * metres; }
    // The spot travels as floats, so distances arrive slightly rounded; the cases that test a
    // limit therefore stand a metre to either side of it. The seed is only what the client claims,
    // since the server draws its own.
    void propose(Peer& p, const glm::dvec3& spot, int64_t planet = 0, const char* variant = "", int64_t seed = 4711) {
        ask(p, "z2_ask_crash", {NetValue(planet), NetValue(glm::vec3(spot)), NetValue(seed), NetValue(variant)});
    }
    // A fresh day on the server, with nobody waiting on an earlier proposal.
    void next_day() {
        // Two separate limits have to go: the new day lifts the one pod a planet and day, and
        // clearing crash_last lifts the sender's two minutes. Who has seen a pod is kept, so tests
        // that depend on it clear crash_seen themselves.
        clock().day += 1;
        NetTestSeam::crash_last(*srv).clear();
    }
};

}  // namespace

// The message carries planet, id, spot, seed, variant and age in that order, which is what the
// indexes below pick out. The proposer gets it like anyone else: its own pod comes from the
// server's answer.
TEST_F(CrashPods, an_accepted_proposal_reaches_everyone_on_the_planet_with_age_zero) {
    propose(a, spot_east(100.0), 0, "arida");
    ASSERT_EQ(srv->world_crashes.size(), 1u);
    const auto& [id, c] = *srv->world_crashes.begin();
    EXPECT_EQ(id, 1);
    EXPECT_EQ(c.variant, "arida");
    EXPECT_FALSE(c.done);
    for (Peer* p : {&a, &b}) {
        ASSERT_EQ(p->inbox.count("z2_crash"), 1);
        const NetArgs& m = *p->inbox.all("z2_crash")[0];
        EXPECT_EQ(m[1].as_int(), 1);
        EXPECT_EQ(m[3].as_int(), c.seed) << "everyone falls the server's pod";
        EXPECT_EQ(m[4].as_text(), "arida");
        EXPECT_EQ(m[5].as_real(-1.0), 0.0);
    }
    // Any variant but the desert one is the ordinary pod.
    next_day();
    propose(b, spot_east(100.0), 0, "comet");
    // Ids grow with each accepted crash, so the last entry of the map is the newest one.
    EXPECT_EQ(srv->world_crashes.rbegin()->second.variant, "");
}

// The pod's fall and its loot follow from its seed, so the seed is the
// server's draw: a client proposing the seed of the richest pod day after
// day gets the server's pods, not that one.
TEST_F(CrashPods, the_seed_is_the_servers_draw_not_the_senders) {
    std::set<int64_t> seeds;
    for (int day = 0; day < 4; ++day) {
        // Without a fresh day the second proposal would be refused, and the loop would see one
        // seed instead of four.
        next_day();
        propose(a, spot_east(100.0), 0, "", 4711);
    }
    ASSERT_EQ(srv->world_crashes.size(), 4u);
    for (const auto& [id, c] : srv->world_crashes) {
        EXPECT_GE(c.seed, 1);
        EXPECT_LE(c.seed, LandingPods::SEED_MAX);
        seeds.insert(c.seed);
    }
    EXPECT_EQ(seeds.count(4711), 0u);
    // A server that gave out one fixed seed would pass the checks above; at least two different
    // seeds among the four days rule that out.
    EXPECT_GT(seeds.size(), 1u);
}

// Silent means that nothing is stored and neither player receives a z2_crash. The last row is
// accepted under the same setup, which shows that the others fail for their own reason and not for
// the hour, the day or the wait.
TEST_F(CrashPods, refused_proposals_are_silent) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        glm::dvec3 spot;
        int64_t planet;
        int64_t seed;
        bool accepted;
    } cases[] = {
        {"a spot that is no number", glm::dvec3(nan, 0.0, 0.0), 0, 5, false},
        {"301 m from the sender", spot_east(301.0), 0, 5, false},
        {"an unknown planet", spot_east(50.0), 7, 5, false},
        {"a planet the sender is not on", spot_east(50.0), 2, 5, false},
        {"a negative seed", spot_east(50.0), 0, -1, false},
        {"a seed that would overflow", spot_east(50.0), 0, INT64_MAX, false},
        {"299 m from the sender", spot_east(299.0), 0, 100000, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Resets the day and the sender's wait for each row, so that neither can be what refuses
        // it.
        next_day();
        a.inbox.clear();
        b.inbox.clear();
        const size_t before = srv->world_crashes.size();
        propose(a, k.spot, k.planet, "", k.seed);
        EXPECT_EQ(srv->world_crashes.size(), before + (k.accepted ? 1 : 0));
        EXPECT_EQ(b.inbox.count("z2_crash"), k.accepted ? 1 : 0);
        EXPECT_EQ(a.inbox.count("z2_crash"), k.accepted ? 1 : 0);
    }
}

// A's first pod lands at about 0 s. Its try at 60 s is refused and the one at about 121 s
// accepted, although only 61 s have passed since the refused one: a refusal does not start the two
// minutes anew.
TEST_F(CrashPods, one_pod_a_planet_and_day_and_one_proposal_a_sender_in_two_minutes) {
    propose(a, spot_east(100.0));
    ASSERT_EQ(srv->world_crashes.size(), 1u);
    // The same day, whoever asks.
    propose(b, spot_east(120.0));
    propose(a, spot_east(120.0));
    EXPECT_EQ(srv->world_crashes.size(), 1u);
    // The next day, the same sender still waits out its two minutes.
    clock().day += 1;
    rig.run(60.0, 0.25);
    propose(a, spot_east(100.0));
    EXPECT_EQ(srv->world_crashes.size(), 1u);
    rig.run(61.0, 0.25);
    propose(a, spot_east(100.0));
    EXPECT_EQ(srv->world_crashes.size(), 2u);
}

// A is the one who asks in each row while B only stands online. With day 10, "1, 3" means A saw a
// pod on day 9 and B on day 7, so B goes first and A is refused in the morning. A player without
// an entry counts as having waited longest, and a tie refuses nobody.
TEST_F(CrashPods, before_the_afternoon_players_who_saw_a_pod_less_recently_go_first) {
    const int64_t day = clock().day;
    struct Case {
        const char* what;
        double time_of_day;
        int64_t a_seen, b_seen;  // days ago; -1: never
        bool accepted;
    } cases[] = {
        {"morning: B has not seen one for three days", 0.3, 1, 3, false},
        {"afternoon: the order no longer holds", 0.65, 1, 3, true},
        {"morning: B saw one more recently", 0.3, 3, 1, true},
        {"morning: B never saw one", 0.3, 1, -1, false},
        {"morning: neither ever saw one", 0.3, -1, -1, true},
        {"just before 0.6", 0.599, 2, 5, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The day stays the same through all rows, so the day's pod must be forgotten as well as
        // the sender's wait. crash_seen is cleared because an accepted proposal marks the players
        // nearby, which would spoil the next row's order.
        NetTestSeam::crash_day(*srv).clear();
        NetTestSeam::crash_last(*srv).clear();
        NetTestSeam::crash_seen(*srv).clear();
        // A player who never saw a pod gets no entry at all; -1 must not be turned into a day, as
        // day + 1 would be the most recent of all.
        if (k.a_seen >= 0) NetTestSeam::crash_seen(*srv)[acc(a)] = day - k.a_seen;
        if (k.b_seen >= 0) NetTestSeam::crash_seen(*srv)[acc(b)] = day - k.b_seen;
        clock().time_of_day = k.time_of_day;
        const size_t before = srv->world_crashes.size();
        propose(a, spot_east(100.0));
        EXPECT_EQ(srv->world_crashes.size(), before + (k.accepted ? 1 : 0));
    }
}

TEST_F(CrashPods, players_within_400_m_of_a_new_crash_count_as_having_seen_it) {
    struct Case {
        double b_from_spot;
        bool seen;
    } cases[] = {{399.0, true}, {401.0, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.b_from_spot);
        next_day();
        // Otherwise B's mark from the 399 m row would still be there in the 401 m row.
        NetTestSeam::crash_seen(*srv).clear();
        const glm::dvec3 spot = spot_east(100.0);
        // B is measured from the pod's spot and not from A: it stands on the far side, 499 m east
        // of HOME in the first row.
        stand(b, spot + east_at(HOME) * k.b_from_spot);
        propose(a, spot);
        EXPECT_EQ(NetTestSeam::crash_seen(*srv).count(acc(a)), 1u);  // the sender stands 100 m away
        EXPECT_EQ(NetTestSeam::crash_seen(*srv).count(acc(b)), k.seen ? 1u : 0u);
        if (k.seen) {
            EXPECT_EQ(NetTestSeam::crash_seen(*srv)[acc(b)], clock().day);
        }
    }
}

// Opening needs the right planet, the right id and a sender within 14 m. The wrong ones are tried
// one at a time, the planet and id from within reach, so that only the mismatch can refuse them.
TEST_F(CrashPods, a_wreck_opens_once_within_reach_and_scatters_its_whole_cargo) {
    const glm::dvec3 spot = spot_east(50.0);
    propose(a, spot, 0, "", 99);
    ASSERT_EQ(srv->world_crashes.size(), 1u);
    const int64_t id = srv->world_crashes.begin()->first;
    const glm::dvec3 toward = glm::normalize(HOME - spot);
    // 15 m is out of reach, another planet's id is not this one, 14 m opens it.
    stand(a, spot + toward * 15.0);
    ask(a, "z2_ask_crash_done", {NetValue(0), NetValue(id)});
    EXPECT_FALSE(srv->world_crashes[id].done);
    stand(a, spot + toward * 13.98);  // 14 m, less what the state row's floats round off
    ask(a, "z2_ask_crash_done", {NetValue(1), NetValue(id)});
    ask(a, "z2_ask_crash_done", {NetValue(0), NetValue(id + 1)});
    EXPECT_FALSE(srv->world_crashes[id].done);
    ask(a, "z2_ask_crash_done", {NetValue(0), NetValue(id)});
    EXPECT_TRUE(srv->world_crashes[id].done);
    for (Peer* p : {&a, &b}) {
        ASSERT_EQ(p->inbox.count("z2_crash_done"), 1);
        EXPECT_EQ((*p->inbox.all("z2_crash_done")[0])[2].as_int(), a.id());
    }
    // The cargo the server's seed draws, pile by pile, around the spot.
    engine::Rng rng(int64_t(engine::hash_ints({srv->world_crashes[id].seed, 77})));
    // Compared as totals per item, because one cargo row may be scattered as several piles and so
    // arrive as several put_drop messages.
    std::map<int64_t, int64_t> want, got;
    for (const CrashedPod::CargoRow& r : CrashedPod::cargo_list(rng)) want[r.item] += r.count;
    const glm::dvec3 u = up_at(spot);
    for (const NetArgs* m : b.inbox.all("put_drop")) {
        const int64_t drop = (*m)[1].as_int();
        EXPECT_TRUE(CrashLoot::is_loot(drop));
        got[(*m)[2].as_int()] += (*m)[3].as_int();
        const glm::dvec3 off = glm::dvec3((*m)[4].as_vector()) - spot;
        EXPECT_NEAR(glm::dot(off, u), 0.6, 0.01);
        // Taking away the part along up leaves the distance over the ground: piles lie in a ring
        // 1.6 to 4 m around the spot, 0.6 m above it. The 0.01 allows for places sent as floats.
        const double flat = glm::length(off - u * glm::dot(off, u));
        EXPECT_GE(flat, 1.6 - 0.01);
        EXPECT_LE(flat, 4.0 + 0.01);
        EXPECT_EQ(srv->world_drops[0].count(drop), 1u);
    }
    // Must come before the lookups below: got[...] adds a zero entry for an item that is missing,
    // which would change the map being compared.
    EXPECT_EQ(got, want);
    EXPECT_EQ(got[ItemIds::IRON_INGOT], 12);
    EXPECT_EQ(got[ItemIds::COPPER_INGOT], 25);
    EXPECT_EQ(got[ItemIds::GOLD_INGOT], 10);
    // Opened is opened: a second request scatters nothing.
    const size_t drops = b.inbox.all("put_drop").size();
    ask(b, "z2_ask_crash_done", {NetValue(0), NetValue(id)});
    EXPECT_EQ(b.inbox.all("put_drop").size(), drops);
}

// Six is the largest count left whole and seven the first to be split. A count of zero gives no
// piles at all, and no pile is ever empty. Forty seeds are tried because the split is drawn at
// random.
TEST(CrashPiles, rows_above_six_lie_in_two_or_three_piles_that_add_up) {
    struct Case {
        int count;
        size_t min_piles, max_piles;
    } cases[] = {{1, 1, 1}, {6, 1, 1}, {7, 2, 3}, {10, 2, 3}, {25, 2, 3}, {0, 0, 0}};
    for (const Case& k : cases)
        for (int64_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(testing::Message() << k.count << " seed " << seed);
            engine::Rng rng(seed);
            const std::vector<int> piles = CrashLoot::piles(k.count, rng);
            EXPECT_GE(piles.size(), k.min_piles);
            EXPECT_LE(piles.size(), k.max_piles);
            EXPECT_EQ(std::accumulate(piles.begin(), piles.end(), 0), k.count);
            for (int n : piles) EXPECT_GE(n, 1);
        }
}

// The next id is 1500000 plus the raised counter modulo 400000: 399998 gives 1899999, the last of
// the range, 399999 wraps to 1500000, and 400000 gives 1500001. The two ids just outside the range
// are not loot.
TEST_F(CrashPods, loot_ids_stay_in_their_range_and_start_again_after_400000) {
    struct Case {
        int64_t counter;
        int64_t next;
    } cases[] = {{0, 1500001}, {399998, 1899999}, {399999, 1500000}, {400000, 1500001}};
    for (const Case& k : cases) {
        NetTestSeam::set_crash_loot_counter(*srv, k.counter);
        EXPECT_EQ(NetTestSeam::next_crash_loot_id(*srv), k.next);
    }
    EXPECT_FALSE(CrashLoot::is_loot(1499999));
    EXPECT_FALSE(CrashLoot::is_loot(1900000));
}

TEST_F(CrashPods, a_joining_player_hears_of_every_crash_not_yet_opened_with_its_age) {
    propose(a, spot_east(100.0));
    next_day();
    propose(a, spot_east(60.0));
    ASSERT_EQ(srv->world_crashes.size(), 2u);
    srv->world_crashes[2].done = true;  // opened: nothing left to show
    // Entries 3 and 4 are copies of the first crash, each changed in one respect, so that only
    // this difference decides whether the newcomer hears of it.
    srv->world_crashes[3] = srv->world_crashes[1];
    srv->world_crashes[3].t = srv->now() - 801.0;  // forgotten
    srv->world_crashes[4] = srv->world_crashes[1];
    srv->world_crashes[4].planet = 3;  // another planet's: the client sorts it out
    rig.run(100.0, 0.25);
    Peer c;
    c.peer = &rig.add_client("c");
    // The handlers must be set before join(), since the crashes are sent as part of joining; that
    // is why this client is not made with rig.join().
    listen(c);
    c.peer->net->join("127.0.0.1", Net::PORT, "Вера");
    rig.run(0.5);
    const std::vector<const NetArgs*> got = c.inbox.all("z2_crash");
    // Crashes 1 and 4 remain of the four. The age of the first is the 100 s run plus the moments
    // around it, not zero, so a late client can tell a wreck from a falling pod.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ((*got[0])[1].as_int(), 1);
    EXPECT_NEAR((*got[0])[5].as_real(), 100.5, 1.0);
    EXPECT_EQ((*got[1])[0].as_int(), 3);
    // The forgotten crash is removed from the server's table, not merely left out of what is sent.
    EXPECT_EQ(srv->world_crashes.count(3), 0u);
}

// The inbox is emptied after the first announcement, so the one message counted answers ask_world.
// Its age adds up from the runs: 0.05 after the proposal, 30, 0.05 in ask() and 0.2 make 30.3 s.
TEST_F(CrashPods, a_planet_change_hears_every_crash_again) {
    propose(a, spot_east(100.0));
    rig.run(30.0, 0.25);
    b.inbox.clear();
    ask(b, "ask_world", {NetValue(2)});
    rig.run(0.2);
    const std::vector<const NetArgs*> got = b.inbox.all("z2_crash");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ((*got[0])[0].as_int(), 0);  // planet 0's, for the client to sort out
    EXPECT_NEAR((*got[0])[5].as_real(), 30.3, 0.5);
}

TEST_F(CrashPods, a_peer_that_has_not_logged_in_proposes_and_opens_nothing) {
    propose(a, spot_east(50.0));
    const int64_t id = srv->world_crashes.begin()->first;
    // Lifts the day's limit, so that the missing login is what is left to refuse the stranger's
    // proposal.
    next_day();
    NetPeer& stranger = rig.add_client("x");
    // Gives the stranger a connection to the server without calling join(): its requests arrive,
    // but it has no account.
    stranger.net->rpc().set_transport(rig.hub.connect());
    rig.run(0.2);
    stranger.net->send(SERVER, "z2_ask_crash",
                       {NetValue(0), NetValue(glm::vec3(spot_east(10.0))), NetValue(1), NetValue("")});
    stranger.net->send(SERVER, "z2_ask_crash_done", {NetValue(0), NetValue(id)});
    rig.run(0.1);
    EXPECT_EQ(srv->world_crashes.size(), 1u);
    EXPECT_FALSE(srv->world_crashes[id].done);
}

// ---------------------------------------------------------------- the client's side

namespace {

// A node queued for deletion can still be among the world's children, so it is passed over: a
// wreck that was just opened must count as gone.
template <class T>
std::vector<T*> nodes_of(World& w) {
    std::vector<T*> out;
    for (engine::Node* n : w.children())
        if (auto* t = dynamic_cast<T*>(n); t && !n->is_queued_for_deletion()) out.push_back(t);
    return out;
}

}  // namespace

TEST(NetCrashMirror, crashes_wait_for_the_world_bad_rows_are_dropped_and_the_servers_word_opens_the_wreck) {
    NetRig rig;
    Net& srv = *rig.start_server().net;
    NetPeer& c = rig.join("c", "Вика");
    const int me = c.net->local_id();
    const ChunkKey key{Geom::FACE_PX, 62, 62};
    // Chunks are 16 columns wide, so 62 * 16 + 8 is a column in the middle of the one chunk the
    // client is given, well away from chunks without data.
    const glm::dvec3 spot = Geom::block_center(key.face, 62 * 16 + 8, 62 * 16 + 8, 62);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto crash = [&](int64_t planet, int64_t id, glm::vec3 at, double age) {
        srv.send(me, "z2_crash",
                 {NetValue(planet), NetValue(id), NetValue(at), NetValue(int64_t(77)), NetValue(""), NetValue(age)});
    };
    crash(0, 1, glm::vec3(spot), 0.0);                        // falls
    crash(0, 2, glm::vec3(spot), 30.0);                       // a wreck already
    crash(3, 3, glm::vec3(spot), 0.0);                        // another planet
    crash(0, 4, glm::vec3(float(nan), 0.0f, 0.0f), 0.0);      // no spot
    crash(0, 0, glm::vec3(spot), 0.0);                        // no id
    crash(0, 5, glm::vec3(spot), nan);                        // no age
    rig.run(0.2);
    // All six messages came before the client had a world, so they wait. At least four must be
    // there; the two with NaN may have been stopped on the way.
    EXPECT_GE(NetTestSeam::pending_world(*c.net).size(), 4u);  // the wire itself may refuse values that are no numbers

    World* w = enter_game(c);
    give_data(*w, {key});
    rig.run(0.1);
    // Of the waiting messages only ids 1 and 2 are sound and on this planet. Age decides the form:
    // at 0 s the pod still falls, at 30 s its fall is over and it stands as a wreck.
    EXPECT_EQ(nodes_of<FallingPod>(*w).size(), 1u);
    ASSERT_EQ(nodes_of<CrashedPod>(*w).size(), 1u);
    EXPECT_EQ(w->net_crashes.size(), 2u);
    CrashedPod* wreck = nodes_of<CrashedPod>(*w)[0];
    EXPECT_EQ(wreck->crash_id, 2);
    // Another player opened it: it goes, and the cargo comes from the server alone.
    srv.send(me, "z2_crash_done", {NetValue(0), NetValue(int64_t(2)), NetValue(me + 1)});
    rig.run(0.1);
    EXPECT_TRUE(nodes_of<CrashedPod>(*w).empty());
    EXPECT_EQ(w->net_crashes.count(2), 0u);
    EXPECT_TRUE(nodes_of<DropItem>(*w).empty());

    // Crash loot lies on the ground below where the server put it; other drops stay put.
    const glm::dvec3 up = glm::normalize(spot), above = spot + up * 3.0;
    // The two drops differ only in id: the first lies in the loot range, the second is numbered
    // like a player's own drop. The id alone tells the client to lay the first one on the ground.
    for (int64_t id : {Net::CRASH_LOOT_BASE + 1, int64_t(me) * 1000000 + 9})
        srv.send(me, "put_drop", {NetValue(0), NetValue(id), NetValue(ItemIds::GOLD_INGOT), NetValue(2),
                                  NetValue(glm::vec3(above))});
    rig.run(0.1);
    ItemsPart* items = w->part<ItemsPart>();
    auto* loot = dynamic_cast<DropItem*>(items->net_drops[Net::CRASH_LOOT_BASE + 1].get());
    auto* plain = dynamic_cast<DropItem*>(items->net_drops[int64_t(me) * 1000000 + 9].get());
    // The cast also gives null when the drop was never created, so these checks must stop the test
    // before place is read.
    ASSERT_NE(loot, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_NEAR(glm::length(loot->place), Geom::layer_radius(62), 0.01);
    EXPECT_NEAR(glm::length(plain->place), glm::length(above), 0.01);
}

// The whole round trip with the real client: the proposal goes to the server, its z2_crash starts
// the fall, the wreck takes its blows, and the request to open it brings the server's drops back.
TEST(NetCrashMirror, a_proposed_pod_falls_for_its_client_and_ten_blows_bring_the_servers_cargo) {
    NetRig rig;
    Net& srv = *rig.start_server().net;
    NetPeer& c = rig.join("c", "Вика");
    World* w = enter_game(c);
    const ChunkKey key{Geom::FACE_PX, 62, 62};
    give_data(*w, {key});
    const glm::dvec3 spot = Geom::block_center(key.face, 62 * 16 + 8, 62 * 16 + 8, 62);
    const glm::dvec3 up = glm::normalize(spot);
    // 5 m from the spot is near enough both to propose the pod and to open the wreck, so the
    // client never has to move. The push tells the server that it stands there.
    const glm::dvec3 at = spot + glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up)) * 5.0;
    c.net->send(SERVER, "push", {NetValue(glm::vec3(at)), NetValue(glm::vec3(0, 0, -1)), NetValue(glm::vec3(up)),
                                 NetValue(0), NetValue(0), NetValue(0)});
    rig.run(0.1);
    c.net->send(SERVER, "z2_ask_crash", {NetValue(0), NetValue(glm::vec3(spot)), NetValue(321), NetValue("")});
    rig.run(0.2);
    ASSERT_EQ(srv.world_crashes.size(), 1u);
    ASSERT_EQ(nodes_of<FallingPod>(*w).size(), 1u);
    rig.run(FallingPod::fall_time() + 0.5);
    ASSERT_EQ(nodes_of<CrashedPod>(*w).size(), 1u);
    CrashedPod* wreck = nodes_of<CrashedPod>(*w)[0];
    // The last blow asks the server to open the wreck. The pointer serves only until the next run,
    // in which the wreck is removed.
    for (int k = 0; k < CrashedPod::HITS_TOTAL; ++k) wreck->hit(nullptr);
    rig.run(0.3);
    EXPECT_TRUE(srv.world_crashes.begin()->second.done);
    EXPECT_TRUE(nodes_of<CrashedPod>(*w).empty());
    // The cargo the server scattered, mirrored and laid on the ground.
    ItemsPart* items = w->part<ItemsPart>();
    int piles = 0;
    for (const auto& [id, ref] : items->net_drops)
        if (auto* d = dynamic_cast<DropItem*>(ref.get()); d && CrashLoot::is_loot(id)) {
            ++piles;
            EXPECT_NEAR(glm::length(d->place), Geom::layer_radius(62), 0.01);
        }
    // Each pile on the server has its mirror on the client, no more and no fewer: the client adds
    // no cargo of its own.
    EXPECT_EQ(size_t(piles), srv.world_drops[0].size());
    // Iron, copper and gold come to 12, 25 and 10, each above the six that may lie in one pile, so
    // each makes at least two piles and together at least six.
    EXPECT_GE(piles, 6);
}
