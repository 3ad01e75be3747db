// The mob half of the online game between a dedicated server and two
// clients, each client with its own animals on a small flat world: claims
// of one chunk's hen, rows, the 2-s hand-off, a kill and the server's checks
// of what peers send. Once over the loopback transport with a fake clock,
// once over real ENet on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "creatures/animal_life.h"
#include "creatures/flat_life.h"
#include "engine/net/enet_transport.h"
#include "engine/render/node_3d.h"
#include "net/kit_ledger.h"
#include "net/mob_net.h"
#include "net/net_catalog.h"
#include "net_rig.h"
#include "world/mob_link.h"
#include "open_sky.h"

namespace {

// A client's animals standing in for its World's creatures part.
// Its flat world counts the hens' cries of pain.
struct CountingLife final : FlatLife {
    int cries = 0;
    void chicken_voice(const Chicken&, ChickenVoice v) override { cries += v == ChickenVoice::HURT; }
};

struct ClientAnimals final : MobLink {
    CountingLife world;
    AnimalLife life;
    explicit ClientAnimals(Net& net) {
        life.set_world(&world);
        life.set_world_seed(1337);
        life.net_mobs().net = &net;
        life.net_mobs().planet = [] { return 0; };
        net.mobs()->set_link(this);
    }
    int mob_planet() const override { return 0; }
    engine::NetDict collect_mob_states() override { return life.collect_mob_states(); }
    void apply_mob_sync(const engine::NetDict& b) override { life.net_mobs().apply_mob_sync(b); }
    void set_mob_owner(int64_t id, bool mine) override { life.net_mobs().set_mob_owner(id, mine); }
    void spawn_net_mob(int planet, int64_t id, int kind, const glm::dvec3& pos, bool mine) override {
        if (planet == 0) life.spawn_net_mob(id, kind, pos, mine);
    }
    void remove_net_mob(int64_t id) override { life.net_mobs().remove_net_mob(id); }
    void mob_killed(int64_t id) override { life.net_mobs().mob_killed(id); }
    void mob_knock(int64_t id, const glm::dvec3& from) override { life.net_mobs().mob_knock(id, from); }
    int meat() const {
        int n = 0;
        for (const auto& d : world.drops) n += d.second == ItemIds::RAW_CHICKEN;
        return n;
    }
};

const ChunkKey HEN_CHUNK{4, 125, 125};
const glm::dvec3 HEN_AT = FlatLife::ground(2008.5, 2008.5);
const int64_t HEN = chunk_mob_id(HEN_CHUNK, MOB_CHICKEN, 0);

glm::dvec3 beside(double metres) {
    // A point on the ground about `metres` from the hen along the face's i axis.
    static const double COL = glm::length(FlatLife::ground(2009.5, 2008.5) - HEN_AT);
    return FlatLife::ground(2008.5 + metres / COL, 2008.5);
}

void push_at(Net& n, const glm::dvec3& p) {
    n.send(engine::NetTransport::SERVER_ID, "push",
           {engine::NetValue(glm::vec3(p)), engine::NetValue(glm::vec3(0, 0, -1)), engine::NetValue(glm::vec3(p / glm::length(p))),
            engine::NetValue(0), engine::NetValue(0), engine::NetValue(0)});
}

// The whole story, on any rig that can pump frames until a condition holds.
template <class Frames>
void claim_hand_off_and_kill(Net& server, Net& na, Net& nb, Frames frames) {
    ClientAnimals a(na), b(nb);
    // Every frame the animals of both clients take their physics step too.
    auto pump = [&](const std::function<bool()>& done) {
        frames([&] {
            a.life.physics_step(1.0 / 60.0);
            b.life.physics_step(1.0 / 60.0);
            return done();
        });
    };
    push_at(na, beside(6.0));
    push_at(nb, beside(7.0));
    pump([&] { return server.peers.size() == 2 && server.peers.at(na.local_id()).planet &&
                      server.peers.at(nb.local_id()).planet; });

    // Both generate the chunk's hen in the same frame and both claim it.
    Chicken* ha = a.life.spawn_chicken(HEN_CHUNK, HEN_AT);
    Chicken* hb = b.life.spawn_chicken(HEN_CHUNK, HEN_AT);
    ASSERT_NE(ha, nullptr);
    ASSERT_NE(hb, nullptr);
    EXPECT_TRUE(ha->net_puppet && hb->net_puppet);  // until the server answers
    pump([&] { return ha->net_puppet != hb->net_puppet; });
    ASSERT_TRUE(server.mobs()->records().count({0, HEN}));
    // One owner, one puppet, and the server agrees on who owns it.
    ASSERT_NE(ha->net_puppet, hb->net_puppet);
    const bool a_owns = !ha->net_puppet;
    Net& owner_net = a_owns ? na : nb;
    Net& other_net = a_owns ? nb : na;
    Chicken* owned = a_owns ? ha : hb;
    Chicken* puppet = a_owns ? hb : ha;
    ClientAnimals& owner = a_owns ? a : b;
    ClientAnimals& other = a_owns ? b : a;
    EXPECT_EQ(server.mobs()->records().at({0, HEN}).owner, owner_net.local_id());

    // The puppet follows the owner's rows.
    owned->set_position(beside(1.0));
    pump([&] { return glm::length(puppet->position() - owned->position()) < 0.3; });
    EXPECT_LT(glm::length(puppet->position() - owned->position()), 0.3);

    // The other player walks up to the hen, 4.5 m nearer than the owner:
    // the next hand-off gives the hen to it.
    // Walked, not hopped: the server takes no longer step than a body can make.
    push_at(owner_net, beside(6.5));
    push_at(other_net, beside(4.5));
    pump([&] { return glm::length(glm::dvec3(server.peers.at(other_net.local_id()).pos) - beside(4.5)) < 0.1; });
    // A moment's walk before the next step: two steps of 2.5 m in one instant
    // are a run no body makes.
    int walked = 0;
    pump([&] { return ++walked >= 60; });
    push_at(other_net, beside(2.0));
    pump([&] { return !puppet->net_puppet && owned->net_puppet; });
    EXPECT_FALSE(puppet->net_puppet);
    EXPECT_TRUE(owned->net_puppet);
    EXPECT_EQ(server.mobs()->records().at({0, HEN}).owner, other_net.local_id());

    // The first owner, now watching a puppet, kills it: the loot is made on
    // the killer's client alone, the other copy dies without meat.
    owned->take_damage(10);
    pump([&] { return !a.life.net_mobs().find(HEN) && !b.life.net_mobs().find(HEN); });
    EXPECT_FALSE(server.mobs()->records().count({0, HEN}));
    EXPECT_TRUE(server.mobs()->dead_listed(0, HEN));
    EXPECT_TRUE(ha->dead());
    EXPECT_TRUE(hb->dead());
    EXPECT_GE(owner.meat(), 1);
    EXPECT_EQ(other.meat(), 0);
}

}  // namespace

TEST(MobNet, two_clients_claim_one_hen_hand_it_over_and_only_the_killer_gets_the_loot) {
    NetRig rig;
    Net& server = *rig.start_server().net;
    Net& na = *rig.join("a", "Аня").net;
    Net& nb = *rig.join("b", "Боря").net;
    claim_hand_off_and_kill(server, na, nb, [&](const std::function<bool()>& done) {
        for (int k = 0; k < 60 * 5 && !done(); ++k) rig.frame();
    });
}

TEST(MobNet, over_enet_on_the_loopback_address) {
    TestDir dir;
    int port = 0;
    auto config = [&](const std::string& who, std::vector<std::string> args) {
        Net::Config c;
        c.args = std::move(args);
        c.listen = [&port](int) -> std::unique_ptr<engine::NetTransport> {
            auto t = engine::EnetTransport::listen_on("127.0.0.1", 0, Net::MAX_PLAYERS);
            if (t) port = t->bound_port();
            return t;
        };
        c.user_dir = dir.path / who;
        std::filesystem::create_directories(c.user_dir);
        c.make_blocks = &JournalBlockView::make;
        c.rig_placement = true;
        return c;
    };
    NetPeer s, ca, cb;
    Net& server = *static_cast<Net*>(s.tree.root()->add_child(
        std::make_unique<Net>(config("server", {"--server", "--world=" + (dir.path / "w.json").string()}))));
    ASSERT_GT(port, 0);
    Net& na = *static_cast<Net*>(ca.tree.root()->add_child(std::make_unique<Net>(config("a", {}))));
    Net& nb = *static_cast<Net*>(cb.tree.root()->add_child(std::make_unique<Net>(config("b", {}))));
    ASSERT_TRUE(na.join("127.0.0.1", port, "Аня"));
    ASSERT_TRUE(nb.join("127.0.0.1", port, "Боря"));
    auto pump = [&](const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (!done() && std::chrono::steady_clock::now() < end) {
            for (NetPeer* p : {&s, &ca, &cb}) p->tree.frame(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    pump([&] { return server.peers.size() == 2; });
    ASSERT_EQ(server.peers.size(), 2u);
    claim_hand_off_and_kill(server, na, nb, pump);
}

TEST(MobNet, the_server_checks_what_peers_send) {
    NetRig rig;
    Net& server = *rig.start_server().net;
    // The test's own ground: the seed's terrain would stand in the sight lines.
    OpenSky sky;
    server.arms().set_sight_view(&sky);
    Net& na = *rig.join("a", "Аня").net;
    Net& nb = *rig.join("b", "Боря").net;
    ClientAnimals a(na), b(nb);
    push_at(na, beside(2.0));
    push_at(nb, beside(60.0));
    rig.run(0.3);
    Chicken* hen = a.life.spawn_chicken(HEN_CHUNK, HEN_AT);
    ASSERT_NE(hen, nullptr);
    rig.run(0.3);
    MobNet& mobs = *server.mobs();
    ASSERT_TRUE(mobs.records().count({0, HEN}));
    const int hp = mobs.records().at({0, HEN}).hp;
    const size_t flock = mobs.records().size();  // the hen and her flock

    using engine::NetValue;
    const glm::vec3 p(HEN_AT);
    const glm::vec3 far(glm::normalize(HEN_AT + glm::dvec3(600.0, 0.0, 0.0)) * glm::length(HEN_AT));
    struct Ask {
        const char* what;
        Net* from;
        const char* name;
        engine::NetArgs args;
    };
    const Ask refused[] = {
        {"a claim of a kind beyond 17", &na, "ask_mob_claim", {NetValue(0), NetValue(77), NetValue(18), NetValue(p), NetValue(3)}},
        {"a claim of a negative id", &na, "ask_mob_claim", {NetValue(0), NetValue(-5), NetValue(0), NetValue(p), NetValue(3)}},
        {"a claim on planet 9", &na, "ask_mob_claim", {NetValue(0 + 9), NetValue(78), NetValue(0), NetValue(p), NetValue(3)}},
        {"a claim on a planet the claimer is not on", &na, "ask_mob_claim",
         {NetValue(1), NetValue(79), NetValue(3), NetValue(p), NetValue(30)}},
        {"a claim 600 m from the claimer", &na, "ask_mob_claim",
         {NetValue(0), NetValue(80), NetValue(3), NetValue(far), NetValue(30)}},
        {"a hit from 60 m", &nb, "ask_mob_hit", {NetValue(0), NetValue(HEN), NetValue(1)}},
        {"a hit of nothing", &na, "ask_mob_hit", {NetValue(0), NetValue(HEN), NetValue(0)}},
        {"a hit on another planet's id", &na, "ask_mob_hit", {NetValue(1), NetValue(HEN), NetValue(1)}},
        {"a release by a peer that does not own it", &nb, "ask_mob_free", {NetValue(0), NetValue(HEN)}},
    };
    for (const Ask& ask : refused) {
        ask.from->send(engine::NetTransport::SERVER_ID, ask.name, ask.args);
        rig.run(0.1);
        EXPECT_TRUE(mobs.records().count({0, HEN})) << ask.what;
        EXPECT_EQ(mobs.records().at({0, HEN}).hp, hp) << ask.what;
        EXPECT_EQ(mobs.records().size(), flock) << ask.what;
    }

    // A row that is not a row is skipped, a good one moves the record.
    engine::NetDict bad;
    bad.set(NetValue(HEN), NetValue(engine::NetArray{NetValue(glm::vec3(1e9f)), NetValue(p), NetValue(p), NetValue(0)}));
    bad.set(NetValue("x"), NetValue(engine::NetArray{NetValue(p), NetValue(p), NetValue(p), NetValue(0)}));
    na.send(engine::NetTransport::SERVER_ID, "push_mob", {NetValue(bad)});
    rig.run(0.1);
    EXPECT_LT(glm::length(mobs.records().at({0, HEN}).pos - HEN_AT), 1.0);

    // A shot from 60 m of a charged rifle carries (its scope's range is
    // 110 m): the weak hen dies of it.
    KitLedger::grant(*server.world.accounts.find(server.peers.at(nb.local_id()).acc), ItemIds::RIFLE, 1);
    KitLedger::grant(*server.world.accounts.find(server.peers.at(nb.local_id()).acc), ItemIds::ENERGY_CELL, 1);
    nb.send(engine::NetTransport::SERVER_ID, "ask_mob_shot", {NetValue(0), NetValue(HEN), NetValue(500)});
    rig.run(0.2);
    EXPECT_FALSE(mobs.records().count({0, HEN}));
    // Dead-listed: a new claim of the id is answered by its removal until 1200 s pass.
    auto sweep = [&] {
        for (int k = 0; k < 200; ++k) b.life.physics_step(1.0 / 60.0);  // the dead copy is freed
    };
    sweep();
    Chicken* again = b.life.spawn_chicken(HEN_CHUNK, HEN_AT);
    ASSERT_NE(again, nullptr);
    rig.run(0.3);
    EXPECT_FALSE(b.life.net_mobs().find(HEN));
    EXPECT_TRUE(again->dead());
    EXPECT_FALSE(mobs.records().count({0, HEN}));
    rig.t += MobNet::MOB_RESPAWN;
    sweep();
    ASSERT_NE(b.life.spawn_chicken(HEN_CHUNK, HEN_AT), nullptr);
    rig.run(0.3);
    EXPECT_TRUE(mobs.records().count({0, HEN}));
    EXPECT_EQ(mobs.records().at({0, HEN}).owner, nb.local_id());
}

TEST(MobNet, rows_go_to_each_peer_for_its_own_planet_only) {
    NetRig rig;
    Net& server = *rig.start_server().net;
    Net& na = *rig.join("a", "Аня").net;
    Net& nb = *rig.join("b", "Боря").net;
    ClientAnimals a(na), b(nb);
    push_at(na, beside(2.0));
    // B stands on planet 1 where the same id names another creature.
    nb.send(engine::NetTransport::SERVER_ID, "ask_world", {engine::NetValue(1)});
    nb.send(engine::NetTransport::SERVER_ID, "push",
            {engine::NetValue(glm::vec3(beside(2.0))), engine::NetValue(glm::vec3(0, 0, -1)),
             engine::NetValue(glm::vec3(0, 1, 0)), engine::NetValue(0), engine::NetValue(0), engine::NetValue(1)});
    rig.run(0.3);
    Chicken* hen = a.life.spawn_chicken(HEN_CHUNK, HEN_AT);
    ASSERT_NE(hen, nullptr);
    rig.run(0.3);
    // B holds a puppet under the same id (its stand-in planet takes the announcement).
    Chicken* other = b.life.chicken_by_id(HEN);
    ASSERT_NE(other, nullptr);
    const glm::dvec3 stays = other->position();
    hen->set_position(beside(3.0));
    rig.run(1.0);
    EXPECT_LT(glm::length(other->position() - stays), 1e-6);
    EXPECT_EQ(server.mobs()->records().at({0, HEN}).owner, na.local_id());
}

TEST(MobNet, another_players_hit_knocks_the_owners_copy) {
    NetRig rig;
    Net& server = *rig.start_server().net;
    Net& na = *rig.join("a", "Аня").net;
    Net& nb = *rig.join("b", "Боря").net;
    ClientAnimals a(na), b(nb);
    push_at(na, beside(3.0));
    push_at(nb, beside(4.0));
    rig.run(0.3);
    Chicken* hen = a.life.spawn_chicken(HEN_CHUNK, HEN_AT);
    ASSERT_NE(hen, nullptr);
    rig.run(0.3);
    Chicken* copy = b.life.chicken_by_id(HEN);
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->net_puppet);
    const int hp = server.mobs()->records().at({0, HEN}).hp;
    copy->take_damage(1);
    EXPECT_EQ(b.world.cries, 1);  // the hitter's own feedback at once
    rig.run(0.2);
    EXPECT_EQ(server.mobs()->records().at({0, HEN}).hp, hp - 1);
    EXPECT_EQ(a.world.cries, 1);  // the knock lands in the owner's simulation
    // The owner's own hit needs no knock.
    hen->take_damage(1);
    rig.run(0.2);
    EXPECT_EQ(a.world.cries, 2);
    EXPECT_EQ(b.world.cries, 1);
}

TEST(MobNet, a_kill_credits_the_killers_gain_pool_by_its_kind) {
    NetRig rig;
    Net& server = *rig.start_server().net;
    Net& na = *rig.join("a", "Аня").net;
    ClientAnimals a(na);
    push_at(na, beside(2.0));
    rig.run(0.3);
    const auto gain = [&] {
        const engine::Json* rec = server.world.accounts.find(server.peers.at(na.local_id()).acc);
        return rec && rec->contains("gain") ? (*rec)["gain"].get<double>() : 0.0;
    };
    Wolf* wolf = a.life.spawn_wolf(beside(1.0));
    const int64_t WOLF = 5151;
    ASSERT_TRUE(a.life.net_mobs().claim_mob(*wolf, WOLF, MOB_WOLF, Wolf::MAX_HEALTH));
    ASSERT_NE(a.life.spawn_chicken(HEN_CHUNK, HEN_AT), nullptr);
    // Known alive a while: a kill the moment a mob is claimed earns nothing.
    rig.run(MobNet::KNOWN_ALIVE + 0.3);
    struct Case {
        const char* what;
        int64_t id;
        double credit;
    };
    const Case cases[] = {
        {"a hen", HEN, 6.0},
        {"a wolf", WOLF, 8.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(server.mobs()->records().count({0, c.id}));
        const double before = gain();
        // A blow that leaves it alive credits nothing.
        na.send(engine::NetTransport::SERVER_ID, "ask_mob_hit", {engine::NetValue(0), engine::NetValue(c.id), engine::NetValue(1)});
        rig.run(0.1);
        EXPECT_DOUBLE_EQ(gain(), before);
        na.send(engine::NetTransport::SERVER_ID, "ask_mob_hit", {engine::NetValue(0), engine::NetValue(c.id), engine::NetValue(50)});
        rig.run(0.1);
        EXPECT_FALSE(server.mobs()->records().count({0, c.id}));
        EXPECT_DOUBLE_EQ(gain(), before + c.credit);
    }
}

TEST(MobNet, an_angry_wolf_owned_here_bites_the_nearer_other_player_through_the_server) {
    NetRig rig;
    rig.start_server();
    NetPeer& pa = rig.join("a", "Аня");
    NetPeer& pb = rig.join("b", "Боря");
    Net& na = *pa.net;
    Net& nb = *pb.net;
    // A's game scene, where B's figure stands.
    auto scene = std::make_unique<engine::Node>("Game");
    scene->make_child<engine::Node3D>("World");
    pa.tree.set_current_scene(std::move(scene));
    na.avatar_models = false;
    ClientAnimals a(na);
    // B's client records the blows that reach it.
    std::vector<engine::NetArgs> hurts;
    nb.rpc().set_handler(NetCatalog::NET, "mob_hurt", [&hurts](const engine::NetArgs& args) { hurts.push_back(args); });
    // Claimed as the World claims it: the server knows where its wolf is.
    Wolf* wolf = a.life.spawn_wolf(HEN_AT);
    ASSERT_TRUE(a.life.net_mobs().claim_mob(*wolf, 5151, MOB_WOLF, Wolf::MAX_HEALTH));
    // A's hero stands 20 m off, B 5 m: the wolf goes for B.
    a.world.hero_at = beside(20.0);
    push_at(na, beside(20.0));
    push_at(nb, beside(5.0));
    rig.run(0.3);
    ASSERT_NE(na.figures().avatar(nb.local_id()), nullptr);
    wolf->hurt_feedback(beside(5.0));
    for (int k = 0; k < 60 * 3 && hurts.empty(); ++k) {
        a.life.physics_step(1.0 / 60.0);
        rig.frame();
    }
    ASSERT_EQ(hurts.size(), 1u);
    EXPECT_DOUBLE_EQ(hurts[0][0].as_real(), Wolf::BITE_DAMAGE);
    EXPECT_LT(glm::length(glm::dvec3(hurts[0][1].as_vector()) - beside(5.0)), Wolf::BITE_RANGE + 0.1);
    EXPECT_TRUE(a.world.hero_hits.empty());
}

// A hostile peer claims and kills made-up mobs without end: the dead list
// forgets a hen once it may live again, and never holds more than its cap.
TEST(MobNet, the_dead_list_forgets_the_respawned_and_stays_within_its_cap) {
    NetRig rig;
    Net& server = *rig.start_server().net;
    Net& na = *rig.join("a", "Аня").net;
    push_at(na, beside(2.0));
    rig.run(0.3);
    using engine::NetValue;
    const auto kill = [&](int64_t id, int kind) {
        na.send(engine::NetTransport::SERVER_ID, "ask_mob_claim",
                {NetValue(0), NetValue(id), NetValue(kind), NetValue(glm::vec3(beside(1.0))), NetValue(3)});
        na.send(engine::NetTransport::SERVER_ID, "ask_mob_hit", {NetValue(0), NetValue(id), NetValue(MobNet::HIT_MAX)});
    };
    const int64_t many = int64_t(MobNet::DEAD_MAX) + 500;
    for (int64_t id = 1; id <= many; ++id) {
        kill(1000000 + id, 3);  // a kind that is dead for good
        // Paced within the server's budget of requests a second, so every
        // kill is taken.
        if (id % 100 == 0) rig.run(1.05);
    }
    rig.run(2.5);  // a hand-off
    EXPECT_LE(server.mobs()->dead_count(), MobNet::DEAD_MAX);
    EXPECT_TRUE(server.mobs()->dead_listed(0, 1000000 + many));  // the newest stay
    EXPECT_FALSE(server.mobs()->dead_listed(0, 1000001));        // the oldest go first
    // A hen's respawn time comes: the next hand-off forgets it.
    kill(HEN, MOB_CHICKEN);
    rig.run(0.1);
    ASSERT_TRUE(server.mobs()->dead_listed(0, HEN));
    rig.t += MobNet::MOB_RESPAWN;
    rig.run(2.5);
    EXPECT_FALSE(server.mobs()->dead_listed(0, HEN));
}

// A spear's blow is taken only from a Kvarra the sender drives, where the
// server saw it, at a player no farther than a spear reaches from there; a
// worm's bite only within its reach of the server's record of the worm.
TEST(MobNet, a_spear_or_a_worms_bite_claimed_on_another_player_is_judged_by_the_servers_record_of_the_thrower) {
    struct Case {
        const char* what;
        int kind;      // what A drives where the blow says it came from (-1: nothing)
        int effect;    // 2: a spear's
        double prey;   // B's distance from that spot
        bool passes;
    };
    const Case cases[] = {
        {"a Kvarra's spear at 20 m", MobNet::MOB_KVARRA, 2, 20.0, true},
        {"a spear with no Kvarra there", -1, 2, 20.0, false},
        {"a Kvarra's spear at 45 m", MobNet::MOB_KVARRA, 2, 45.0, false},
        {"a worm's bite at 3 m", MobNet::MOB_SAND_WORM, 0, 3.0, true},
        {"a worm's bite at 20 m", MobNet::MOB_SAND_WORM, 0, 20.0, false},
    };
    using engine::NetValue;
    int64_t id = 88000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetRig rig;
        rig.start_server();
        Net& na = *rig.join("a", "Аня").net;
        Net& nb = *rig.join("b", "Боря").net;
        std::vector<engine::NetArgs> hurts;
        nb.rpc().set_handler(NetCatalog::NET, "mob_hurt", [&hurts](const engine::NetArgs& a) { hurts.push_back(a); });
        push_at(na, beside(1.0));
        push_at(nb, beside(1.0 + c.prey));
        rig.run(0.3);
        if (c.kind >= 0) {
            na.send(engine::NetTransport::SERVER_ID, "ask_mob_claim",
                    {NetValue(0), NetValue(++id), NetValue(c.kind), NetValue(glm::vec3(beside(0.0))), NetValue(22)});
        }
        rig.run(0.3);
        na.send(engine::NetTransport::SERVER_ID, "ask_mob_attack",
                {NetValue(int64_t(nb.local_id())), NetValue(9.0), NetValue(glm::vec3(beside(0.0))), NetValue(int64_t(c.effect))});
        rig.run(0.3);
        ASSERT_EQ(hurts.size(), c.passes ? 1u : 0u);
        if (c.passes) {
            EXPECT_EQ(hurts[0][2].as_int(), c.effect);
        }
    }
}
