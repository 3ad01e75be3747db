// A Kvarra warrior between a dedicated server and two clients over real ENet
// on 127.0.0.1: one client claims and drives it, the other shows it as a
// puppet; its spear, thrown on the owner's client at the other player,
// strikes that player through the server as a spear's blow, and the other
// client replays the throw with a harmless spear.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "creatures/alien_pack.h"
#include "creatures/flat_life.h"
#include "creatures/kvarra.h"
#include "engine/net/enet_transport.h"
#include "engine/render/node_3d.h"
#include "net/mob_net.h"
#include "net/net_catalog.h"
#include "enet_trio.h"
#include "world/mob_link.h"

namespace {

// Every other player stands where the test last put it.
struct Field final : FlatLife {
    std::map<int, glm::dvec3> players;
    std::optional<glm::dvec3> player_body(int peer) const override {
        if (peer == 0) return hero_at;
        const auto it = players.find(peer);
        return it == players.end() ? std::nullopt : std::optional<glm::dvec3>(it->second);
    }
};

struct ClientAliens final : MobLink {
    Field world;
    MobRegistry registry;
    AlienPack pack{registry};
    explicit ClientAliens(Net& net) {
        pack.set_world(&world);
        registry.net = &net;
        registry.planet = [] { return 0; };
        net.mobs()->set_link(this);
    }
    int mob_planet() const override { return 0; }
    engine::NetDict collect_mob_states() override { return registry.collect_mob_states(); }
    void apply_mob_sync(const engine::NetDict& b) override { registry.apply_mob_sync(b); }
    void set_mob_owner(int64_t id, bool mine) override { registry.set_mob_owner(id, mine); }
    void spawn_net_mob(int planet, int64_t id, int kind, const glm::dvec3& pos, bool mine) override {
        if (planet == 0) pack.spawn_net_alien(id, kind, pos, mine);
    }
    void remove_net_mob(int64_t id) override { registry.remove_net_mob(id); }
    void mob_killed(int64_t id) override { registry.mob_killed(id); }
    void mob_knock(int64_t id, const glm::dvec3& from) override { registry.mob_knock(id, from); }
};

// Well out of the landing point's protected square.
const glm::dvec3 CAMP = FlatLife::ground(2060.5, 2008.5);

glm::dvec3 beside(double metres) {
    static const double COL = glm::length(FlatLife::ground(2061.5, 2008.5) - CAMP);
    return FlatLife::ground(2060.5 + metres / COL, 2008.5);
}

}  // namespace

TEST(KvarraEnet, one_owner_a_puppet_replaying_its_throws_and_its_spear_striking_the_other_player_through_the_server) {
    EnetTrio trio;
    ASSERT_TRUE(trio.start());
    NetPeer &s = trio.s, &ca = trio.ca, &cb = trio.cb;
    Net &server = *trio.server, &na = *trio.na, &nb = *trio.nb;
    ASSERT_TRUE(trio.join());
    // Each client's game scene, where the other player's figure stands.
    for (NetPeer* p : {&ca, &cb}) {
        auto scene = std::make_unique<engine::Node>("Game");
        scene->make_child<engine::Node3D>("World");
        p->tree.set_current_scene(std::move(scene));
    }
    na.avatar_models = false;
    nb.avatar_models = false;
    ClientAliens a(na), b(nb);
    std::vector<engine::NetArgs> hurts;
    nb.rpc().set_handler(NetCatalog::NET, "mob_hurt", [&hurts](const engine::NetArgs& args) { hurts.push_back(args); });
    auto pump = [&](const std::function<bool()>& done, double seconds = 10.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            a.pack.physics_step(1.0 / 60.0);
            b.pack.physics_step(1.0 / 60.0);
            for (NetPeer* p : {&s, &ca, &cb}) p->tree.frame(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    // A stands 40 m off, B 12 m from the warrior: B is its prey.
    a.world.hero_at = beside(40.0);
    b.world.hero_at = beside(12.0);
    pump([&] { return server.peers.size() == 2; });
    push_at(na, beside(40.0));
    push_at(nb, beside(12.0));
    auto placed = [&](Net& n, const glm::dvec3& at) {
        const auto it = server.peers.find(n.local_id());
        return it != server.peers.end() && glm::distance(glm::dvec3(it->second.pos), at) < 0.1;
    };
    pump([&] {
        return placed(na, beside(40.0)) && placed(nb, beside(12.0)) && na.figures().avatar(nb.local_id()) && nb.figures().avatar(na.local_id());
    });
    ASSERT_TRUE(placed(nb, beside(12.0)));
    a.world.players[nb.local_id()] = beside(12.0);

    Alien* k = a.pack.spawn_alien_as(int(AlienKind::KVARRA), CAMP, -1);
    ASSERT_NE(k, nullptr);
    pump([&] { return !k->net_puppet && !b.pack.aliens().empty(); });
    ASSERT_FALSE(k->net_puppet);
    ASSERT_EQ(b.pack.aliens().size(), 1u);
    Alien* puppet = b.pack.aliens()[0];
    EXPECT_TRUE(puppet->net_puppet);
    EXPECT_EQ(puppet->kind, AlienKind::KVARRA);
    EXPECT_EQ(server.mobs()->records().at({0, k->net_id}).owner, na.local_id());

    // It throws at B: the owner's spear strikes through the server as a
    // spear's blow, and B's client replays the throw harmlessly.
    bool replayed = false;
    pump([&] {
        for (const KvarraSpear& sp : b.pack.spears()) replayed = replayed || sp.harmless;
        return !hurts.empty() && replayed;
    }, 15.0);
    ASSERT_EQ(hurts.size(), 1u);
    EXPECT_DOUBLE_EQ(hurts[0][0].as_real(), KvarraSpear::DAMAGE);
    EXPECT_EQ(hurts[0][2].as_int(), ZombieHost::EFFECT_SPEAR);
    EXPECT_TRUE(replayed);
    EXPECT_TRUE(b.world.hero_hits.empty());
    EXPECT_TRUE(a.world.hero_hits.empty());
}
