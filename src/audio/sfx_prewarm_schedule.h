#pragma once
// The World's schedule for building the sounds of mining, fighting, footsteps
// and chickens ahead of use: from 8 s after the World has a hero, one row of
// the prewarm table every 0.4 s, each on a new worker task. A new World starts
// again at row 0; rows already cached then cost one lookup.
#include "audio/sfx.h"
#include "engine/pool/worker_pool.h"

class SfxPrewarmSchedule {
public:
    static constexpr double FIRST_DELAY = 8.0;
    static constexpr double INTERVAL = 0.4;

    // One frame of the World's update. Counts down only while there is a
    // player; returns the row handed to a task this frame, or -1. The library
    // must outlive the tasks (the application owns it for the whole run).
    int tick(double dt_seconds, bool has_player, Sfx& sfx, engine::WorkerPool& pool);

    bool done() const { return _next >= Sfx::PREWARM_ROWS; }
    int next_row() const { return _next; }

private:
    double _countdown = FIRST_DELAY;
    int _next = 0;
};
