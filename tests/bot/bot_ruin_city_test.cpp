// A bot in the radiation of the world's own ruined city, on the real hero of
// a headless game scene: the flight out gets clear of the houses and the
// streets' corners in the time a raider's health allows, and a grave left
// deep in the city is given up, not walked to, while one at its edge is
// fetched.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_ground.h"
#include "bot/bot_radiation.h"
#include "bot_builder_test_seam.h"
#include "creatures/ruin_sense.h"
#include "engine/core/log.h"
#include "planet/city.h"
#include "planet/terrain.h"
#include "player/hero_scene.h"
#include "structures/ruins.h"
#include "offline_bot.h"
#include "scene_sandbox.h"
#include "bot_test_seam.h"
#include "user_dir.h"

namespace {

struct BotRuinCity : ::testing::Test, SceneSandbox {
    Ruins* ruin = nullptr;

    BotRuinCity() : SceneSandbox("bot_ruin_city", Clock::STILL) {}
    void SetUp() override {
        ASSERT_TRUE(land());
        bot = add_offline_bot(scene, "Бурав", "raider", user, 7);
        ASSERT_TRUE(run(600, [&] { return bot->started(); }));
        BotBuilderTestSeam::kit(bot->builder()).skip();
        bot->job = "role";
        for (engine::Node* n : w().children())
            if (auto* r = dynamic_cast<Ruins*>(n)) ruin = r;
        ASSERT_NE(ruin, nullptr) << "the world's city has its ruin";
    }
    double radiation() { return w().part<RuinSense>()->radiation_at(scene.player->position_d()); }
    // A point of the city's platform, metres east and north of its centre.
    glm::dvec3 city_point(double east, double north) const {
        const CitySite& site = scene.world->terrain().city_site();
        const glm::dvec3 flat = site.centre + site.east * east + site.north * north;
        return glm::normalize(flat) * Geom::layer_radius(site.layer + 1);
    }
    // The hero standing on the ground nearest p (a street or a house's floor).
    void stand_at(const glm::dvec3& p) {
        const glm::dvec3 up = glm::normalize(p);
        scene.player->set_position_d(p + up * 30.0);
        scene.player->velocity = glm::dvec3(0.0);
        ASSERT_TRUE(scene.run_until_idle());
        const GridCell c = bot->path_finder().stand_cell(p);
        ASSERT_NE(c, BotPath::NO_CELL);
        scene.player->set_position_d(BotGround::cell_centre(c) + up * 0.5);
        scene.player->velocity = glm::dvec3(0.0);
        scene.frames(10);
    }
};

}  // namespace

// A raider bears the radiation down to 15 health and then runs. At a sprint
// it circled a waypoint at a street corner (its turn wider than the
// waypoint's half metre), and a house in the way of the straight run held it
// at the wall while each new plan's way round was dropped for that run; at
// 0.7 to 1.0 a second both ended in death.
TEST_F(BotRuinCity, a_raider_running_at_15_health_is_out_of_the_city_radiation_within_15_s) {
    struct Case {
        std::string where;
        glm::dvec3 at;
    };
    std::vector<Case> cases;
    for (RuinCrate* c : ruin->crates) cases.push_back({"crate " + std::to_string(c->index), c->place});
    // Behind the houses north-east and south-east of the plaza.
    cases.push_back({"north-east house", city_point(17.8, 17.5)});
    cases.push_back({"south-east house", city_point(17.1, -18.2)});
    for (const Case& c : cases) {
        stand_at(c.at);
        ASSERT_GT(radiation(), 0.0) << c.where;
        BotTestSeam::mode(*bot).clear();
        BotTestSeam::crate(*bot) = {};
        bot->enter("rest");
        bot->state = "raid";
        scene.player->life().survival.vitals.health = 14.9;
        double lowest = 14.9;
        const bool out = run(60 * 15, [&] {
            lowest = std::min(lowest, scene.player->health());
            return radiation() <= 0.0;
        });
        EXPECT_TRUE(out) << c.where << ": still " << glm::distance(scene.player->position_d(), ruin->centre)
                         << " m from the centre, mode " << bot->mode();
        EXPECT_GT(lowest, 4.0) << c.where;
        EXPECT_TRUE(said("радиация, здоровье 15 - ухожу")) << c.where;
        lines.clear();
    }
}

// A death deep in the city leaves the grave where the walk in, the search and
// the walk out cost more than the health above the safe margin: the bot says
// so and gives it up. Walked to anyway, it took the bot into the radiation,
// where the search (which skips a grave with an unsafe dose) found nothing.
TEST_F(BotRuinCity, a_grave_deep_in_the_city_is_given_up_and_one_at_its_edge_is_fetched) {
    struct Case {
        double from_centre;  // metres from the city's centre toward the bed
        bool fetched;
    };
    const Case cases[] = {{10.0, false}, {26.0, false}, {45.0, true}};
    const glm::dvec3 bed = scene.player->position_d();
    ASSERT_GT(glm::distance(bed, ruin->centre), 150.0);
    for (const Case& c : cases) {
        const glm::dvec3 grave = city_point(-c.from_centre, 0.0);
        BotTestSeam::death_list(*bot) = {{grave, 1.8e9}};
        BotTestSeam::corpse_pos(*bot) = grave;
        BotTestSeam::corpse_pending(*bot) = true;
        BotTestSeam::corpse_skip(*bot).clear();
        scene.player->life().survival.vitals.health = 20.0;
        lines.clear();
        bot->enter("rest");
        bot->next();
        const bool walks = bot->state == "goto" && bot->walker().after() == "recover";
        EXPECT_EQ(walks, c.fetched) << c.from_centre << " m: state " << bot->state << ">" << bot->walker().after();
        EXPECT_EQ(BotTestSeam::corpse_pending(*bot), c.fetched) << c.from_centre;
        EXPECT_EQ(said("ОТЧЁТ: тело в руинах, но радиация туда и обратно"), !c.fetched) << c.from_centre;
        EXPECT_EQ(BotTestSeam::death_list(*bot).empty(), !c.fetched) << c.from_centre;
        EXPECT_EQ(BotTestSeam::corpse_skip(*bot).size(), c.fetched ? 0u : 1u) << c.from_centre;
    }
}

// The radiation that drives a bot out of the city on its way to a crate or to
// its grave also rules that goal out for half an hour: chosen again once the
// health was back, it led the bot into the same dose, trip after trip.
TEST_F(BotRuinCity, a_crate_or_a_grave_the_radiation_drove_the_bot_from_is_left_for_half_an_hour) {
    struct Case {
        std::string after;
    };
    const Case cases[] = {{"raid"}, {"recover"}};
    RuinCrate* outer = ruin->crates[4];
    RuinCrate* inner = ruin->crates[0];
    for (const Case& c : cases) {
        stand_at(outer->place);
        BotTestSeam::mode(*bot).clear();
        BotTestSeam::crate_skip(*bot).clear();
        BotTestSeam::corpse_skip(*bot).clear();
        BotTestSeam::crate(*bot) = {};
        scene.player->life().survival.vitals.health = 20.0;
        if (c.after == "raid") {
            BotTestSeam::crate(*bot) = inner;
        } else {
            BotTestSeam::corpse_pos(*bot) = inner->place;
            BotTestSeam::corpse_pending(*bot) = true;
        }
        bot->walker().go_to(inner->place, c.after, 1.2);
        ASSERT_EQ(bot->state, "goto") << c.after;
        scene.player->life().survival.vitals.health = 14.9;
        ASSERT_TRUE(run(5, [&] { return bot->mode() == "flee_rad"; })) << c.after;
        if (c.after == "raid") {
            EXPECT_FALSE(BotTestSeam::crate(*bot).get());
            ASSERT_EQ(BotTestSeam::crate_skip(*bot).size(), 1u);
            EXPECT_NEAR(BotTestSeam::crate_skip(*bot).begin()->second, bot->now() + 1800.0, 1.0);
            EXPECT_TRUE(BotTestSeam::corpse_skip(*bot).empty());
        } else {
            EXPECT_TRUE(BotTestSeam::crate_skip(*bot).empty());
            ASSERT_EQ(BotTestSeam::corpse_skip(*bot).size(), 1u);
            EXPECT_LT(glm::distance(BotTestSeam::corpse_skip(*bot)[0].first, inner->place), 0.01);
            EXPECT_NEAR(BotTestSeam::corpse_skip(*bot)[0].second, bot->now() + 1800.0, 1.0);
        }
        BotTestSeam::corpse_pending(*bot) = false;
    }
}

// A flight ends clear of the zone the walks keep off, a little beyond where
// the radiation stops: ended at the radiation's edge, the next walk was
// planned from inside the zone, where the path search ignores zones, and led
// straight back in, one flight after another, until the goal was banned.
TEST_F(BotRuinCity, a_flight_ends_clear_of_the_zone_and_the_next_walk_goes_round_the_city) {
    const glm::dvec3 home = scene.player->position_d();
    // North-east of the centre: the straight way home crosses the city.
    const CitySite& site = scene.world->terrain().city_site();
    stand_at(city_point(49.0, 49.0));
    ASSERT_GT(radiation(), 0.0);
    ASSERT_LT(glm::dot(home - site.centre, site.east), -150.0);
    bot->enter("rest");
    ASSERT_TRUE(run(5, [&] { return bot->mode() == "flee_rad"; }));
    ASSERT_TRUE(run(60 * 20, [&] { return bot->mode().empty(); }));
    const glm::dvec3 out = scene.player->position_d();
    EXPECT_GE(glm::distance(out, ruin->centre), BotRadiation::ZONE_R + 1.0);
    bot->walker().go_to(home, "", 4.0);
    ASSERT_EQ(bot->state, "goto");
    const std::vector<glm::dvec3>& path = BotTestSeam::path(*bot);
    ASSERT_FALSE(path.empty());
    const RuinSense* sense = w().part<RuinSense>();
    for (size_t k = 0; k < path.size(); ++k)
        ASSERT_EQ(sense->radiation_at(path[k]), 0.0) << "waypoint " << k << " of " << path.size() << ", "
                                                     << glm::distance(path[k], ruin->centre) << " m from the centre";
}
