#pragma once
// The guard robot's body from its model: the ten limbs of the ragdoll's
// model rigged at run time (the torso carries the head and the arms, each
// upper arm its forearm, each thigh its shin) and posed by code from the
// robot's state every frame: the walk and the fight, the raised arm of a
// gunner taking aim, the wake from lying on its back through kneeling to
// standing, and the topple of the dead; the visor glows in the hostile red
// with the robot's mood. Presentation only.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/core/rng.h"

class Robot;

namespace engine {
class Node3D;
class StandardMaterial;
}  // namespace engine

class RobotRig {
public:
    static constexpr glm::vec3 HOSTILE{1.0f, 0.12f, 0.05f};
    static constexpr const char* NAMES[] = {"Torso",      "Head",    "UpperArm_L", "LowerArm_L", "UpperArm_R",
                                            "LowerArm_R", "Thigh_L", "Shin_L",     "Thigh_R",    "Shin_R"};
    enum Limb : size_t { TORSO, HEAD, UPPER_L, LOWER_L, UPPER_R, LOWER_R, THIGH_L, SHIN_L, THIGH_R, SHIN_R, COUNT };

    // Rigs the limbs found under `model` (the model's root, y up, -z
    // forward, feet at its origin); null without a torso. The model's own
    // transform is the rig's: its pitch topples the body, its height drops it.
    static std::unique_ptr<RobotRig> rig(engine::Node3D& model, int64_t seed);
    // A node of that name anywhere under `root`, `root` included.
    static const engine::Node3D* find(const engine::Node3D& root, std::string_view name);

    // One frame of the robot's pose.
    void pose(const Robot& r, double delta);
    // A body lying on its back by its wreck, limbs thrown loose.
    void pose_lying();
    void set_visor(bool on, float energy = 2.0f);

    engine::Node3D* limb(Limb l) const { return _limbs[l]; }
    double model_pitch() const { return _pitch; }
    float visor_energy() const { return _visor_on ? _visor_energy : 0.0f; }

private:
    // The neutral pose of speed 0, the walk and the fight, for the state.
    void _pose_body(const Robot& r, double speed, double phase);
    void _turn(Limb l, double pitch, double yaw = 0.0, double roll = 0.0);
    void _place_model(double pitch, double drop);

    engine::Node3D* _model = nullptr;
    glm::vec3 _model_rest{0.0f};
    std::array<engine::Node3D*, COUNT> _limbs{};
    std::array<glm::mat3, COUNT> _rest{};
    std::array<double, COUNT> _pitch_now{}, _yaw_now{}, _roll_now{};
    std::vector<std::shared_ptr<engine::StandardMaterial>> _glow;
    engine::Rng _rng;
    double _pitch = 0.0, _walk_ph = 0.0;
    bool _visor_on = true;
    float _visor_energy = 2.0f;
};
