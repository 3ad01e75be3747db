/*
 * Lets callers place a mob by its feet while the physics body is held by its centre. The two are
 * _centre apart along the local up, and every conversion uses that distance. Resizing rebuilds the
 * body, carrying over the feet position and the collision setting.
 */
#include "creatures/character_mob_body.h"

#include <glm/geometric.hpp>

namespace {
glm::dvec3 up_of(const glm::dvec3& p) {
    const double l = glm::length(p);
    return l > 1e-9 ? p / l : glm::dvec3(0, 1, 0);
}
}  // namespace

CharacterMobBody::CharacterMobBody(engine::PhysicsWorld& world, const glm::dvec3& feet) : _world(world) {
    _make(feet, 0.3, 1.0);
}

void CharacterMobBody::_make(const glm::dvec3& feet, double radius, double height) {
    engine::CharacterDesc d;
    d.up = up_of(feet);
    d.position = feet + d.up * _centre;
    d.radius = radius;
    d.height = height;
    // The old body goes first, so the two never stand in the world together.
    _body.reset();
    _body = std::make_unique<engine::CharacterBody>(_world, d);
    // A new body knows nothing of an earlier set_collides(false), so it is applied again.
    if (!_collides) _world.set_layer(_body->id(), 0);
}

glm::dvec3 CharacterMobBody::position() const {
    const glm::dvec3 c = _body->position();
    return c - up_of(c) * _centre;
}

void CharacterMobBody::set_position(const glm::dvec3& p) {
    _body->set_up(up_of(p));
    _body->set_position(p + up_of(p) * _centre);
}

glm::dvec3 CharacterMobBody::move_and_slide(const glm::dvec3& velocity, const glm::dvec3& up, double dt) {
    return _body->move_and_slide(velocity, up, dt);
}

void CharacterMobBody::fit_capsule(double radius, double height, double centre) {
    // Read before _centre changes: feet at 100 with centre 0.5 would read as 99.7 once it became
    // 0.8.
    const glm::dvec3 feet = position();
    _centre = centre;
    _make(feet, radius, height);
}

void CharacterMobBody::set_collides(bool on) {
    _collides = on;
    _world.set_layer(_body->id(), on ? engine::layer_bit(1) : 0);
}

std::optional<MobBody::Capsule> CharacterMobBody::capsule() const {
    return Capsule{_body->position(), _body->up(), _body->radius(), _body->height()};
}
