#pragma once
// What a placed prop looks like: its model (or the plain box when the model
// file is missing) under a "Visual" node, the hinge a door or gate swings
// on, a power switch's lever and status light, and an electric lamp's light
// and glowing surfaces. Presentation only: the prop decides, the look shows.
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/render/gltf_scene.h"

class PropServices;

namespace engine {
class Node;
class Node3D;
class OmniLight3D;
}  // namespace engine

class PropLook {
public:
    // A quarter turn of the hinge takes this long.
    static constexpr double GATE_SWING_SECONDS = 0.25;

    // Builds the model of kind `item` under `holder`, `size` wide and lifted
    // by `lift`; once. Without services every kind is its plain box.
    void build(engine::Node& holder, int item, const glm::dvec3& size, double lift, PropServices* services);
    // Follows the prop's frame and shown flag.
    void place(const glm::dvec3& position, const glm::dmat3& basis, bool shown);
    void show(bool shown);

    engine::Node3D* visual() const { return _visual; }
    engine::Node3D* mesh() const { return _mesh; }
    engine::Node3D* hinge() const { return _hinge; }
    bool model_loaded() const { return _model_ok; }
    // The first animation clip whose name starts with the prefix, or "".
    std::string clip_named(std::string_view prefix) const;

    // Doors and gates: a modelled door takes its clip's opened or shut pose
    // at once; a hinge turns there over GATE_SWING_SECONDS in step_hinge.
    void pose_door(bool open);
    void swing_hinge(bool open);
    void step_hinge(double delta_seconds);

    // The power switch: its lever and status light, thrown (off) or not.
    void build_switch(bool off);
    void show_switch(bool off);

    // The electric lamp: its light (under the light budget while lit) and
    // the model's glowing surfaces.
    void build_lamp();
    void set_lamp_lit(bool on);
    bool lamp_lit() const { return _lamp_on; }
    engine::OmniLight3D* lamp_light() const { return _lamp_light; }

private:
    void _build_box_mesh(int item, const glm::dvec3& size, double lift, PropServices* services);
    void _build_stairs(int item, const glm::dvec3& size);

    engine::Node3D* _visual = nullptr;
    engine::Node3D* _mesh = nullptr;
    engine::Node3D* _hinge = nullptr;
    engine::Node3D* _lever = nullptr;
    double _lever_on = 0.0;
    double _hinge_angle = 0.0;
    double _hinge_shown = 0.0;  // the drawn angle, turning toward _hinge_angle
    std::vector<engine::AnimationClip> _clips;
    bool _model_ok = false;
    bool _lamp_built = false;
    bool _lamp_on = false;
    engine::OmniLight3D* _lamp_light = nullptr;
};
