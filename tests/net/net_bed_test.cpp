// A real hero online with the loopback server: a bed the server keeps is the
// hero's home once slept in, the sleep lasts until the wake button, Space or
// a hit, never touches the clock, and a death wakes the hero at home, at its
// own ship or at the landing point.
#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "../player/hero_scene.h"
#include "engine/ui/button.h"
#include "world/item_ids.h"
#include "net/server_world.h"
#include "net_rig.h"
#include "props/net_prop_row.h"
#include "props/placed_prop.h"
#include "sky/ship.h"
#include "sky/ship_frame.h"
#include "sky/solar_system.h"
#include "sky/sky.h"
#include "sky/sky_part.h"

using engine::Json;

namespace {

constexpr int64_t BED_ID = 9001;

// A game scene whose hero plays on the rig's server, the frames of both
// driven together.
struct OnlineHero {
    NetRig rig;
    Net* net = nullptr;
    HeroScene hs{1, true, {}, [this](HeroScene& s) {
                     net = static_cast<Net*>(s.tree.root()->add_child(std::make_unique<Net>(rig.config("hero"))));
                     net->avatar_models = false;
                     return net;
                 }};
    BlockCell spawn{};
    int top = 0;

    OnlineHero() { rig.start_server(); }

    void run(double seconds) {
        for (int k = 0; k < int(seconds * 60); ++k) {
            rig.frame();
            hs.frame();
        }
    }
    // Joins and waits for the login placement, then stands on flat ground
    // around the spawn.
    void join() {
        ASSERT_TRUE(net->join("127.0.0.1", Net::PORT, "Соня"));
        run(3.0);
        ASSERT_EQ(net->mode, Net::Mode::CLIENT);
        ASSERT_NE(net->account, 0);
        hs.flatten(spawn, top, 7);
        hs.stand(spawn, top);
        hs.player->life().sleep.set_want_wake(false);
    }
    Json* account() { return rig.server->net->world.accounts.find(net->account); }
    // The ground point on top of layer `top` at a column beside the spawn.
    glm::dvec3 floor_at(int di, int dj) const {
        return Geom::direction(spawn.face, spawn.i + di + 0.5, spawn.j + dj + 0.5) * (Geom::layer_radius(top) + 1.0);
    }
    PlacedProp* bed() const {
        for (engine::Node* n : hs.world->children())
            if (auto* p = dynamic_cast<PlacedProp*>(n); p && p->item == ItemIds::BED) return p;
        return nullptr;
    }
    // Dies of a hit too hard for any armour.
    void die() {
        hs.player->life().take_damage(100.0);
        hs.frame();
    }
};

using engine::Json;

// The server's row of a bed lying along the face's i axis at a floor point.
Json bed_row(const glm::dvec3& at, const BlockCell& cell) {
    PropRowFields f;
    f.item = ItemIds::BED;
    f.position = at;
    const glm::dvec3 up = glm::normalize(at);
    const glm::dvec3 x = glm::normalize(glm::cross(up, glm::dvec3(0.0, 0.0, 1.0)));
    f.basis = glm::dmat3(x, up, glm::cross(x, up));
    f.cell = cell;
    Json row = Json::array();
    for (double v : PropRows::make(f)) row.push_back(v);
    return row;
}

}  // namespace

TEST(NetBed, a_bed_slept_in_is_home_and_the_sleep_lasts_until_woken) {
    OnlineHero o;
    ASSERT_TRUE(o.hs.run_until_idle());
    o.spawn = o.hs.spawn_cell();
    o.top = o.spawn.y - 3;
    o.rig.server->net->world.props[0][BED_ID] =
        bed_row(o.floor_at(3, 0), {o.spawn.face, o.spawn.i + 3, o.spawn.j, o.top + 1});
    o.join();
    if (HasFatalFailure()) return;
    Player& hero = *o.hs.player;
    HeroLife& life = hero.life();
    PlacedProp* bed = o.bed();
    ASSERT_NE(bed, nullptr);
    const glm::dvec3 bed_at = bed->position;
    const glm::dvec3 bed_up = glm::normalize(bed_at);
    Sky* sky = o.hs.world->part<SkyPart>()->sky();
    ASSERT_NE(sky, nullptr);

    // Lying down in broad day: no time rule online, and the clock stays the
    // server's. The bed becomes the home the server keeps with the kit.
    const double clock_before = sky->time_of_day;
    life.survival.vitals.health = 10.0;
    // Beside the bed, looking at it, E.
    auto lie_down = [&] {
        hero.set_position_d(bed_at + bed_up * 0.95 - glm::dvec3(bed->basis[2]) * 1.2);
        hero.velocity = glm::dvec3(0.0);
        const glm::dvec3 u = hero.up_vector();
        const glm::dvec3 d = glm::normalize(bed_at + bed_up * 0.3 - hero.camera_position());
        hero.look().set_forward(glm::normalize(d - u * glm::dot(d, u)));
        hero.look().set_pitch(std::asin(glm::dot(d, u)));
        hero.update_target();
        return hero.controls().use_aimed_prop();
    };
    ASSERT_TRUE(lie_down());
    EXPECT_TRUE(life.sleep.net_sleeping);
    EXPECT_TRUE(o.hs.hud->wake_button_shown());
    EXPECT_EQ(o.hs.hud->notice(), "Вы легли. Здоровье восстанавливается");
    EXPECT_FALSE(o.hs.hud->sleep_veil().shown());  // the veil is the offline night's
    EXPECT_NEAR(glm::dot(hero.position_d() - bed_at, bed_up), 0.55, 0.01);
    EXPECT_LT(glm::distance(o.net->home_pos, bed_at), 1e-6);
    o.run(2.0);
    EXPECT_NEAR(sky->time_of_day, clock_before, 0.01);
    const Json* rec = o.account();
    ASSERT_NE(rec, nullptr);
    ASSERT_TRUE(rec->contains("kit"));
    const Json& home = (*rec)["kit"]["home"];
    ASSERT_TRUE(home.is_array());
    EXPECT_NEAR(glm::distance(glm::dvec3(home[0].get<double>(), home[1].get<double>(), home[2].get<double>()), bed_at),
                0.0, 1e-3);
    // Lying heals 0.5 a second on top of what a fed hero heals anyway.
    EXPECT_GE(hero.health(), 11.0);
    EXPECT_TRUE(life.sleep.net_sleeping);

    // The wake button gets the hero up beside the bed.
    ASSERT_NE(o.hs.hud->wake_button(), nullptr);
    o.hs.hud->wake_button()->press();
    EXPECT_FALSE(life.sleep.net_sleeping);
    EXPECT_FALSE(o.hs.hud->wake_button_shown());
    EXPECT_TRUE(life.sleep.waking());
    o.run(3.0);
    EXPECT_FALSE(life.sleep.waking());

    // Lying down again; a hit wakes the hero with its own notice.
    ASSERT_TRUE(lie_down());
    ASSERT_TRUE(life.sleep.net_sleeping);
    hero.life().take_damage(2.0);
    EXPECT_FALSE(life.sleep.net_sleeping);
    EXPECT_FALSE(o.hs.hud->wake_button_shown());
    EXPECT_EQ(o.hs.hud->notice(), "Вас разбудили!");
    o.run(3.0);

    // Far from the bed a death wakes the hero in it, the emptied bag sent.
    hero.inv.give(ItemIds::APPLE, 2);
    o.hs.stand(o.spawn, o.top);
    o.die();
    EXPECT_EQ(o.hs.hud->notice(), "Вы очнулись в своей кровати");
    EXPECT_NEAR(glm::dot(hero.position_d() - bed_at, bed_up), 0.9, 0.05);
    EXPECT_LT(glm::length(hero.position_d() - bed_at - bed_up * glm::dot(hero.position_d() - bed_at, bed_up)), 0.05);
    EXPECT_DOUBLE_EQ(hero.health(), 20.0);
    o.run(1.0);
    const Json& inv = (*o.account())["kit"]["inv"];
    EXPECT_FALSE(inv.contains(std::to_string(ItemIds::APPLE)));
}

TEST(NetBed, a_death_wakes_at_home_on_this_planet_else_at_the_own_ship_else_at_the_landing_point) {
    OnlineHero o;
    ASSERT_TRUE(o.hs.run_until_idle());
    o.spawn = o.hs.spawn_cell();
    o.top = o.spawn.y - 3;
    o.join();
    if (HasFatalFailure()) return;
    // The account's own ship stands beside the spawn; it comes with the
    // next login, as every ship of the world does.
    const glm::dvec3 ship_at = o.floor_at(-5, 0);
    const glm::dvec3 up = glm::normalize(ship_at);
    const glm::dvec3 x = glm::normalize(glm::cross(up, glm::dvec3(0.0, 0.0, 1.0)));
    ShipRecord ship;
    ship.acc = o.net->account;
    ship.p = ship_at;
    ship.q = glm::quat_cast(glm::dmat3(x, up, glm::cross(x, up)));
    o.rig.server->net->world.ships[77] = ship;
    o.net->leave();
    o.run(0.5);
    o.join();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(o.hs.world->net_ships.count(77));
    auto* mirrored = dynamic_cast<Ship*>(o.hs.world->net_ships.at(77).get());
    ASSERT_NE(mirrored, nullptr);
    const glm::dvec3 deck(mirrored->transform() * glm::dvec4(0.5, ShipFrame::DECK1 + 0.95, 0.4, 1.0));
    const glm::dvec3 bed = o.floor_at(4, 2);

    struct Case {
        const char* name;
        std::optional<std::pair<glm::dvec3, int>> home;
        bool own_ship;
        const char* notice;
        std::optional<glm::dvec3> at;  // where the hero wakes, when fixed
    };
    const Case cases[] = {
        {"bed here beats the ship", std::make_pair(bed, 0), true, "Вы очнулись в своей кровати",
         bed + glm::normalize(bed) * 0.9},
        {"a bed on another planet loses to the ship here", std::make_pair(bed, 3), true, "Вы очнулись в своей ракете",
         deck},
        {"no bed: the ship", std::nullopt, true, "Вы очнулись в своей ракете", deck},
        {"neither: the landing point (no beacon model ships)", std::nullopt, false, "Вы очнулись у точки высадки",
         std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        o.net->home_pos = k.home ? k.home->first : glm::dvec3(0.0);
        o.net->home_planet = k.home ? k.home->second : 0;
        mirrored->owner_acc = k.own_ship ? o.net->account : o.net->account + 1;
        o.hs.stand(o.spawn, o.top);
        o.die();
        EXPECT_EQ(o.hs.hud->notice(), k.notice);
        if (k.at) {
            EXPECT_LT(glm::distance(o.hs.player->position_d(), *k.at), 0.05);
        }
        EXPECT_EQ(o.hs.player->health(), 20.0);
        o.run(1.0);
    }
}

TEST(NetBed, a_login_comes_back_on_the_planet_left_and_beside_the_own_ship_there) {
    OnlineHero o;
    ASSERT_TRUE(o.hs.run_until_idle());
    o.spawn = o.hs.spawn_cell();
    o.top = o.spawn.y - 3;
    o.join();
    if (HasFatalFailure()) return;
    o.net->leave();
    o.run(0.5);
    // The hero left on planet 2, where its own ship stands landed; no home.
    Json& kit = (*o.account())["kit"];
    kit["last"] = Json::array({2, 0.0, 0.0, 0.0, 0});
    kit["home"] = Json::array({0.0, 0.0, 0.0});
    kit["home_planet"] = 0;
    const glm::dvec3 ship_at = Geom::direction(Geom::FACE_PX, 900.5, 1200.5) * (Geom::RADIUS + 4.0);
    ShipRecord ship;
    ship.acc = o.net->account;
    ship.planet = 2;
    ship.p = ship_at;
    o.rig.server->net->world.ships[78] = ship;

    // The game builds its scene once connected, as an online client's; this
    // scene was built before the first join, so it is told now.
    World::Platform platform = o.hs.world->platform();
    platform.online_client = true;
    o.hs.world->set_platform(platform);
    LogLines log;
    ASSERT_TRUE(o.net->join("127.0.0.1", Net::PORT, "Соня"));
    o.run(3.0);
    ASSERT_EQ(o.net->mode, Net::Mode::CLIENT);
    auto* sys = dynamic_cast<SolarSystem*>(o.hs.world->parent()->find_child("SolarSystem"));
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->active, 2);
    EXPECT_EQ(NetTestSeam::shown_planet(*o.net), 2);
    // The server was told: its record of the player is on that planet.
    EXPECT_EQ(o.rig.server->net->peers.at(o.net->local_id()).planet, 2);
    const bool told = std::any_of(log.lines.begin(), log.lines.end(), [](const std::string& l) {
        return l.find("Вы появились у своей ракеты") != std::string::npos;
    });
    EXPECT_TRUE(told);
    // Beside the ship: 5 m to its side, a little above.
    EXPECT_LT(glm::distance(o.hs.player->position_d(), ship_at), 9.0);
}
