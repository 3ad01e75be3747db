/*
 * Schools of fish are spawned and moved by update(), which is given a time step, a view of planet
 * and player, and a function telling whether a point is water. The tests swap that function and
 * the view's fields to see when schools appear, how deep they swim, when they are dropped and how
 * they turn at a shore. Random draws are seeded in the constructor.
 */
#include "creatures/fish_schools.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "planet/geom.h"

namespace {

constexpr int SEA = 58;
// Open sea: water from layer `floor` up to the sea layer everywhere.
FishSchools::WaterTest sea_down_to(int floor) {
    return [floor](const glm::dvec3& p) {
        const double r = glm::length(p);
        // The water ends at the lower edge of layer SEA + 1, which is the surface the depths are
        // measured from. With floor equal to SEA it is a single layer deep.
        return r >= Geom::layer_radius(floor) && r < Geom::layer_radius(SEA + 1);
    };
}

FishSchools::View terra() {
    FishSchools::View v;
    v.planet = "Терра";
    v.has_water = true;
    v.water = SEA;
    v.player = glm::dvec3(0.0, Geom::layer_radius(SEA + 2), 0.0);
    return v;
}

}  // namespace

TEST(FishSchools, schools_swim_half_a_metre_to_one_point_six_below_the_surface) {
    FishSchools f(7);
    for (int n = 0; n < 600; ++n) f.update(1.0 / 60.0, terra(), sea_down_to(40));
    ASSERT_FALSE(f.schools().empty());
    const double top = Geom::layer_radius(SEA + 1);
    for (const auto& s : f.schools()) {
        EXPECT_GE(top - s.radius, 0.5 - 1e-9);
        EXPECT_LE(top - s.radius, 1.6 + 1e-9);
    }
}

TEST(FishSchools, no_school_on_other_planets_in_one_layer_of_water_or_in_space) {
    struct Case {
        const char* planet;
        bool water;
        int floor;
        bool space;
    };
    // Each case departs from open sea on Терра in a single point: planet, water flag, depth or
    // space. So an empty result can be laid to that point.
    for (const Case& k : {Case{"Арида", true, 40, false}, Case{"Терра", false, 40, false}, Case{"Терра", true, SEA, false},
                          Case{"Терра", true, 40, true}}) {
        FishSchools f(3);
        FishSchools::View v = terra();
        v.planet = k.planet;
        v.has_water = k.water;
        v.space_mode = k.space;
        for (int n = 0; n < 600; ++n) f.update(1.0 / 60.0, v, sea_down_to(k.floor));
        EXPECT_TRUE(f.schools().empty()) << k.planet << " " << k.floor;
    }
}

TEST(FishSchools, three_schools_of_five_leave_one_fish_and_a_planet_change_drops_all) {
    FishSchools f(11);
    const glm::dvec3 c(0.0, Geom::layer_radius(SEA), 0.0);
    int made = 0;
    // School sizes are drawn at random, so each try is made on a copy and its size checked. Sizes
    // 5, 5, 4 start the count over; taking the copy back keeps its advanced draws, or the same 4
    // would come again.
    for (int n = 0; n < 50 && made < 3; ++n) {
        FishSchools probe = f;
        if (!probe.add_school(c) || probe.schools().back().fish.size() != 5) {
            f = probe;  // keep the draws moving
            f.drop_all();
            made = 0;
            continue;
        }
        f = probe;
        ++made;
    }
    ASSERT_EQ(f.schools().size(), 3u);
    EXPECT_EQ(f.free_fish(), 1);
    EXPECT_FALSE(f.add_school(c));
    FishSchools::View v = terra();
    v.planet = "Петра";
    // This update makes the first planet known, so that the next one sees a change. The 15 fish
    // then return to the one left free.
    f.update(0.1, terra(), sea_down_to(40));
    f.update(0.1, v, sea_down_to(40));
    EXPECT_TRUE(f.schools().empty());
    EXPECT_EQ(f.free_fish(), FishSchools::MAX_FISH);
}

TEST(FishSchools, a_school_at_the_shore_turns_away_and_reverses_its_turn) {
    FishSchools f(5);
    const glm::dvec3 c(0.0, Geom::layer_radius(SEA), 0.0);
    FishSchools::View v = terra();
    v.player = c + glm::dvec3(0, 2, 0);
    f.update(1e-6, v, [](const glm::dvec3&) { return false; });  // planet seen, nothing spawns on dry land
    ASSERT_TRUE(f.add_school(c));
    const glm::dvec3 h0 = f.schools()[0].heading;
    const double turn0 = f.schools()[0].turn;
    // Dry ground everywhere except right at the centre.
    const auto pond = [c](const glm::dvec3& p) { return glm::length(p - c) < 0.5; };
    f.update(1.0 / 60.0, v, pond);
    ASSERT_EQ(f.schools().size(), 1u);
    const auto& s = f.schools()[0];
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN;
    // hence the clamp.
    const double angle = std::acos(std::clamp(glm::dot(h0, s.heading), -1.0, 1.0));
    // The least turn is 0.6 of a half circle, about 1.88 rad or 108 degrees, with 0.05 rad of
    // slack.
    EXPECT_GE(angle, 0.6 * 3.14159 - 0.05);
    // A turn of zero has no sign to reverse; otherwise a negative product means opposite signs.
    if (turn0 != 0.0) {
        EXPECT_LT(s.turn * turn0, 0.0);
    }
    // The school only turns in this step and doesn't swim on, so it stays in the water.
    EXPECT_LT(glm::length(s.center - c), 1e-9);
}
