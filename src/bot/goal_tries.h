#pragma once

#include <glm/vec3.hpp>

// A few tries at one goal, not endless ones: a goal within `same` metres of
// the last one counts against the same budget of `ways` tries, which is new
// again after `again` seconds or for another goal.
class GoalTries {
public:
    GoalTries(double same, double again, int ways) : _same(same), _again(again), _ways(ways) {}
    // True when a try at `goal` at time `now` is still within the budget;
    // counts it.
    bool take(const glm::dvec3& goal, double now);

private:
    double _same;
    double _again;
    int _ways;
    glm::dvec3 _goal{0.0};
    double _since = -1.0e9;
    int _taken = 0;
};
