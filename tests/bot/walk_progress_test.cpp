#include "bot/walk_progress.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

// One frame of a walk as the rule sees it, in a flat frame of metres.
struct Frame {
    glm::dvec3 body;
    glm::dvec3 goal;
    double left;       // metres of path still to walk
    bool leg = false;      // a path walked to its end, the next leg planned this frame
    bool walking = true;   // false: the bot is at other work this frame
};

constexpr double DT = 1.0 / 60.0;

// The first second at which the rule gives the walk up, or a negative value
// when it walks `seconds` without.
double given_up_at(const std::function<Frame(double)>& walk, double seconds) {
    WalkProgress p;
    for (double t = 0.0; t < seconds; t += DT) {
        const Frame f = walk(t);
        if (!f.walking) continue;
        if (f.leg) p.new_leg();
        if (p.stays({f.body, f.goal, f.left, t}, DT)) return t;
    }
    return -1.0;
}

// A triangle wave between 0 and `span` metres with the given period.
double to_and_fro(double t, double span, double period) {
    const double ph = std::fmod(t, period) / period;
    return span * (ph < 0.5 ? 2.0 * ph : 2.0 - 2.0 * ph);
}

const glm::dvec3 FAR_GOAL{30.0, 0.0, 0.0};

}  // namespace

TEST(WalkProgress, a_walk_that_paces_is_given_up_when_the_time_is_out) {
    struct Case {
        const char* what;
        std::function<Frame(double)> walk;
    };
    const Case cases[] = {
        {"a waypoint overshot, 3 m to and fro round it",
         [](double t) {
             const double x = to_and_fro(t, 3.0, 4.0);
             return Frame{{x, 0.0, 0.0}, FAR_GOAL, std::abs(x - 1.5) + 28.5};
         }},
        {"pushed back off a step 3 m ahead, replanned each time",
         [](double t) {
             const double ph = std::fmod(t, 1.5);
             const double x = ph < 1.0 ? 3.0 * ph : 3.0 * (1.0 - 2.0 * (ph - 1.0));
             return Frame{{x, 0.0, 0.0}, FAR_GOAL, 30.0 - x};
         }},
        {"two paths swapped, 3 m apart across the way",
         [](double t) {
             const double y = to_and_fro(t, 3.0, 3.0);
             return Frame{{0.0, y, 0.0}, FAR_GOAL, 30.0 + y / 3.0};
         }},
        {"held fast, walking on the spot",
         [](double) { return Frame{{0.0, 0.0, 0.0}, FAR_GOAL, 30.0}; }},
        {"walk after walk from one spot, each to another goal",
         [](double t) {
             const double a = std::floor(t / 8.0);
             const glm::dvec3 goal{30.0 * std::cos(a), 30.0 * std::sin(a), 0.0};
             return Frame{{to_and_fro(t, 1.0, 2.0), 0.0, 0.0}, goal, 30.0};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double t = given_up_at(c.walk, 120.0);
        EXPECT_GE(t, WalkProgress::STAY_TIME - 0.1);
        EXPECT_LE(t, WalkProgress::STAY_TIME + 2.0);
    }
}

TEST(WalkProgress, a_walk_that_gets_on_is_not_cut_however_long_or_roundabout) {
    struct Case {
        const char* what;
        std::function<Frame(double)> walk;
    };
    const Case cases[] = {
        {"round a wall 40 m long to a goal 10 m behind it, at 1 m/s",
         [](double t) {
             // (0, 0) → (0, 40) → (10, 40) → (10, 0): the goal first falls behind.
             const double s = std::min(t, 90.0);
             const glm::dvec3 body = s < 40.0   ? glm::dvec3(0.0, s, 0.0)
                                     : s < 50.0 ? glm::dvec3(s - 40.0, 40.0, 0.0)
                                                : glm::dvec3(10.0, 90.0 - s, 0.0);
             return Frame{body, {10.0, 0.0, 0.0}, 90.0 - s};
         }},
        {"a stair winding up round a pillar, a step each 4 s",
         [](double t) {
             const double z = 0.25 * t, a = t * 0.8;
             return Frame{{3.0 * std::cos(a), 3.0 * std::sin(a), z}, {0.0, 0.0, 40.0}, 3.0 * 0.8 * (160.0 - t)};
         }},
        {"leg after leg along a shore that keeps the goal at one distance",
         [](double t) {
             // Each leg is a 20 m path walked in 10 s; the body circles the goal.
             const double a = t / 40.0;
             const double into_leg = std::fmod(t, 10.0);
             return Frame{{40.0 * std::cos(a), 40.0 * std::sin(a), 0.0}, {0.0, 0.0, 0.0}, 20.0 - 2.0 * into_leg,
                          t > 0.0 && into_leg < DT};
         }},
        {"to a goal reached once, again after a break, the way round a wall",
         [](double t) {
             const glm::dvec3 goal{10.0, 0.0, 0.0};
             // 0-10 s straight there; 10-40 s other work beside it; then the
             // walk of the round a wall case, begun 40 m off.
             if (t < 10.0) return Frame{{t, 0.0, 0.0}, goal, 10.0 - t};
             if (t < 40.0) return Frame{goal, goal, 0.0, false, false};
             const double s = t - 40.0;
             return Frame{{10.0 + s, 40.0, 0.0}, goal, 90.0 - s};
         }},
        {"pacing within a few metres of a near goal",
         [](double t) {
             return Frame{{to_and_fro(t, 3.0, 4.0), 0.0, 0.0}, {5.0, 0.0, 0.0}, 5.0};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_LT(given_up_at(c.walk, 120.0), 0.0);
    }
}

TEST(WalkProgress, the_path_left_is_the_way_to_the_waypoint_and_on_along_the_rest) {
    const std::vector<glm::dvec3> path = {{0.0, 0.0, 0.0}, {3.0, 0.0, 0.0}, {3.0, 4.0, 0.0}};
    EXPECT_DOUBLE_EQ(WalkProgress::path_left({0.0, -2.0, 0.0}, path, 0), 2.0 + 3.0 + 4.0);
    EXPECT_DOUBLE_EQ(WalkProgress::path_left({0.0, 0.0, 0.0}, path, 2), 5.0);
    EXPECT_DOUBLE_EQ(WalkProgress::path_left({0.0, 0.0, 0.0}, path, 3), 0.0) << "a path walked to its end";
}
