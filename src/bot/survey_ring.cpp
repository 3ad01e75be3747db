/*
 * Hands out a survey's columns from a sorted offset list and works out where to walk when a pass
 * fails. begin sets the centre and rewinds, next advances one column a call, and running out
 * records the centre as refused. fresh_ground and clear_of keep no state: one picks a goal, the
 * other turns a goal away from spots its caller refuses.
 */
#include "bot/survey_ring.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

std::vector<std::pair<int, int>> SurveyRing::offsets() {
    std::vector<std::pair<int, int>> out;
    for (int x = -RADIUS; x <= RADIUS; ++x)
        for (int y = -RADIUS; y <= RADIUS; ++y) {
            const int q = x * x + y * y;
            // Squared lengths avoid a root: (2, 2) gives 8 and is left out, (3, 0) gives 9 and
            // stays.
            if (q >= 9 && q <= RADIUS * RADIUS) out.push_back({x, y});
        }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a.first * a.first + a.second * a.second < b.first * b.first + b.second * b.second;
    });
    return out;
}

void SurveyRing::begin(const GridCell& base, int planet) {
    // The offsets don't depend on the base, so they are built once and kept for later passes.
    // Before the first begin the list is empty, and next would count a failed pass at once.
    if (_offs.empty()) _offs = offsets();
    _k = 0;
    _base = base;
    _planet = planet;
}

std::optional<std::pair<int, int>> SurveyRing::next() {
    if (_k >= _offs.size()) {
        // Each call past the end counts another failure, so a caller stops at the first empty
        // result until it calls begin again. The centre itself isn't stored twice in a row.
        ++_fails;
        if (_refused.empty() || _refused.back() != std::pair{_planet, _base}) _refused.push_back({_planet, _base});
        if (_refused.size() > REFUSED_KEEP) _refused.erase(_refused.begin());
        return std::nullopt;
    }
    return _offs[_k++];
}

std::vector<GridCell> SurveyRing::refused(int planet) const {
    std::vector<GridCell> out;
    for (const auto& [p, c] : _refused)
        if (p == planet) out.push_back(c);
    return out;
}

glm::dvec3 SurveyRing::fresh_ground(const glm::dvec3& base, const glm::dvec3& up, const glm::dvec3& facing,
                                    const std::vector<glm::dvec3>& crowd, double turn, double extra) {
    const auto flat = [&up](const glm::dvec3& v) { return v - up * glm::dot(v, up); };
    // The nearer a home, the more it pushes.
    glm::dvec3 away(0.0);
    for (const glm::dvec3& h : crowd) {
        const glm::dvec3 d = flat(base - h);
        const double len = glm::length(d);
        // Dividing by the squared length leaves a push of 1 / len: a home 10 m off pushes 0.1, one
        // 20 m off 0.05.
        if (len > 0.001) away += d / (len * len);
    }
    // Homes on opposite sides can cancel out, and normalizing a zero vector would give NaN.
    if (glm::length(away) < 1e-9) away = flat(facing);
    if (glm::length(away) < 1e-9) return base;
    const glm::dvec3 dir = glm::angleAxis(turn, up) * glm::normalize(away);
    return base + dir * (2.0 * RADIUS + extra);
}

glm::dvec3 SurveyRing::clear_of(const glm::dvec3& from, const glm::dvec3& goal, const glm::dvec3& up,
                                const std::function<bool(const glm::dvec3&)>& refused) {
    if (!refused(goal)) return goal;
    for (int k = 1; k <= TURN_STEPS; ++k)
        for (const double sign : {1.0, -1.0}) {
            // Five steps of 0.6 reach 3.0 radians, just short of half a turn, so the two sides
            // never cross.
            const glm::dvec3 g = from + glm::angleAxis(sign * k * TURN_STEP, up) * (goal - from);
            if (!refused(g)) return g;
        }
    return goal;
}
