// An alien between a dedicated server and two clients over real ENet on
// 127.0.0.1: the client that made it owns it and the other shows a puppet;
// its bite on the other client's player goes through the server; when the
// other player stands more than 4 m nearer it takes the alien over; a hit
// claimed from beyond reach is refused; the kill's loot falls on the
// killer's machine alone; and bad mob rows never make an alien.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "creatures/alien_pack.h"
#include "creatures/flat_life.h"
#include "engine/net/enet_transport.h"
#include "net/mob_net.h"
#include "net/net_catalog.h"
#include "enet_trio.h"
#include "world/mob_link.h"
#include "open_sky.h"

namespace {

// The client's online layer as the aliens reach it, with the other
// player's figure standing where that player last said it stood (a client
// without a World shows no figures of its own).
struct FigureNet final : ObjectNet {
    ObjectNet& net;
    glm::dvec3 hero{0.0};
    int other = 0;
    glm::dvec3 other_at{0.0};
    explicit FigureNet(Net& n) : net(n) {}
    bool objects_online() const override { return net.objects_online(); }
    bool objects_client() const override { return net.objects_client(); }
    int64_t new_prop_id() override { return net.new_prop_id(); }
    bool spawn_guarded(const glm::dvec3& p) const override { return net.spawn_guarded(p); }
    void ask_server(std::string_view name, engine::NetArray args) override { net.ask_server(name, std::move(args)); }
    std::optional<PlayerBody> nearest_body(const glm::dvec3& at) const override {
        if (other != 0 && glm::distance(other_at, at) < glm::distance(hero, at)) return PlayerBody{other_at, other};
        return PlayerBody{hero, 0};
    }
};

// A client's aliens on a small flat world, standing in for its World's
// creatures part.
struct ClientAliens final : MobLink {
    FlatLife world;
    FigureNet figures;
    MobRegistry registry;
    AlienPack pack{registry};
    explicit ClientAliens(Net& net) : figures(net) {
        pack.set_world(&world);
        registry.net = &figures;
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
    Alien* only() const { return pack.aliens().size() == 1 ? pack.aliens()[0] : nullptr; }
};

const glm::dvec3 NEST = FlatLife::ground(2008.5, 2008.5);

glm::dvec3 beside(double metres) {
    static const double COL = glm::length(FlatLife::ground(2009.5, 2008.5) - NEST);
    return FlatLife::ground(2008.5 + metres / COL, 2008.5);
}

}  // namespace

TEST(AlienEnet, one_owner_a_puppet_a_bite_through_the_server_a_hand_off_and_loot_for_the_killer_alone) {
    EnetTrio trio;
    ASSERT_TRUE(trio.start());
    NetPeer &s = trio.s, &ca = trio.ca, &cb = trio.cb;
    Net &server = *trio.server, &na = *trio.na, &nb = *trio.nb;
    // The test's own ground: the seed's terrain would stand in the sight lines.
    OpenSky sky;
    server.arms().set_sight_view(&sky);
    na.avatar_models = nb.avatar_models = false;
    ASSERT_TRUE(trio.join());
    ClientAliens a(na), b(nb);
    std::vector<engine::NetArgs> hurts;
    nb.rpc().set_handler(NetCatalog::NET, "mob_hurt", [&hurts](const engine::NetArgs& args) { hurts.push_back(args); });
    glm::dvec3 at_a = beside(20.0), at_b = beside(-30.0);
    auto pump = [&](const std::function<bool()>& done, double seconds = 10.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int n = 0;
        while (!done() && std::chrono::steady_clock::now() < end) {
            a.pack.physics_step(1.0 / 60.0);
            b.pack.physics_step(1.0 / 60.0);
            for (NetPeer* p : {&s, &ca, &cb}) p->tree.frame(1.0 / 60.0);
            // The players' clients report where they stand, as the hero's state rows do.
            if (++n % 6 == 0) push_at(na, at_a), push_at(nb, at_b);
            a.world.hero_at = a.figures.hero = at_a;
            b.world.hero_at = b.figures.hero = at_b;
            a.figures.other = nb.local_id(), a.figures.other_at = at_b;
            b.figures.other = na.local_id(), b.figures.other_at = at_a;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    pump([&] { return server.peers.size() == 2; });
    auto placed = [&](Net& n, const glm::dvec3& at) {
        const auto it = server.peers.find(n.local_id());
        return it != server.peers.end() && glm::distance(glm::dvec3(it->second.pos), at) < 0.1;
    };
    pump([&] { return placed(na, at_a) && placed(nb, at_b); });
    ASSERT_TRUE(placed(nb, at_b));

    // A's client makes a guardian at its nest: asleep, no one within 14 m.
    Alien* mine = a.pack.spawn_alien(int(AlienKind::GUARDIAN), NEST);
    ASSERT_NE(mine, nullptr);
    const int64_t id = mine->net_id;
    pump([&] { return !mine->net_puppet && b.only(); });
    ASSERT_FALSE(mine->net_puppet);
    Alien* puppet = b.only();
    ASSERT_NE(puppet, nullptr);
    EXPECT_TRUE(puppet->net_puppet);
    EXPECT_EQ(puppet->kind, AlienKind::GUARDIAN);
    const MobNet::Key key{0, id};
    EXPECT_EQ(server.mobs()->records().at(key).owner, na.local_id());
    EXPECT_EQ(server.mobs()->records().at(key).hp, 90);

    // B walks up to 5 m of the nest: A's guardian wakes for B's figure and
    // bites it; the bite reaches B through the server.
    at_b = beside(-5.0);
    pump([&] { return !hurts.empty(); }, 12.0);
    ASSERT_FALSE(hurts.empty()) << "no bite reached B";
    EXPECT_DOUBLE_EQ(hurts[0][0].as_real(), 15.0);
    EXPECT_EQ(hurts[0][2].as_int(), 0);
    EXPECT_TRUE(puppet->awake());

    // B stands far nearer than A: at the next hand-off B owns the guardian.
    pump([&] { return !puppet->net_puppet && mine->net_puppet; }, 5.0);
    EXPECT_FALSE(puppet->net_puppet);
    EXPECT_TRUE(mine->net_puppet);
    EXPECT_EQ(server.mobs()->records().at(key).owner, nb.local_id());

    // A strikes from 20 m, beyond reach: the server keeps the hit points.
    mine->take_damage(10, at_a);
    pump([] { return false; }, 0.4);
    EXPECT_EQ(server.mobs()->records().at(key).hp, 90);
    // B strikes it down: the loot falls on B's machine alone.
    for (int k = 0; k < 9; ++k) puppet->take_damage(10, at_b);
    pump([&] { return mine->mob_dead() && puppet->mob_dead(); }, 3.0);
    EXPECT_EQ(server.mobs()->records().count(key), 0u);
    EXPECT_TRUE(server.mobs()->dead_listed(0, id));
    EXPECT_TRUE(a.world.drops.empty());
    std::set<ItemId> loot;
    for (const auto& [pos, item] : b.world.drops) loot.insert(item);
    EXPECT_EQ(loot, (std::set<ItemId>{ItemIds::ARCHITECT_SHARD, ItemIds::AMBER_HEART}));

    // Rows no alien comes of: an unknown kind, a NaN place, another planet.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Bad {
        int64_t planet, kind;
        glm::dvec3 pos;
    };
    int64_t bad_id = 900;
    for (const Bad& row : {Bad{0, 99, beside(3.0)}, Bad{0, 3, glm::dvec3(nan, 0.0, 3000.0)}, Bad{2, 3, beside(3.0)},
                           Bad{0, -1, beside(3.0)}})
        server.send(nb.local_id(), "put_mob",
                    {engine::NetValue(row.planet), engine::NetValue(bad_id++), engine::NetValue(row.kind),
                     engine::NetValue(glm::vec3(row.pos)), engine::NetValue(int64_t(na.local_id()))});
    pump([] { return false; }, 0.5);
    for (const Alien* al : b.pack.aliens()) EXPECT_TRUE(al->mob_dead());
}
