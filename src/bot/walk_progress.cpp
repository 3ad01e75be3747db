/*
 * Watches a walk frame by frame against two marks, the straight gap to the goal and the path left,
 * and reports when neither has come down enough before the time runs out.
 */
#include "bot/walk_progress.h"

#include <glm/geometric.hpp>

double WalkProgress::path_left(const glm::dvec3& body, const std::vector<glm::dvec3>& path, std::size_t wp) {
    if (wp >= path.size()) return 0.0;
    double left = glm::distance(body, path[wp]);
    for (std::size_t k = wp; k + 1 < path.size(); ++k) left += glm::distance(path[k], path[k + 1]);
    return left;
}

void WalkProgress::_mark(const Look& look) {
    _goal = look.goal;
    _gap_mark = glm::distance(look.body, look.goal);
    _left_mark = look.path_left;
}

bool WalkProgress::stays(const Look& look, double delta) {
    const double gap = glm::distance(look.body, look.goal);
    const bool broke =
        look.now - _last_now > BREAK_TIME || glm::distance(look.body, _last_body) > BREAK_MOVE;
    _last_now = look.now;
    _last_body = look.body;
    if (!_started || broke) {
        _started = true;
        _from = look.body;
        _t = 0.0;
        _mark(look);
    }
    if (glm::distance(look.goal, _goal) > PROGRESS_M) {
        // Another errand: its distances start their own count, and the time
        // only when the body has left the spot it was counted from.
        if (glm::distance(look.body, _from) > PROGRESS_M) {
            _from = look.body;
            _t = 0.0;
        }
        _mark(look);
    }
    // The mark of a path walked to its end is small, and a longer new leg could not undercut it.
    // Only this mark moves: the gap mark and the time counted stay.
    if (_leg) {
        _leg = false;
        _left_mark = look.path_left;
    }
    // The marks stay put between full steps, so slow gains add up: from a gap mark of 20, 18 is
    // not yet progress and 17.5 is.
    if (gap <= _gap_mark - PROGRESS_M || look.path_left <= _left_mark - PROGRESS_M) {
        _from = look.body;
        _t = 0.0;
        _mark(look);
        return false;
    }
    if (gap <= NEAR_GOAL) return false;
    _t += delta;
    if (_t <= STAY_TIME) return false;
    _started = false;
    return true;
}
