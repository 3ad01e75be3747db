/*
 * Runs HeroWeapons against a fake host that supplies the bag, the ray's answer and the online
 * flag, and records shots, sounds and notices. Rig turns frames into timer and trigger calls, so
 * reloads, cooldowns and the scope delay come from summed frame times. The ammo map is shared
 * between Rig and the guns: a test loads a gun by writing to it, or leaves it empty to make the
 * first press reload.
 */
#include "player/hero_weapons.h"

#include <map>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "items/items.h"
#include "player/fake_weapon_host.h"

namespace {

// A target on the ray that records what reached it.
struct FakeTarget : ShotTarget {
    // Left empty, the target has no head to hit and takes the plain damage of the gun.
    std::optional<HeadShape> shape;
    std::optional<double> power;
    // When false, take_shot refuses and records nothing, and the damage goes to
    // take_damage_from_shot instead, unless the target is a placed prop.
    bool offers_shot = true;
    bool placed_prop = false;
    std::vector<double> shots, damages;
    bool take_shot(double amount, const glm::dvec3&) override {
        if (!offers_shot) return false;
        shots.push_back(amount);
        return true;
    }
    bool take_damage_from_shot(double amount, const glm::dvec3&) override {
        damages.push_back(amount);
        return true;
    }
    bool is_placed_prop() const override { return placed_prop; }
    std::optional<HeadShape> head_shape() const override { return shape; }
    std::optional<double> strength() const override { return power; }
};

struct Rig {
    FakeWeaponHost host;
    std::map<int, int> ammo;
    // Declared after host and ammo because it is built from both, and members are initialised in
    // declaration order.
    HeroWeapons guns{host, ammo, 7};

    // One frame: the timers run, then the control is held or released.
    void frame(double dt, bool held, int item) {
        // The timers run before the trigger, so a delay set by this frame's shot or reload is
        // still whole when a test reads it, as with the exact 1.0 s and 0.5 s below.
        guns.timers(dt);
        if (held) guns.hold(dt, item);
        else guns.release();
    }
    // A press of `hold_s` seconds and the release, at 60 frames a second.
    void press(int item, double hold_s, double gap_s = 0.1) {
        // A hold of 0 skips this loop, which makes press(item, 0.0, gap) a plain wait with the
        // trigger released.
        for (double t = 0.0; t < hold_s; t += 1.0 / 60.0) frame(1.0 / 60.0, true, item);
        frame(1.0 / 60.0, false, item);
        for (double t = 0.0; t < gap_s; t += 1.0 / 60.0) frame(1.0 / 60.0, false, item);
    }
};

}  // namespace

TEST(HeroWeapons, blaster_fires_once_a_press_and_the_thirteenth_press_reloads) {
    Rig r;
    r.host.bag = {{Items::BLASTER, 1}, {Items::ENERGY_CELL, 2}};
    // The first press finds the gun empty: it loads the first cell.
    r.press(Items::BLASTER, 0.5, 1.1);
    // The press was spent on loading and did not fire, though it was held on for 0.5 s. Hold and
    // gap together outlast the 1.0 s reload, so the next press can shoot.
    EXPECT_EQ(r.guns.ammo_of(Items::BLASTER), 12);
    EXPECT_EQ(r.host.bag[Items::ENERGY_CELL], 1);
    EXPECT_EQ(r.host.bag[Items::ENERGY_CELL_EMPTY], 1);
    EXPECT_TRUE(r.host.shots.empty());

    for (int k = 0; k < 12; ++k) r.press(Items::BLASTER, 0.5, 0.4);
    EXPECT_EQ(r.host.shots.size(), 12u) << "one shot per press, however long held";
    EXPECT_EQ(r.guns.ammo_of(Items::BLASTER), 0);

    // The 13th press reloads instead of firing, for 1.0 s.
    r.frame(1.0 / 60.0, true, Items::BLASTER);
    // The second cell goes in at once, so the gun shows 12 again while the reload time still
    // blocks it.
    EXPECT_EQ(r.host.shots.size(), 12u);
    EXPECT_EQ(r.guns.ammo_of(Items::BLASTER), 12);
    EXPECT_DOUBLE_EQ(r.guns.reload_left(), 1.0);
    EXPECT_EQ(r.host.notices.back(), "Новая энергоячейка: 12 выстрелов");
    // Ends the press that reloaded. Without this release the next one would be the same press held
    // on, and its silence would prove nothing about the reload.
    r.frame(1.0 / 60.0, false, Items::BLASTER);
    r.press(Items::BLASTER, 0.5, 0.0);  // still reloading
    EXPECT_EQ(r.host.shots.size(), 12u);
    r.press(Items::BLASTER, 0.0, 1.0);
    r.press(Items::BLASTER, 0.1, 0.0);
    EXPECT_EQ(r.host.shots.size(), 13u) << "the press after the reload fires";
}

TEST(HeroWeapons, no_cell_notice_is_throttled_and_creative_reloads_for_free) {
    Rig r;
    r.host.bag = {{Items::BLASTER, 1}};
    // 180 frames, 3 s of holding with neither a charge nor a cell.
    for (int k = 0; k < 60 * 3; ++k) r.frame(1.0 / 60.0, true, Items::BLASTER);
    // Automatic or not, the trigger fires once per press: one attempt, one notice.
    EXPECT_EQ(r.host.notices.size(), 1u);
    EXPECT_EQ(r.host.notices[0], HeroWeapons::TEXT_NO_CELL);
    EXPECT_NEAR(r.guns.shot_cd(), 0.0, 1e-9);

    // The automatic rifle tries every 0.4 s and is told at most every 2 s; a
    // scope rises after 0.4 s, so test the trigger alone.
    r.host.notices.clear();
    r.host.bag = {{Items::RIFLE, 1}};
    // Over 3 s the notice can come at the first try and again after 2 s; a third would need 4 s.
    // The blaster's notice above is already 3 s old, so it does not silence the first one here.
    for (int k = 0; k < 60 * 3; ++k) {
        r.guns.timers(1.0 / 60.0);
        r.guns.step(Items::RIFLE);
    }
    EXPECT_EQ(r.host.notices.size(), 2u);

    Rig c;
    // The bag holds no cell at all, yet the gun must fill to 12.
    c.host.creative_mode = true;
    c.host.bag = {{Items::BLASTER, 1}};
    c.press(Items::BLASTER, 0.1, 0.0);
    EXPECT_EQ(c.guns.ammo_of(Items::BLASTER), 12);
    EXPECT_EQ(c.host.count_of(Items::ENERGY_CELL_EMPTY), 0) << "nothing consumed, no empty cell";
}

TEST(HeroWeapons, rifle_held_shoots_once_scopes_and_fires_an_aimed_shot_on_release) {
    Rig r;
    FakeTarget target;
    r.host.ray_answer = ShotRayHit{{0, 0, -30}, &target};
    r.host.bag = {{Items::RIFLE, 1}};
    // Loaded by hand so that the first frame fires instead of reloading; 20 less one normal and
    // one aimed shot leaves the 18 checked at the end.
    r.ammo[Items::RIFLE] = 20;
    double t = 0.0;
    bool scoped_at = false;
    for (; t < 1.5; t += 1.0 / 60.0) {
        r.frame(1.0 / 60.0, true, Items::RIFLE);
        if (r.guns.scoped() && !scoped_at) {
            scoped_at = true;
            // t is the time before this frame was added, so the scope may be seen up to one frame
            // away from 0.4 s.
            EXPECT_NEAR(t, 0.4, 1.0 / 60.0 + 1e-9);
        }
    }
    EXPECT_TRUE(r.guns.scoped());
    ASSERT_EQ(target.shots.size(), 1u) << "one normal shot at once, none after";
    EXPECT_EQ(target.shots[0], 18.0);
    // A single entry: the host hears of the scope when it goes up, not on every frame it stays up.
    EXPECT_EQ(r.host.scope_views, std::vector<bool>{true});

    r.frame(1.0 / 60.0, false, Items::RIFLE);
    ASSERT_EQ(target.shots.size(), 2u);
    EXPECT_EQ(target.shots[1], 24.0);
    EXPECT_FALSE(r.guns.scoped());
    EXPECT_DOUBLE_EQ(r.guns.shot_cd(), 0.5);
    EXPECT_NEAR(glm::length(r.host.ray_to), 110.0, 1e-9) << "the aimed shot reaches 110 m, straight ahead";
    EXPECT_DOUBLE_EQ(r.host.ray_to.x, 0.0);
    EXPECT_EQ(r.host.sounds.back().first, GunSound::ZAP_HEAVY);
    EXPECT_DOUBLE_EQ(r.host.sounds.back().second, 0.72);
    EXPECT_DOUBLE_EQ(r.host.swing, 0.6);
    EXPECT_EQ(r.guns.ammo_of(Items::RIFLE), 18);
}

TEST(HeroWeapons, a_shot_damages_what_offers_it_and_draws_the_beam) {
    struct Case {
        const char* name;
        bool offers_shot, placed_prop;
        size_t shots, damages;
    };
    const Case cases[] = {
        {"creature", true, false, 1, 0},
        {"plain body", false, false, 0, 1},
        {"placed prop", false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        FakeTarget target;
        target.offers_shot = c.offers_shot;
        target.placed_prop = c.placed_prop;
        r.host.ray_answer = ShotRayHit{{0, 0, -5}, &target};
        // Online, so the shot has to be sent once in all three cases, even for the prop that takes
        // no damage.
        r.host.is_online = true;
        r.host.bag = {{Items::BLASTER, 1}};
        r.ammo[Items::BLASTER] = 3;
        r.press(Items::BLASTER, 0.05);
        EXPECT_EQ(target.shots.size(), c.shots);
        EXPECT_EQ(target.damages.size(), c.damages);
        ASSERT_EQ(r.host.shots.size(), 1u);
        EXPECT_TRUE(r.host.shots[0].hit);
        // Without a muzzle the beam starts in front of the camera, lower right.
        EXPECT_NEAR(r.host.shots[0].from.x, 0.14, 1e-9);
        EXPECT_NEAR(r.host.shots[0].from.y, -0.14, 1e-9);
        EXPECT_NEAR(r.host.shots[0].from.z, -1.1, 1e-9);
        EXPECT_DOUBLE_EQ(r.host.noise, 1.5);
        EXPECT_EQ(r.host.sent, 1);
    }
}

TEST(HeroWeapons, head_shots_kill_the_weak_and_double_on_the_strong) {
    // Centre 100.9 and height 1.8 put the capsule between y 100 and 101.8. The hit at 101.6 is 0.2
    // under the top, which counts as the head.
    HeadShape capsule;
    capsule.kind = HeadShape::Kind::CAPSULE;
    capsule.body_position = {0, 100, 0};
    capsule.centre = {0, 100.9, 0};
    capsule.height = 1.8;
    struct Case {
        const char* name;
        std::optional<double> strength;
        int gun;
        double want;
    };
    // A strength below 90, or none given, means a kill with 999. From 90 up the gun's damage
    // doubles, the boundary included: 18 becomes 36 for the rifle, 12 becomes 24 for the blaster.
    const Case cases[] = {
        {"wolf", 40.0, Items::BLASTER, 999.0},
        {"unknown strength", std::nullopt, Items::BLASTER, 999.0},
        {"alien of hp 120", 120.0, Items::RIFLE, 36.0},
        {"exactly 90", 90.0, Items::BLASTER, 24.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        FakeTarget target;
        target.shape = capsule;
        target.power = c.strength;
        r.host.ray_answer = ShotRayHit{{0, 101.6, 0}, &target};
        r.host.bag = {{c.gun, 1}};
        r.ammo[c.gun] = 5;
        // Far shorter than the 0.4 s the scope needs, so the rifle too fires one normal shot and
        // no aimed one.
        r.press(c.gun, 0.05);
        ASSERT_EQ(target.shots.size(), 1u);
        EXPECT_EQ(target.shots[0], c.want);
        EXPECT_EQ(r.host.notices.back(), HeroWeapons::TEXT_HEAD);
    }
}
