#include "bot/goal_tries.h"

#include <glm/geometric.hpp>

// Refused tries don't move `_since`, so the budget renews `_again` seconds after its first try.
bool GoalTries::take(const glm::dvec3& goal, double now) {
    if (glm::distance(goal, _goal) >= _same || now - _since >= _again) {
        _goal = goal;
        _since = now;
        _taken = 0;
    }
    return ++_taken <= _ways;
}
