#pragma once
// A thrown Kvarra spear: it leaves the warrior's raised hand at 22 m/s aimed
// at the prey's chest (raised to make up for the drop), falls toward the
// planet's centre at 9 m/s², sticks 0.4 m short of the first solid it meets
// and stays there 4 s, and hurts only the player it was thrown at, when its
// path passes within 0.75 m of that player's chest. Bodies on its way never
// stop it. A harmless spear is another client's throw replayed: it flies and
// sticks but hurts nobody. Unstuck it is gone after 3 s.
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "creatures/zombie.h"

class KvarraSpear {
public:
    static constexpr double GRAVITY = 9.0;
    static constexpr double LIFE = 3.0;
    static constexpr double STUCK_TIME = 4.0;
    static constexpr double SPEED = 22.0;
    static constexpr double DAMAGE = 9.0;
    static constexpr double HIT_R = 0.75;
    static constexpr double STICK_BACK = 0.4;
    static constexpr double CHEST = 1.0;   // the hit test's chest above the feet
    static constexpr double AIM_CHEST = 1.1;

    glm::dvec3 vel{0.0};
    double damage = 3.0;
    int target_peer = 0;     // the player it was thrown at (0: the local hero)
    bool has_target = false;
    glm::dvec3 from{0.0};    // the thrower's feet: the direction of the hurt
    bool harmless = false;

    // The raised hand of a thrower standing at `at`: 1.9 m up, 0.35 m to its
    // left and 0.4 m ahead.
    static glm::dvec3 hand(const glm::dvec3& at, const glm::dvec3& fwd, const glm::dvec3& up);
    // A throw from a thrower at `at` (facing fwd) at a prey standing at `prey`.
    static KvarraSpear thrown(const glm::dvec3& at, const glm::dvec3& fwd, const glm::dvec3& prey, int peer,
                              bool harmless);

    void place(const glm::dvec3& p) { _pos = p; }
    // One physics step; false once the spear is gone.
    bool step(ZombieHost& host, double delta);

    glm::dvec3 position() const { return _pos; }
    bool stuck() const { return _stuck; }
    double left() const { return _left; }
    // Columns right, up, back: -z looks along the flight under the local up
    // (near the vertical the up is taken across the world x axis).
    glm::dmat3 basis() const;

private:
    glm::dvec3 _pos{0.0};
    glm::dvec3 _look{0.0, 0.0, -1.0};  // the last flight direction, kept once stuck
    double _left = LIFE;
    bool _stuck = false;
};
