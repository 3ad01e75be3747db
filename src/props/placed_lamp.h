#pragma once
// The kerosene lamp: a small box on the lamp layer that only rays looking
// for it find, a child of the World, lit under the light budget. A strike
// takes it: online it asks the server once, offline it drops a lamp item.
#include <cstdint>
#include <string_view>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/physics_types.h"
#include "engine/scene/node.h"
#include "planet/world_object.h"
#include "props/damageable.h"

class PropServices;
class World;
namespace engine {
class Node3D;
class OmniLight3D;
}  // namespace engine

class PlacedLamp : public engine::Node, public WorldObject, public Damageable {
public:
    static constexpr double LAMP_H = 0.55;
    static constexpr int HIT_LAYER = 10;  // bit value 512
    static constexpr double DROP_LIFT = 0.2;

    PlacedLamp() : engine::Node("PlacedLamp") {}

    int64_t net_id = -1;
    glm::dvec3 position{0.0};
    glm::dmat3 basis{1.0};
    bool visible = true;
    int planet = 0;
    PropServices* services = nullptr;

    void align_to_surface();
    void take_damage(double amount, const glm::dvec3& from) override;
    bool picked() const override { return _picked; }
    engine::OmniLight3D* light() const { return _light; }
    engine::BodyId body() const { return _body; }

    std::string_view object_kind() const override { return "PlacedLamp"; }
    glm::dvec3 object_position() const override { return position; }
    glm::dmat3 object_basis() const override { return basis; }
    void set_object_transform(const glm::dvec3& p, const glm::dmat3& b) override;
    bool object_shown() const override { return visible; }
    void set_object_shown(bool shown) override;

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta_seconds) override;

private:
    World* _world() const;
    void _sync();

    bool _picked = false;
    double _t = 0.0;
    engine::Node3D* _visual = nullptr;
    engine::OmniLight3D* _light = nullptr;
    engine::BodyId _body = engine::NO_BODY;
};
