#include "bot/food_seen.h"

#include <algorithm>

#include <glm/geometric.hpp>

void FoodSeen::look(const glm::dvec3& me, double r, const std::vector<glm::dvec3>& seen) {
    const auto near_food = [&](const glm::dvec3& place) {
        return std::any_of(seen.begin(), seen.end(),
                           [&](const glm::dvec3& f) { return glm::distance(f, place) < SAME_PLACE; });
    };
    std::erase_if(_places, [&](const glm::dvec3& p) { return glm::distance(p, me) < r && !near_food(p); });
    for (const glm::dvec3& f : seen) {
        const bool known = std::any_of(_places.begin(), _places.end(),
                                       [&](const glm::dvec3& p) { return glm::distance(f, p) < SAME_PLACE; });
        if (known) continue;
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
    return at;
}
