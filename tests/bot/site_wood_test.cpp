// Woods among the trunks the bot has seen: a site by a wood, and the wood a
// survey walks to. A lone tree or two is no wood, and a wood whose ground
// is of no use is passed over for the next one.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "bot/site_wood.h"

namespace {

// Trunks on a flat plane, metres along x and z.
std::vector<glm::dvec3> at(const std::vector<std::pair<double, double>>& xz) {
    std::vector<glm::dvec3> out;
    for (const auto& [x, z] : xz) out.push_back({x, 0.0, z});
    return out;
}

}  // namespace

TEST(SiteWood, a_site_is_by_a_wood_with_three_trunks_within_reach_of_its_centre) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> trunks;
        bool by;
    };
    const Case cases[] = {
        {"three trunks near", {{10, 0}, {12, 3}, {11, -4}}, true},
        {"two trunks near, a third beyond reach", {{10, 0}, {12, 3}, {SiteWood::NEAR + 1, 0}}, false},
        {"three at the edge of reach", {{SiteWood::NEAR, 0}, {0, SiteWood::NEAR}, {-SiteWood::NEAR, 0}}, true},
        {"none", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SiteWood::by_wood(at(c.trunks), glm::dvec3(0.0)), c.by);
    }
}

TEST(SiteWood, the_wood_walked_to_is_the_nearest_clump_of_trunks_whose_ground_is_of_use) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> trunks;
        double refuse_below_x;  // trunks nearer than this along x are of no use
        std::optional<double> wood_x;
    };
    const Case cases[] = {
        {"lone trees near, a clump far", {{20, 0}, {0, 30}, {80, 0}, {84, 5}, {82, -6}}, -1e9, 80},
        {"two clumps: the nearer", {{60, 0}, {63, 4}, {61, -3}, {90, 0}, {92, 2}, {91, -2}}, -1e9, 60},
        {"the nearer clump's ground refused", {{60, 0}, {63, 4}, {61, -3}, {90, 0}, {92, 2}, {91, -2}}, 70, 90},
        {"trunks too scattered to make a wood", {{60, 0}, {60 + SiteWood::CLUMP + 1, 0}, {60, SiteWood::CLUMP + 1}}, -1e9,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto usable = [&c](const glm::dvec3& t) { return t.x >= c.refuse_below_x; };
        const auto wood = SiteWood::nearest_wood(at(c.trunks), glm::dvec3(0.0), usable);
        ASSERT_EQ(wood.has_value(), c.wood_x.has_value());
        if (wood) {
            EXPECT_NEAR(wood->x, *c.wood_x, 0.01);
        }
    }
}

// A house of logs wants a wood with all its trees, not the first clump: the
// wood it walks to is the nearest trunk with that many trunks round it.
TEST(SiteWood, a_wood_with_the_trees_a_log_house_wants_is_found_past_nearer_clumps) {
    std::vector<std::pair<double, double>> xz = {{30, 0}, {32, 3}, {31, -3}};  // a clump
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) xz.push_back({70.0 + 3 * a, 3.0 * b});  // sixteen trunks in 9 m
    const auto any = [](const glm::dvec3&) { return true; };
    const auto trunks = at(xz);
    struct Case {
        const char* name;
        int trees;
        std::optional<double> wood_x;
    };
    const Case cases[] = {
        {"a clump will do", SiteWood::TREES, 30},
        {"sixteen wanted: the wood beyond the clump", 16, 70},
        {"more than any wood holds", 20, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto wood = SiteWood::nearest_wood(trunks, glm::dvec3(0.0), any, c.trees, SiteWood::NEAR);
        ASSERT_EQ(wood.has_value(), c.wood_x.has_value());
        if (wood) {
            EXPECT_NEAR(wood->x, *c.wood_x, 0.01);
        }
    }
}
