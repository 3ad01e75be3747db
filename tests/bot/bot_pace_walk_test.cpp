// Walks judged by whether they come nearer their goal. A body knocked back
// every few metres moves all the time and is never long near one spot, yet
// gets nowhere: such a walk is given up in the rule's time. Walks that go
// round a wall or up a stair get there however they wind.
#include <gtest/gtest.h>

#include <cstdio>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/walk_progress.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "offline_bot.h"
#include "sandbox_fixture.h"

namespace {

constexpr char GIVEN_UP[] = "ОТЧЁТ: иду, а ";

struct PaceWalk : SandboxFixture {
    PaceWalk() : SandboxFixture("pacewalk") {}
    Player& hero() { return *scene.player; }
    void block(int di, int dj, int y, int b) { w().set_block_ijy(base.face, base.i + di, base.j + dj, y, b); }
    glm::dvec3 cell_centre(int di, int dj, int y) const { return Geom::block_center(base.face, base.i + di, base.j + dj, y); }

    // Flat dirt round the spawn, open sky above.
    void flat_ground() {
        for (int di = -40; di <= 40; ++di)
            for (int dj = -40; dj <= 40; ++dj) {
                for (int y = top - 6; y <= top; ++y) block(di, dj, y, Vox::DIRT);
                for (int y = top + 1; y <= top + 10; ++y) block(di, dj, y, Vox::AIR);
            }
    }
    void start_bot() {
        ASSERT_TRUE(scene.run_until_idle());
        scene.stand(base, top);
        bot = add_offline_bot(scene, "Заря", "friend", dir, 7);
        ASSERT_TRUE(run_scene_frames(scene, 120, [&] { return bot->started(); }));
        bot->job = "home";
        lines.clear();
    }
    void dump() const {
        for (const std::string& l : lines)
            if (l.find("кадров") == std::string::npos && l.find("[hud]") == std::string::npos)
                std::printf("   %s\n", l.substr(0, 200).c_str());
    }
};

}  // namespace

TEST_F(PaceWalk, a_body_knocked_back_every_few_metres_gives_its_walk_up_in_the_rules_time) {
    flat_ground();
    start_bot();
    const glm::dvec3 goal = cell_centre(30, 0, top + 1);
    const glm::dvec3 start = hero().position_d();
    bot->walker().go_to(goal, "", 1.0);
    ASSERT_EQ(bot->state, "goto");
    const double t0 = bot->now();
    const bool given_up = run_scene_frames(scene, 60 * 300, [&] {
        // Three metres on, the body is thrown back where it began, as off a
        // step it cannot keep; the errand asks for the walk again each time.
        if (glm::distance(hero().position_d(), start) > 3.0) scene.stand(base, top);
        if (bot->state != "goto") bot->walker().go_to(goal, "", 1.0);
        return any_line_has(lines, GIVEN_UP) || bot->now() - t0 > 180.0;
    });
    const double walked = bot->now() - t0;
    EXPECT_TRUE(given_up && walked <= 180.0) << "walked " << walked << " s getting nowhere";
    EXPECT_LE(walked, WalkProgress::STAY_TIME + 3.0) << "given up after " << walked << " s";
    if (HasFailure()) dump();
}

TEST_F(PaceWalk, a_walk_round_a_wall_or_up_a_stair_gets_there_uncut) {
    struct Case {
        const char* what;
        void (*shape)(PaceWalk&);
        int goal_di, goal_y;  // the goal's column east of the start and its layer above the ground
    };
    const Case cases[] = {
        {"round a wall 61 m long to a goal 6 m behind it",
         [](PaceWalk& t) {
             for (int dj = -30; dj <= 30; ++dj)
                 for (int y = t.top + 1; y <= t.top + 3; ++y) t.block(3, dj, y, Vox::COBBLE);
         },
         6, 1},
        {"up a stair of six steps onto a platform",
         [](PaceWalk& t) {
             for (int di = 2; di <= 14; ++di)
                 for (int dj = -1; dj <= 1; ++dj)
                     for (int y = t.top + 1; y <= t.top + std::min(di - 1, 6); ++y) t.block(di, dj, y, Vox::DIRT);
         },
         12, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        flat_ground();
        c.shape(*this);
        start_bot();
        const glm::dvec3 goal = cell_centre(c.goal_di, 0, top + c.goal_y);
        bot->walker().go_to(goal, "", 1.0);
        ASSERT_EQ(bot->state, "goto");
        const double t0 = bot->now();
        const bool there = run_scene_frames(scene, 60 * 120, [&] {
            return bot->state != "goto" || any_line_has(lines, GIVEN_UP);
        });
        EXPECT_TRUE(there);
        EXPECT_FALSE(any_line_has(lines, GIVEN_UP)) << "cut after " << bot->now() - t0 << " s";
        EXPECT_LE(glm::distance(hero().position_d(), goal), 2.0) << "ended short of the goal";
        if (HasFailure()) dump();
        bot->body().release_all();
        bot->queue_free();
        scene.frames(2);
        bot = nullptr;
    }
}
