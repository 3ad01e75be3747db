#pragma once
// Whether a walk gets anywhere. A body that paces a few metres to and fro
// (a waypoint it overshoots, a step it slides back off, two paths it swaps
// between) moves all the time and stays nowhere near one spot for long, yet
// comes no nearer its goal. Progress is therefore judged by the goal: the
// straight distance to it, or the length of the path still to walk, must
// come down by PROGRESS_M within STAY_TIME. Either measure is enough, so a
// detour that leads away from the goal round a wall counts while its path
// shortens.
#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

class WalkProgress {
public:
    static constexpr double PROGRESS_M = 2.5;
    static constexpr double STAY_TIME = 30.0;
    // A goal this near is a placing stand or the like: the walk's own
    // time-outs judge it, and no time counts.
    static constexpr double NEAR_GOAL = 6.0;
    // Walks to one goal with short breaks between them (a dig, a look round)
    // are one watch; a longer break, or a body that was carried off in it
    // (a fall, a death), makes the next walk a fresh start.
    static constexpr double BREAK_TIME = 10.0;
    static constexpr double BREAK_MOVE = 8.0;

    struct Look {
        glm::dvec3 body{0.0};
        glm::dvec3 goal{0.0};
        double path_left = 0.0;  // metres still to walk along the path
        double now = 0.0;        // the bot's clock, seconds
    };

    // One walking frame: true when the walk has come no nearer its goal for
    // STAY_TIME; the watch then starts afresh.
    bool stays(const Look& look, double delta);
    // A path walked to its end and the next leg planned: the new path's
    // length is the new mark, as no part of it has been walked yet.
    void new_leg() { _leg = true; }

    // Metres from the body to the waypoint `wp`, then along the path to its end.
    static double path_left(const glm::dvec3& body, const std::vector<glm::dvec3>& path, std::size_t wp);

private:
    void _mark(const Look& look);

    // Where the body stood when the watch last started: a new goal keeps
    // the time counted while the body has not left this spot, so walk after
    // walk failing from one cell is caught as before.
    glm::dvec3 _from{0.0};
    glm::dvec3 _goal{0.0};
    glm::dvec3 _last_body{0.0};
    double _last_now = 0.0;
    double _gap_mark = 0.0;
    double _left_mark = 0.0;
    double _t = 0.0;
    bool _leg = false;
    bool _started = false;
};
