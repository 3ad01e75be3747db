/*
 * Feeds StepPacer a steady body frame by frame and counts the sounds it returns. The distance
 * walked is kept inside the pacer between calls, so a test can walk first and then change the body
 * to see the step cut off.
 */
#include "player/step_pacer.h"

#include <gtest/gtest.h>

namespace {
struct Walk {
    int steps = 0, running = 0, stops = 0, ladder = 0;
};
Walk walk(StepPacer& p, StepPacer::Body b, double seconds, double dt = 1.0 / 60.0) {
    Walk r;
    // The small margin keeps rounding in the summed time from adding a frame: 10 s gives 600
    // frames, not 601.
    for (double t = 0.0; t < seconds - 1e-9; t += dt) {
        const StepPacer::Event e = p.step(dt, b);
        r.steps += e.sound == StepPacer::Sound::STEP;
        r.running += e.sound == StepPacer::Sound::STEP && e.running;
        r.stops += e.sound == StepPacer::Sound::STOP;
        r.ladder += e.sound == StepPacer::Sound::LADDER;
    }
    return r;
}
}  // namespace

TEST(StepPacer, steps_every_2_1_m_running_above_6_m_per_s) {
    struct Case {
        const char* name;
        double speed;
        int steps;
        bool running;
    };
    // Each step starts again from zero: 7.6 m/s is about 0.127 m a frame, so 2.1 m takes 17 frames
    // and 600 frames hold 35 steps. Carrying the remainder over would give 36.
    const Case cases[] = {
        {"walking 4.8 m/s for 10 s", 4.8, 22, false},  // 27 frames a step: about 2.3 a second
        {"running 7.6 m/s for 10 s", 7.6, 35, true},  // 17 frames a step
        {"slowed by resin 2.16 m/s", 2.16, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepPacer p;
        const Walk r = walk(p, {.on_floor = true, .speed = c.speed}, 10.0);
        EXPECT_EQ(r.steps, c.steps);
        EXPECT_EQ(r.running, c.running ? c.steps : 0);
    }
}

TEST(StepPacer, standing_jumping_and_sitting_stop_the_step) {
    const StepPacer::Body bodies[] = {
        {.on_floor = true, .speed = 0.3},
        {.on_floor = false, .speed = 5.0},
        {.in_ship = true, .on_floor = true, .speed = 5.0},
    };
    for (const StepPacer::Body& b : bodies) {
        StepPacer p;
        // 0.3 s at 4.8 m/s is 1.44 m, so the pacer is caught in the middle of a step.
        walk(p, {.on_floor = true, .speed = 4.8}, 0.3);
        EXPECT_GT(p.walked(), 0.0);
        EXPECT_EQ(p.step(0.016, b).sound, StepPacer::Sound::STOP);
        EXPECT_EQ(p.walked(), 0.0);
    }
}

TEST(StepPacer, ladder_rungs_every_0_9_m_and_none_hanging_still) {
    StepPacer p;
    EXPECT_EQ(walk(p, {.on_ladder = true, .speed = 3.4}, 2.0).ladder, 7);  // 6.8 m
    EXPECT_EQ(walk(p, {.on_ladder = true, .speed = 0.2}, 2.0).ladder, 0);
    // 0.4 m would be too short for a rung anyway; the zero shows that slow hanging does not add up
    // towards one.
    EXPECT_EQ(p.walked(), 0.0);
}
