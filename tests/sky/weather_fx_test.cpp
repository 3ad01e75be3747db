/*
 * Runs WeatherFx over a small patch of ground and checks what a storm does from its build-up to
 * the last ember. update raises or lowers the storm level from the clock, starts flashes and
 * strikes, and ages the bolts, thunders and fires; strike brings one bolt down at once in a given
 * direction. The hooks supply the clock, the blocks, the player and the environment, and
 * FakeStormEffects records hits, reports and thunder. Who owns a bolt and whether the game is
 * online decide if it may change blocks.
 */
#include "sky/weather_fx.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include <glm/geometric.hpp>

#include "engine/render/environment.h"
#include "engine/render/light_3d.h"
#include "fake_storm_effects.h"
#include "grid_blocks.h"
#include "sky/sky_clock.h"

namespace {

constexpr int F = 4, I = 2176, J = 2176;

// Hands fx a fake and returns a reference to it. The reference is taken before the move and holds
// as long as fx keeps the fake.
FakeStormEffects& own_effects(WeatherFx& fx) {
    auto effects = std::make_unique<FakeStormEffects>();
    FakeStormEffects& kept = *effects;
    fx.set_effects(std::move(effects));
    return kept;
}

// A storm at night over a patch of sand, the player standing on it.
struct Storm {
    // clock and blocks stand before fx, so they are destroyed after it; the hooks hold plain
    // pointers to them. The lambdas capture this, so a Storm must not be moved.
    SkyClock clock;
    GridBlocks blocks;
    WeatherFx fx;
    engine::Environment env;
    glm::dvec3 player = Geom::block_center(F, I, J, 65);
    bool online = false;
    FakeStormEffects& effects = own_effects(fx);  // after fx: fx keeps it

    Storm() {
        for (int di = -12; di <= 12; ++di)
            for (int dj = -12; dj <= 12; ++dj) blocks.column(F, I + di, J + dj, 60, 64, Vox::SAND);
        clock.from_server = true;  // the machine stays put; wx is set by hand
        clock.set_wx(0.8);
        clock.time_of_day = 0.75;  // midnight over +z
        // No time passes, so the hour set above stays.
        clock.advance(0.0);
        fx.setup(nullptr, 5);
        StormHooks& h = fx.hooks;
        h.clock = &clock;
        h.blocks = &blocks;
        h.player_position = [this] { return std::optional<glm::dvec3>(player); };
        h.camera_position = [this] { return std::optional<glm::dvec3>(player); };
        h.online_client = [this] { return online; };
        h.environment = [this] { return &env; };
        h.top_block_below = [this](const glm::dvec3& p) { return blocks.top_below(p); };
    }
    // The direction of a point `d` metres east of the player along the ground.
    glm::dvec3 dir_at(double d) const {
        const std::array<glm::dvec3, 3> ax = Geom::grid_axes(F, I + 0.5, J + 0.5);
        // A step of d along the ground and then normalised: strike wants a direction from the
        // planet's centre, not a point.
        return glm::normalize(player + ax[0] * d);
    }
    int sand_left() const {
        int n = 0;
        // Counts cells, as the comparison adds 1 or 0. Tests compare the count before and after a
        // strike to see whether anything was dug.
        for (const auto& [k, b] : blocks.cells) n += b == Vox::SAND;
        return n;
    }
};

}  // namespace

TEST(WeatherFx, storm_level_own_strikes_and_prewarm) {
    Storm s;
    s.fx.update(0.1);
    EXPECT_EQ(s.effects.prewarms, 1);
    // 2.5 s to pass 0.5, then the first own strike after 8 s more.
    double t = 0.1;
    // Stops at the first bolt or thunder of either kind. The 30 s limit ends the loop if none
    // comes.
    while (s.fx.bolt_count() == 0 && s.fx.thunders().empty() && t < 30.0) {
        s.fx.update(0.1);
        t += 0.1;
    }
    // The level climbs by 0.2 a second and passes 0.5 after 2.5 s; 4 s more make 6.5 s.
    EXPECT_NEAR(t, 2.5 + 4.0, 0.25);  // the first distant flash comes first, after 4 s
    EXPECT_EQ(s.effects.prewarms, 1);
    // Daytime: the level sinks again and nothing more comes.
    s.clock.time_of_day = 0.25;
    s.clock.advance(0.0);
    // 6 s are more than the 5 s a full level needs to sink to 0.
    for (int k = 0; k < 60; ++k) s.fx.update(0.1);
    EXPECT_EQ(s.fx.heavy, 0.0);
}

TEST(WeatherFx, an_online_client_makes_no_strikes_of_its_own) {
    Storm s;
    s.online = true;
    const int sand = s.sand_left();
    // 40 s leave ample time for the strikes that would come offline, the first of them about 10.5
    // s in.
    for (int k = 0; k < 400; ++k) s.fx.update(0.1);
    EXPECT_GT(s.fx.heavy, 0.99);
    EXPECT_EQ(s.sand_left(), sand);
    EXPECT_EQ(s.effects.creature_calls, 0);
}

TEST(WeatherFx, a_strike_hurts_the_player_within_380_cm) {
    struct Row {
        double d;
        bool hit;
    };
    for (const Row& r : {Row{3.79, true}, Row{3.8 + 1e-6, false}}) {
        Storm s;
        s.player = Geom::block_center(F, I, J, 65);
        // The ground top is layer 65's bottom; the player stands on it.
        const glm::dvec3 dir = s.dir_at(0.0);
        const double ground_r = Geom::layer_radius(65);
        // Set at the height of the ground and moved along it, so the distance to the strike is r.d
        // itself, with no height mixed in.
        s.player = dir * ground_r + Geom::grid_axes(F, I + 0.5, J + 0.5)[0] * r.d;
        s.fx.strike(dir, -1, true);
        EXPECT_EQ(s.effects.player_hits, r.hit ? 1 : 0) << r.d;
    }
}

TEST(WeatherFx, craters_only_for_the_owner_and_the_owner_reports_online) {
    struct Row {
        bool mine, online;
        bool digs, reports, creatures;
    };
    // An owner offline digs but has no one to report to. A bolt that is not one's own shows its
    // flash and thunder and leaves blocks and creatures alone.
    for (const Row& r : {Row{true, false, true, false, true}, Row{true, true, true, true, true},
                         Row{false, true, false, false, false}}) {
        Storm s;
        s.online = r.online;
        const int sand = s.sand_left();
        // 6 m away is on the sand and out of the 3.8 m that would hurt the player. The id 41 comes
        // back with the report.
        s.fx.strike(s.dir_at(6.0), 41, r.mine);
        EXPECT_EQ(s.sand_left() < sand, r.digs) << r.mine << r.online;
        EXPECT_EQ(!s.effects.reports.empty(), r.reports);
        if (r.reports) {
            EXPECT_EQ(s.effects.reports[0].first, 41);
        }
        EXPECT_EQ(s.effects.creature_calls > 0, r.creatures);
        EXPECT_EQ(s.fx.flash().amp, 1.0);
        EXPECT_EQ(s.fx.thunders().size(), 1u);
        // Kind 0 is the thunder for less than 150 m.
        EXPECT_EQ(s.fx.thunders()[0].kind, 0);
    }
}

TEST(WeatherFx, an_unloaded_column_digs_nothing_and_hurts_no_creature) {
    Storm s;
    s.blocks.loaded = false;
    const int sand = s.sand_left();
    // 1 m from the player, so the player is hit even though the ground is unknown.
    s.fx.strike(s.dir_at(1.0), -1, true);
    EXPECT_EQ(s.sand_left(), sand);
    EXPECT_EQ(s.effects.creature_calls, 0);
    EXPECT_EQ(s.effects.player_hits, 1);  // the bolt ends at the player's own height
    EXPECT_EQ(s.fx.bolt_count(), 1);
}

TEST(WeatherFx, thunder_not_built_yet_is_dropped_and_bolts_go_after_0_6_s) {
    Storm s;
    s.fx.strike(s.dir_at(100.0), -1, true);
    ASSERT_EQ(s.fx.thunders().size(), 1u);
    // At 100 m the thunder is due after 100/340 = 0.29 s, and the bolt goes at 0.6 s, so 1 s
    // covers both. A thunder that cannot be played when due is counted as dropped and not tried
    // again.
    for (int k = 0; k < 10; ++k) s.fx.update(0.1);
    EXPECT_TRUE(s.fx.thunders().empty());
    EXPECT_EQ(s.effects.dropped, 1);
    EXPECT_EQ(s.effects.played, 0);
    EXPECT_EQ(s.fx.bolt_count(), 0);
    EXPECT_FALSE(s.fx.light()->visible);
    EXPECT_EQ(s.clock.flash, 0.0);
}

TEST(WeatherFx, storm_fog_closes_in_and_opens_back_up) {
    Storm s;
    s.env.fog_begin = 100.0f;
    s.env.fog_end = 200.0f;
    s.clock.set_wx(0.0);
    // Has to come before the storm: fog distances first seen at a raised level would not be the
    // calm ones.
    s.fx.update(0.1);  // calm: the calm values are taken
    s.clock.set_wx(0.8);
    for (int k = 0; k < 60; ++k) s.fx.update(0.1);
    // After 6 s the level is 1, which leaves 0.35 of 100 and 0.6 of 200.
    EXPECT_NEAR(s.env.fog_begin, 35.0f, 1e-3);
    EXPECT_NEAR(s.env.fog_end, 120.0f, 1e-3);
    s.clock.set_wx(0.0);
    for (int k = 0; k < 60; ++k) s.fx.update(0.1);
    EXPECT_EQ(s.env.fog_begin, 100.0f);
    EXPECT_EQ(s.env.fog_end, 200.0f);
}

TEST(WeatherFx, a_struck_tree_burns_and_is_a_fire_source) {
    Storm s;
    // 20 columns away is outside the sand, which ends at 12, so the tree is all there is in that
    // column.
    s.blocks.column(F, I + 20, J, 65, 69, Vox::LOG);
    s.blocks.put(F, I + 20, J, 70, Vox::LEAVES);
    const glm::dvec3 dir = glm::normalize(Geom::block_center(F, I + 20, J, 70));
    s.fx.strike(dir, -1, true);
    ASSERT_EQ(s.fx.fires().fires().size(), 1u);
    EXPECT_TRUE(s.fx.burning_near(s.fx.fires().fires()[0].pos));
    EXPECT_TRUE(s.fx.is_in_group("fire_sources"));
    // The hero finds its fires the way it finds any member of the group.
    const auto* source = dynamic_cast<const FireSource*>(static_cast<const engine::Node*>(&s.fx));
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->burning_near(s.fx.fires().fires()[0].pos));
    // 9.5 s are past the 9 s of burning, so the logs are gone. 3 s more take it past 11.5 s, when
    // the embers are removed.
    for (int k = 0; k < 95; ++k) s.fx.update(0.1);
    EXPECT_EQ(s.blocks.block(F, I + 20, J, 67), Vox::AIR);
    for (int k = 0; k < 30; ++k) s.fx.update(0.1);
    EXPECT_TRUE(s.fx.fires().fires().empty());
}

TEST(WeatherFx, a_bolt_with_a_bad_direction_is_dropped) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A zero vector has no direction, and normalising one with a NaN or an infinity gives NaN.
    // Such a bolt is refused before it leaves a mesh, a thunder, a hole or a hit.
    for (const glm::dvec3& d : {glm::dvec3(0.0), glm::dvec3(nan, 0, 1), glm::dvec3(0, inf, 1)}) {
        Storm s;
        const int sand = s.sand_left();
        s.fx.strike(d, 3, true);
        EXPECT_EQ(s.fx.bolt_count(), 0);
        EXPECT_TRUE(s.fx.thunders().empty());
        EXPECT_EQ(s.sand_left(), sand);
        EXPECT_EQ(s.effects.player_hits, 0);
    }
}
