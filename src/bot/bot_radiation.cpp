#include "bot/bot_radiation.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace {

// The bot is taken to leave at walking pace: 4.5 m a second.
constexpr double WALK_SPEED = 4.5;

}  // namespace

bool BotRadiation::in_hot(const glm::dvec3& p, const std::vector<Zone>& zones) {
    return std::any_of(zones.begin(), zones.end(),
                       [&p](const Zone& z) { return glm::distance(p, z.centre) < z.radius; });
}

double BotRadiation::dose(const glm::dvec3& p, const std::vector<Zone>& zones) {
    // The rate where the bot stands, RAD_DPS × (R - d) / R, for the whole
    // walk of (R - d) metres out: an upper bound, as the rate only falls on
    // the way.
    double sum = 0.0;
    for (const Zone& z : zones) {
        const double d = glm::distance(p, z.centre);
        if (d < RAD_R) sum += RAD_DPS * (RAD_R - d) * (RAD_R - d) / (RAD_R * WALK_SPEED);
    }
    return sum;
}

double BotRadiation::path_dose(const std::vector<glm::dvec3>& path, const std::vector<Zone>& zones) {
    double sum = 0.0;
    for (const glm::dvec3& q : path)
        for (const Zone& z : zones) {
            const double d = glm::distance(q, z.centre);
            if (d < RAD_R) sum += RAD_DPS * (1.0 - d / RAD_R) / WALK_SPEED;
        }
    return sum;
}

bool BotRadiation::ok(const glm::dvec3& p, const std::vector<Zone>& zones) {
    return !in_hot(p, zones) || dose(p, zones) <= RAD_SAFE;
}

glm::dvec3 BotRadiation::exit_point(const glm::dvec3& centre, const glm::dvec3& from, const glm::dvec3& up,
                                    const glm::dvec3& fallback) {
    glm::dvec3 out = from - centre;
    out -= up * glm::dot(out, up);
    if (glm::dot(out, out) < 0.01) out = fallback - up * glm::dot(fallback, up);
    if (glm::dot(out, out) < 1e-12) return from;
    return centre + glm::normalize(out) * EXIT_R;
}

bool BotRadiation::note_flee(const glm::dvec3& goal, double now) {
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
