/*
 * Stateless choices for the role steps, made from what the caller passes in. The patrol ring is
 * built in layers: a tangent gives the zero bearing, a turn about the centre's own direction gives
 * the heading, and a distance along it gives the point. Positions are measured from the planet's
 * centre, so normalising one yields its up direction.
 */
#include "bot/role_rules.h"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

int RoleRules::newcomer(const std::vector<PeerRow>& rows, const glm::dvec3& town, const glm::dvec3& me,
                        const std::map<std::string, double>& greeted, double now,
                        const std::function<bool(const std::string&)>& is_bot) {
    for (const PeerRow& r : rows) {
        if (r.nick.empty() || r.nick == DEFAULT_NICK || is_bot(r.nick)) continue;
        if (!r.pos) continue;
        // Being near either place is enough; a row is skipped only when it is far from both.
        if (glm::distance(*r.pos, town) > GREET_TOWN && glm::distance(*r.pos, me) > GREET_NEAR) continue;
        const auto g = greeted.find(r.nick);
        // The wait is kept by nickname, so a new id does not bring a second greeting.
        if (g != greeted.end() && now - g->second < GREET_AGAIN) continue;
        return r.id;
    }
    return -1;
}

ItemId RoleRules::spare_food(int food_points, const std::function<int(ItemId)>& count) {
    if (food_points < SPARE_FOOD_MIN) return -1;
    for (ItemId f : SPARE_FOODS)
        if (count(f) > 0) return f;
    return -1;
}

glm::dvec3 RoleRules::tangent(const glm::dvec3& up) {
    const glm::dvec3 u = glm::normalize(up);
    // Near the poles the y axis is almost parallel to up and the cross product would shrink
    // towards zero, so x stands in.
    const glm::dvec3 ref = std::abs(u.y) >= 0.9 ? glm::dvec3(1.0, 0.0, 0.0) : glm::dvec3(0.0, 1.0, 0.0);
    return glm::normalize(glm::cross(u, ref));
}

glm::dvec3 RoleRules::turned(const glm::dvec3& v, const glm::dvec3& axis, double angle) {
    return glm::angleAxis(angle, glm::normalize(axis)) * v;
}

glm::dvec3 RoleRules::edge(const glm::dvec3& c, double angle, double d) {
    return c + turned(tangent(c), c, angle) * d;
}

std::vector<glm::dvec3> RoleRules::patrol_points(bool online, const glm::dvec3& town,
                                                 const std::optional<glm::dvec3>& home, bool night) {
    std::vector<glm::dvec3> out;
    if (online)
        for (int k = 0; k < PATROL_POINTS; ++k)
            out.push_back(edge(town, k * 2.0 * std::numbers::pi / PATROL_POINTS, PATROL_R));
    if (home && !night) out.push_back(*home);
    return out;
}

uint32_t RoleRules::name_hash(const std::string& nick) {
    uint32_t h = 2166136261u;
    // Bytes are taken unsigned, or non-ASCII letters would sign-extend and change the hash.
    for (unsigned char c : nick) h = (h ^ c) * 16777619u;
    return h;
}
