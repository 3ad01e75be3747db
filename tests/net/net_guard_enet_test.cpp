// A crash's guard robot between a dedicated server and two clients over real
// ENet on 127.0.0.1: one client raises and owns it, the other shows it as a
// puppet that replays its bolts harmlessly from the shot counter of the
// rows, and the server refuses a bolt's blow claimed from beyond a bolt's
// flight of its own record of the robot.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "creatures/flat_life.h"
#include "creatures/night_zombies.h"
#include "engine/net/enet_transport.h"
#include "net/mob_net.h"
#include "net/net_catalog.h"
#include "enet_trio.h"
#include "world/crash_guards.h"
#include "world/mob_link.h"
#include "open_sky.h"

namespace {

// A client's hostile walkers on a small flat world, standing in for its
// World's creatures part.
struct ClientGuards final : MobLink {
    FlatLife world;
    MobRegistry registry;
    NightZombies walkers{registry};
    glm::dvec3 post{0.0};
    explicit ClientGuards(Net& net, const glm::dvec3& guard_post) : post(guard_post) {
        walkers.set_world(&world);
        registry.net = &net;
        registry.planet = [] { return 0; };
        net.mobs()->set_link(this);
    }
    int mob_planet() const override { return 0; }
    engine::NetDict collect_mob_states() override { return registry.collect_mob_states(); }
    void apply_mob_sync(const engine::NetDict& b) override { registry.apply_mob_sync(b); }
    void set_mob_owner(int64_t id, bool mine) override { registry.set_mob_owner(id, mine); }
    void spawn_net_mob(int planet, int64_t id, int kind, const glm::dvec3& pos, bool mine) override {
        if (planet != 0) return;
        if (registry.find(id)) {
            registry.set_mob_owner(id, mine);
            return;
        }
        walkers.mirror_guard(id, kind == CrashGuards::KIND_GUNNER, pos, post, id - CrashGuards::GUARD_BASE, mine);
    }
    void remove_net_mob(int64_t id) override { registry.remove_net_mob(id); }
    void mob_killed(int64_t id) override { registry.mob_killed(id); }
    void mob_knock(int64_t id, const glm::dvec3& from) override { registry.mob_knock(id, from); }
};

const glm::dvec3 POST = FlatLife::ground(2008.5, 2008.5);
constexpr int64_t CRASH = 77;
constexpr int64_t GUARD = CrashGuards::GUARD_BASE + CRASH;

glm::dvec3 beside(double metres) {
    static const double COL = glm::length(FlatLife::ground(2009.5, 2008.5) - POST);
    return FlatLife::ground(2008.5 + metres / COL, 2008.5);
}

}  // namespace

TEST(GuardEnet, one_owner_a_puppet_replaying_bolts_and_a_bolt_from_beyond_its_flight_refused) {
    EnetTrio trio;
    ASSERT_TRUE(trio.start());
    NetPeer &s = trio.s, &ca = trio.ca, &cb = trio.cb;
    Net &server = *trio.server, &na = *trio.na, &nb = *trio.nb;
    // The test's own ground: the seed's terrain would stand in the sight lines.
    OpenSky sky;
    server.arms().set_sight_view(&sky);
    ASSERT_TRUE(trio.join());
    ClientGuards a(na, POST), b(nb, POST);
    std::vector<engine::NetArgs> hurts;
    nb.rpc().set_handler(NetCatalog::NET, "mob_hurt", [&hurts](const engine::NetArgs& args) { hurts.push_back(args); });
    auto pump = [&](const std::function<bool()>& done, double seconds = 10.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            a.walkers.physics_step(1.0 / 60.0);
            b.walkers.physics_step(1.0 / 60.0);
            for (NetPeer* p : {&s, &ca, &cb}) p->tree.frame(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    // A's hero stands 12 m from the wreck, B 58.5 m off.
    a.world.hero_at = beside(12.0);
    pump([&] { return server.peers.size() == 2; });
    push_at(na, beside(12.0));
    push_at(nb, beside(58.5));
    auto placed = [&](Net& n, const glm::dvec3& at) {
        const auto it = server.peers.find(n.local_id());
        return it != server.peers.end() && glm::distance(glm::dvec3(it->second.pos), at) < 0.1;
    };
    pump([&] { return placed(na, beside(12.0)) && placed(nb, beside(58.5)); });
    ASSERT_TRUE(placed(nb, beside(58.5)));

    // A raises the crash's gunner and claims it: the server names A its
    // owner and B shows the same guard, standing, as a puppet.
    Robot* guard = a.walkers.make_robot(POST, POST, CRASH, true);
    ASSERT_TRUE(a.registry.claim_mob(*guard, GUARD, CrashGuards::KIND_GUNNER, Robot::GUNNER_HEALTH));
    pump([&] { return !guard->net_puppet && !b.walkers.robots().empty(); });
    ASSERT_FALSE(guard->net_puppet);
    ASSERT_EQ(b.walkers.robots().size(), 1u);
    Robot* puppet = b.walkers.robots()[0];
    EXPECT_TRUE(puppet->net_puppet);
    EXPECT_TRUE(puppet->has_blaster());
    ASSERT_EQ(server.mobs()->records().size(), 1u);
    EXPECT_EQ(server.mobs()->records().at({0, GUARD}).owner, na.local_id());
    EXPECT_EQ(server.mobs()->records().at({0, GUARD}).kind, CrashGuards::KIND_GUNNER);

    // It wakes, finds A's hero and fires; B's copy replays a harmless bolt.
    bool replayed = false;
    pump([&] {
        for (const RobotBolt& bolt : b.walkers.bolts()) replayed = replayed || bolt.harmless;
        return replayed;
    }, 15.0);
    EXPECT_GT(guard->shots(), 0);
    EXPECT_TRUE(replayed);
    EXPECT_TRUE(b.world.hero_hits.empty());
    EXPECT_EQ(puppet->state == Robot::AIM || puppet->state == Robot::STRAFE, true);

    // A bolt's blow on B, 58.5 m from where the server saw the gunner: farther
    // than a bolt flies, refused. From 40 m it reaches B.
    ASSERT_GT(glm::distance(beside(58.5), POST), MobNet::BOLT_REACH);
    na.ask_server("ask_mob_attack", {engine::NetValue(int64_t(nb.local_id())), engine::NetValue(12.0),
                                     engine::NetValue(glm::vec3(guard->position())), engine::NetValue(int64_t(0))});
    pump([] { return false; }, 0.5);
    EXPECT_TRUE(hurts.empty());
    guard->set_position(beside(18.5));
    a.world.hero_at = beside(18.5);
    pump([&] {
        return glm::distance(server.mobs()->records().at({0, GUARD}).pos, beside(18.5)) < 0.5;
    });
    na.ask_server("ask_mob_attack", {engine::NetValue(int64_t(nb.local_id())), engine::NetValue(12.0),
                                     engine::NetValue(glm::vec3(beside(18.5))), engine::NetValue(int64_t(0))});
    pump([&] { return !hurts.empty(); }, 2.0);
    ASSERT_EQ(hurts.size(), 1u);
    EXPECT_DOUBLE_EQ(hurts[0][0].as_real(), 12.0);
}
