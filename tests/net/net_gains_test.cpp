// Where items from nothing came in: kills of mobs the server never knew
// alive, the kit judge's free allowance granted again with every kit, and a
// starter chest filled again whenever a kit was sent empty. Hostile peers on
// the loopback rig send well-formed requests; the server's records decide.
#include <gtest/gtest.h>

#include "items/items.h"
#include "kit_rig.h"
#include "net/mob_hosts.h"
#include "net/mob_net.h"
#include "structures/spawn_town.h"

namespace {

using namespace kit_rig;

// A kit as a client sends it, holding n of one item (none for 0).
NetValue kit_of(int64_t item, int64_t n) {
    NetDict inv, kit;
    if (n > 0) inv.set(NetValue(std::to_string(item)), NetValue(n));
    kit.set(NetValue("inv"), NetValue(std::move(inv)));
    return NetValue(std::move(kit));
}

struct Gains : KitRig {
    int64_t next_mob = 500;

    double pool() { return KitLedger::number_in(record(a), "gain", 0.0); }
    // A mob claimed where `p` stands, `known` seconds before it is struck.
    int64_t claim(Peer& p, int kind, double known, int planet = 0) {
        const int64_t id = ++next_mob;
        ask(p, "ask_mob_claim", {NetValue(planet), NetValue(id), NetValue(kind), NetValue(glm::vec3(centre() + up_at(centre()))),
                                 NetValue(100)});
        if (known > 0.0) rig.run(known, 0.25);
        return id;
    }
    // Struck with two blows of the most a hit may carry: any mob dies of it.
    bool kill(Peer& p, int64_t id, int planet = 0) {
        for (int k = 0; k < 2; ++k) ask(p, "ask_mob_hit", {NetValue(planet), NetValue(id), NetValue(MobNet::HIT_MAX)});
        return srv->mobs()->dead_listed(planet, id);
    }
};

TEST_F(Gains, a_kill_earns_only_for_a_mob_the_server_knew_alive_of_a_kind_its_planet_hosts) {
    ASSERT_FALSE(MobHosts::hosts(0, 8));  // no alien lives on the first planet
    ASSERT_TRUE(MobHosts::hosts(1, 8));
    struct Case {
        const char* what;
        int kind;
        double known;
        double earns;
    } cases[] = {
        {"a hunter claimed where the sender stands and killed at once", 8, 0.0, 0.0},
        {"a hunter the first planet never makes, known a while", 8, MobNet::KNOWN_ALIVE + 1.0, 0.0},
        {"a hen killed the moment it was claimed", MobNet::MOB_CHICKEN, 0.5, 0.0},
        {"a hen known alive a while", MobNet::MOB_CHICKEN, MobNet::KNOWN_ALIVE + 1.0, MobNet::MOB_GAIN[0]},
        {"a guard robot known alive a while", MobNet::MOB_GUARD, MobNet::KNOWN_ALIVE + 1.0,
         MobNet::MOB_GAIN[size_t(MobNet::MOB_GUARD)]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record(a)["gain"] = 0.0;
        const int64_t id = claim(a, c.kind, c.known);
        ASSERT_TRUE(kill(a, id));  // the mob dies all the same: its loot falls on the killer's machine
        EXPECT_DOUBLE_EQ(pool(), c.earns);
    }
}

TEST_F(Gains, kills_earn_one_peer_no_more_than_its_pay_budget) {
    // Sixty hens claimed at once and killed a while later, as fast as the
    // requests go: the old server paid every one.
    std::vector<int64_t> hens;
    for (int k = 0; k < 60; ++k) hens.push_back(claim(a, MobNet::MOB_CHICKEN, 0.0));
    rig.run(MobNet::KNOWN_ALIVE + 1.0, 0.25);
    record(a)["gain"] = 0.0;
    const double t0 = rig.t;
    for (int64_t id : hens) ASSERT_TRUE(kill(a, id));
    const double most = MobNet::KILL_PAY_CAP + (rig.t - t0) * MobNet::KILL_PAY_PER_SEC;
    EXPECT_LE(pool(), most);
    EXPECT_LT(pool(), 60 * MobNet::MOB_GAIN[0]);
    // Another peer's budget is its own.
    const int64_t hen = claim(b, MobNet::MOB_CHICKEN, MobNet::KNOWN_ALIVE + 1.0);
    stand(b, centre() + up_at(centre()));
    record(b)["gain"] = 0.0;
    ASSERT_TRUE(kill(b, hen));
    EXPECT_DOUBLE_EQ(KitLedger::number_in(record(b), "gain", 0.0), MobNet::MOB_GAIN[0]);
}

TEST_F(Gains, the_free_allowance_is_a_budget_of_the_account_over_time_not_a_sum_per_kit) {
    // Kits sent back to back, each a little richer than the last: the old
    // judge let every one through on its free 30.
    const double each = Items::value_of(ItemIds::APPLE);
    ASSERT_GT(each, 0.0);
    const int64_t step = std::max<int64_t>(1, int64_t(KitRules::FREE / each) - 1);
    holds(a, {});
    record(a)["gain_t"] = 1.7e9 + rig.t - 1000.0;  // long since the last kit: the whole allowance
    const double t0 = rig.t;
    int64_t sent = 0;
    for (int k = 0; k < 40; ++k) {
        sent += step;
        ask(a, "ask_kit", {kit_of(ItemIds::APPLE, sent)});
    }
    const double worth = KitRules::value_of_kit(record(a)["kit"]);
    const double full = KitRules::TIME_MAX + KitRules::FREE;
    const double per_sec = KitRules::PER_SEC + KitRules::FREE / KitRules::KIT_PERIOD;
    EXPECT_LE(worth, full + (rig.t - t0) * per_sec + each);
    EXPECT_LT(worth, double(sent) * each / 2.0);
    // A stock client pushing every half minute still has the whole of it each time.
    EXPECT_DOUBLE_EQ(KitRules::allowance(KitRules::KIT_PERIOD), KitRules::FREE + KitRules::KIT_PERIOD * KitRules::PER_SEC);
    EXPECT_DOUBLE_EQ(KitRules::allowance(0.0), 0.0);
    EXPECT_DOUBLE_EQ(KitRules::allowance(1e9), full);
}

TEST_F(Gains, the_town_chest_is_filled_again_only_after_a_newcomer_s_while_however_the_kit_is_emptied) {
    const int64_t chest = SpawnTown::chest_ids()[0];
    const glm::dvec3 bed = SpawnTown::bed_point(0);
    go_to(rig, *a.peer, bed + glm::normalize(bed) * 0.9);
    holds(a, {});
    ask(a, "ask_town_kit", {NetValue(0)});
    ASSERT_EQ(a.inbox.count("chest_state"), 1);
    // The set taken, then the kit sent empty; a minute later, asked again.
    srv->world.bio[0][chest].clear();
    struct Case {
        const char* what;
        double wait;
        bool filled;
    } cases[] = {
        {"a minute later", 61.0, false},
        {"ten minutes later", 600.0, false},
        {"a newcomer's while later", Net::TOWN_KIT_RENEW, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        srv->world.bio[0][chest].clear();
        ask(a, "ask_kit", {kit_of(ItemIds::APPLE, 0)});
        rig.run(c.wait, 0.5);
        ask(a, "ask_town_kit", {NetValue(0)});
        EXPECT_EQ(!srv->world.bio[0][chest].empty(), c.filled);
    }
}

// Reals from the wire become integers only after their range test.
TEST(KitRulesNumbers, huge_reals_in_a_kit_are_refused_before_they_become_integers) {
    for (const double v : {1e300, -1e300, 3e9, -0.5}) {
        SCOPED_TRACE(v);
        const Json kit = {{"inv", {{std::to_string(ItemIds::FLASHLIGHT), 1}}},
                          {"equip", Json::array({v, v, true})},
                          {"tech", Json::array({v})},
                          {"pins", Json::array({v, v, v, v, v, v, v, v, v})},
                          {"home_planet", v},
                          {"last", Json::array({v, 3000.0, 0.0, 0.0, v})}};
        const Json clean = KitRules::clean(kit);
        EXPECT_EQ(clean["equip"], Json::array({-1, -1, false}));
        EXPECT_TRUE(clean["tech"].empty());
        EXPECT_GE(clean["home_planet"].get<int64_t>(), 0);
        EXPECT_LE(clean["home_planet"].get<int64_t>(), 5);
    }
}

}  // namespace
