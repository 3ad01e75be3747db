#pragma once
// The ship's body of primitive shapes, built once when it enters the scene:
// the exterior "Hull" (visual only), the "Interior" (every solid part of the
// cabin, each a drawn box with a collision box of the same size and place),
// the "Door" leaves, the ladder, the cockpit with its readouts under
// "Cabin", and the pilot camera "RocketCam".
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/physics_types.h"
#include "sky/ship_frame.h"

namespace engine {
class Camera3D;
class Label3D;
class MeshInstance3D;
class Node3D;
class StandardMaterial;
}  // namespace engine

struct InteriorBox {
    glm::dvec3 centre{0.0};  // ship frame
    glm::dvec3 size{1.0};
    glm::dmat3 turn{1.0};
    bool door = false;
    bool ramp = false;
    engine::BodyId body = engine::NO_BODY;
};

struct ShipHullParts {
    std::vector<InteriorBox> boxes;
    engine::Node3D* hull = nullptr;
    engine::Node3D* interior = nullptr;
    engine::Node3D* door = nullptr;
    engine::MeshInstance3D* ramp = nullptr;
    int ramp_box = -1;
    engine::Label3D* main_line = nullptr;
    engine::Label3D* second_line = nullptr;
    engine::StandardMaterial* lamp = nullptr;
    engine::Camera3D* camera = nullptr;
    RampFit ramp_fit;
};

class ShipHull {
public:
    static constexpr double CAM_NEAR = 0.05;
    static constexpr double CAM_FAR = 300000.0;

    // Builds every part under `ship`; the ramp is first fitted for ground
    // 0.9 below the origin.
    static ShipHullParts build(engine::Node3D& ship);
    // Shapes the ramp's box and mesh to a fit.
    static void apply_ramp(ShipHullParts& parts, const RampFit& fit);
    // The ramp's own turn in the ship frame for a fit.
    static glm::dmat3 ramp_turn(const RampFit& fit);
};
