// The World's side of the mob contract: rows read from the wire, claims,
// puppets following rows, owner changes, removals and kills, with the
// chickens and wolves of a small flat world and a recording online layer.
#include "creatures/mob_registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "creatures/animal_life.h"
#include "creatures/flat_life.h"
#include "world/fake_object_net.h"

using engine::NetArray;
using engine::NetDict;
using engine::NetValue;

namespace {

// One client in a box: the animals' life stands on a flat world and its registry talks to the fake
// net. With online false both net flags are off, which is how a test gets local play. The planet
// callback answers 2, a number the claim test looks for.
struct Farm {
    FlatLife world;
    AnimalLife life;
    FakeObjectNet net;
    explicit Farm(bool online = true) {
        net.online = net.client = online;
        life.set_world(&world);
        life.set_world_seed(1337);
        life.net_mobs().net = &net;
        life.net_mobs().planet = [] { return 2; };
    }
    // Adds one for each drop entry that is raw chicken, so it counts drops and not the size of a
    // stack.
    int meat() const {
        int n = 0;
        for (const auto& d : world.drops) n += d.second == ItemIds::RAW_CHICKEN;
        return n;
    }
};

// Builds the four values of a row in wire order: position, forward, up, act code. The act is
// passed as a NetValue so that a case can put a wrong type there.
NetValue row(glm::vec3 pos, glm::vec3 fwd = {0, 0, -1}, glm::vec3 up = {0, 1, 0}, NetValue act = NetValue(1)) {
    return NetValue(NetArray{NetValue(pos), NetValue(fwd), NetValue(up), act});
}

const glm::dvec3 AT = FlatLife::ground(2008.5, 2008.5);

}  // namespace

TEST(MobRow, rows_of_the_wrong_shape_or_values_are_skipped) {
    const glm::vec3 p(AT);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        NetValue value;
        bool ok;
    };
    // The distance limit is tried from both sides: 2.0e5 must be refused while 0.99e5 is still
    // read. NaN and infinity have their own cases, in the position and in the forward.
    const Case cases[] = {
        {"a good row", row(p), true},
        {"three values", NetValue(NetArray{NetValue(p), NetValue(p), NetValue(p)}), false},
        {"five values", NetValue(NetArray{NetValue(p), NetValue(p), NetValue(p), NetValue(1), NetValue(1)}), false},
        {"not an array", NetValue(7), false},
        {"a text for the position", NetValue(NetArray{NetValue("x"), NetValue(p), NetValue(p), NetValue(1)}), false},
        {"a real act code", row(p, {0, 0, -1}, {0, 1, 0}, NetValue(1.5)), false},
        {"a negative act code", row(p, {0, 0, -1}, {0, 1, 0}, NetValue(-1)), false},
        {"a NaN position", row({nan, 0, 0}), false},
        {"an infinite forward", row(p, {inf, 0, 0}), false},
        {"a point beyond 10^5 m", row({2.0e5f, 0, 0}), false},
        {"a point just within", row({0.99e5f, 0, 0}), true},
    };
    for (const Case& c : cases) {
        // A fresh row for each case, so nothing read by an earlier case can carry over.
        MobRow r;
        EXPECT_EQ(MobRow::read(c.value, r), c.ok) << c.what;
    }
}

TEST(MobRegistry, offline_claims_send_nothing_and_hits_are_local) {
    Farm f(false);
    Chicken* hen = f.life.spawn_chicken({4, 125, 125}, AT);
    ASSERT_NE(hen, nullptr);
    EXPECT_EQ(hen->net_id, -1);
    EXPECT_FALSE(hen->net_puppet);
    EXPECT_TRUE(f.net.asks.empty());
    // Damage equal to the full health kills in one blow. The meat is checked with no physics step
    // in between, so offline the loot must fall inside this call.
    hen->take_damage(hen->health);
    EXPECT_TRUE(hen->dead());
    EXPECT_GE(f.meat(), 1);
    hen->net_release();
    EXPECT_TRUE(f.net.asks.empty());
}

TEST(MobRegistry, an_online_claim_waits_as_a_puppet_and_hits_go_to_the_server) {
    Farm f;
    const ChunkKey key{4, 125, 125};
    Chicken* hen = f.life.spawn_chicken(key, AT);
    ASSERT_NE(hen, nullptr);
    // The id follows from the chunk, the kind and an index alone, so the test can work it out
    // beforehand instead of asking the registry for it.
    const int64_t id = chunk_mob_id(key, MOB_CHICKEN, 0);
    EXPECT_EQ(hen->net_id, id);
    EXPECT_TRUE(hen->net_puppet);
    // An ASSERT, because front() below needs an entry. It asks for at least one claim and leaves
    // open how many are sent.
    ASSERT_GE(f.net.count("ask_mob_claim"), 1);
    const auto& claim = f.net.asks.front().args;
    EXPECT_EQ(claim[0].as_int(), 2);  // the planet
    EXPECT_EQ(claim[1].as_int(), id);
    EXPECT_EQ(claim[2].as_int(), MOB_CHICKEN);
    EXPECT_EQ(claim[4].as_int(), hen->health);
    // A puppet without a row stays where it was made.
    const glm::dvec3 at = hen->position();
    for (int k = 0; k < 30; ++k) f.life.physics_step(1.0 / 60.0);
    EXPECT_EQ(hen->position(), at);
    // Owned: a hit is only reported, the hit points stay.
    f.life.net_mobs().set_mob_owner(id, true);
    EXPECT_FALSE(hen->net_puppet);
    const int hp = hen->health;
    // Less than a killing blow, and even so the health must not change here: the blow becomes a
    // request to the server, and the count of one shows it is sent once.
    hen->take_damage(2);
    EXPECT_EQ(hen->health, hp);
    EXPECT_EQ(f.net.count("ask_mob_hit"), 1);
    hen->take_shot(5.0, glm::dvec3(0.0));
    EXPECT_EQ(f.net.count("ask_mob_shot"), 1);
    EXPECT_FALSE(hen->dead());
    // Held mobs send no rows; owned ones do, puppets never.
    EXPECT_TRUE(f.life.collect_mob_states().find(id));
    // Ownership can be taken back: the same hen turns into a puppet again and drops out of the
    // states this client sends.
    f.life.net_mobs().set_mob_owner(id, false);
    EXPECT_FALSE(f.life.collect_mob_states().find(id));
}

TEST(MobRegistry, rows_move_puppets_only_and_unknown_ids_are_ignored) {
    Farm f;
    f.world.hero_at = FlatLife::ground(2030.5, 2008.5);
    // The last argument tells whether this client owns the mob: false makes the hen a puppet, true
    // leaves the wolf under local control. Both are needed to see that a row moves the one and not
    // the other.
    f.life.spawn_net_mob(501, MOB_CHICKEN, AT, false);
    f.life.spawn_net_mob(502, MOB_WOLF, FlatLife::ground(2012.5, 2008.5), true);
    Chicken* puppet = f.life.chicken_by_id(501);
    ASSERT_NE(puppet, nullptr);
    ASSERT_EQ(f.life.wolves().size(), 1u);
    Wolf* owned = f.life.wolves().front();
    EXPECT_TRUE(puppet->net_puppet);
    EXPECT_FALSE(owned->net_puppet);
    const glm::dvec3 to = FlatLife::ground(2010.5, 2008.5);
    // Four rows, of which one may count: 501 is a puppet, 502 is owned here, 777 is not held, and
    // the last key is the text "501" instead of a number. Hence the answer 1 below.
    NetDict batch;
    batch.set(NetValue(501), row(glm::vec3(to)));
    batch.set(NetValue(502), row(glm::vec3(to)));
    batch.set(NetValue(777), row(glm::vec3(to)));
    batch.set(NetValue("501"), row(glm::vec3(to)));
    EXPECT_EQ(f.life.net_mobs().apply_mob_sync(batch), 1);
    // Each physics step closes a sixth of the gap.
    const double gap = glm::length(to - puppet->position());
    f.life.physics_step(1.0 / 60.0);
    // A gap of 2 m would be 1.667 m after one step. After 120 more steps the factor 5/6 has shrunk
    // it to almost nothing, well under the centimetre asked for below.
    EXPECT_NEAR(glm::length(to - puppet->position()), gap * 5.0 / 6.0, 0.01);
    for (int k = 0; k < 120; ++k) f.life.physics_step(1.0 / 60.0);
    EXPECT_LT(glm::length(to - puppet->position()), 0.01);
    // An owner change for an id it does not hold does nothing.
    f.life.net_mobs().set_mob_owner(999, true);
    // Still the hen and the wolf: neither the row for 777 nor the owner change for 999 may add an
    // entry.
    EXPECT_EQ(f.life.net_mobs().size(), 2u);
}

TEST(MobRegistry, a_kill_makes_loot_only_on_the_killers_client) {
    // Two clients that share nothing but the id 601. The test plays the server, telling one of a
    // kill and the other of a plain removal. The watcher even owns the hen, which shows that loot
    // follows the kill message and not the ownership.
    Farm killer, watcher;
    killer.life.spawn_net_mob(601, MOB_CHICKEN, AT, false);
    watcher.life.spawn_net_mob(601, MOB_CHICKEN, AT, true);
    killer.life.net_mobs().mob_killed(601);
    watcher.life.net_mobs().remove_net_mob(601);
    for (int k = 0; k < 10; ++k) {
        killer.life.physics_step(1.0 / 60.0);
        watcher.life.physics_step(1.0 / 60.0);
    }
    EXPECT_GE(killer.meat(), 1);
    EXPECT_EQ(watcher.meat(), 0);
    EXPECT_FALSE(killer.life.net_mobs().find(601));
    EXPECT_FALSE(watcher.life.net_mobs().find(601));
    // The wolf's pelt comes only with the kill, too.
    Farm w;
    // Removal comes first and must leave the drops empty, so that the single pelt counted after
    // the second wolf can have come from the kill alone.
    w.life.spawn_net_mob(602, MOB_WOLF, AT, false);
    w.life.net_mobs().remove_net_mob(602);
    EXPECT_TRUE(w.world.drops.empty());
    w.life.spawn_net_mob(603, MOB_WOLF, AT, false);
    w.life.net_mobs().mob_killed(603);
    ASSERT_EQ(w.world.drops.size(), 1u);
    EXPECT_EQ(w.world.drops[0].second, ItemIds::WOLF_PELT);
}

TEST(MobRegistry, a_second_live_copy_of_an_id_is_not_claimed) {
    Farm f;
    const ChunkKey key{4, 125, 125};
    ASSERT_NE(f.life.spawn_chicken(key, AT), nullptr);
    // The same chunk's hen again: the registry holds it, nothing new is made.
    const size_t n = f.life.chickens().size();
    // A null answer here means the id is already held. Callers must therefore expect null from a
    // spawn even when the place itself is fine.
    EXPECT_EQ(f.life.spawn_chicken(key, AT), nullptr);
    EXPECT_EQ(f.life.chickens().size(), n);
    // A released mob says so once and leaves the registry.
    Chicken* hen = f.life.chicken_by_id(chunk_mob_id(key, MOB_CHICKEN, 0));
    ASSERT_NE(hen, nullptr);
    // Releasing ends the registry's hold but not the hen: the object is still there, and its
    // net_id is read again below to show that the lookup now fails.
    hen->net_release();
    EXPECT_EQ(f.net.count("ask_mob_free"), 1);
    EXPECT_FALSE(f.life.net_mobs().find(hen->net_id));
}
