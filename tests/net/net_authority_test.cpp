// A hostile client on the loopback rig: every field of its requests legal,
// only its claims false (where it stands, on which planet, what it may
// touch). The server judges each against its own record of the sender.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "../player/hero_scene.h"
#include "items/gear_rules.h"
#include "world/item_ids.h"
#include "net/kit_ledger.h"
#include "net/block_view.h"
#include "net/net_catalog.h"
#include "net/server_ships.h"
#include "net_inbox.h"
#include "net_rig.h"
#include "planet/geom.h"
#include "planet/land_claims.h"
#include "planet/vox.h"
#include "sky/sky_clock.h"
#include "open_sky.h"
#include "net_test_seam.h"

using engine::Json;
using engine::NetArgs;
using engine::NetArray;
using engine::NetDict;
using engine::NetInt32s;
using engine::NetValue;

namespace {

constexpr int SERVER = engine::NetTransport::SERVER_ID;

constexpr const char* ANSWERS[] = {"claim_denied", "put_block", "put_prop", "take_prop", "put_prop_state",
                                   "cracked_add", "chest_state", "chest_taken", "mob_hurt", "pvp_hurt",
                                   "z3_put_back"};

const GridCell HOME{Geom::FACE_PX, 1000, 1000, 64};
glm::dvec3 centre(const GridCell& c) { return Geom::block_center(c.face, c.i, c.j, c.y); }
glm::dvec3 up_at(const glm::dvec3& p) { return glm::normalize(p); }
glm::dvec3 east_at(const glm::dvec3& p) { return glm::normalize(glm::cross(glm::dvec3(0.0, 1.0, 0.0), up_at(p))); }
// A point `metres` east of `p` over the ground, at p's height.
glm::dvec3 east_of(const glm::dvec3& p, double metres) {
    return glm::normalize(p + east_at(p) * metres) * glm::length(p);
}

const glm::dvec3 BASE = centre(HOME) + up_at(centre(HOME)) * 1.0;
const glm::dvec3 FAR = east_of(BASE, 1020.0);

struct Peer {
    NetPeer* peer = nullptr;
    Inbox inbox;
    int id() const { return peer->net->local_id(); }
};

struct Hostile : ::testing::Test {
    NetRig rig;
    Net* srv = nullptr;
    Peer v, h;  // the victim and the hostile client

    void SetUp() override {
        srv = rig.start_server().net;
        v.peer = &rig.join("v", "Вера");
        h.peer = &rig.join("h", "Хан");
        for (Peer* p : {&v, &h})
            for (const char* m : ANSWERS)
                p->peer->net->rpc().set_handler("Net", m, [p, m](const NetArgs& a) { p->inbox.got.emplace_back(m, a); });
        go_to(rig, *v.peer, BASE);
        go_to(rig, *h.peer, FAR);
    }
    int64_t acc(const Peer& p) const { return srv->peers.at(p.id()).acc; }

    static NetArgs push_args(const glm::dvec3& at, int planet = 0) {
        return {NetValue(glm::vec3(at)), NetValue(glm::vec3(0, 0, -1)), NetValue(glm::vec3(up_at(at))), NetValue(0),
                NetValue(0), NetValue(planet)};
    }
    void ask(Peer& p, std::string_view name, NetArgs args, double wait = 0.05) {
        p.peer->net->send(SERVER, name, std::move(args));
        rig.run(wait);
    }
    // The hop: one push beside the target, the request, one push back, all
    // in one frame.
    void hop(Peer& p, const glm::dvec3& beside, std::string_view name, NetArgs args, const glm::dvec3& back) {
        Net& n = *p.peer->net;
        n.send(SERVER, "push", push_args(beside));
        n.send(SERVER, name, std::move(args));
        n.send(SERVER, "push", push_args(back));
        rig.run(0.05);
    }
    static NetArray row_at(int item, const glm::dvec3& at) {
        const glm::dvec3 e = east_at(at), u = up_at(at);
        NetArray r = {NetValue(item), NetValue(at.x), NetValue(at.y), NetValue(at.z), NetValue(e.x), NetValue(e.y),
                      NetValue(e.z), NetValue(u.x), NetValue(u.y), NetValue(u.z)};
        while (r.size() < 21) r.emplace_back(0);
        return r;
    }
    // What the server's copy of a bag holds: every put and placed prop comes
    // out of it.
    void hold(Peer& p, int64_t item, int64_t n) { KitLedger::grant(*srv->world.accounts.find(acc(p)), item, n); }
    int64_t place(Peer& p, int item, const glm::dvec3& at, int counter) {
        hold(p, item, 1);
        const int64_t id = int64_t(p.id()) * 1000000 + counter;
        ask(p, "ask_prop", {NetValue(0), NetValue(id), NetValue(row_at(item, at))});
        return id;
    }
    // A prop of the victim's straight into the server's tables, on any planet.
    int64_t store(int planet, int item, const glm::dvec3& at, int counter) {
        const int64_t id = int64_t(v.id()) * 1000000 + counter;
        Json row = Json::array();
        for (const NetValue& x : row_at(item, at)) row.push_back(x.is(engine::NetKind::Int) ? double(x.as_int()) : x.as_real());
        row.push_back(double(acc(v)));
        srv->world.props[planet][id] = row;
        srv->claims.prop_put(planet, id, row);
        return id;
    }
    int64_t held(int planet, int64_t id, int64_t item) { return srv->world.bio[planet][id][item]; }
};

}  // namespace

TEST_F(Hostile, a_hop_beside_the_target_and_back_reaches_nothing) {
    // The victim's safe claims its base; a chest stands outside the claim,
    // open to anyone who walks up to it.
    const int64_t safe = place(v, ItemIds::SAFE, BASE, 1);
    const glm::dvec3 yard = east_of(BASE, Net::CLAIM_SIDE * 1.5);
    go_to(rig, *v.peer, yard);
    const int64_t chest = place(v, ItemIds::CHEST, yard, 2);
    hold(v, ItemIds::APPLE, 40);
    ask(v, "ask_chest_put", {NetValue(0), NetValue(chest), NetValue(ItemIds::APPLE), NetValue(40)});
    ASSERT_EQ(held(0, chest, ItemIds::APPLE), 40);
    ASSERT_EQ(srv->claims.size(), 1u);

    struct Case {
        const char* what;
        glm::dvec3 beside;
        std::string name;
        NetArgs args;
        std::function<bool()> changed;
    };
    const Case cases[] = {
        {"cracking the safe", BASE, "ask_safe_touch", {NetValue(0), NetValue(safe)},
         [&] { return !srv->world.cracked[acc(v)].empty(); }},
        {"emptying the chest", yard, "ask_chest_take", {NetValue(0), NetValue(chest), NetValue(ItemIds::APPLE), NetValue(40)},
         [&] { return held(0, chest, ItemIds::APPLE) != 40; }},
        {"breaking the safe", BASE, "ask_prop_gone", {NetValue(0), NetValue(safe)},
         [&] { return !srv->world.props[0].count(safe); }},
    };
    for (const Case& k : cases) {
        h.inbox.clear();
        hop(h, k.beside + up_at(k.beside) * 0.5, k.name, k.args, FAR);
        EXPECT_FALSE(k.changed()) << k.what;
        ASSERT_NE(srv->peer_place(h.id()), nullptr);
        EXPECT_LT(glm::distance(srv->peer_place(h.id())->pos, FAR), 1.0) << k.what;
    }
    // A put needs reach too: 9800 apples into the chest from a kilometre
    // away come back to the sender.
    h.inbox.clear();
    ask(h, "ask_chest_put", {NetValue(0), NetValue(chest), NetValue(ItemIds::APPLE), NetValue(9800)});
    EXPECT_EQ(held(0, chest, ItemIds::APPLE), 40);
    ASSERT_EQ(h.inbox.count("chest_taken"), 1);
    EXPECT_EQ((*h.inbox.last("chest_taken"))[3].as_int(), 9800);
}

TEST_F(Hostile, a_push_naming_another_planet_acts_nowhere_and_a_sender_that_insists_is_put_back) {
    // A chest of the victim's on planet 2 with the hostile's push beside it,
    // but the hostile never flew there.
    const glm::dvec3 spot = BASE;
    const int64_t chest = store(2, ItemIds::CHEST, spot, 7);
    srv->world.bio[2][chest][ItemIds::APPLE] = 30;
    h.peer->net->send(SERVER, "push", push_args(spot, 2));
    ask(h, "ask_chest_take", {NetValue(2), NetValue(chest), NetValue(ItemIds::APPLE), NetValue(30)});
    EXPECT_EQ(held(2, chest, ItemIds::APPLE), 30);
    EXPECT_EQ(srv->peer_place(h.id())->planet, 0);
    EXPECT_EQ(srv->peers.at(h.id()).planet.value_or(0), 0);

    // Saying it stands beside the base over and over puts it back where the
    // server has it, and its figure never moved for the others.
    h.inbox.clear();
    for (int k = 0; k < 15; ++k) {
        h.peer->net->send(SERVER, "push", push_args(BASE));
        rig.run(1.0 / 15.0);
    }
    ASSERT_GE(h.inbox.count("z3_put_back"), 1);
    const NetArgs& back = *h.inbox.last("z3_put_back");
    EXPECT_EQ(back[0].as_int(), 0);
    EXPECT_LT(glm::distance(glm::dvec3(back[1].as_vector()), FAR), 1.0);
    EXPECT_LT(glm::distance(glm::dvec3(v.peer->net->peers.at(h.id()).pos), FAR), 1.0);
}

TEST_F(Hostile, a_safe_stands_on_ground_and_a_parked_ship_does_not_seal_a_base) {
    const int64_t safe = place(v, ItemIds::SAFE, BASE, 1);
    ASSERT_TRUE(srv->world.props[0].count(safe));
    // Beside the claim, 200 m up: the hostile climbs there as fast as the
    // server lets a body rise, and the safe still stands on nothing.
    const glm::dvec3 beside = east_of(BASE, Net::CLAIM_SIDE * 0.9);
    const glm::dvec3 sky = beside + up_at(beside) * 200.0;
    go_to(rig, *h.peer, beside);
    go_to(rig, *h.peer, sky);
    ASSERT_LT(glm::distance(srv->peer_place(h.id())->pos, sky), 1.0);
    h.inbox.clear();
    const int64_t floating = place(h, ItemIds::SAFE, sky, 3);
    EXPECT_FALSE(srv->world.props[0].count(floating));
    EXPECT_EQ(h.inbox.count("take_prop"), 1);
    EXPECT_EQ(h.inbox.denial(), "Здесь не на что поставить");
    // On the ground it would still reach into the claim: two claims close a
    // point to both owners, so the base's owner would lose that strip.
    go_to(rig, *h.peer, beside);
    const int64_t reaching = place(h, ItemIds::SAFE, beside, 4);
    EXPECT_FALSE(srv->world.props[0].count(reaching));
    EXPECT_EQ(h.inbox.denial(), "Участок сейфа зашёл бы на участок игрока " + srv->nick_of(acc(v)));
    // Just clear of the claim it is the neighbour's right.
    const int64_t grounded = place(h, ItemIds::SAFE, east_of(BASE, Net::CLAIM_SIDE * 1.05), 5);
    EXPECT_TRUE(srv->world.props[0].count(grounded));
    ask(h, "ask_prop_gone", {NetValue(0), NetValue(grounded)});
    ASSERT_FALSE(srv->world.props[0].count(grounded));

    // The hostile's ship parked with its claim over half the base: the
    // owner still builds in its own claim.
    const glm::dvec3 dock = east_of(BASE, Net::CLAIM_SIDE * 0.8);
    ShipRecord ship;
    ship.acc = acc(h);
    ship.planet = 0;
    ship.p = dock;
    ship.q = ServerShips::upright(up_at(dock));
    ship.phase = 0;
    srv->world.ships[77] = ship;
    // The first open cell of that column by the server's view: a block is set only there.
    GridCell inside = Geom::block_at(east_of(BASE, Net::CLAIM_SIDE * 0.4));
    while (!block_passable(srv->server_blocks().block(0, inside))) ++inside.y;
    const glm::dvec3 cell_at = centre(inside);
    ASSERT_TRUE(LandClaims::claims(ClaimAnchor{ship.p, ship.q * glm::dvec3(1.0, 0.0, 0.0), acc(h)}, cell_at, 0))
        << "the ship's square covers the cell";
    go_to(rig, *v.peer, cell_at + up_at(cell_at) * 2.0);
    v.inbox.clear();
    hold(v, Vox::STONE, 1);
    ask(v, "ask_block", {NetValue(0), NetValue(inside.face), NetValue(inside.i), NetValue(inside.j), NetValue(inside.y),
                         NetValue(int(Vox::STONE))});
    EXPECT_EQ(v.inbox.denial(), "");
    EXPECT_EQ(srv->world.edits[0].count(inside), 1u);
    // Outside every safe's claim the parked ship's own claim holds: a
    // well-formed block from the victim there, within reach, is refused.
    EXPECT_EQ(srv->claim_owner(0, east_of(dock, Net::CLAIM_SIDE * 0.4)), acc(h));
    GridCell ship_land = Geom::block_at(east_of(dock, Net::CLAIM_SIDE * 0.4));
    while (!block_passable(srv->server_blocks().block(0, ship_land))) ++ship_land.y;
    const glm::dvec3 ship_cell = centre(ship_land);
    ASSERT_EQ(srv->claim_owner(0, ship_cell), acc(h));
    go_to(rig, *v.peer, ship_cell + up_at(ship_cell) * 2.0);
    v.inbox.clear();
    hold(v, Vox::STONE, 1);
    ask(v, "ask_block", {NetValue(0), NetValue(ship_land.face), NetValue(ship_land.i), NetValue(ship_land.j),
                         NetValue(ship_land.y), NetValue(int(Vox::STONE))});
    EXPECT_EQ(v.inbox.denial(), "Здесь участок игрока " + srv->nick_of(acc(h)));
    EXPECT_EQ(srv->world.edits[0].count(ship_land), 0u);
}

TEST_F(Hostile, player_damage_needs_one_planet_reach_pace_and_no_landing_guard) {
    // The test's points stand on no real ground: the seed's terrain would
    // stand in the sight lines.
    OpenSky sky;
    srv->arms().set_sight_view(&sky);
    const glm::dvec3 near = east_of(BASE, 3.0);
    auto hurt = [&](Peer& p, std::string_view name) { return p.inbox.count(name); };
    // From another planet a hundred mob blows of 20 reach no one.
    rig.run(Net::ASK_WORLD_GAP);
    ask(h, "ask_world", {NetValue(2)});
    for (int k = 0; k < 100; ++k)
        h.peer->net->send(SERVER, "ask_mob_attack", {NetValue(v.id()), NetValue(20.0), NetValue(glm::vec3(BASE)), NetValue(0)});
    rig.run(0.05);
    EXPECT_EQ(hurt(v, "mob_hurt"), 0);
    rig.run(Net::ASK_WORLD_GAP);
    ask(h, "ask_world", {NetValue(0)});
    go_to(rig, *h.peer, near);
    ASSERT_EQ(srv->peers.at(h.id()).planet.value_or(-1), 0);
    // Armed as a stock player may be: a saber, a charged rifle and a zombie
    // of its own beside the victim.
    hold(h, GearRules::sabers()[0], 1);
    hold(h, ItemIds::RIFLE, 1);
    hold(h, ItemIds::ENERGY_CELL, 5);
    ask(h, "ask_mob_claim", {NetValue(0), NetValue(4242), NetValue(1), NetValue(glm::vec3(BASE)), NetValue(4)});

    // Beside the victim on its planet: blows land, at a blow's pace.
    struct Case {
        const char* what;
        std::string name;
        NetArgs args;
        std::string answer;
        int per_second;
    };
    const Case cases[] = {
        {"mob blows", "ask_mob_attack", {NetValue(v.id()), NetValue(20.0), NetValue(glm::vec3(BASE)), NetValue(0)},
         "mob_hurt", Net::MOB_BLOWS_PER_SEC},
        {"blows", "ask_pvp", {NetValue(v.id()), NetValue(GearRules::SABER_DAMAGE)}, "pvp_hurt", Net::PVP_BLOWS_PER_SEC},
        {"shots", "ask_pvp_shot", {NetValue(v.id()), NetValue(20.0)}, "pvp_hurt", Net::PVP_SHOTS_PER_SEC},
    };
    for (const Case& k : cases) {
        rig.run(1.0);  // a fresh budget window
        v.inbox.clear();
        for (int n = 0; n < 100; ++n) h.peer->net->send(SERVER, k.name, k.args);
        rig.run(0.05);
        EXPECT_GE(hurt(v, k.answer), 1) << k.what;
        EXPECT_LE(hurt(v, k.answer), k.per_second) << k.what;
    }

    // A player inside the landing guard is hurt neither after a hop nor
    // from beside it.
    const glm::dvec3 landing = SpawnGuard::dir() * Geom::layer_radius(70);
    Peer g, k;
    g.peer = &rig.join("g", "Гоша");
    k.peer = &rig.join("k", "Кир");
    g.peer->net->rpc().set_handler("Net", "pvp_hurt", [&g](const NetArgs& a) { g.inbox.got.emplace_back("pvp_hurt", a); });
    g.peer->net->rpc().set_handler("Net", "mob_hurt", [&g](const NetArgs& a) { g.inbox.got.emplace_back("mob_hurt", a); });
    go_to(rig, *g.peer, landing);
    go_to(rig, *k.peer, landing + east_at(landing) * 2.0);
    ASSERT_TRUE(SpawnGuard::contains(srv->peer_place(g.id())->pos));
    rig.run(1.0);
    hop(h, landing, "ask_pvp", {NetValue(g.id()), NetValue(20.0)}, near);
    EXPECT_EQ(hurt(g, "pvp_hurt"), 0) << "after a hop";
    ask(k, "ask_pvp", {NetValue(g.id()), NetValue(20.0)});
    ask(k, "ask_pvp_shot", {NetValue(g.id()), NetValue(20.0)});
    ask(k, "ask_mob_attack", {NetValue(g.id()), NetValue(20.0), NetValue(glm::vec3(landing)), NetValue(0)});
    EXPECT_EQ(hurt(g, "pvp_hurt") + hurt(g, "mob_hurt"), 0) << "inside the guard";
}

TEST_F(Hostile, prop_states_and_contents_stay_with_who_may_touch_them_and_relays_are_held) {
    const int64_t safe = place(v, ItemIds::SAFE, BASE, 1);
    const glm::dvec3 inside = east_of(BASE, 4.0);
    const int64_t battery = place(v, ItemIds::BATTERY, inside, 2);
    const int64_t chest = place(v, ItemIds::CHEST, east_of(BASE, -4.0), 3);
    ASSERT_TRUE(srv->world.props[0].count(safe) && srv->world.props[0].count(battery) && srv->world.props[0].count(chest));

    // The guarded battery's charge, from a kilometre away and from beside it.
    for (const glm::dvec3& at : {FAR, east_of(inside, 3.0)}) {
        go_to(rig, *h.peer, at);
        v.inbox.clear();
        ask(h, "ask_prop_state", {NetValue(0), NetValue(battery), NetValue("chg"), NetValue(99999)});
        EXPECT_FALSE(srv->world.pstate[0][battery].count("chg"));
        EXPECT_EQ(v.inbox.count("put_prop_state"), 0);
    }
    // The owner's own report goes through, once: the same value again is
    // news to no one.
    ask(v, "ask_prop_state", {NetValue(0), NetValue(battery), NetValue("chg"), NetValue(500)});
    ask(v, "ask_prop_state", {NetValue(0), NetValue(battery), NetValue("chg"), NetValue(500)});
    EXPECT_EQ(srv->world.pstate[0][battery]["chg"], 500);
    EXPECT_EQ(h.inbox.count("put_prop_state"), 1);

    // The guarded chest's contents reach its owner, not the hostile beside
    // it, nor a third player on another planet.
    NetPeer& far_peer = rig.join("o", "Оля");
    Peer o;
    o.peer = &far_peer;
    o.peer->net->rpc().set_handler("Net", "chest_state", [&o](const NetArgs& a) { o.inbox.got.emplace_back("chest_state", a); });
    ask(o, "ask_world", {NetValue(3)});
    go_to(rig, *o.peer, BASE, 3);
    h.inbox.clear();
    v.inbox.clear();
    hold(v, ItemIds::APPLE, 12);
    ask(v, "ask_chest_put", {NetValue(0), NetValue(chest), NetValue(ItemIds::APPLE), NetValue(12)});
    EXPECT_EQ(v.inbox.count("chest_state"), 1);
    EXPECT_EQ(h.inbox.count("chest_state"), 0);
    EXPECT_EQ(o.inbox.count("chest_state"), 0);

    // A thousand removals of made-up props and a thousand skin asks become
    // a few messages to the others, not a thousand.
    int skins_seen = 0;
    v.peer->net->rpc().set_handler(NetCatalog::SKIN_NET, "skin_of", [&](const NetArgs&) { ++skins_seen; });
    v.inbox.clear();
    for (int k = 0; k < 1000; ++k) {
        h.peer->net->send(SERVER, "ask_prop_gone", {NetValue(0), NetValue(int64_t(h.id()) * 1000000 + 500 + k)});
        h.peer->net->rpc().call(SERVER, NetCatalog::SKIN_NET, "ask_skin", {NetValue(int64_t(1 + k % 2))});
    }
    rig.run(0.1);
    EXPECT_LE(v.inbox.count("take_prop"), 10);
    EXPECT_LE(skins_seen, 2 * FloodGuard::ASK_PER_SEC);
}

TEST(HostileBolt, a_lightning_clear_keeps_off_every_claim) {
    NetRig rig;
    Net& srv = *rig.start_server().net;
    NetPeer& a = rig.join("a", "Аня");
    SkyClock& clock = *srv.sky_clock();
    clock.from_server = true;
    clock.time_of_day = 0.75;
    clock.set_wx(0.9);
    const glm::vec3 pos = glm::normalize(glm::vec3(0.3f, 0.0f, 1.0f)) * 3002.0f;
    std::vector<std::pair<int64_t, glm::dvec3>> mine;
    a.net->bolt_received.connect([&](int planet, int64_t id, glm::dvec3 dir, bool m) {
        if (planet == 0 && m) mine.emplace_back(id, dir);
    });
    for (int k = 0; k < 15 * 12 && mine.empty(); ++k) {
        a.net->send(SERVER, "push", {NetValue(pos), NetValue(glm::vec3(0, 1, 0)), NetValue(glm::vec3(0, 0, 1)), NetValue(0),
                                     NetValue(0), NetValue(0)});
        clock.time_of_day = 0.75;
        rig.run(1.0 / 15.0);
    }
    ASSERT_FALSE(mine.empty());
    // Another player's safe right where the bolt struck.
    const glm::dvec3 strike = mine[0].second * (Geom::layer_radius(64) + 0.5);
    Json row = Json::array({double(ItemIds::SAFE), strike.x, strike.y, strike.z, 1.0, 0.0, 0.0});
    while (row.size() < 21) row.push_back(0.0);
    row.push_back(424242.0);
    srv.world.props[0][1] = row;
    srv.claims.prop_put(0, 1, row);
    ASSERT_EQ(srv.claim_owner(0, strike), 424242);
    const BlockCell hit = Geom::block_at(strike);
    a.net->send(SERVER, "z2_ask_bolt_clear", {NetValue(0), NetValue(mine[0].first), NetValue(NetInt32s{hit.face, hit.i, hit.j, hit.y})});
    rig.run(0.1);
    EXPECT_EQ(srv.world.edits[0].count(hit), 0u);
}

TEST(HostileHero, the_stock_client_is_put_back_and_caps_what_a_server_hands_it) {
    NetRig rig;
    rig.start_server();
    Net* net = nullptr;
    HeroScene hs(1, true, [&](HeroScene& s) {
        net = static_cast<Net*>(s.tree.root()->add_child(std::make_unique<Net>(rig.config("hero"))));
        net->avatar_models = false;
    });
    ASSERT_TRUE(hs.run_until_idle());
    ASSERT_TRUE(net->join("127.0.0.1", Net::PORT, "Герой"));
    auto run = [&](double seconds) {
        for (int k = 0; k < int(seconds * 60); ++k) {
            rig.frame();
            hs.frame();
        }
    };
    run(3.0);
    const int id = net->rpc().local_id();
    Net& srv = *rig.server->net;
    ASSERT_NE(srv.peer_place(id), nullptr);
    ASSERT_TRUE(srv.peer_place(id)->placed);
    const glm::dvec3 accepted = srv.peer_place(id)->pos;

    // A hero that jumps a kilometre between two frames is stood back where
    // the server had it.
    hs.player->set_position_d(east_of(hs.player->position_d(), 1000.0));
    run(2.0);
    EXPECT_LT(glm::distance(srv.peer_place(id)->pos, accepted), 5.0);
    EXPECT_LT(glm::distance(hs.player->position_d(), accepted), 5.0);

    // What a server says one blow dealt or one chest spilled is capped here.
    std::vector<double> dealt;
    net->pvp_hurt_received.connect([&](double dmg, std::string, glm::dvec3) { dealt.push_back(dmg); });
    srv.send(id, "pvp_hurt", {NetValue(1.0e6), NetValue("Хан"), NetValue(glm::vec3(accepted))});
    NetDict spill;
    spill.set(NetValue(int64_t(ItemIds::APPLE)), NetValue(int64_t(2000000000)));
    srv.send(id, "chest_spill", {NetValue(0), NetValue(5), NetValue(std::move(spill))});
    run(0.3);
    EXPECT_EQ(dealt, (std::vector<double>{Net::PVP_HURT_MAX}));
    EXPECT_GT(hs.player->health(), 0.0);
    const Inventory bag = hs.player->inv.bag_contents();
    ASSERT_TRUE(bag.count(ItemIds::APPLE));
    EXPECT_LE(bag.at(ItemIds::APPLE), Net::COUNT_MAX);
}

TEST_F(Hostile, a_ship_in_flight_carries_its_driver_at_its_flight_speed) {
    // The hostile's own ship beside it, flown off as fast as it climbs: each tick
    // the client pushes its player where the ship now is, then the ship.
    const glm::dvec3 pad = east_of(FAR, 5.0);
    ShipRecord ship;
    ship.acc = acc(h);
    ship.p = pad;
    ship.q = ServerShips::upright(up_at(pad));
    srv->world.ships[5] = ship;
    ask(h, "ask_ship_seat", {NetValue(int64_t(5))});
    ASSERT_EQ(NetTestSeam::server_ships(*srv)->driver_of(5), h.id());
    // 270 m/s: the climb of a ship through the air on its thrust, with room.
    const glm::dvec3 step = up_at(pad) * 15.0 + east_at(pad) * 10.0;
    glm::dvec3 at = pad;
    h.inbox.clear();
    for (int n = 0; n < 45; ++n) {
        at += step;
        const glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
        h.peer->net->send(SERVER, "push", push_args(at));
        h.peer->net->send(SERVER, "push_ship", {NetValue(int64_t(5)), NetValue(0), NetValue(glm::vec3(at)), NetValue(q),
                                                NetValue(2), NetValue(1)});
        rig.run(1.0 / 15.0);
    }
    EXPECT_LT(glm::distance(srv->peer_place(h.id())->pos, at), 1.0);
    EXPECT_EQ(h.inbox.count("z3_put_back"), 0);

    // The ship itself is no faster than a cruise, and flies on its driver's
    // planet: set down beside the victim's base in one tick, or on another
    // planet, it stays where it was.
    struct Case {
        const char* what;
        int planet;
        glm::dvec3 to;
    };
    const Case hops[] = {{"beside the base", 0, BASE + up_at(BASE) * 2.0}, {"on another planet", 2, at}};
    for (const Case& k : hops) {
        h.peer->net->send(SERVER, "push_ship", {NetValue(int64_t(5)), NetValue(k.planet), NetValue(glm::vec3(k.to)),
                                                NetValue(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)), NetValue(0), NetValue(-1)});
        rig.run(1.0 / 15.0);
        EXPECT_LT(glm::distance(srv->world.ships.at(5).p, at), 1.0) << k.what;
        EXPECT_EQ(srv->world.ships.at(5).planet, 0) << k.what;
    }
}

// A ship reaches another planet only from a flight that left the old one's
// air: a parked ship whose driver merely claims to be flying, or flies low,
// stays where it is when it names another planet.
TEST_F(Hostile, a_ship_leaves_for_another_planet_only_from_above_the_air) {
    const glm::dvec3 pad = east_of(FAR, 5.0);
    ShipRecord ship;
    ship.acc = acc(h);
    ship.p = pad;
    ship.q = ServerShips::upright(up_at(pad));
    srv->world.ships[5] = ship;
    ask(h, "ask_ship_seat", {NetValue(int64_t(5))});
    ASSERT_EQ(NetTestSeam::server_ships(*srv)->driver_of(5), h.id());
    const glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
    auto push_ship = [&](int planet, const glm::dvec3& at, int phase) {
        h.peer->net->send(SERVER, "push_ship", {NetValue(int64_t(5)), NetValue(planet), NetValue(glm::vec3(at)),
                                                NetValue(q), NetValue(phase), NetValue(2)});
        rig.run(1.0 / 15.0);
    };
    // Parked, but claiming a flight; then the planet change; then a push
    // high over the other planet.
    push_ship(0, pad, 2);
    ASSERT_EQ(srv->world.ships.at(5).phase, 2);
    h.peer->net->send(SERVER, "ask_world", {NetValue(2)});
    rig.run(0.1);
    ASSERT_EQ(srv->peer_place(h.id())->planet, 2);
    const glm::dvec3 over = up_at(pad) * (Geom::RADIUS + Net::SHIP_ARRIVAL_HEIGHT + 200.0);
    push_ship(2, over, 2);
    EXPECT_EQ(srv->world.ships.at(5).planet, 0) << "the ship never left the ground";
    EXPECT_LT(glm::distance(srv->world.ships.at(5).p, pad), 1.0);
}

// The server's record of where a player stands outlives a restart: the
// world file keeps each account's last accepted place, so a returning
// player's first push is judged from it, not taken as its word. A damaged
// entry counts as none.
TEST(HostileRestart, a_returning_player_goes_on_from_where_the_world_file_has_it) {
    const glm::dvec3 left_at = centre(HOME) + up_at(centre(HOME)) * 1.0;
    const glm::dvec3 far = east_of(left_at, 600.0);
    NetRig rig;
    Net& srv = *rig.start_server().net;
    NetPeer& a = rig.join("a", "Аня");
    go_to(rig, a, left_at);
    ASSERT_TRUE(srv.peer_place(a.net->local_id())->placed);
    a.net->leave();
    rig.run(0.5);
    ASSERT_TRUE(srv.save().save_world());

    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged);
        NetRig again;
        std::filesystem::create_directories(again.world_path().parent_path());
        std::filesystem::copy_file(rig.world_path(), again.world_path());
        std::filesystem::copy(rig.dir.path / "a", again.dir.path / "a", std::filesystem::copy_options::recursive);
        Net& srv2 = *again.start_server().net;
        ASSERT_EQ(srv2.world.accounts.records.size(), 1u);
        engine::Json& rec = srv2.world.accounts.records.begin()->second;
        ASSERT_TRUE(rec.contains(Net::PLACE_KEY));
        if (damaged) rec[Net::PLACE_KEY] = engine::Json::array({0, "x", 1, 2});
        NetPeer& back = again.join("a", "Аня");
        const int id = back.net->local_id();
        ASSERT_EQ(srv2.peers.at(id).acc, srv.world.accounts.records.begin()->first);  // the same account
        back.net->send(SERVER, "push", {NetValue(glm::vec3(far)), NetValue(glm::vec3(0, 0, -1)),
                                        NetValue(glm::vec3(up_at(far))), NetValue(0), NetValue(0), NetValue(0)});
        again.run(0.1);
        const PushJudge::Place* at = srv2.peer_place(id);
        ASSERT_NE(at, nullptr);
        if (damaged) {
            EXPECT_LT(glm::distance(at->pos, far), 1.0);  // no record: placed as a new player would be
            continue;
        }
        EXPECT_LT(glm::distance(at->pos, left_at), 0.01);  // the hop was refused
        back.net->send(SERVER, "push", {NetValue(glm::vec3(left_at)), NetValue(glm::vec3(0, 0, -1)),
                                        NetValue(glm::vec3(up_at(left_at))), NetValue(0), NetValue(0), NetValue(0)});
        again.run(0.1);
        EXPECT_TRUE(srv2.peer_place(id)->placed);
        EXPECT_LT(glm::distance(srv2.peer_place(id)->pos, left_at), 0.01);
    }
}
