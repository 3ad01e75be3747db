#pragma once
// A camera that flies freely over the planet and that the World follows until
// the hero exists: mouse look, movement along the view, faster on demand. Its
// up is always the planet's up under it, so the horizon stays level.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/camera_3d.h"
#include "engine/render/node_3d.h"
#include "world/followed_body.h"

class FreeCamera final : public engine::Node3D, public FollowedBody {
public:
    static constexpr double SPEED = 12.0;       // m/s
    static constexpr double FAST_SPEED = 60.0;  // m/s with the fast key
    static constexpr double LOOK_RADIANS_PER_PIXEL = 0.0025;

    FreeCamera();

    glm::dvec3 followed_position() const override { return _pos; }

    // Puts the camera at a point looking along a direction (any length).
    void place(const glm::dvec3& pos, const glm::dvec3& look_dir);
    // Input of one frame: mouse pixels moved, wish direction (x right,
    // z forward, each -1..1) and whether to go fast.
    void set_input(const glm::dvec2& mouse_pixels, const glm::dvec3& wish, bool fast);

    engine::Camera3D* camera() const { return _camera; }
    glm::dvec3 forward() const;

protected:
    void _ready() override;
    void _process(double delta_seconds) override;

private:
    void _sync();

    engine::Camera3D* _camera = nullptr;
    glm::dvec3 _pos{0.0, 0.0, 3010.0};
    glm::dvec3 _heading{0.0, 1.0, 0.0};  // tangent to the sphere
    double _pitch = 0.0;
    glm::dvec2 _mouse{0.0};
    glm::dvec3 _wish{0.0};
    bool _fast = false;
};
