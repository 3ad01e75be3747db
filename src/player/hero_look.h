#pragma once
// Where the hero looks: the forward direction along the ground, the pitch of
// the head, the block under the crosshair and a touch aim that, while set,
// points the hands away from the crosshair. The Player turns it with the
// mouse and fills the target each step; bots, the save and the ship seat set
// it directly.
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "world/block_ray.h"

class HeroLook {
public:
    static constexpr double PITCH_LIMIT = 1.5;

    glm::dvec3 forward() const { return _fwd; }
    void set_forward(const glm::dvec3& fwd) { _fwd = fwd; }
    double pitch() const { return _pitch; }
    void set_pitch(double pitch) { _pitch = pitch; }
    const std::optional<BlockRayHit>& target() const { return _target; }
    void set_target(const std::optional<BlockRayHit>& target) { _target = target; }
    // A zero vector: no touch aim, the hands follow the crosshair.
    glm::dvec3 aim_dir() const { return _aim_dir; }
    void set_aim_dir(const glm::dvec3& dir) { _aim_dir = dir; }

    // Mouse motion of `pixels` with factor k about the unit `up`: yaw
    // turns the forward, the pitch stays within the limit.
    void turn(const glm::dvec2& pixels, double k, const glm::dvec3& up);
    glm::dvec3 camera_forward(const glm::dvec3& up) const;

private:
    glm::dvec3 _fwd{0.0, 0.0, -1.0};
    double _pitch = 0.0;
    std::optional<BlockRayHit> _target;
    glm::dvec3 _aim_dir{0.0};
};
