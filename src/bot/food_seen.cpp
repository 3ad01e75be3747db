#include "bot/food_seen.h"

#include <algorithm>

#include <glm/geometric.hpp>

void FoodSeen::look(const glm::dvec3& me, double r, const std::vector<glm::dvec3>& seen) {
    const auto near_one = [](const std::vector<glm::dvec3>& list, const glm::dvec3& f) {
        return std::any_of(list.begin(), list.end(), [&](const glm::dvec3& p) { return glm::distance(f, p) < SAME_PLACE; });
    };
    const auto gone = [&](const glm::dvec3& p) { return glm::distance(p, me) < r && !near_one(seen, p); };
    std::erase_if(_places, gone);
    // A place the bot got to was walked for to the end: food it left lying
    // there is noted as any other.
    std::erase_if(_taken, [&](const glm::dvec3& p) { return gone(p) || glm::distance(p, me) < SAME_PLACE; });
    for (const glm::dvec3& f : seen) {
        // Food still lying where the bot was sent for it is food it could
        // not get to: the walk there is not set again while it lies there.
        if (near_one(_places, f) || near_one(_taken, f)) continue;
        _places.push_back(f);
        if (_places.size() > PLACES) _places.erase(_places.begin());
    }
}

std::optional<glm::dvec3> FoodSeen::take_nearest(const glm::dvec3& from, double r,
                                                 const std::function<bool(const glm::dvec3&)>& skip) {
    auto best = _places.end();
    double best_d = r;
    for (auto it = _places.begin(); it != _places.end(); ++it) {
        const double d = glm::distance(*it, from);
        if (d < best_d && !(skip && skip(*it))) {
            best_d = d;
            best = it;
        }
    }
    if (best == _places.end()) return std::nullopt;
    const glm::dvec3 at = *best;
    _places.erase(best);
    _taken.push_back(at);
    if (_taken.size() > PLACES) _taken.erase(_taken.begin());
    return at;
}
