// The hero's blows on other players on the loopback rig: A's hands strike
// B's figure through A's World (its reach ray, blocks in the way), the blow
// goes to the server as a request, and B's client takes the hurt; the
// server's own checks on a blow (its damage bounds, the arm's reach, the
// planet, players that never reported where they stand).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "app/world_parts.h"
#include "items/items.h"
#include "net/kit_ledger.h"
#include "net/net_avatar.h"
#include "net/net_hitbox.h"
#include "net_rig.h"
#include "player/hand_fixture.h"
#include "player/world_reach.h"
#include "sky/planet_table.h"
#include "world/block_fakes.h"
#include "world/world.h"
#include "open_sky.h"

using engine::NetValue;

namespace {

// The feet of a player standing on the flat ground's grass (top of layer 61)
// at column (i, 165) of face 4.
glm::dvec3 feet_at(double i) { return Geom::direction(4, i + 0.5, 165.5) * Geom::layer_radius(62); }

void push_at(NetPeer& p, const glm::dvec3& feet, int planet = 0) {
    const glm::dvec3 up = glm::normalize(feet);
    const glm::dvec3 fwd = glm::normalize(glm::cross(up, glm::dvec3(0, 1, 0)));
    p.net->send(1, "push", {NetValue(glm::vec3(feet)), NetValue(glm::vec3(fwd)), NetValue(glm::vec3(up)),
                            NetValue(0), NetValue(-1), NetValue(planet)});
}

// A and B on the server; A's game shows flat ground where B's figure stands
// 3 m off, and A's hands work through the World's reach ray.
struct Duel {
    OpenSky sky;  // the test's flat ground: the seed's terrain would stand in the sight lines
    NetRig rig;
    NetPeer* a = nullptr;
    NetPeer* b = nullptr;
    World* world = nullptr;
    FakeHero hero;
    FakeWorld blocks;
    FakeFx fx;
    FakeUses uses;
    std::unique_ptr<WorldReach> reach;
    std::unique_ptr<Mining> mining;
    std::vector<double> hurt;
    std::vector<std::string> who;
    glm::dvec3 eye{0.0}, along{0.0};

    Duel() {
        rig.start_server().net->arms().set_sight_view(&sky);
        a = &rig.join("a", "Аня");
        b = &rig.join("b", "Боря");
        auto scene = std::make_unique<engine::Node>("Game");
        auto w = std::make_unique<World>();
        WorldPartsSetup parts;
        parts.net = a->net;
        install_world_parts(*w, parts);
        world = w.get();
        scene->add_child(std::move(w));
        a->tree.set_current_scene(std::move(scene));
        a->net->avatar_models = false;
        world->load_planet(PlanetTable::profile_of(0));
        give_data(*world, {{4, 10, 10}});

        const glm::dvec3 fa = feet_at(163), fb = feet_at(166);
        push_at(*a, fa);
        push_at(*b, fb);
        rig.run(1.0);
        hero.pos = fa + glm::normalize(fa) * 0.9;
        eye = fa + glm::normalize(fa) * 1.6;
        along = glm::normalize(fb + glm::normalize(fb) * 0.9 - eye);
        reach = std::make_unique<WorldReach>(*world, [this] { return WorldReach::Eye{eye, along}; }, 6.0);
        mining = std::make_unique<Mining>(Mining::Links{hero, blocks, fx, *reach, uses}, 1);
        b->net->pvp_hurt_received.connect([this](double dmg, std::string nick, glm::dvec3) {
            hurt.push_back(dmg);
            who.push_back(nick);
        });
    }

    // One press of the mine control (its first blow falls at once), then
    // time for the request, the answer and the next swing.
    void strike() {
        mining->reset_mining();
        mining->mine_step(1.0 / 60.0);
        rig.run(0.6);
    }
    // What A holds, in the hero's bag and in the server's copy of it.
    void hold(int item) {
        hero.bag[item] = 1;
        Net& srv = *rig.server->net;
        KitLedger::grant(*srv.world.accounts.find(srv.peers.at(a->net->local_id()).acc), item, 1);
    }
};

}  // namespace

TEST(NetBlows, a_blow_on_a_figure_reaches_its_player_as_hurt_by_what_is_in_hand) {
    Duel d;
    NetAvatar* fig = d.a->net->figures().avatar(d.b->net->local_id());
    ASSERT_NE(fig, nullptr);
    ASSERT_EQ(d.reach->mob_in_reach(), static_cast<HandStrikeable*>(fig->hit()));

    struct Case {
        const char* what;
        int item;
        double damage;
    };
    const Case cases[] = {
        {"bare hands", -1, 1.0},
        {"an apple is no tool", Items::APPLE, 1.0},
        {"the sharp stone", Items::SHARP_STONE, 2.0},
        {"a stone pick", Items::PICK_STONE, 2.0},
        {"a saber's swing", Items::SABER_RED, Items::SABER_DAMAGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.hurt.clear();
        d.hero.selected = c.item;
        if (c.item >= 0) d.hold(c.item);
        d.hero.saber_swing = true;
        d.strike();
        EXPECT_EQ(d.hurt, std::vector<double>{c.damage});
        EXPECT_EQ(d.who, std::vector<std::string>(d.who.size(), "Аня"));
    }
    // A saber without a swing marked by its tick strikes nothing.
    d.hurt.clear();
    d.hero.saber_swing = false;
    d.strike();
    EXPECT_TRUE(d.hurt.empty());
}

TEST(NetBlows, a_block_between_stops_the_blow) {
    Duel d;
    d.hero.selected = Items::PICK_STONE;
    d.hold(Items::PICK_STONE);
    for (int y = 62; y <= 63; ++y) d.world->set_block_ijy(4, 165, 165, y, Vox::STONE);
    EXPECT_EQ(d.reach->mob_in_reach(), nullptr);
    d.strike();
    EXPECT_TRUE(d.hurt.empty());
    // The wall gone, the same blow lands.
    for (int y = 62; y <= 63; ++y) d.world->set_block_ijy(4, 165, 165, y, Vox::AIR);
    d.strike();
    EXPECT_EQ(d.hurt, std::vector<double>{2.0});
}

TEST(NetBlows, the_server_passes_a_blow_on_only_within_its_bounds_and_the_arm_s_reach) {
    OpenSky sky;  // points of no real ground: the seed's terrain would stand in the sight lines
    NetRig rig;
    rig.start_server().net->arms().set_sight_view(&sky);
    std::vector<NetPeer*> p;
    for (const char* nick : {"Аня", "Боря", "Вика", "Гена", "Дина"}) p.push_back(&rig.join(nick, nick));
    enum { A, NEAR, FAR, ELSEWHERE, SILENT };
    const glm::dvec3 at = feet_at(163);
    const glm::dvec3 east = glm::normalize(glm::cross(glm::normalize(at), glm::dvec3(0, 1, 0)));
    push_at(*p[A], at);
    push_at(*p[NEAR], at + east * 13.9);
    push_at(*p[FAR], at + east * 14.2);
    push_at(*p[ELSEWHERE], at, 3);  // the same spot of another planet
    rig.run(0.3);
    // A's bag, by the server's copy: a pick and a saber.
    Net& srv = *rig.server->net;
    for (const int item : {int(Items::PICK_STONE), int(Items::SABER_RED)})
        KitLedger::grant(*srv.world.accounts.find(srv.peers.at(p[A]->net->local_id()).acc), item, 1);
    std::map<int, std::vector<double>> hurt;
    glm::dvec3 from_seen(0.0);
    for (int k = 0; k < int(p.size()); ++k)
        p[k]->net->pvp_hurt_received.connect([&hurt, &from_seen, k](double dmg, std::string, glm::dvec3 from) {
            hurt[k].push_back(dmg);
            from_seen = from;
        });

    struct Case {
        const char* what;
        int hitter, target;
        double dmg;
        bool lands;
    };
    const Case cases[] = {
        {"a blow within reach", A, NEAR, 2.0, true},
        {"the most one blow of the bag deals", A, NEAR, Items::SABER_DAMAGE, true},
        {"more is refused, not cut down", A, NEAR, Items::SABER_DAMAGE + 0.5, false},
        {"no damage", A, NEAR, 0.0, false},
        {"negative damage", A, NEAR, -3.0, false},
        {"oneself", A, A, 2.0, false},
        {"beyond the arm's reach", A, FAR, 2.0, false},
        {"another planet's player at the same spot", A, ELSEWHERE, 2.0, false},
        {"a target that never reported", A, SILENT, 2.0, false},
        {"a hitter that never reported", SILENT, A, 2.0, false},
        {"a player who is not there", A, -1, 2.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hurt.clear();
        const int target = c.target < 0 ? 999 : p[c.target]->net->local_id();
        static_cast<AvatarLink&>(*p[c.hitter]->net).ask_pvp(target, c.dmg);
        rig.run(0.5);
        std::map<int, std::vector<double>> want;
        if (c.lands) want[c.target] = {c.dmg};
        EXPECT_EQ(hurt, want);
    }
    // The victim learns where the blow came from: the hitter's last position.
    EXPECT_LT(glm::distance(from_seen, at), 1e-3);
}
