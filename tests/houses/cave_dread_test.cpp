// The deep-cave ambience and the scare on a fake clock: a hero standing in a
// tunnel 30 layers down, a host that records every sound, the figure and
// the flash.
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "houses/cave_dread.h"
#include "houses/cave_hero.h"
#include "planet/geom.h"
#include "planet/vox.h"

namespace {

constexpr int FLOOR = 40;  // the hero's layer

struct FakeHero final : CaveHero {
    glm::dvec3 pos = Geom::direction(4, 2000.5, 2000.5) * (Geom::layer_radius(FLOOR) + 0.9);
    glm::dvec3 look = Geom::grid_axes(4, 2000.5, 2000.5)[0];  // along the tunnel
    bool has_view = true;
    // The energy 2.0 is the torch's normal level, which the scare must restore; later checks are
    // multiples of it.
    std::optional<double> torch = 2.0;
    int jolts = 0;
    glm::dvec3 position() const override { return pos; }
    glm::dvec3 up() const override { return glm::normalize(pos); }
    bool view(glm::dvec3& eye, glm::dvec3& forward) const override {
        // The eye sits 0.72 above the position along the local up, which points away from the
        // planet's centre. Both outputs are filled even when has_view is false.
        eye = pos + up() * 0.72;
        forward = look;
        return has_view;
    }
    void slow_at_least(double) override {}
    void sicken_at_least(double) override {}
    bool notify(std::string_view) override { return true; }
    std::optional<double> torch_energy() const override { return torch; }
    void set_torch_energy(double e) override { torch = e; }
    void jolt() override { ++jolts; }
};

struct Played {
    std::string kind;
    glm::dvec3 at;
    double db;
};

struct FakeCave final : CaveDreadHost {
    int surface = 70;
    int roof_from = FLOOR + 2;                // solid from this layer up
    std::optional<double> wall_ahead;         // metres to the last free point, or none within 16 m
    int prewarms = 0, screeches = 0;
    std::vector<Played> played;
    // Holds a value exactly while the figure is shown, so the tests use it as the visibility flag
    // too.
    std::optional<glm::dvec3> creature;
    // Negative means no flash is shown. The maximum keeps the peak, which could otherwise fall
    // between two checks.
    double flash = -1.0, flash_max = -1.0;

    int surface_layer(const glm::dvec3&) override { return surface; }
    // Only the layer counts: each column is air below roof_from and stone from there up, so the
    // cave is one open space with a flat roof.
    int block(int, int, int, int y) const override { return y >= roof_from ? Vox::STONE : Vox::AIR; }
    int block_at(const glm::dvec3&) const override { return Vox::STONE; }
    // Ignores the requested reach; wall_ahead alone decides whether a wall is met and how far off.
    std::optional<glm::dvec3> ray_free_point(const glm::dvec3& from, const glm::dvec3& dir, double) const override {
        if (!wall_ahead) return std::nullopt;
        return from + dir * *wall_ahead;
    }
    void prewarm_sounds() override { ++prewarms; }
    void play_cave(std::string_view kind, const glm::dvec3& at, double db) override {
        played.push_back({std::string(kind), at, db});
    }
    void play_screech(int) override { ++screeches; }
    void show_creature(const glm::dvec3& at, const glm::dmat3&) override { creature = at; }
    void hide_creature() override { creature.reset(); }
    std::optional<glm::dvec3> creature_position() const override { return creature; }
    void set_flash(double a) override {
        flash = a;
        flash_max = std::max(flash_max, a);
    }
};

struct Scene {
    FakeHero hero;
    FakeCave cave;
    CaveDread dread{11};
    double clock = 0.0;

    void run(double seconds, double dt = 1.0 / 60.0) {
        // The small margin stops rounding from adding a step: ten steps of 0.1 sum to just under
        // 1.0, and without it run(1.0, 0.1) would take eleven.
        for (double t = 0.0; t < seconds - 1e-9; t += dt) step(dt);
    }
    void step(double dt) {
        dread.update(dt, hero, cave);
        clock += dt;
    }
    // Coarse steps until the scare starts; false if it never does.
    bool wait_for_scare(double limit_seconds) {
        // The limit is compared with the scene's total clock, so time already run counts against
        // it.
        while (clock < limit_seconds) {
            step(0.25);
            if (dread.scare() != CaveDread::Scare::NONE) return true;
        }
        return false;
    }
    size_t count(std::string_view kind) const {
        size_t n = 0;
        for (const Played& p : cave.played) n += p.kind == kind;
        return n;
    }
};

}  // namespace

TEST(CaveDread, the_ambience_waits_thirty_seconds_and_plays_only_deep_and_under_a_roof) {
    struct Case {
        const char* what;
        // Depth is this layer minus the hero's layer 40, so 70 gives 30 and FLOOR + 5 gives 5.
        int surface;
        // Rock two layers above the hero counts as a roof; in the last case it starts seven layers
        // up and does not.
        int roof_from;
        bool prewarmed;
        bool plays;
    };
    const Case cases[] = {
        {"deep under rock", 70, FLOOR + 2, true, true},
        {"depth 5: sounds made ready, none played", FLOOR + 5, FLOOR + 2, true, false},
        {"depth 3: not underground", FLOOR + 3, FLOOR + 2, false, false},
        {"a roofless shaft", 70, FLOOR + 7, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        s.cave.surface = c.surface;
        s.cave.roof_from = c.roof_from;
        // Ends just before the thirty seconds are over, so even the deep case must still be silent
        // with no sounds prepared.
        s.run(29.9, 0.1);
        EXPECT_EQ(s.cave.prewarms, 0);
        EXPECT_TRUE(s.cave.played.empty());
        s.run(200.0, 0.1);
        EXPECT_EQ(s.cave.prewarms > 0, c.prewarmed);
        EXPECT_EQ(!s.cave.played.empty(), c.plays);
        if (!c.plays) {
            // Measurements that are too shallow or roofless must not add to the count that leads
            // to a scare.
            EXPECT_EQ(s.dread.under_t(), 0);
        }
        for (const Played& p : s.cave.played) {
            // From behind the hero: the view looks along +look, the sound lies the other way.
            const glm::dvec3 off = p.at - s.hero.pos;
            EXPECT_LT(glm::dot(off, s.hero.look), 0.0) << p.kind;
            EXPECT_DOUBLE_EQ(p.db, p.kind == "drip" ? -8.0 : -2.0);
        }
    }
}

TEST(CaveDread, looking_at_the_figure_makes_it_lunge_with_a_screech_and_a_red_flash_then_all_fades) {
    Scene s;
    // Six hours of fake time is only an upper limit for the wait; it passes in steps of a quarter
    // second.
    ASSERT_TRUE(s.wait_for_scare(6.0 * 3600.0));
    // Not before 90 deep measurements (20..60 s apart at this depth).
    EXPECT_GE(s.dread.under_t(), CaveDread::DEEP_RUN);
    // Ninety gaps of at least 20 s make 1800 s, the earliest moment a scare could come.
    EXPECT_GE(s.clock, 90 * 20.0);
    EXPECT_EQ(s.dread.scare(), CaveDread::Scare::FLICKER);
    // A groan from under the hero's feet opens it.
    ASSERT_FALSE(s.cave.played.empty());
    EXPECT_EQ(s.cave.played.back().kind, "groan");
    EXPECT_DOUBLE_EQ(s.cave.played.back().db, 0.0);
    EXPECT_NEAR(glm::distance(s.cave.played.back().at, s.hero.pos - s.hero.up() * 2.0), 0.0, 1e-9);
    s.cave.played.clear();

    // The torch fails and comes back while it flickers; the figure stands ahead.
    s.run(1.5);
    EXPECT_EQ(s.dread.scare(), CaveDread::Scare::FLICKER);
    // The flicker still ran after 1.5 s and must be over by 1.62 s, so the pair of checks brackets
    // its length.
    s.run(0.12);
    ASSERT_EQ(s.dread.scare(), CaveDread::Scare::STAND);
    ASSERT_TRUE(s.cave.creature);
    const double ahead = glm::dot(*s.cave.creature - s.hero.pos, s.hero.look);
    EXPECT_GE(ahead, 3.8);
    EXPECT_LE(ahead, 10.0 + 1e-6);
    // At most a quarter of the normal energy: 2.0 × 0.25 = 0.5.
    EXPECT_LT(*s.hero.torch, 2.0 * 0.25 + 1e-9) << "dark while it stands";
    // The cooldown clock restarts when the figure appears, not when the scare ends.
    EXPECT_NEAR(s.dread.since_scare(), 0.0, 0.05);

    // Looked at for more than 0.35 s: the lunge.
    s.run(0.3);
    EXPECT_EQ(s.dread.scare(), CaveDread::Scare::STAND);
    // Brings the time looked at to about 0.4 s, past the 0.35 s threshold that the 0.3 s before it
    // did not reach.
    s.run(0.1);
    ASSERT_EQ(s.dread.scare(), CaveDread::Scare::LUNGE);
    EXPECT_EQ(s.cave.screeches, 1);
    EXPECT_EQ(s.hero.jolts, 1);
    // The torch flares to 2.8 here, above its normal level, so ending the scare has to lower it
    // again.
    EXPECT_DOUBLE_EQ(*s.hero.torch, 2.0 * 1.4);
    // Its head (ahead of its base, toward the camera it faces) comes to half
    // a metre before the eyes within 0.2 s.
    s.run(0.25);
    glm::dvec3 eye, fwd;
    s.hero.view(eye, fwd);
    const glm::dvec3 head = *s.cave.creature + s.hero.up() * (CaveDread::HEAD_UP * CaveDread::CREATURE_SCALE) +
                            -fwd * (CaveDread::HEAD_FWD * CaveDread::CREATURE_SCALE);
    EXPECT_NEAR(glm::distance(head, eye + fwd * 0.5), 0.0, 0.05);
    EXPECT_NEAR(s.cave.flash, 0.5, 1e-9);
    // About 0.65 s into the lunge the figure is gone, while the flash stays to be faded out.
    s.run(0.4);
    ASSERT_EQ(s.dread.scare(), CaveDread::Scare::FADE);
    EXPECT_FALSE(s.cave.creature);
    s.run(0.5);
    // Midway through the fade the flash must be weaker than its peak but not yet hidden.
    EXPECT_GT(s.cave.flash, 0.0);
    EXPECT_LT(s.cave.flash, 0.5);
    s.run(0.45);
    EXPECT_EQ(s.dread.scare(), CaveDread::Scare::NONE);
    EXPECT_LT(s.cave.flash, 0.0) << "the flash is hidden";
    EXPECT_DOUBLE_EQ(*s.hero.torch, 2.0) << "the torch is itself again";
    // The peak over the whole scare, so the flash never went above 0.5 in any step.
    EXPECT_DOUBLE_EQ(s.cave.flash_max, 0.5);
}

TEST(CaveDread, a_figure_never_looked_at_leaves_with_a_whisper_and_a_wall_ahead_cancels_it) {
    {
        Scene s;
        ASSERT_TRUE(s.wait_for_scare(6.0 * 3600.0));
        s.run(1.62);
        ASSERT_EQ(s.dread.scare(), CaveDread::Scare::STAND);
        // The figure is now behind the view, so the time looked at cannot build up to a lunge.
        s.hero.look = -s.hero.look;  // turned away at once
        s.cave.played.clear();
        // Still standing after 3.1 s and gone after 3.3 s, which brackets how long an unseen
        // figure waits.
        s.run(3.1);
        EXPECT_EQ(s.dread.scare(), CaveDread::Scare::STAND);
        s.run(0.2);
        EXPECT_EQ(s.dread.scare(), CaveDread::Scare::NONE);
        EXPECT_FALSE(s.cave.creature);
        EXPECT_EQ(s.cave.screeches, 0);
        ASSERT_EQ(s.count("whisper"), 1u);
        EXPECT_DOUBLE_EQ(s.cave.played.back().db, 2.0);
        EXPECT_DOUBLE_EQ(*s.hero.torch, 2.0);
    }
    {
        Scene s;
        // A last free point 4 m ahead leaves too little room for the figure, so the flicker ends
        // without one.
        s.cave.wall_ahead = 4.0;
        ASSERT_TRUE(s.wait_for_scare(6.0 * 3600.0));
        s.cave.played.clear();
        s.run(1.7);
        EXPECT_EQ(s.dread.scare(), CaveDread::Scare::NONE);
        EXPECT_FALSE(s.cave.creature);
        ASSERT_EQ(s.count("whisper"), 1u);
        // Louder than the 2 dB whisper of a figure that was never looked at, which tells the two
        // endings apart.
        EXPECT_DOUBLE_EQ(s.cave.played.back().db, 3.0);
        EXPECT_LT(glm::dot(s.cave.played.back().at - s.hero.pos, s.hero.look), 0.0) << "behind the camera";
        // Half the cooldown counts as passed: the next try may come 300 s later.
        EXPECT_NEAR(s.dread.since_scare(), 300.0, 0.2);
    }
}

TEST(CaveDread, a_planet_change_mid_scare_leaves_no_figure_no_flash_and_the_torch_whole) {
    Scene s;
    ASSERT_TRUE(s.wait_for_scare(6.0 * 3600.0));
    s.run(2.0);  // standing, looked at: the lunge begins
    s.run(0.05);
    // Makes sure a scare is under way; otherwise the checks after end_scare would prove nothing.
    ASSERT_NE(s.dread.scare(), CaveDread::Scare::NONE);
    // The clean-up must be complete when this call returns, as no further update runs before the
    // checks. The torch has to come back to 2.0 from whatever level the scare had set.
    s.dread.end_scare(&s.hero, s.cave);
    EXPECT_EQ(s.dread.scare(), CaveDread::Scare::NONE);
    EXPECT_FALSE(s.cave.creature);
    EXPECT_LT(s.cave.flash, 0.0);
    EXPECT_DOUBLE_EQ(*s.hero.torch, 2.0);
}
