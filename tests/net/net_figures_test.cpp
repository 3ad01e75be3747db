// The client side of the other players on the loopback rig: figures made,
// hidden and freed as rows come and go, shots relayed with the server's
// checks, and the skin relay.
#include <gtest/gtest.h>

#include "net/kit_ledger.h"

#include "net/net_avatar.h"
#include "net/net_catalog.h"
#include "net/skin_net.h"
#include "engine/files/json_file.h"
#include "world/item_ids.h"
#include "net_rig.h"
#include "open_sky.h"

using engine::NetValue;

namespace {

// A game scene with a node named "World": where figures live.
void give_scene(NetPeer& p) {
    auto scene = std::make_unique<engine::Node>("Game");
    scene->make_child<engine::Node3D>("World");
    p.tree.set_current_scene(std::move(scene));
    p.net->avatar_models = false;
}

// The planet change a client asks for after it loaded another planet.
void change_planet(NetPeer& p, int planet) { p.net->send(1, "ask_world", {NetValue(planet)}); }

void push(NetPeer& p, glm::vec3 pos, int planet = 0, int act = 0, int item = -1) {
    p.net->send(1, "push", {NetValue(pos), NetValue(glm::vec3(0, 0, -1)), NetValue(glm::vec3(0, 0, 1)), NetValue(act),
                            NetValue(item), NetValue(planet)});
}

}  // namespace

TEST(NetFigures, figures_are_made_hidden_and_freed_with_the_rows) {
    NetRig rig;
    rig.start_server();
    NetPeer& a = rig.join("a", "Аня");
    NetPeer& b = rig.join("b", "Боря");
    give_scene(a);
    const int bid = b.net->rpc().local_id();
    // Known from the login only: no figure.
    rig.run(0.5);
    EXPECT_EQ(a.net->figures().avatar(bid), nullptr);
    push(b, {0, 0, 3000});
    rig.run(0.3);
    NetAvatar* fig = a.net->figures().avatar(bid);
    ASSERT_NE(fig, nullptr);
    EXPECT_EQ(fig->name(), "Avatar" + std::to_string(bid));
    EXPECT_EQ(fig->nick(), "Боря");
    EXPECT_EQ(fig->parent()->name(), "World");
    EXPECT_TRUE(fig->visible);
    // Silent: relayed 3 s more, hidden 4 s after the last relayed row.
    rig.run(6.0);
    EXPECT_EQ(a.net->figures().avatar(bid), fig);
    EXPECT_TRUE(fig->visible);
    rig.run(1.5);
    EXPECT_FALSE(fig->visible);
    // Rows again: shown in place, the same figure.
    push(b, {0, 1, 3000});
    rig.run(0.3);
    EXPECT_EQ(a.net->figures().avatar(bid), fig);
    EXPECT_TRUE(fig->visible);
    // Another planet frees it; coming back makes a new one.
    change_planet(b, 2);
    push(b, {0, 1, 3000}, 2);
    rig.run(0.3);
    EXPECT_EQ(a.net->figures().avatar(bid), nullptr);
    rig.run(Net::ASK_WORLD_GAP);
    change_planet(b, 0);
    push(b, {0, 1, 3000}, 0);
    rig.run(0.3);
    ASSERT_NE(a.net->figures().avatar(bid), nullptr);
    // A row with fewer values reads as idle, empty-handed, on planet 0.
    engine::NetDict batch;
    batch.set(NetValue(99), NetValue(engine::NetArray{NetValue(glm::vec3(0, 2, 3000))}));
    rig.server->net->send(a.net->rpc().local_id(), "sync", {NetValue(std::move(batch))});
    rig.frame();
    const Net::PeerEntry& short_row = a.net->peers.at(99);
    EXPECT_EQ(short_row.nick, "Игрок");
    EXPECT_EQ(short_row.pos, glm::vec3(0, 2, 3000));
    EXPECT_EQ(short_row.act, 0);
    EXPECT_EQ(short_row.item, -1);
    EXPECT_EQ(short_row.planet, 0);
    a.net->peers.erase(99);  // a record that vanishes is swept by the next refresh
    rig.run(0.2);
    EXPECT_EQ(a.net->figures().avatar(99), nullptr);
    // Leaving frees it at once.
    b.net->leave();
    rig.run(0.3);
    EXPECT_EQ(a.net->figures().avatar(bid), nullptr);
    EXPECT_TRUE(a.net->figures().all().empty());
}

TEST(NetFigures, creatures_go_for_the_nearest_shown_figure) {
    NetRig rig;
    rig.start_server();
    NetPeer& a = rig.join("a", "Аня");
    NetPeer& b = rig.join("b", "Боря");
    NetPeer& c = rig.join("c", "Вера");
    give_scene(a);
    EXPECT_FALSE(static_cast<const ObjectNet&>(*a.net).nearest_body({0, 0, 3000}).has_value()) << "no hero and no figure";
    push(b, {0, 4, 3000});
    push(c, {0, -3, 3000});
    rig.run(0.3);
    const auto nearest = [&](glm::dvec3 at) { return static_cast<const ObjectNet&>(*a.net).nearest_body(at).value_or(ObjectNet::PlayerBody{{}, -1}); };
    EXPECT_EQ(nearest({0, 0, 3000}).peer, c.net->local_id());
    EXPECT_EQ(nearest({0, 2, 3000}).peer, b.net->local_id());
    EXPECT_EQ(nearest({0, 2, 3000}).position, glm::dvec3(0, 4, 3000));
    // C goes silent: its figure is hidden and no longer chased.
    for (int k = 0; k < 8; ++k) {
        push(b, {0, 4, 3000});
        rig.run(1.0);
    }
    ASSERT_FALSE(a.net->figures().avatar(c.net->local_id())->visible);
    EXPECT_EQ(nearest({0, 0, 3000}).peer, b.net->local_id());
}

TEST(NetFigures, shots_are_relayed_within_range_and_their_damage_capped) {
    OpenSky sky;  // points of no real ground: the seed's terrain would stand in the sight lines
    NetRig rig;
    rig.start_server().net->arms().set_sight_view(&sky);
    // Away from the landing point, whose guard no damage passes.
    NetPeer& a = rig.join("a", "Аня");
    NetPeer& b = rig.join("b", "Боря");
    NetPeer& c = rig.join("c", "Вика");
    give_scene(b);
    give_scene(c);
    const int aid = a.net->rpc().local_id(), bid = b.net->rpc().local_id();
    push(a, {3000, 0, 0});
    push(b, {3000, 0, 50});
    change_planet(c, 3);
    push(c, {3000, 0, 0}, 3);
    rig.run(0.3);
    int drawn_b = 0, drawn_c = 0;
    b.net->shot_drawn.connect([&](glm::dvec3, glm::dvec3, int, bool) { ++drawn_b; });
    c.net->shot_drawn.connect([&](glm::dvec3, glm::dvec3, int, bool) { ++drawn_c; });
    struct Shot {
        double length;
        int weapon;
        int draws;
    };
    for (const Shot s : {Shot{115.0, ItemIds::BLASTER, 1}, Shot{116.0, ItemIds::BLASTER, 0},
                         Shot{20.0, ItemIds::APPLE, 0}}) {
        SCOPED_TRACE(s.length);
        drawn_b = 0;
        static_cast<PlayerOnline&>(*a.net).send_shot({3000, 0, 0}, {3000, 0, s.length}, s.weapon, true);
        rig.run(0.2);
        EXPECT_EQ(drawn_b, s.draws);
    }
    EXPECT_EQ(drawn_c, 0);  // another planet

    // Player shots of a charged rifle in the bag: capped at 20, never at
    // oneself, never from afar.
    Net& srv = *rig.server->net;
    for (const int64_t item : {int64_t(ItemIds::RIFLE), int64_t(ItemIds::ENERGY_CELL)})
        KitLedger::grant(*srv.world.accounts.find(srv.peers.at(aid).acc), item, 1);
    std::vector<double> hurt;
    b.net->pvp_hurt_received.connect([&](double dmg, std::string who, glm::dvec3) {
        hurt.push_back(dmg);
        EXPECT_EQ(who, "Аня");
    });
    static_cast<AvatarLink&>(*a.net).ask_pvp_shot(bid, 25.0);
    static_cast<AvatarLink&>(*a.net).ask_pvp_shot(aid, 5.0);
    static_cast<AvatarLink&>(*a.net).ask_pvp_shot(c.net->rpc().local_id(), 5.0);
    rig.run(0.2);
    EXPECT_EQ(hurt, (std::vector<double>{20.0}));
    go_to(rig, a, {3000, 0, 110.5 + 50.0});
    static_cast<AvatarLink&>(*a.net).ask_pvp_shot(bid, 5.0);
    rig.run(0.2);
    EXPECT_EQ(hurt.size(), 1u);
}

TEST(NetFigures, a_burst_of_shots_is_held_to_the_shot_budget) {
    NetRig rig;
    rig.start_server();
    NetPeer& a = rig.join("a", "Аня");
    NetPeer& b = rig.join("b", "Боря");
    give_scene(b);
    push(a, {0, 0, 3000});
    push(b, {5, 0, 3000});
    rig.run(1.1);  // a fresh one-second window
    int drawn = 0;
    b.net->shot_drawn.connect([&](glm::dvec3, glm::dvec3, int, bool) { ++drawn; });
    for (int k = 0; k < 60; ++k) static_cast<PlayerOnline&>(*a.net).send_shot({0, 0, 3000}, {10, 0, 3000}, ItemIds::RIFLE, false);
    rig.run(0.1);
    EXPECT_LE(drawn, FloodGuard::SHOTS_PER_SEC);
    EXPECT_GT(drawn, 0);
}

TEST(NetFigures, skins_reach_a_newcomer_at_once_and_the_others_one_by_one) {
    NetRig rig;
    rig.start_server();
    NetPeer& a = rig.add_client("a");
    a.net->skin_net->my_skin = 3;
    a.net->join("127.0.0.1", Net::PORT, "Аня");
    rig.run(0.3);
    NetPeer& b = rig.add_client("b");
    b.net->skin_net->setting_skin = [] { return 12; };  // out of range: 0
    b.net->join("127.0.0.1", Net::PORT, "Боря");
    rig.run(0.3);
    const int aid = a.net->rpc().local_id(), bid = b.net->rpc().local_id();
    EXPECT_EQ(b.net->skin_net->skin_of_peer(aid), 3);  // from skin_all
    EXPECT_EQ(a.net->skin_net->skin_of_peer(bid), 0);  // from skin_of
    EXPECT_EQ(rig.server->net->skin_net->skins.at(bid), 0);
    // A look change is not fresh: only skin_of goes out.
    a.net->skin_net->my_skin = 7;
    a.net->skin_net->send_mine();
    rig.run(0.2);
    EXPECT_EQ(b.net->skin_net->skin_of_peer(aid), 7);
    a.net->rpc().call(1, NetCatalog::SKIN_NET, "ask_skin", {NetValue(-3)});
    rig.run(0.2);
    EXPECT_EQ(b.net->skin_net->skin_of_peer(aid), 0);
    // A peer that left is forgotten; its id announcing again counts as fresh.
    b.net->leave();
    rig.run(0.3);
    EXPECT_FALSE(rig.server->net->skin_net->announced(bid));
    EXPECT_EQ(a.net->skin_net->skin_of_peer(bid), -1);
}

TEST(NetFigures, a_server_that_does_not_know_the_account_does_not_take_its_key) {
    NetRig rig;
    rig.start_server();
    NetPeer& a = rig.join("a", "Аня");
    const int64_t own = a.net->account;
    const std::string own_key = a.net->account_key;
    ASSERT_GT(own, 0);
    a.net->leave();
    rig.run(0.2);
    // A second server (a wiped world) that never heard of the account.
    rig.server.reset();
    std::filesystem::remove(rig.world_path());
    rig.start_server();
    a.net->join("127.0.0.1", 27016, "Аня");
    rig.run(0.3);
    ASSERT_TRUE(a.net->fresh_account);
    const int64_t spare = a.net->account;
    const std::string spare_key = a.net->account_key;
    EXPECT_NE(spare_key, own_key);
    a.net->leave();
    // The file keeps the own account; the new one is kept for that server only.
    const std::optional<engine::Json> doc = engine::read_json_file(a.net->account_file);
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["account"].get<int64_t>(), own);
    EXPECT_EQ((*doc)["key"].get<std::string>(), own_key);
    EXPECT_EQ((*doc)["servers"]["127.0.0.1:27016"]["account"].get<int64_t>(), spare);
    a.net->join("127.0.0.1", 27016, "Аня");
    rig.run(0.3);
    EXPECT_EQ(a.net->account, spare);
    EXPECT_EQ(a.net->account_key, spare_key);
    EXPECT_FALSE(a.net->fresh_account);
}
