#pragma once
// The hit body of a remote player's figure: a capsule standing on the
// figure's origin in the World's physics, on layer 5 (found by the local
// player's shot and melee rays) and, while solid, also on layer 1 (bodies and
// the block placing test meet it). It detects nothing itself. A shot or blow
// of the local player that strikes it becomes a damage request to the
// server; nothing changes here. Its top 22 % is the player's head.
#include <optional>

#include <glm/vec3.hpp>

#include "engine/physics/physics_types.h"
#include "engine/render/node_3d.h"
#include "items/hand_strikeable.h"
#include "creatures/shot_target.h"

namespace engine {
class PhysicsWorld;
}
class AvatarLink;

class NetHitbox final : public engine::Node3D, public HandStrikeable, public ShotTarget {
public:
    static constexpr engine::LayerBits LAYER_GHOST = 16;  // the fifth layer alone
    static constexpr engine::LayerBits LAYER_SOLID = 17;  // the first and the fifth

    NetHitbox() : engine::Node3D("Hit") {}
    ~NetHitbox() override;

    AvatarLink* link = nullptr;
    int peer_id = 0;

    // Makes the body in `physics` (none: the figure has no hit body).
    void setup(int id, double height, double radius = 0.35, engine::PhysicsWorld* physics = nullptr);
    void set_solid(bool on);
    bool solid() const { return _solid; }
    engine::LayerBits layer() const { return _solid ? LAYER_SOLID : LAYER_GHOST; }
    engine::BodyId body() const { return _body; }
    // Keeps the body on the figure (its centre half the height above the feet).
    void follow(const glm::dvec3& feet, const glm::dvec3& up);

    double height() const { return _height; }

    // ShotTarget: the shot becomes a request; the capsule where the body
    // stands is what the head rule reads. A player's strength is unknown
    // here: a head shot asks for the kill and the server caps it.
    bool take_shot(double amount = 1.0, const glm::dvec3& from = glm::dvec3(0.0)) override;
    std::optional<HeadShape> head_shape() const override;
    void take_damage(double amount, const glm::dvec3& from) override;

protected:
    void _exit_tree() override;

private:
    engine::PhysicsWorld* _physics = nullptr;
    engine::BodyId _body = engine::NO_BODY;
    double _height = 1.8;
    bool _solid = false;
};
