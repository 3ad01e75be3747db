#pragma once
// Turns a model's head bone toward where its player looks, within limits,
// after the animation posed the bones (an animation player's modifier). It
// sits under the model's skeleton; the figure sets look, body facing and up
// (world space) every frame.
#include <string>

#include <glm/vec3.hpp>

#include "engine/render/node_3d.h"

namespace engine {
class AnimationPlayer;
}

class HeadLook final : public engine::Node {
public:
    static constexpr double MAX_YAW = 1.2;
    static constexpr double MAX_PITCH_UP = 0.9;
    static constexpr double MAX_PITCH_DOWN = 1.0;
    static constexpr double FOLLOW_RATE = 12.0;

    HeadLook() : engine::Node("HeadLook") {}

    std::string bone_name = "Head";
    glm::dvec3 look{0.0};
    glm::dvec3 body_fwd{0.0, 0.0, -1.0};
    glm::dvec3 up{0.0, 1.0, 0.0};

    // Binds to a skeleton (the node holding the bones) and registers with the
    // animation player that poses it.
    void attach(engine::Node3D* skeleton, engine::AnimationPlayer* player);
    // One modification pass.
    void modify(double dt_seconds);

    engine::Node3D* bone() const { return _bone; }
    double yaw() const { return _yaw; }
    double pitch() const { return _pitch; }

private:
    engine::Node3D* find_bone() const;

    engine::Node3D* _skeleton = nullptr;
    engine::Node3D* _bone = nullptr;
    bool _searched = false;
    double _yaw = 0.0, _pitch = 0.0;
};
