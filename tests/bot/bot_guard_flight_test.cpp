// A guard robot rises by a wreck that fell near a bot: on open ground, on a
// hillside that climbs away from the wreck, by a pit dug behind the bot,
// inside the walls of a house the bot is building and behind the shut door
// of a finished one, with the wreck 10 m or 25 m off. A gunner's bolt takes
// 12 of 20 health and a burst is three, so the bot must be gone from its
// sight before the first burst: it runs out of the circle by a way its body
// can take (out through the doorway or its own door, round the pit, up the
// slope), takes no hit, and keeps out of the circle afterwards while the
// robot lives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "creatures/creature_sense.h"
#include "creatures/robot.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "player/hero_scene.h"
#include "props/placed_prop.h"
#include "structures/crash_guard.h"
#include "structures/crashed_pod.h"
#include "structures/structures_part.h"
#include "offline_bot.h"
#include "bot_test_seam.h"
#include "wreck_sandbox.h"

namespace {

enum class Ground { OPEN, HILL, PIT };
enum class Doing { IDLE, WALK, BUILD, SHUT_IN };

struct Row {
    const char* name;
    double dist;  // from the bot to the wreck, along +i
    Ground ground;
    Doing doing;
};

struct Sandbox : WreckSandbox {
    Sandbox() : WreckSandbox("bot_guard_flight") {}
    // Level grass round the spawn, `shape` done to it, and the bot started
    // there at rest, its kit's errands skipped.
    void start(const std::function<void()>& shape = {}) {
        ASSERT_TRUE(scene.run_until_idle());
        base = scene.spawn_cell();
        top = base.y - 3;
        scene.flatten(base, top, 56, Vox::GRASS);
        if (shape) shape();
        bot = add_offline_bot(scene, "Беглец", "builder", user, 7);
        scene.stand(base, top);
        ASSERT_TRUE(run(120, [&] { return bot->started(); }));
        BotBuilderTestSeam::kit(bot->builder()).skip();
        bot->job = "role";
        bot->enter("rest");
    }
};

// Seed 17 arms the guard with a blaster.
constexpr int64_t GUNNER_SEED = 17;

}  // namespace

class GuardFlight : public ::testing::TestWithParam<Row> {};

TEST_P(GuardFlight, the_bot_runs_out_of_the_circle_by_a_way_it_can_take_before_the_first_bolt_and_stays_out) {
    const Row row = GetParam();
    Sandbox s;
    s.start([&] {
        if (row.ground != Ground::HILL) return;
        // Away from the wreck the ground climbs a layer a column, a jump at
        // every step, eight layers up.
        for (int di = -56; di <= -2; ++di)
            for (int dj = -56; dj <= 56; ++dj)
                for (int y = s.top + 1; y <= s.top + std::min(8, -1 - di); ++y) s.set(di, dj, y, Vox::DIRT);
    });
    if (::testing::Test::HasFatalFailure()) return;
    if (row.ground == Ground::PIT) {
        // A pit four deep right behind the bot, as a quarry leaves one: a
        // run straight away drops in and cannot climb out.
        for (int di = -8; di <= -3; ++di)
            for (int dj = -10; dj <= 10; ++dj)
                for (int y = s.top - 3; y <= s.top; ++y) s.set(di, dj, y, Vox::AIR);
    }
    if (row.doing == Doing::BUILD) {
        // A house half built round the bot: its walls stand three layers
        // high, the doorway open; the bot lays the rest from its bag.
        BotBuilder& b = s.bot->builder();
        BotBuilderTestSeam::set_site(b, GridCell{s.base.face, s.base.i - 3, s.base.j - 3, s.top + 1});
        int laid = 0;
        for (const GridCell& c : b.cells())
            if (c.y <= s.top + 3) {
                s.w().set_block_ijy(c.face, c.i, c.j, c.y, Vox::COBBLE);
                ++laid;
            }
        ASSERT_GT(laid, 100);
        s.hero().inv.give(Vox::COBBLE, 300);
        s.hero().inv.give(Vox::PLANKS, 99);
        s.hero().inv.give(Items::APPLE, 10);
        s.scene.stand(s.base, s.top + 1);
        s.bot->job = "home";
        s.bot->next();
        ASSERT_TRUE(s.run(60 * 30, [&] { return s.bot->state == "build"; })) << s.bot->state;
    }
    if (row.doing == Doing::SHUT_IN) {
        // Its finished walls round it, three high, roofed, and its own door
        // shut in the doorway on the side.
        for (int di = -3; di <= 3; ++di)
            for (int dj = -3; dj <= 3; ++dj) {
                const bool wall = std::abs(di) == 3 || std::abs(dj) == 3;
                for (int y = s.top + 1; y <= s.top + 3; ++y)
                    if (wall && !(di == 0 && dj == 3 && y <= s.top + 2)) s.set(di, dj, y, Vox::COBBLE);
                s.set(di, dj, s.top + 4, Vox::PLANKS);
            }
        auto* door = s.w().make_child<PlacedProp>();
        const glm::dvec3 at = Geom::block_center(s.base.face, s.base.i, s.base.j + 3, s.top + 1);
        door->position = at;
        door->setup(ItemIds::DOOR);
        door->set_cell(Geom::block_at(at + glm::normalize(at) * 0.5));
        door->align_to_surface();
        s.scene.stand(s.base, s.top);
        ASSERT_FALSE(door->open);
    }
    auto* pod = s.w().make_child<CrashedPod>();
    pod->world = &s.w();
    pod->late = true;
    const glm::dvec3 spot = s.on_ground(row.dist);
    pod->start(spot, glm::normalize(s.on_ground(row.dist, 1.0) - spot), {}, GUNNER_SEED);
    pod->set_age(CrashedPod::FIRE_TIME + 60.0);
    if (row.doing == Doing::WALK) {
        // To a goal beside the wreck, begun before it fell.
        s.bot->walker().go_to(s.on_ground(row.dist, 20.0), "", 1.0);
        ASSERT_EQ(s.bot->state, "goto");
        s.run(60, [] { return false; });
    }
    // The body rises at once: the bot, or someone else, came near.
    pod->guard().raise_body();
    ASSERT_NE(s.robot(), nullptr);
    ASSERT_TRUE(s.robot()->has_blaster());
    const glm::dvec3 post = pod->object_position();
    double least_hp = 20.0;
    bool fled = false;
    ASSERT_TRUE(s.run(60 * 45, [&] {
        least_hp = std::min(least_hp, s.hero().health());
        fled = fled || s.bot->mode() == "flee_guard";
        return (fled && s.bot->mode().empty()) || s.hero().health() <= 0.0;
    })) << s.bot->mode() << " " << s.bot->state << ", " << glm::distance(s.hero().position_d(), post) << " m from the post";
    EXPECT_TRUE(s.said("ко мне идёт охрана челнока - ухожу"));
    EXPECT_EQ(least_hp, 20.0) << "no bolt, no blow";
    EXPECT_GT(glm::distance(s.hero().position_d(), post), Robot::GUARD_R);
    // The robot keeps its circle; whatever the bot takes up next, it does
    // not walk back in while the robot is there (it goes with its ground
    // once the bot is far enough for that to unload).
    double nearest = 1.0e9;
    s.run(60 * 60, [&] {
        if (s.robot()) nearest = std::min(nearest, glm::distance(s.hero().position_d(), post));
        least_hp = std::min(least_hp, s.hero().health());
        return false;
    });
    EXPECT_GT(nearest, Robot::GUARD_R);
    EXPECT_EQ(least_hp, 20.0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GuardFlight,
    ::testing::Values(Row{"open_10m_idle", 10.0, Ground::OPEN, Doing::IDLE},
                      Row{"open_25m_walking", 25.0, Ground::OPEN, Doing::WALK},
                      Row{"hillside_10m_idle", 10.0, Ground::HILL, Doing::IDLE},
                      Row{"hillside_25m_walking", 25.0, Ground::HILL, Doing::WALK},
                      Row{"by_a_pit_10m_idle", 10.0, Ground::PIT, Doing::IDLE},
                      Row{"in_the_house_10m_building", 10.0, Ground::OPEN, Doing::BUILD},
                      Row{"in_the_house_25m_building", 25.0, Ground::OPEN, Doing::BUILD},
                      Row{"behind_its_shut_door_10m", 10.0, Ground::OPEN, Doing::SHUT_IN}),
    [](const auto& i) { return std::string(i.param.name); });

// A shuttle seen falling onto the bot's ground: where it lands its flames
// set alight whoever stands there, and its guard's body rises at whoever is
// within its waking distance. The bot is walking along the way it falls on,
// timed to be under it as it lands, or to a goal beside it; it is out of
// that distance before the landing, loses no health, and does not walk back
// in while the body lies there.
namespace {

struct LandingRow {
    const char* name;
    double spot;  // where the shuttle lands, along +i from the bot
    double goal;  // where the bot is walking, along +i
};

}  // namespace

class GuardLanding : public ::testing::TestWithParam<LandingRow> {};

TEST_P(GuardLanding, the_bot_leaves_the_spot_before_the_wreck_lands_and_never_wakes_its_guard) {
    const LandingRow row = GetParam();
    Sandbox s;
    s.start();
    if (::testing::Test::HasFatalFailure()) return;
    s.bot->walker().go_to(s.on_ground(row.goal), "", 1.0);
    ASSERT_EQ(s.bot->state, "goto");
    s.run(30, [] { return false; });
    s.w().part<StructuresPart>()->landing().spawn_falling_pod(s.w(), s.on_ground(row.spot), "", GUNNER_SEED, -1);
    double least_hp = 20.0;
    CrashedPod* pod = nullptr;
    ASSERT_TRUE(s.run(60 * 15, [&] {
        least_hp = std::min(least_hp, s.hero().health());
        for (engine::Node* n : s.w().children())
            if (auto* p = dynamic_cast<CrashedPod*>(n)) pod = p;
        return pod != nullptr;
    }));
    const glm::dvec3 post = pod->object_position();
    EXPECT_GT(glm::distance(s.hero().position_d(), post), CrashGuard::WAKE_DIST) << "out of reach when it lands";
    double nearest = 1.0e9;
    s.run(60 * 60, [&] {
        nearest = std::min(nearest, glm::distance(s.hero().position_d(), post));
        least_hp = std::min(least_hp, s.hero().health());
        return false;
    });
    EXPECT_GT(nearest, CrashGuard::WAKE_DIST);
    EXPECT_TRUE(pod->guard().has_body()) << "its guard still lies by the wreck";
    EXPECT_EQ(s.robot(), nullptr);
    EXPECT_EQ(least_hp, 20.0) << "no flames, no blow";
}

INSTANTIATE_TEST_SUITE_P(Rows, GuardLanding,
                         ::testing::Values(LandingRow{"where_it_is_as_it_lands", 55.0, 60.0},
                                           LandingRow{"by_its_goal", 50.0, 52.0},
                                           LandingRow{"ahead_on_its_way", 45.0, 60.0}),
                         [](const auto& i) { return std::string(i.param.name); });

// An armed bot sees a shuttle falling 35 m off and races for it. Its spot is
// the wreck's berth from the moment it is seen, so the walk there would be
// refused: the bot waits at the berth's edge instead, out of the guard's
// waking distance when it lands and near enough to be first there. Then a
// wreck whose guard lies by it is left alone, and one without is walked up to.
namespace {

struct RaceRow {
    const char* name;
    bool guarded;
};

}  // namespace

class GuardRace : public ::testing::TestWithParam<RaceRow> {};

TEST_P(GuardRace, an_armed_bot_waits_at_the_edge_of_a_falling_shuttles_berth_and_goes_on_once_it_lands) {
    const RaceRow row = GetParam();
    Sandbox s;
    s.start();
    if (::testing::Test::HasFatalFailure()) return;
    s.hero().inv.give(ItemIds::BLASTER, 1);
    s.hero().inv.give(ItemIds::ENERGY_CELL, 3);
    ASSERT_TRUE(BotTestSeam::gun_ready(*s.bot));
    const glm::dvec3 spot = s.on_ground(35.0);
    s.w().part<StructuresPart>()->landing().spawn_falling_pod(s.w(), spot, "", GUNNER_SEED, -1);
    BotTestSeam::pod_notice(*s.bot, spot, std::string("race"));
    ASSERT_TRUE(BotTestSeam::pod_target(*s.bot));
    CrashedPod* pod = nullptr;
    ASSERT_TRUE(s.run(60 * 15, [&] {
        for (engine::Node* n : s.w().children())
            if (auto* p = dynamic_cast<CrashedPod*>(n)) pod = p;
        return pod != nullptr;
    }));
    const glm::dvec3 post = pod->object_position();
    EXPECT_FALSE(s.said("туда пока не иду - там охрана челнока"));
    const double at_landing = glm::distance(s.hero().position_d(), post);
    EXPECT_GT(at_landing, CrashGuard::WAKE_DIST) << "out of the guard's reach as it lands";
    EXPECT_LT(at_landing, CrashGuard::WAKE_DIST + 10.0) << "waiting at the edge";
    if (!row.guarded) pod->guard().take_guard_away();
    double nearest = 1.0e9;
    s.run(60 * 40, [&] {
        nearest = std::min(nearest, glm::distance(s.hero().position_d(), post));
        return false;
    });
    if (row.guarded) {
        EXPECT_GT(nearest, CrashGuard::WAKE_DIST);
        EXPECT_EQ(s.robot(), nullptr);
    } else {
        EXPECT_LT(nearest, 8.0) << "by the wreck";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, GuardRace,
                         ::testing::Values(RaceRow{"its_guard_lies_by_the_wreck", true},
                                           RaceRow{"no_guard_by_the_wreck", false}),
                         [](const auto& i) { return std::string(i.param.name); });
