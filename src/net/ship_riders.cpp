/*
 * Turns each accepted foot position into a peer-to-ship entry in _aboard, the one map shared here.
 * seen() first checks whether an existing entry survives by the loose flight reach; failing that,
 * it drops the entry and searches the table with the tight hull test. ship_of() and riders() read
 * the map in its two directions.
 */
#include "net/ship_riders.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "sky/ship_frame.h"

bool ShipRiders::inside_hull(const ShipRecord& r, const glm::dvec3& at, const glm::dvec3& feet) {
    // Pushes carry the feet; the hull's inside test is of the body's origin.
    glm::dvec3 local = glm::inverse(r.q) * (feet - at);
    // Added after the rotation is undone, so the lift runs along the ship's own up axis however
    // the ship is tilted.
    local.y += ShipFrame::FEET;
    return ShipFrame::is_inside(local);
}

bool ShipRiders::in_flight_reach(const ShipRecord& r, const glm::dvec3& step, const glm::dvec3& feet) {
    const double reach = FLIGHT_REACH + FLIGHT_STEPS * glm::length(step);
    // A step of length 10 gives a reach of 20 + 6 * 10 = 80. An infinite reach would admit feet
    // anywhere, so it is refused.
    return std::isfinite(reach) && glm::distance(feet, r.p) <= reach;
}

void ShipRiders::seen(int peer, int planet, const glm::dvec3& feet, const Ships& ships) {
    if (!ships.table) return;
    const auto step_of = [&](int64_t sid) { return ships.step ? ships.step(sid) : glm::dvec3(0.0); };
    const auto drives = [&](int64_t sid) { return ships.driver && ships.driver(sid) == peer; };
    // A rider of a flying ship stays aboard within its reach.
    if (auto it = _aboard.find(peer); it != _aboard.end()) {
        auto s = ships.table->find(it->second);
        if (s != ships.table->end() && s->second.planet == planet && s->second.phase != 0 && !drives(it->second) &&
            in_flight_reach(s->second, step_of(it->second), feet))
            return;
        // With phase 0 the flight reach does not count, so the peer must pass the hull test below
        // again on each push.
        _aboard.erase(it);
    }
    for (const auto& [sid, r] : *ships.table) {
        if (r.planet != planet || drives(sid)) continue;
        // The ship's pose and the rider's push of one tick come a step
        // apart, either way round.
        const glm::dvec3 d = step_of(sid);
        // For a step of 5 upwards the hull is tried at the recorded place, 5 and 10 above it, and
        // 5 below.
        for (double k : {0.0, 1.0, 2.0, -1.0}) {
            if (inside_hull(r, r.p + d * k, feet)) {
                _aboard[peer] = sid;
                return;
            }
            if (d == glm::dvec3(0.0)) break;
        }
    }
}

void ShipRiders::ship_gone(int64_t sid) {
    for (auto it = _aboard.begin(); it != _aboard.end();) it = it->second == sid ? _aboard.erase(it) : std::next(it);
}

std::optional<int64_t> ShipRiders::ship_of(int peer) const {
    auto it = _aboard.find(peer);
    if (it == _aboard.end()) return std::nullopt;
    return it->second;
}

std::vector<int> ShipRiders::riders(int64_t sid) const {
    std::vector<int> out;
    for (const auto& [peer, s] : _aboard)
        if (s == sid) out.push_back(peer);
    return out;
}
