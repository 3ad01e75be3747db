#include "net/net_hitbox.h"

#include "engine/physics/physics_world.h"
#include "net/avatar_link.h"
#include "player/world_reach.h"

// The hands' reach ray looks for hit bodies on their layer.
static_assert(NetHitbox::LAYER_GHOST == engine::layer_bit(WorldReach::PLAYER_HIT_LAYER));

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
    // The node itself, as every other body's owner: a ray's hit finds it by
    // walking the scene.
    desc.user = static_cast<engine::Node*>(this);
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

bool NetHitbox::take_shot(double amount, const glm::dvec3&) {
    if (link && link->avatar_online() && peer_id != 0) link->ask_pvp_shot(peer_id, amount);
    return true;
}

std::optional<HeadShape> NetHitbox::head_shape() const {
    HeadShape s;
    s.kind = HeadShape::Kind::CAPSULE;
    s.height = _height;
    const std::optional<engine::Placement> at =
        _physics && _body != engine::NO_BODY ? _physics->placement(_body) : std::nullopt;
    if (at) {
        s.centre = at->position;
        s.axis_y = at->basis[1];
    } else {
        // No body in a physics world: the node stands where the capsule would.
        const glm::dmat4 m(global_matrix());
        s.centre = glm::dvec3(m[3]);
        s.axis_y = glm::dvec3(m[1]);
    }
    s.body_position = s.centre;
    return s;
}

void NetHitbox::take_damage(double amount, const glm::dvec3&) {
    if (link && link->avatar_online() && peer_id != 0) link->ask_pvp(peer_id, amount);
}
