// The rules for keeping an angry wolf beyond its bite, frame by frame: back
// off at a run while it is near, jump the step that stops the backing off,
// run along the wall that keeps stopping it, the other way at a corner.
#include <gtest/gtest.h>

#include "bot/bot_kite.h"

namespace {

constexpr double DT = 1.0 / 60.0;
constexpr double PACE = 7.6;
constexpr double FREE = PACE * DT;  // a frame's run

enum Move { NONE, BACK, RIGHT, LEFT };

struct Frame {
    double flat, moved;
    int frames;  // this many frames alike
    Move want;   // the keys of the last of them
    bool jump;
};

struct Case {
    const char* what;
    std::vector<Frame> frames;
};

Move move_of(const BotKite::Keys& k) {
    if (k.back) return BACK;
    if (k.right) return RIGHT;
    if (k.left) return LEFT;
    return NONE;
}

}  // namespace

TEST(BotKite, backs_off_jumps_a_step_and_runs_along_a_wall) {
    const Case cases[] = {
        {"a_far_wolf_is_let_come", {{6.0, 0.0, 10, NONE, false}}},
        {"a_near_wolf_is_backed_off_from", {{3.5, FREE, 30, BACK, false}}},
        {"the_first_frame_stopped_jumps", {{3.5, FREE, 5, BACK, false}, {3.5, 0.0, 1, BACK, true}}},
        // A quarter second stopped: a wall, run along it; then back off again.
        {"a_wall_is_run_along", {{3.5, FREE, 5, BACK, false}, {3.5, 0.0, 16, RIGHT, false},
                                 {3.5, FREE, 60, RIGHT, false}, {3.5, FREE, 20, BACK, false}}},
        // Stopped again on the run along: a corner, the other way.
        {"a_corner_turns_the_run", {{3.5, FREE, 5, BACK, false}, {3.5, 0.0, 16, RIGHT, false},
                                    {3.5, 0.0, 16, LEFT, false}}},
        // The same wall after a run along it: along it the same way.
        {"the_same_wall_the_same_way", {{3.5, FREE, 5, BACK, false}, {3.5, 0.0, 16, RIGHT, false},
                                        {3.5, FREE, 80, BACK, false}, {3.5, 0.0, 16, RIGHT, false}}},
        // Gone beyond the near mark, the wolf forgets the wall.
        {"a_wolf_gone_far_starts_afresh", {{3.5, FREE, 5, BACK, false}, {3.5, 0.0, 16, RIGHT, false},
                                           {6.0, 0.0, 1, NONE, false}, {3.5, 0.0, 1, BACK, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BotKite kite;
        int row = 0;
        for (const Frame& f : c.frames) {
            BotKite::Keys k;
            for (int n = 0; n < f.frames; ++n) k = kite.step(f.flat, f.moved, DT, PACE);
            EXPECT_EQ(move_of(k), f.want) << "row " << row;
            EXPECT_EQ(k.jump, f.jump) << "row " << row;
            ++row;
        }
    }
}

// A bump or a hole a step straight behind: the back-step bears off to the
// side whose ground behind is level, the right one first; with no level
// side it goes straight back and jumps the step that stops it.
TEST(BotKite, backs_off_toward_level_ground_behind) {
    struct Side {
        const char* what;
        BotKite::Behind behind;
        Move side;  // NONE: straight back
    };
    const Side sides[] = {
        {"level_straight_behind", {true, false, false}, NONE},
        {"a_bump_behind_level_to_the_right", {false, true, true}, RIGHT},
        {"a_bump_behind_and_to_the_right", {false, true, false}, LEFT},
        {"rough_all_round", {false, false, false}, NONE},
    };
    for (const Side& s : sides) {
        SCOPED_TRACE(s.what);
        BotKite kite;
        const BotKite::Keys k = kite.step(3.5, FREE, DT, PACE, s.behind);
        EXPECT_TRUE(k.back);
        EXPECT_EQ(k.right, s.side == RIGHT);
        EXPECT_EQ(k.left, s.side == LEFT);
    }
}
