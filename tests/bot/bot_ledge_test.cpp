// A bot on top of a rock whose every side drops more layers than a walking
// step goes down: no path leads off it, and there is no wall to cut a step
// into nor one to raise a pillar against. A drop the fall takes little health
// for is jumped down, toward the house, and the walk home goes on from the
// ground below, once the fall leaves it half its health; a drop that would
// cost most of the health is never jumped, and an edge no walk leads to is
// given up before the walk.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "engine/core/log.h"
#include "planet/geom.h"
#include "player/hero_scene.h"
#include "world/item_ids.h"
#include "offline_bot.h"
#include "scene_sandbox.h"
#include "stuck_builder.h"
#include "bot_test_seam.h"
#include "user_dir.h"

namespace {

struct LedgeCase {
    const char* what;
    int height;  // layers the rock's top stands above the ground around it
    int side;    // the rock's top is side × side columns
    double health;
    bool hops;
    // A wall along the top's house side with a cave under it, and from the
    // cave a stair up to a shelf above the top (see cut_cave_stair).
    bool cave = false;
};

void PrintTo(const LedgeCase& c, std::ostream* os) { *os << c.what; }

struct LedgeGround : ::testing::Test, SceneSandbox {
    LedgeGround() : SceneSandbox("bot_ledge", Clock::STILL) {}

    void SetUp() override { ASSERT_TRUE(land()); }
    // Flat stone with open air over it around the spawn and toward the house
    // (+j), and a rock of stone `height` layers tall at the spawn column.
    void raise_rock(int height, int side) {
        for (int di = -10; di <= 10; ++di)
            for (int dj = -10; dj <= 40; ++dj) {
                for (int y = top - 6; y <= top; ++y) set(di, dj, y, Vox::STONE);
                for (int y = top + 1; y <= top + height + 8; ++y) set(di, dj, y, Vox::AIR);
            }
        for (int di = 0; di < side; ++di)
            for (int dj = 0; dj < side; ++dj)
                for (int y = top + 1; y <= top + height; ++y) set(di - side / 2, dj - side / 2, y, Vox::STONE);
        ASSERT_TRUE(scene.run_until_idle());
    }
    // The rock's house-side neighbour row is a wall two layers tall over a
    // cave two layers high; the cave runs on a column and climbs a stair
    // to a shelf four layers above the top, whose far edge drops onto the
    // ground nearest the house. No walk leads from the top into the cave
    // (the wall stands at the feet), and none to the shelf.
    void cut_cave_stair(int height, int side) {
        const int near = side / 2 + 1;
        const int peak = top + height;  // the rock's highest solid layer
        for (int di = -side / 2; di <= side / 2; ++di) {
            for (int y = top + 1; y <= peak - 2; ++y) set(di, near, y, Vox::STONE);
            set(di, near, peak + 1, Vox::STONE);
            set(di, near, peak + 2, Vox::STONE);
        }
        for (int y = top + 1; y <= peak - 2; ++y) set(0, near + 1, y, Vox::STONE);
        for (int k = 0; k <= height; ++k)
            for (int y = top + 1; y <= peak - 1 + k; ++y) set(0, near + 2 + k, y, Vox::STONE);
        ASSERT_TRUE(scene.run_until_idle());
    }
    // The builder on the rock's top.
    BotBuilder& builder_on_top(int height) { return stuck_builder(*this, "Утёс", top + height); }
};

struct Ledge : LedgeGround, ::testing::WithParamInterface<LedgeCase> {};

TEST_P(Ledge, a_drop_the_fall_allows_is_jumped_toward_home) {
    const LedgeCase& c = GetParam();
    raise_rock(c.height, c.side);
    if (c.cave) cut_cave_stair(c.height, c.side);
    BotBuilder& b = builder_on_top(c.height);
    Player& hero = *scene.player;
    hero.life().survival.vitals.health = c.health;
    ASSERT_EQ(bot->ground().stand_now().y, top + c.height + 1);
    bot->next();
    // The lowest health from the moment the body is off the top.
    const int rim = top + c.height + 1;
    double lowest = 1e9;
    const auto down = [&] {
        if (bot->ground().stand_now().y < rim)
            lowest = std::min(lowest, hero.life().survival.vitals.health);
        return bot->ground().stand_now().y <= top + 1 && hero.body()->is_on_floor();
    };
    if (!c.hops) {
        // A minute on the top: the bot stays there and says it is stuck.
        EXPECT_FALSE(run(60 * 60, down)) << "jumped from " << c.height << " layers";
        EXPECT_TRUE(said("ОТЧЁТ: застрял"));
        // The walk home that fails at once up there is tried again after a
        // rest, not frame after frame (each report stands for ten tries).
        const auto reports = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("никак не дойду до своего дома") != std::string::npos;
        });
        EXPECT_LT(reports, 10) << "walk home tried " << reports * 10 << " times in a minute";
        return;
    }
    ASSERT_TRUE(run(60 * 40, down)) << "state " << bot->state << ", stands "
                                    << bot->ground().stand_now().y - top - 1 << " above the ground";
    run(30, [&] { return down() && false; });
    // One hop, or a few edges tried: not a hop begun again every frame.
    const auto hops = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("спрыгиваю вниз") != std::string::npos;
    });
    EXPECT_LE(hops, 4) << "a hop begun " << hops << " times";
    // Hurt on the top, it waits there until the fall leaves it half its health.
    EXPECT_GE(lowest, 10.0) << "landed with " << lowest << " health";
    EXPECT_TRUE(run(60 * 60, [&] { return glm::distance(hero.position_d(), b.home_center()) < 26.0; }))
        << "state " << bot->state;
}

const LedgeCase LEDGES[] = {
    {"five layers up on a three-column top, full health", 5, 3, 20.0, true},
    {"seven layers up on a single column, full health", 7, 1, 20.0, true},
    {"eight layers up on a five-column top, full health", 8, 5, 20.0, true},
    {"ten layers up on a three-column top, full health", 10, 3, 20.0, true},
    {"six layers up with 5 health: it waits on the top until the fall leaves it half its health", 6, 3, 5.0, true},
    {"five layers up with a wall on the house side over a cave whose stair climbs above the top: the jump is "
     "from the top's own edge, not from the shelf no walk reaches",
     5, 3, 20.0, true, true},
    {"fourteen layers up: a fall that costs most of the health is never jumped", 14, 3, 20.0, false},
};

INSTANTIATE_TEST_SUITE_P(Rocks, Ledge, ::testing::ValuesIn(LEDGES),
                         [](const ::testing::TestParamInfo<LedgeCase>& i) { return "case_" + std::to_string(i.index); });

}  // namespace

namespace {

// The edges nearest home lie in ground a walk keeps out of (a guard's, over
// the corner of the rock's top nearest the house): the floor is walked by the
// path finder's steps, which know nothing of zones, so those edges are found,
// but no walk leads to them. Chosen, each in turn had its walk refused and
// the bot rested before the next. Such an edge gives its landing up before
// any walk: the one hop is off an edge the bot can reach.
TEST_F(LedgeGround, an_edge_no_walk_leads_to_gives_its_landing_up_before_the_walk) {
    raise_rock(5, 5);
    BotBuilder& b = builder_on_top(5);
    Player& hero = *scene.player;
    const int floor = top + 6;
    const auto centre = [&](int di, int dj) { return Geom::block_center(base.face, base.i + di, base.j + dj, floor); };
    const glm::dvec3 corner = 0.5 * (centre(2, 2) + centre(2, 3));
    const BotPath::Zone zone{corner, 2.0};
    BotTestSeam::guard_zones_cache(*bot) = {zone};
    BotTestSeam::guard_zones_t(*bot) = 1e18;
    // The zone takes in the corner of the house-side rim, not the rest of
    // that rim nor the bot's own cell.
    struct Cell {
        int di, dj;
        bool in;
    };
    for (const Cell& c : {Cell{0, 0, false}, Cell{2, 2, true}, Cell{1, 2, true}, Cell{0, 2, false}})
        ASSERT_EQ(glm::distance(centre(c.di, c.dj), corner) < zone.radius, c.in) << c.di << "," << c.dj;
    bot->next();
    double nearest = 1e9;
    const bool home = run(60 * 120, [&] {
        const GridCell st = bot->ground().stand_now();
        if (st != BotPath::NO_CELL)
            nearest = std::min(nearest, glm::distance(Geom::block_center(st.face, st.i, st.j, st.y), corner));
        return glm::distance(hero.position_d(), b.home_center()) < 26.0;
    });
    const auto hops = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("спрыгиваю вниз") != std::string::npos;
    });
    ASSERT_TRUE(home) << "state " << bot->state << ", hops " << hops;
    EXPECT_EQ(hops, 1);
    EXPECT_FALSE(said("туда пока не иду - там охрана челнока"));
    EXPECT_GT(nearest, zone.radius) << "stood in the guard's ground";
}

}  // namespace

namespace {

// A walk home fails on top of a hill four layers high with a stair down its
// far side (a search cut short, a body held on the slope: the walker says no
// way, and the way out is looked for up there). Short of the house lies a
// hollow five layers deep with a trench stair out of it. Every drop the floor
// looked over has a walk down beside it, the hill's cliff and the hollow's
// rim alike: none is jumped, and the bot walks home with its health whole.
// Jumped for, the hollow cost health, and the walk home went back out of it
// up the trench to the ground the jump left.
TEST_F(LedgeGround, a_landing_the_floor_walks_to_is_not_jumped_for) {
    raise_rock(4, 7);
    // The stair down the side away from the house, three columns wide.
    for (int di = -1; di <= 1; ++di)
        for (int h = 1; h <= 3; ++h)
            for (int y = top + 1; y <= top + h; ++y) set(di, -3 - (4 - h), y, Vox::STONE);
    // A hollow five layers deep short of the house, and a trench stair up
    // out of it on the side away from the house.
    for (int di = -4; di <= 0; ++di)
        for (int dj = 22; dj <= 26; ++dj)
            for (int y = top - 4; y <= top; ++y) set(di, dj, y, Vox::AIR);
    for (int k = 1; k <= 4; ++k)
        for (int y = top - 4 + k; y <= top; ++y) set(-2, 22 - k, y, Vox::AIR);
    ASSERT_TRUE(scene.run_until_idle());
    BotBuilder& b = builder_on_top(4);
    Player& hero = *scene.player;
    ASSERT_EQ(bot->ground().stand_now().y, top + 5);
    bot->next();
    ASSERT_TRUE(run(60, [&] { return bot->state == "goto"; })) << "state " << bot->state;
    // The walk fails up there once more, as it did on the hillside.
    b.no_path();
    double lowest = hero.life().survival.vitals.health;
    const bool home = run(60 * 90, [&] {
        lowest = std::min(lowest, hero.life().survival.vitals.health);
        return glm::distance(hero.position_d(), b.home_center()) < 8.0;
    });
    const auto hops = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("спрыгиваю вниз") != std::string::npos;
    });
    EXPECT_TRUE(home) << "state " << bot->state;
    EXPECT_EQ(hops, 0);
    EXPECT_EQ(lowest, 20.0) << "a fall where the stair led down";
}

}  // namespace

namespace {

// Jumped off a top toward home, the bot is back up on the same top a little
// later for the same walk (on the hillside the walk on from below climbed
// back to it, or a pillar of its own raised it there): a second jump would
// only go round the same ring, a few health each time. It jumps off a top
// once for one goal.
TEST_F(LedgeGround, a_top_is_jumped_off_once_for_one_goal) {
    raise_rock(5, 3);
    builder_on_top(5);
    const auto count = [this](const char* text) {
        return std::count_if(lines.begin(), lines.end(),
                             [text](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    const auto down = [&] { return bot->ground().stand_now().y <= top + 1 && hero().body()->is_on_floor(); };
    bot->next();
    ASSERT_TRUE(run(60 * 40, down)) << "state " << bot->state;
    ASSERT_EQ(count("спрыгиваю вниз"), 1);
    // Up on the same top again, its walk home taken up there once more.
    hero().set_position_d(HeroScene::standing_on(base, top + 5));
    hero().velocity = glm::dvec3(0.0);
    bot->next();
    ASSERT_TRUE(run(30, [&] { return hero().body()->is_on_floor(); }));
    ASSERT_EQ(bot->ground().stand_now().y, top + 6);
    const double health = hero().life().survival.vitals.health;
    double lowest = health;
    run(60 * 120, [&] {
        lowest = std::min(lowest, hero().life().survival.vitals.health);
        return false;
    });
    EXPECT_EQ(count("спрыгиваю вниз"), 1);
    EXPECT_EQ(lowest, health) << "hurt by a second fall";
}

}  // namespace

namespace {

// A landing passed over because a walk reaches it (along a ridge off the far
// side of the top, longer than the floor is looked over for, and down a stair
// at its end) is passed over for the ground as it stood. With the stair taken
// down no walk leads off the top, and the same landing is the one jumped to.
TEST_F(LedgeGround, a_landing_a_walk_reached_is_jumped_to_once_the_walk_is_gone) {
    raise_rock(5, 1);
    // Past the reach the floor about the bot is looked over to.
    const int ridge_end = -26;
    for (int di = -4; di <= 4; ++di)
        for (int dj = ridge_end - 8; dj < -10; ++dj) {
            for (int y = top - 6; y <= top; ++y) set(di, dj, y, Vox::STONE);
            for (int y = top + 1; y <= top + 13; ++y) set(di, dj, y, Vox::AIR);
        }
    for (int dj = ridge_end; dj <= -1; ++dj)
        for (int y = top + 1; y <= top + 5; ++y) set(0, dj, y, Vox::STONE);
    // The stair off the ridge's end, a layer a step.
    const auto stair = [&](int block) {
        for (int h = 1; h <= 4; ++h)
            for (int y = top + 1; y <= top + h; ++y) set(0, ridge_end - 5 + h, y, block);
    };
    stair(Vox::STONE);
    ASSERT_TRUE(scene.run_until_idle());
    BotBuilder& b = builder_on_top(5);
    const GridCell st = bot->ground().stand_now();
    ASSERT_EQ(st.y, top + 6);
    bot->next();
    ASSERT_TRUE(run(60, [&] { return bot->state == "goto"; })) << "state " << bot->state;
    const GridCell landing{base.face, base.i, base.j + 1, top + 1};
    const glm::dvec3 from = Geom::block_center(st.face, st.i, st.j, st.y);
    const glm::dvec3 to = Geom::block_center(landing.face, landing.i, landing.j, landing.y);
    ASSERT_FALSE(bot->path_finder().find(from, to).empty()) << "no walk along the ridge";
    EXPECT_FALSE(BotBuilderTestSeam::hop_down(b, st)) << "jumped where a walk leads";
    stair(Vox::AIR);
    ASSERT_TRUE(scene.run_until_idle());
    ASSERT_TRUE(bot->path_finder().find(from, to).empty()) << "the walk still leads down";
    EXPECT_TRUE(BotBuilderTestSeam::hop_down(b, st)) << "no jump once the walk is gone";
    EXPECT_EQ(b.hop_landing(), landing);
}

}  // namespace
