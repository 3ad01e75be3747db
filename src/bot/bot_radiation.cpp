/*
 * Estimates, in health points, what the radiation of ruins costs the bot at a point, along a path
 * or on a trip, and remembers goals it was driven back from. The rate falls in a straight line
 * from RAD_DPS at a centre to zero at RAD_R, overlapping ruins add up, and time comes from
 * WALK_SPEED. The dose functions are static and work on a zone list such as zones_around builds.
 * Flights and bans live in the object, where note_flee turns repeated flights into a ban that
 * banned() reads.
 */
#include "bot/bot_radiation.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace {

// The bot is taken to leave at walking pace: 4.5 m a second.
constexpr double WALK_SPEED = 4.5;

}  // namespace

// The radius of 79 m is 4 m wider than the reach of the dose, so in_hot holds in a rim where dose
// is zero.
std::vector<BotRadiation::Zone> BotRadiation::zones_around(const std::vector<glm::dvec3>& ruins, const glm::dvec3& at) {
    std::vector<Zone> out;
    for (const glm::dvec3& c : ruins)
        if (glm::distance(c, at) < ZONE_SEARCH) out.push_back({c, ZONE_R});
    return out;
}

bool BotRadiation::in_hot(const glm::dvec3& p, const std::vector<Zone>& zones) {
    return std::any_of(zones.begin(), zones.end(),
                       [&p](const Zone& z) { return glm::distance(p, z.centre) < z.radius; });
}

bool BotRadiation::clear_of(const glm::dvec3& p, const std::vector<Zone>& zones, double margin) {
    return std::none_of(zones.begin(), zones.end(),
                        [&](const Zone& z) { return glm::distance(p, z.centre) < z.radius + margin; });
}

double BotRadiation::dose(const glm::dvec3& p, const std::vector<Zone>& zones) {
    // The rate where the bot stands, RAD_DPS × (R - d) / R, for the whole
    // walk of (R - d) metres out: an upper bound, as the rate only falls on
    // the way.
    double sum = 0.0;
    for (const Zone& z : zones) {
        const double d = glm::distance(p, z.centre);
        // At d = 45 this gives 1.4 × 30 × 30 / (75 × 4.5), about 3.7 points; at the centre, 23.3.
        if (d < RAD_R) sum += RAD_DPS * (RAD_R - d) * (RAD_R - d) / (RAD_R * WALK_SPEED);
    }
    return sum;
}

double BotRadiation::path_dose(const std::vector<glm::dvec3>& path, const std::vector<Zone>& zones) {
    double sum = 0.0;
    for (const glm::dvec3& q : path)
        for (const Zone& z : zones) {
            const double d = glm::distance(q, z.centre);
            // A path point stands for one metre of walking, so points set wider apart would count
            // too little.
            if (d < RAD_R) sum += RAD_DPS * (1.0 - d / RAD_R) / WALK_SPEED;
        }
    return sum;
}

double BotRadiation::rate(const glm::dvec3& p, const std::vector<Zone>& zones) {
    double sum = 0.0;
    for (const Zone& z : zones) {
        const double d = glm::distance(p, z.centre);
        if (d < RAD_R) sum += RAD_DPS * (1.0 - d / RAD_R);
    }
    return sum;
}

double BotRadiation::line_dose(const glm::dvec3& from, const glm::dvec3& to, const std::vector<Zone>& zones) {
    // A metre a sample, at walking pace: the rate of each metre times its time.
    const double length = glm::distance(from, to);
    // Written as a negation so that a NaN length returns zero too.
    if (!(length > 0.0)) return 0.0;
    // The cap bounds the cast and the loop. A 10 m line gets 11 samples of 10/11 m, read at their
    // middles.
    const int steps = int(std::min(length, 1.0e5)) + 1;
    double sum = 0.0;
    for (int k = 0; k < steps; ++k) {
        const double f = (k + 0.5) / steps;
        sum += rate(glm::mix(from, to, f), zones) * (length / steps) / WALK_SPEED;
    }
    return sum;
}

double BotRadiation::route_dose(const glm::dvec3& from, const std::vector<glm::dvec3>& route,
                                const std::vector<Zone>& zones) {
    double sum = 0.0;
    glm::dvec3 at = from;
    for (const glm::dvec3& q : route) {
        sum += line_dose(at, q, zones);
        at = q;
    }
    return sum;
}

bool BotRadiation::route_worth_it(const glm::dvec3& from, const glm::dvec3& exit, const std::vector<glm::dvec3>& route,
                                  const std::vector<Zone>& zones) {
    // An empty route would cost zero and beat the straight line.
    if (route.empty()) return false;
    // A quarter more, and half a point for the steps and jumps it saves.
    return route_dose(from, route, zones) <= 1.25 * line_dose(from, exit, zones) + 0.5;
}

double BotRadiation::trip_dose(const glm::dvec3& from, const glm::dvec3& to, const std::vector<Zone>& zones) {
    return 2.0 * line_dose(from, to, zones) + STAY_S * rate(to, zones);
}

bool BotRadiation::ok(const glm::dvec3& p, const std::vector<Zone>& zones) {
    return !in_hot(p, zones) || dose(p, zones) <= RAD_SAFE;
}

glm::dvec3 BotRadiation::exit_point(const glm::dvec3& centre, const glm::dvec3& from, const glm::dvec3& up,
                                    const glm::dvec3& fallback) {
    glm::dvec3 out = from - centre;
    out -= up * glm::dot(out, up);
    if (glm::dot(out, out) < 0.01) out = fallback - up * glm::dot(fallback, up);
    // Both directions were vertical or zero, and normalizing that would give NaN.
    if (glm::dot(out, out) < 1e-12) return from;
    return centre + glm::normalize(out) * EXIT_R;
}

bool BotRadiation::note_flee(const glm::dvec3& goal, double now) {
    // Leaves the recent flights from this goal: at 0, 50 and 100 s the third bans it until 700 s,
    // while at 0, 60 and 130 s the first has lapsed.
    std::erase_if(_flees, [&](const Stamp& s) {
        return now - s.t >= FLEE_MEMORY || glm::distance(s.pos, goal) > SAME_GOAL;
    });
    _flees.push_back({goal, now});
    if (int(_flees.size()) < FLEES_TO_BAN) return false;
    _flees.clear();
    _bans.push_back({goal, now + BAN_TIME});
    return true;
}

bool BotRadiation::banned(const glm::dvec3& pos, double now) {
    std::erase_if(_bans, [now](const Stamp& s) { return s.t <= now; });
    return std::any_of(_bans.begin(), _bans.end(),
                       [&pos](const Stamp& s) { return glm::distance(s.pos, pos) <= SAME_GOAL; });
}
