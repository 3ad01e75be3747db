#include "creatures/watcher.h"

#include <cmath>

#include <gtest/gtest.h>

#include "creatures/flat_life.h"
#include "creatures/watchers.h"

namespace {

constexpr double DT = 1.0 / 60.0;

// The flat world whose ground point is the top of the highest block of the
// column, as the World's is: over a tree that is its canopy.
struct Woods : FlatLife {
    std::optional<glm::dvec3> ground_point(const glm::dvec3& near) const override {
        const BlockCell c = Geom::block_at(near);
        for (int y = TOP + 10; y > TOP; --y)
            if (block_ijy(c.face, c.i, c.j, y) != Vox::AIR)
                return Geom::direction(c.face, c.i + 0.5, c.j + 0.5) * Geom::layer_radius(y + 1);
        return glm::normalize(near) * floor_r();
    }
};

// A grove on the flat world: trunk columns of a log kind rising from the
// ground, the hero at the middle with a camera it can turn.
struct Grove {
    Woods world;
    Watchers watchers{world};
    glm::dvec3 hero = FlatLife::ground(2500.5, 2500.5);
    glm::dvec3 look{0.0};
    Grove() {
        world.hero_at = hero;
        watchers.set_seed(9);
        look = glm::normalize(glm::cross(glm::normalize(hero), glm::dvec3(1, 0, 0)));
        watchers.camera_of = [this]() -> std::optional<WatcherHost::Camera> {
            return WatcherHost::Camera{*world.hero_at + glm::normalize(*world.hero_at) * 1.6, look};
        };
    }
    // A ring of trunks of `log` about 30 m from the hero.
    void plant(int log) {
        for (int k = 0; k < 16; ++k) {
            const double a = k * 2.0 * 3.14159265358979 / 16.0;
            const int i = 2500 + int(std::lround(30.0 * std::cos(a))), j = 2500 + int(std::lround(30.0 * std::sin(a)));
            for (int y = FlatLife::TOP + 1; y <= FlatLife::TOP + 4; ++y) world.cells[{4, i, j, y}] = log;
            // A canopy over each trunk: the watcher stands on the ground under it.
            for (int di = -2; di <= 2; ++di)
                for (int dj = -2; dj <= 2; ++dj)
                    if (di || dj) world.cells[{4, i + di, j + dj, FlatLife::TOP + 5}] = Vox::LEAVES;
        }
    }
    void look_at(const glm::dvec3& p) { look = glm::normalize(p + glm::normalize(p) * 1.2 - (*world.hero_at + glm::normalize(*world.hero_at) * 1.6)); }
    void look_away(const glm::dvec3& p) { look = -glm::normalize(p - *world.hero_at); }
    void run(double s) {
        for (int n = 0; n < int(s / DT + 0.5); ++n) watchers.physics_step(DT);
    }
};

}  // namespace

TEST(Watchers, places_one_behind_a_plain_log_trunk_out_of_the_view_cone_and_never_among_other_trees) {
    struct Case {
        const char* what;
        int log;
        bool placed;
    };
    for (const Case& c : {Case{"plain logs", Vox::LOG, true}, Case{"birch", Vox::BIRCH_LOG, false},
                          Case{"aspen", Vox::ASPEN_LOG, false}, Case{"spruce", Vox::SPRUCE_LOG, false}}) {
        SCOPED_TRACE(c.what);
        Grove g;
        g.plant(c.log);
        Watcher* w = nullptr;
        for (int n = 0; n < 5 && !w; ++n) w = g.watchers.spawn();
        ASSERT_EQ(w != nullptr, c.placed);
        if (!w) continue;
        const double d = glm::length(w->position() - g.hero);
        EXPECT_GT(d, 25.0);
        EXPECT_LT(d, 36.0);
        // Half a metre beyond its trunk and 0.9 m aside.
        const glm::dvec3 u = glm::normalize(w->tree_pos);
        const glm::dvec3 off = w->position() - w->tree_pos;
        EXPECT_NEAR(glm::length(off - u * glm::dot(off, u)), std::sqrt(0.5 * 0.5 + 0.9 * 0.9), 0.15);
        EXPECT_GT(glm::length(w->position() - g.hero), glm::length(w->tree_pos - g.hero) - 0.6);
        EXPECT_TRUE(w->has_line_of_sight());
        EXPECT_FALSE(w->seen_by_player());
        EXPECT_EQ(w->state(), Watcher::St::PEEK);
        EXPECT_NEAR(glm::length(w->position()), FlatLife::floor_r(), 1e-6) << "on the ground, not on the canopy";
    }
    // A camera that sees the whole grove leaves no spot: none is placed.
    Grove g;
    g.plant(Vox::LOG);
    g.look = glm::normalize(g.hero);  // straight up, nothing in the cone but the sky...
    g.watchers.camera_of = [&g]() -> std::optional<WatcherHost::Camera> {
        // ...except that every point is within it: a camera far above looks down on all.
        return WatcherHost::Camera{g.hero + glm::normalize(g.hero) * 60.0, -glm::normalize(g.hero)};
    };
    EXPECT_EQ(g.watchers.spawn(), nullptr);
}

TEST(Watcher, hides_when_seen_then_flees_and_vanishes_once_unseen) {
    Grove g;
    g.plant(Vox::LOG);
    Watcher* w = g.watchers.spawn();
    ASSERT_NE(w, nullptr);
    g.run(1.0);
    EXPECT_EQ(w->state(), Watcher::St::PEEK);
    EXPECT_STREQ(w->clip(), "Peek");
    g.look_at(w->position());
    g.run(DT);
    EXPECT_EQ(w->state(), Watcher::St::HIDE);
    g.run(Watcher::HIDE_TIME + 2 * DT);
    EXPECT_EQ(w->state(), Watcher::St::FLEE);
    EXPECT_STREQ(w->clip(), "Walk");
    // It runs off while the camera follows it, and is gone the step it is not seen.
    const double before = glm::length(w->position() - g.hero);
    for (int n = 0; n < 30; ++n) {
        g.look_at(w->position());
        g.run(DT);
    }
    EXPECT_GT(glm::length(w->position() - g.hero), before + 1.5);
    EXPECT_FALSE(w->gone());
    g.look_away(w->position());
    g.run(DT);
    EXPECT_TRUE(w->gone());

    // Walking up within 14 m of a hiding one sends it running at once.
    Grove n;
    n.plant(Vox::LOG);
    Watcher* v = n.watchers.spawn();
    ASSERT_NE(v, nullptr);
    n.look_at(v->position());
    n.run(DT);
    ASSERT_EQ(v->state(), Watcher::St::HIDE);
    n.world.hero_at = v->position() + (n.hero - v->position()) * (10.0 / glm::length(n.hero - v->position()));
    n.look_at(v->position());
    n.run(DT);
    EXPECT_EQ(v->state(), Watcher::St::FLEE);
}

TEST(Watcher, unseen_it_vanishes_at_sixty_seconds_and_one_being_looked_at_stays_until_the_player_looks_away) {
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "looked at" : "unseen");
        Grove g;
        g.plant(Vox::LOG);
        Watcher* w = g.watchers.spawn();
        ASSERT_NE(w, nullptr);
        g.run(Watcher::WATCH_TIME - 0.5);
        ASSERT_FALSE(w->gone());
        ASSERT_EQ(w->state(), Watcher::St::PEEK);
        if (watched) {
            // Seen just at the hour it stays, though it flees.
            g.run(0.4);
            g.look_at(w->position());
            for (int n = 0; n < 60; ++n) {
                g.look_at(w->position());
                g.run(DT);
            }
            EXPECT_FALSE(w->gone());
            g.look_away(w->position());
            g.run(DT);
        } else {
            g.run(1.0);
        }
        EXPECT_TRUE(w->gone());
    }
}

TEST(Watchers, three_by_day_one_at_dusk_none_at_night_and_a_failed_try_uses_no_budget) {
    Grove g;
    g.plant(Vox::LOG);
    int placed = 0;
    Watchers::Frame day{true, 0.8, 0.2};
    // A game day of a few thousand seconds by day: three at most, each sent
    // away at once so the next may come.
    for (int n = 0; n < 60 * 60 * 20; ++n) {
        g.watchers.update(1.0 / 60.0, day);
        if (Watcher* w = g.watchers.current(); w && !w->gone()) {
            ++placed;
            g.look_away(w->position());
            g.watchers.clear();
        }
    }
    EXPECT_EQ(placed, Watchers::DAY_BUDGET);
    EXPECT_EQ(g.watchers.day_budget(), 0);

    // Night: nothing; dusk: one.
    Watchers::Frame night{true, -0.5, 0.6};
    for (int n = 0; n < 60 * 300; ++n) g.watchers.update(1.0 / 60.0, night);
    EXPECT_EQ(g.watchers.current(), nullptr);
    Watchers::Frame dusk{true, 0.0, 0.7};
    int at_dusk = 0;
    for (int n = 0; n < 60 * 600; ++n) {
        g.watchers.update(1.0 / 60.0, dusk);
        if (g.watchers.current()) ++at_dusk, g.watchers.clear();
    }
    EXPECT_EQ(at_dusk, 1);
    // A new game day (the time of day wraps) refills both.
    g.watchers.update(1.0 / 60.0, Watchers::Frame{true, 0.8, 0.1});
    EXPECT_EQ(g.watchers.day_budget(), Watchers::DAY_BUDGET);
    EXPECT_EQ(g.watchers.dusk_budget(), Watchers::DUSK_BUDGET);

    // Without trunks a try fails: no budget used, but the next waits a full interval.
    Grove bare;
    bare.watchers.update(1.0 / 60.0, day);
    EXPECT_EQ(bare.watchers.current(), nullptr);
    EXPECT_EQ(bare.watchers.day_budget(), Watchers::DAY_BUDGET);
    EXPECT_GE(bare.watchers.timer(), 120.0 - 1.0);
    // Off in space or the tutorial: the frame is not active, nothing runs.
    Grove off;
    off.plant(Vox::LOG);
    for (int n = 0; n < 60 * 10; ++n) off.watchers.update(1.0 / 60.0, Watchers::Frame{false, 0.8, 0.2});
    EXPECT_EQ(off.watchers.current(), nullptr);
    EXPECT_DOUBLE_EQ(off.watchers.timer(), 0.0);
}
