#pragma once
// One blaster shot of a guard robot: a red streak flying straight at 26 m/s
// for at most 2.2 s that hurts the one player it was fired at, is sent back
// toward its shooter by a lit saber (and then hurts guard robots instead),
// whizzes past the local hero's head and stops at the first solid block. A
// harmless bolt is a replay of another client's shot: it only flies and stops.
#include <vector>

#include <glm/vec3.hpp>

#include "creatures/zombie.h"

class RobotBolt {
public:
    static constexpr double SPEED = 26.0;
    static constexpr double LIFE = 2.2;
    static constexpr double DAMAGE = 12.0;
    static constexpr double HIT_R = 0.6;
    static constexpr double WHIZZ_R = 2.2;
    static constexpr double ROBOT_HIT_R = 0.75;
    static constexpr int REFLECTED_DAMAGE = 3;

    int target_peer = 0;   // the player it was fired at (0: the local hero)
    bool has_target = true;
    const Robot* shooter = nullptr;
    glm::dvec3 shooter_pos{0.0};
    bool harmless = false;

    void launch(const glm::dvec3& from, const glm::dvec3& dir);
    // One physics step; false once the bolt is gone.
    bool step(ZombieHost& host, const std::vector<Robot*>& robots, double delta);

    glm::dvec3 position() const { return _pos; }
    glm::dvec3 dir() const { return _dir; }
    // The bolt's -z along its flight, y toward the local up (x near the up itself).
    glm::dvec3 up_ref() const;
    bool reflected() const { return _reflected; }
    bool whizzed() const { return _whizzed; }
    double life() const { return _life; }

private:
    void _reflect(ZombieHost& host, const glm::dvec3& at);

    glm::dvec3 _pos{0.0};
    glm::dvec3 _dir{0.0, 0.0, -1.0};
    double _life = LIFE;
    bool _reflected = false;
    bool _whizzed = false;
};

// The point of segment a-b nearest to p.
glm::dvec3 closest_on_segment(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& p);
