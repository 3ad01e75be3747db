#include "net/net_hitbox.h"

#include "engine/physics/physics_world.h"
#include "net/avatar_link.h"

// The body goes when the figure leaves the tree: by the time a freed scene
// deletes its nodes, the World's physics (its member) may be gone already.
NetHitbox::~NetHitbox() = default;

void NetHitbox::_exit_tree() {
    if (_physics && _body != engine::NO_BODY) _physics->remove_body(_body);
    _body = engine::NO_BODY;
    _physics = nullptr;
}

void NetHitbox::setup(int id, double height, double radius, engine::PhysicsWorld* physics) {
    peer_id = id;
    _height = height;
    position = glm::vec3(0.0f, float(height / 2.0), 0.0f);
    if (!physics || _body != engine::NO_BODY) return;
    _physics = physics;
    engine::CharacterDesc desc;
    desc.radius = radius;
    desc.height = height;
    desc.layer = LAYER_GHOST;
    desc.mask = 0;
    desc.user = static_cast<HandStrikeable*>(this);
    _body = physics->add_character(desc);
}

void NetHitbox::set_solid(bool on) {
    if (on == _solid) return;
    _solid = on;
    if (_physics && _body != engine::NO_BODY) _physics->set_layer(_body, layer());
}

void NetHitbox::follow(const glm::dvec3& feet, const glm::dvec3& up) {
    if (!_physics || _body == engine::NO_BODY) return;
    engine::Placement p;
    p.position = feet + up * (_height / 2.0);
    const glm::dvec3 ref = std::abs(up.y) < 0.95 ? glm::dvec3(0, 1, 0) : glm::dvec3(1, 0, 0);
    const glm::dvec3 x = glm::normalize(glm::cross(ref, up));
    p.basis = glm::dmat3(x, up, glm::cross(x, up));
    _physics->set_placement(_body, p);
}

void NetHitbox::take_shot(double amount, const glm::dvec3&) {
    if (link && link->avatar_online() && peer_id != 0) link->ask_pvp_shot(peer_id, amount);
}

void NetHitbox::take_damage(double amount, const glm::dvec3&) {
    if (link && link->avatar_online() && peer_id != 0) link->ask_pvp(peer_id, amount);
}
