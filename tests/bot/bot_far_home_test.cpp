// A bot far from its house in a walled yard: a wall stands across the way
// home and the yard's one way out lies at its back, so the way home first
// leads away from the house. The yard on the bot's
// side holds more cells than an ordinary path search expands, and the walls
// are bedrock and the bag is empty, so no step can be cut and no pillar
// raised: the walk home itself has to find the gap.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_path.h"
#include "bot_builder_test_seam.h"
#include "engine/core/log.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/hero_scene.h"
#include "offline_bot.h"
#include "scene_sandbox.h"
#include "user_dir.h"

namespace {

struct YardCase {
    const char* what;
    int depth;  // columns the yard runs back from the wall, away from the house
    int half;   // the yard's half width across the way home
};

void PrintTo(const YardCase& c, std::ostream* os) { *os << c.what; }

struct FarHomeGround : ::testing::Test, SceneSandbox {
    FarHomeGround() : SceneSandbox("bot_far_home", Clock::STILL, 5) {}

    static constexpr int FRONT = 4;   // the front wall's column, toward the house (+i)
    static constexpr int HOUSE = 34;  // the house site's column along +i

    void SetUp() override { ASSERT_TRUE(land()); }
    // Flat stone with open air over it, closed round by a bedrock wall six
    // layers high. A wall across the way home at FRONT; the yard's one way
    // out is a gap at its back corner on the +j side, into a corridor that
    // runs along the yard's side to the ground before the house.
    void build_yard(const YardCase& c) {
        const int back = -c.depth - 1, far = HOUSE + 16, side = c.half + 5, divider = c.half + 1;
        const auto wall = [&](int di, int dj) {
            for (int y = top + 1; y <= top + 6; ++y) set(di, dj, y, Vox::BEDROCK);
        };
        for (int di = back; di <= far; ++di)
            for (int dj = -side; dj <= side; ++dj) {
                for (int y = top - 3; y <= top; ++y) set(di, dj, y, Vox::STONE);
                for (int y = top + 1; y <= top + 10; ++y) set(di, dj, y, Vox::AIR);
                if (di == back || di == far || dj == -side || dj == side) wall(di, dj);
            }
        for (int dj = -side; dj <= divider; ++dj) wall(FRONT, dj);
        for (int di = back + 4; di <= FRONT; ++di) wall(di, divider);
        ASSERT_TRUE(scene.run_until_idle());
    }
    // A farmer before the wall's middle with nothing in its bag, its house
    // site HOUSE columns on along +i, at the house job.
    BotBuilder& farmer_in_yard() {
        scene.stand(base, top);
        bot = add_offline_bot(scene, "Кремень", "farmer", user, 7);
        EXPECT_TRUE(run_scene_frames(scene, 120, [&] { return bot->started(); }));
        scene.player->inv.inventory.clear();
        BotBuilder& b = bot->builder();
        BotBuilderTestSeam::earth(b) = {};
        BotBuilderTestSeam::set_site(b, {base.face, base.i + HOUSE, base.j - 3, top + 1});
        bot->job = "home";
        return b;
    }
};

struct FarHome : FarHomeGround, ::testing::WithParamInterface<YardCase> {};

TEST_P(FarHome, the_walk_home_finds_the_gap_in_a_wall_farther_than_a_search_reaches) {
    const YardCase& c = GetParam();
    build_yard(c);
    BotBuilder& b = farmer_in_yard();
    Player& hero = *scene.player;
    ASSERT_GT(glm::distance(hero.position_d(), b.home_center()), BotBuilder::FAR_HOME);
    // The ground is as meant: an ordinary search from the bot misses the
    // house, and the way round exists.
    const BotPath& pf = bot->path_finder();
    const std::vector<glm::dvec3> near = pf.find(hero.position_d(), b.home_center());
    ASSERT_TRUE(near.empty() || glm::distance(near.back(), b.home_center()) > 20.0);
    const std::vector<glm::dvec3> wide = pf.find(hero.position_d(), b.home_center(), 40 * BotPath::LIMIT);
    ASSERT_FALSE(wide.empty());
    ASSERT_LT(glm::distance(wide.back(), b.home_center()), 2.0);
    bot->next();
    // Within a minute and a half of play the bot stands by its house.
    EXPECT_TRUE(run_scene_frames(scene, 60 * 90, [&] {
        return glm::distance(hero.position_d(), b.home_center()) < BotBuilder::FAR_HOME - 4.0;
    })) << "state " << bot->state << ", " << glm::distance(hero.position_d(), b.home_center()) << " m from home";
}

const YardCase YARDS[] = {
    {"a yard 64 columns deep and 60 wide", 60, 28},
    {"a yard 56 columns deep and 70 wide", 52, 33},
};

INSTANTIATE_TEST_SUITE_P(Yards, FarHome, ::testing::ValuesIn(YARDS),
                         [](const ::testing::TestParamInfo<YardCase>& i) { return "case_" + std::to_string(i.index); });

}  // namespace
