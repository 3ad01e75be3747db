#pragma once
// The plain choices behind the role steps, kept apart from the hero so that
// each can be checked on its own: which player a friend greets, which food it
// can spare, where a warrior patrols, and the frame on the sphere that turns
// a bearing into a direction.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "world/item_ids.h"

struct PeerRow {
    int id = -1;
    std::string nick;
    std::optional<glm::dvec3> pos;
};

class RoleRules {
public:
    static constexpr const char* DEFAULT_NICK = "Игрок";
    static constexpr double GREET_TOWN = 120.0;
    static constexpr double GREET_NEAR = 50.0;
    static constexpr double GREET_AGAIN = 900.0;
    static constexpr int SPARE_FOOD_MIN = 6;
    static constexpr int PATROL_POINTS = 6;
    static constexpr double PATROL_R = 58.0;
    static constexpr ItemId SPARE_FOODS[] = {ItemIds::APPLE, ItemIds::POTATO, ItemIds::COOKED_POTATO,
                                             ItemIds::MUSHROOM};

    // The first row a friend greets: a real player (not "Игрок", no bot)
    // with a known place, within 120 m of the town or 50 m of the friend, not
    // greeted in the last 900 s; -1 for none.
    static int newcomer(const std::vector<PeerRow>& rows, const glm::dvec3& town, const glm::dvec3& me,
                        const std::map<std::string, double>& greeted, double now,
                        const std::function<bool(const std::string&)>& is_bot);
    // The food a friend leaves: -1 below 6 food points, else the first held
    // of apple, potato, cooked potato and mushroom.
    static ItemId spare_food(int food_points, const std::function<int(ItemId)>& count);
    // The tangent at `up` a bearing starts from: up × (0, 1, 0), or up × (1,
    // 0, 0) near the poles, normalised.
    static glm::dvec3 tangent(const glm::dvec3& up);
    static glm::dvec3 turned(const glm::dvec3& v, const glm::dvec3& axis, double angle);
    // d metres from the centre c along the tangent turned by `angle`.
    static glm::dvec3 edge(const glm::dvec3& c, double angle, double d);
    // Online, six points 58 m out around the town; the home centre too by
    // day when there is a house site.
    static std::vector<glm::dvec3> patrol_points(bool online, const glm::dvec3& town,
                                                 const std::optional<glm::dvec3>& home, bool night);
    // A fixed text hash (FNV-1a) as a non-negative number.
    static uint32_t name_hash(const std::string& nick);
};
