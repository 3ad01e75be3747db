// Head shots on the creatures themselves: each offers the capsule its body
// collides with, where it stands and the way it faces, so a shot from ahead
// is a head shot and one from behind or the side is not; through the gun,
// a head shot on a wolf online asks the server for the kill.
#include "creatures/net_mob.h"

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

#include "creatures/animal_life.h"
#include "creatures/flat_life.h"
#include "creatures/mob_ray.h"
#include "world/fake_object_net.h"
#include "items/items.h"
#include "creatures/head_shots.h"
#include "player/fake_weapon_host.h"
#include "player/hero_weapons.h"

namespace {

struct Glade {
    FlatLife world;
    AnimalLife life;
    Wolf* wolf = nullptr;
    Chicken* chick = nullptr;
    Glade() {
        life.set_world(&world);
        life.set_world_seed(7);
        // Near enough to keep the wolf, too far for a growl.
        world.hero_at = FlatLife::ground(3000.5, 3000.5);
        wolf = life.spawn_wolf(FlatLife::ground(3010.5, 3010.5));
        chick = life.spawn_hatched(FlatLife::ground(3020.5, 3020.5), true, false, 0, 0.0);
    }
    void go_online(FakeObjectNet& net) {
        life.net_mobs().net = &net;
        life.net_mobs().planet = [] { return 0; };
        life.net_mobs().add_mirrored(*wolf, 4242, true);
        life.net_mobs().add_mirrored(*chick, 4343, true);
    }
};

// A shot aimed at the middle of the creature's body from 6 m away along
// `from` (a flat direction): the eye and the ray.
struct Line {
    glm::dvec3 eye, dir;
};
Line line_at(const NetMob& m, const glm::dvec3& from) {
    const glm::dvec3 aim = m.mob_position() + m.mob_up() * (m.hit_height() / 2.0);
    const glm::dvec3 eye = aim + glm::normalize(from) * 6.0;
    return {eye, glm::normalize(aim - eye)};
}

// Where that shot strikes the creature, as the creatures' aim reports it.
std::optional<glm::dvec3> entry(NetMob& m, const glm::dvec3& from) {
    const Line l = line_at(m, from);
    double at = 0.0;
    if (mob_on_ray({&m}, l.eye, l.dir, 20.0, {}, &at) != &m) return std::nullopt;
    return mob_shot_point(m, l.eye, l.dir, at);
}

bool head_hit_from(NetMob& m, const glm::dvec3& from) {
    const std::optional<glm::dvec3> p = entry(m, from);
    const std::optional<HeadShape> shape = m.head_shape();
    return p && shape && HeadShots::head_hit(*shape, *p);
}

}  // namespace

TEST(NetMobHead, four_legged_creatures_are_head_hit_from_ahead_only) {
    Glade g;
    for (NetMob* m : {static_cast<NetMob*>(g.wolf), static_cast<NetMob*>(g.chick)}) {
        SCOPED_TRACE(m->mob_kind());
        const glm::dvec3 f = m->mob_forward(), right = glm::cross(f, m->mob_up());
        const auto off_ahead = [&](double degrees) {
            const double a = glm::radians(degrees);
            return f * std::cos(a) + right * std::sin(a);
        };
        struct Case {
            const char* from;
            glm::dvec3 dir;
            bool head;
        };
        // The body's own capsule is struck, not the aim's wider reach: 50°
        // off ahead strikes the flank (the wider aim would still call it the head).
        const Case cases[] = {
            {"ahead", f, true},
            {"15 degrees off ahead", off_ahead(15.0), true},
            {"50 degrees off ahead", off_ahead(50.0), false},
            {"behind", -f, false},
            {"the right", right, false},
            {"the left", -right, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.from);
            ASSERT_TRUE(entry(*m, c.dir).has_value());
            EXPECT_EQ(head_hit_from(*m, c.dir), c.head);
        }
    }
}

TEST(NetMobHead, the_head_turns_and_walks_with_the_body) {
    Glade g;
    Wolf& w = *g.wolf;
    const glm::dvec3 u = w.mob_up(), f = w.mob_forward(), right = glm::cross(f, u);
    // The owner's rows turn the wolf to its right and move it 3 m that way.
    w.net_puppet = true;
    const glm::dvec3 there = w.position() + right * 3.0;
    w.net_aim(there, right, u, Wolf::IDLE);
    for (int k = 0; k < 120; ++k) w.physics_step(1.0 / 60.0);
    ASSERT_LT(glm::length(w.position() - there), 0.01);
    EXPECT_TRUE(head_hit_from(w, right));
    EXPECT_FALSE(head_hit_from(w, f));
    // The capsule stands where the body stands now.
    const std::optional<HeadShape> shape = w.head_shape();
    ASSERT_TRUE(shape.has_value());
    EXPECT_LT(glm::length(shape->centre - (w.position() + w.mob_up() * 0.48)), 1e-6);
}

TEST(NetMobHead, a_gun_head_shot_on_an_owned_wolf_asks_the_server_for_the_kill) {
    // The gun's own rules against a real creature: the aim is the weapons'
    // creature aim, the target the mob it finds.
    struct AimHost final : FakeWeaponHost {
        std::vector<NetMob*> mobs;
        ShotEye at;
        ShotEye eye() const override { return at; }
        glm::dvec3 hero_position() const override { return at.position; }
        std::optional<ShotRayHit> shot_ray(const glm::dvec3& from, const glm::dvec3& to) override {
            double t = 0.0;
            NetMob* m = mob_on_ray(mobs, from, to - from, glm::length(to - from), {}, &t);
            if (!m) return std::nullopt;
            return ShotRayHit{mob_shot_point(*m, from, to - from, t), m};
        }
    };
    struct Case {
        const char* what;
        bool wolf;
        bool from_ahead;
        int gun;
        int64_t amount;
    };
    const Case cases[] = {
        {"wolf from ahead", true, true, Items::BLASTER, HeadShots::KILL},
        {"wolf from behind", true, false, Items::BLASTER, 12},
        {"chick from ahead", false, true, Items::BLASTER, HeadShots::KILL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Glade g;
        FakeObjectNet net;
        g.go_online(net);
        NetMob& target = c.wolf ? static_cast<NetMob&>(*g.wolf) : static_cast<NetMob&>(*g.chick);
        AimHost host;
        host.bag = {{Items::BLASTER, 1}, {Items::RIFLE, 1}};
        host.hud = false;
        g.life.each_mob([&](NetMob& m) { host.mobs.push_back(&m); });
        const glm::dvec3 f = target.mob_forward();
        const Line l = line_at(target, c.from_ahead ? f : -f);
        host.at.position = l.eye;
        host.at.forward = l.dir;
        std::map<int, int> ammo{{c.gun, 5}};
        HeroWeapons guns(host, ammo, 3);
        guns.hold(1.0 / 60.0, c.gun);
        ASSERT_EQ(net.asks.size(), 1u);
        EXPECT_EQ(net.asks[0].name, "ask_mob_shot");
        EXPECT_EQ(net.asks[0].args[1].as_int(), target.net_id);
        EXPECT_EQ(net.asks[0].args[2].as_int(), c.amount);
    }
}
