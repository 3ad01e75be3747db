/*
 * Tests the saber's timing and parrying without a scene, against a fake host that counts lighting,
 * dousing and swing sounds. Time moves only through tick, and each successful take_swing uses up
 * the swing that is due. Parries are counted over many tries, since those from ahead depend on
 * chance.
 */
#include "player/hero_saber.h"

#include <cmath>

#include <gtest/gtest.h>

#include "items/items.h"

namespace {
struct FakeSaberHost : SaberHost {
    int lit = 0, doused = 0, swings = 0;
    void light_blade(int) override { ++lit; }
    void douse_blade() override { ++doused; }
    void saber_sound(SaberSound s) override {
        if (s == SaberSound::SWING) ++swings;
    }
    // The interface's answers this fake keeps as they are.
    void set_swing(double /*swing*/) override {}
};
}  // namespace

TEST(HeroSaber, swings_at_once_then_every_interval_and_douses_once) {
    FakeSaberHost host;
    HeroSaber saber(host, 3);
    saber.unequip();
    EXPECT_EQ(host.doused, 0) << "an unlit saber is not doused";
    saber.equip(Items::SABER_RED);
    EXPECT_TRUE(saber.lit());
    saber.tick(0.01);
    EXPECT_TRUE(saber.take_swing()) << "the first swing of a press comes at once";
    EXPECT_FALSE(saber.take_swing());
    int swings = 0;
    for (int k = 0; k < 100; ++k) {  // one second
        saber.tick(0.01);
        swings += saber.take_swing();
    }
    // The third would be due at 1.14 s, after the loop's 100 ticks of 0.01 s.
    EXPECT_EQ(swings, 2);  // at 0.38 and 0.76 s after the first
    saber.unequip();
    saber.unequip();
    EXPECT_EQ(host.doused, 1);
    EXPECT_EQ(saber.item(), -1);
}

TEST(HeroSaber, parries_three_in_four_from_ahead_and_never_from_behind) {
    FakeSaberHost host;
    HeroSaber saber(host, 12345);
    const glm::dvec3 eye(0.0), view(0.0, 0.0, -1.0);
    EXPECT_FALSE(saber.blocks(eye, view, {0, 0, -10})) << "unlit";
    saber.equip(Items::SABER_BLUE);
    int ahead = 0, behind = 0, side = 0;
    for (int k = 0; k < 4000; ++k) {
        ahead += saber.blocks(eye, view, {0, 0, -10});
        behind += saber.blocks(eye, view, {0, 0, 10});
        side += saber.blocks(eye, view, {10, 0, -9});  // about 48 degrees off: outside
    }
    EXPECT_EQ(behind, 0);
    EXPECT_EQ(side, 0);
    // Over 4000 tries chance moves the share by about 0.007, so 0.03 is a wide margin.
    EXPECT_NEAR(ahead / 4000.0, 0.75, 0.03);
}
