#pragma once
// Whether a shot struck the upper part of a body, and what a head shot does.
// A target describes its collision shape; the rules read only that, so a
// creature, a player's hit box and a test fixture all answer the same way.
#include <optional>

#include <glm/vec3.hpp>

struct HeadShape {
    enum class Kind { CAPSULE, BOX, CYLINDER, OTHER };
    Kind kind = Kind::OTHER;
    glm::dvec3 body_position{0.0};  // its normalised position is the body's up
    glm::dvec3 centre{0.0};         // the shape's centre in planet space
    glm::dvec3 axis_y{0.0, 1.0, 0.0};  // the shape's own y axis
    glm::dvec3 body_z{0.0, 0.0, 1.0};  // the body's z axis (its forward is -z)
    glm::dvec3 facing{0.0};         // the body's own facing, when it keeps one
    double height = 0.0;            // capsule height, box y size or cylinder height
    double depth = 0.0;             // box z size
    bool four_legged = false;       // wolf, chicken, spider bot, house cat
};

class HeadShots {
public:
    static constexpr double HEAD_TOP = 0.78;
    static constexpr double HEAD_BOSS_HP = 90.0;
    static constexpr double HEAD_REACH = 0.25;  // four-legged, any other shape
    static constexpr double MIN_HEIGHT = 0.3;
    static constexpr int KILL = 999;

    static bool head_hit(const HeadShape& shape, const glm::dvec3& point);
    // Strength is max health, else health, else the kind's table value; none
    // known counts as weak.
    static int head_damage(std::optional<double> strength, int dmg);
};
