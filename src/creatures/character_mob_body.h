#pragma once
// A creature's walking body on the World's collision: an engine character
// capsule whose position is its centre, offered as the creature's feet.
#include <memory>

#include "creatures/mob_body.h"
#include "engine/physics/character_body.h"

class CharacterMobBody final : public MobBody {
public:
    CharacterMobBody(engine::PhysicsWorld& world, const glm::dvec3& feet);

    glm::dvec3 position() const override;
    void set_position(const glm::dvec3& p) override;
    glm::dvec3 move_and_slide(const glm::dvec3& velocity, const glm::dvec3& up, double dt) override;
    bool on_floor() const override { return _body->is_on_floor(); }
    bool on_wall() const override { return _body->is_on_wall(); }
    void fit_capsule(double radius, double height, double centre) override;
    void set_collides(bool on) override;
    bool collides() const override { return _collides; }
    std::optional<Capsule> capsule() const override;

private:
    void _make(const glm::dvec3& feet, double radius, double height);

    engine::PhysicsWorld& _world;
    std::unique_ptr<engine::CharacterBody> _body;
    double _centre = 0.5;
    bool _collides = true;
};
