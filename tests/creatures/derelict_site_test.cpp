#include "creatures/derelict_site.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "structures/journal_texts.h"

namespace {

const glm::dvec3 SPAWN = Geom::direction(Geom::FACE_PZ, Geom::COLS / 2.0, Geom::COLS / 2.0) * Geom::layer_radius(70);

struct Frame {
    glm::dvec3 u = glm::normalize(SPAWN);
    glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), u));
    glm::dvec3 north = glm::cross(u, east);
    // The east and north offsets of a direction from the landing point, in metres at 3000 m.
    glm::dvec2 of(const glm::dvec3& dir) const {
        const glm::dvec3 v = dir * 3000.0 - u * 3000.0;
        return {glm::dot(v, east), glm::dot(v, north)};
    }
};

PlanetProfile camp(bool water) {
    PlanetProfile p;
    p.derelict = "camp";
    p.has_water = water;
    p.water = 40;
    return p;
}

}  // namespace

TEST(DerelictSite, a_planet_without_a_kind_has_no_site) {
    PlanetProfile p;
    const DerelictSite s = DerelictSite::compute(p, SPAWN, [](const glm::dvec3&) { return 60; });
    EXPECT_TRUE(s.empty());
    EXPECT_FALSE(s.local(glm::normalize(SPAWN)).has_value());
    EXPECT_EQ(s.platform({0.0, 0.0}, 61), 61);
}

TEST(DerelictSite, the_first_dry_candidate_of_32_is_taken_and_a_wet_corner_refuses_one) {
    const Frame f;
    struct Case {
        const char* what;
        bool water;
        std::function<int(const glm::dvec3&)> height;
        int candidate;
    };
    // A sea east of the landing point beyond 90 m: the camp's own offset (95 m
    // east, 85 m north) has its east corners under water; the next candidate,
    // turned an eighth, lies farther north and west of that.
    const auto sea_east = [f](const glm::dvec3& dir) { return f.of(dir).x > 100.0 ? 35 : 60; };
    const Case cases[] = {
        {"dry planet: the offset itself", false, [](const glm::dvec3&) { return 60; }, 0},
        {"water planet, all dry: the offset itself", true, [](const glm::dvec3&) { return 60; }, 0},
        {"a corner in the sea: the next", true, sea_east, 1},
        {"all wet: none, the offset", true, [](const glm::dvec3&) { return 30; }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DerelictSite s = DerelictSite::compute(camp(c.water), SPAWN, c.height);
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(s.candidate(), c.candidate);
        const glm::dvec2 at = f.of(s.dir());
        const double turn = c.candidate > 0 ? 2.0 * std::numbers::pi * c.candidate / 8.0 : 0.0;
        const double ex = 95.0 * std::cos(turn) - 85.0 * std::sin(turn), ez = 95.0 * std::sin(turn) + 85.0 * std::cos(turn);
        EXPECT_NEAR(at.x, ex, 1.0);
        EXPECT_NEAR(at.y, ez, 1.0);
        // All wet: the platform still stands 3 above the sea.
        EXPECT_EQ(s.layer(), c.candidate < 0 ? 43 : 60);
    }
}

TEST(DerelictSite, the_platform_is_flat_to_its_edge_and_ramps_to_the_natural_ground_over_the_blend) {
    const DerelictSite s = DerelictSite::compute(camp(false), SPAWN, [](const glm::dvec3&) { return 60; });
    const DerelictSite::Def& d = *s.def();
    EXPECT_EQ(s.platform({d.half_x, 0.0}, 70), 60);
    EXPECT_EQ(s.platform({d.half_x + 5.0, 0.0}, 70), 65);
    EXPECT_EQ(s.platform({0.0, -(d.half_z + d.blend)}, 50), 50);
    // Columns: inside the widened footprint, and one just beyond it.
    EXPECT_TRUE(s.local(s.dir()).has_value());
    const glm::dvec3 east = glm::normalize(s.basis()[0]);
    EXPECT_TRUE(s.local(glm::normalize(s.dir() * 3000.0 + east * (d.half_x + d.blend - 0.5))).has_value());
    EXPECT_FALSE(s.local(glm::normalize(s.dir() * 3000.0 + east * (d.half_x + d.blend + 0.5))).has_value());
    // Its frame stands on top of the platform.
    EXPECT_NEAR(glm::length(s.origin()), Geom::layer_radius(60) + 1.0, 1e-9);
}

// Every site's three notes lie on its levelled platform and read texts of
// their own section of the game's journal file, not the missing-section text.
TEST(DerelictSite, every_kind_lays_three_notes_on_its_platform_from_its_own_journal_section) {
    const std::vector<std::string> missing = JournalTexts::parse("", "none").section("none");
    for (std::string_view kind : {"wreck", "outpost", "prison", "biolab", "camp"}) {
        const DerelictSite::Def* d = DerelictSite::def_of(kind);
        ASSERT_NE(d, nullptr) << kind;
        const std::vector<std::string> texts = JournalTexts::shared().section(std::string(d->logs));
        EXPECT_NE(texts, missing) << kind;
        for (const glm::dvec3& n : d->notes) {
            EXPECT_LT(std::abs(n.x), d->half_x) << kind;
            EXPECT_LT(std::abs(n.z), d->half_z) << kind;
            EXPECT_GT(n.y, 0.0) << kind;
        }
    }
}
