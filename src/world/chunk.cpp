#include "world/chunk.h"

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "planet/geom.h"
#include "planet/mesh_result.h"
#include "world/world.h"

Chunk::Chunk(const ChunkKey& key, World* w)
    : engine::Node(engine::strf("C%d_%d_%d", key.face, key.ci, key.cj)), face(key.face), ci(key.ci), cj(key.cj),
      world(w) {
    _position = Geom::direction(face, ci * Geom::CHUNK + 8.0, cj * Geom::CHUNK + 8.0) * Geom::layer_radius(Geom::GROUND);
    set_process(false);
    set_physics_process(false);
}

void Chunk::_enter_tree() {}

void Chunk::_exit_tree() { _drop_body(); }

Chunk::~Chunk() { _drop_body(); }

void Chunk::_drop_body() {
    if (_body != engine::NO_BODY && world) world->physics().remove_body(_body);
    _body = engine::NO_BODY;
    _collision_on = false;
}

void Chunk::apply_mesh(std::shared_ptr<const MeshResult> r) {
    _mesh = std::move(r);
    ++_mesh_count;
    // Collision comes from the mesh's collision faces, glass included, so a
    // chunk that shows only glass is still solid. The body starts switched
    // off; its search tree is built when it is first switched on near the
    // player, never for the whole square at once.
    _drop_body();
    if (_mesh && !_mesh->faces.empty() && world) {
        engine::TriangleSoupDesc desc;
        desc.origin = _position;
        desc.vertices = _mesh->faces;
        desc.user = this;
        desc.enabled = false;
        _body = world->physics().add_triangle_soup(std::move(desc));
    }
    is_meshed = true;
    refresh_collision();
    build_grass();
}

bool Chunk::_near_player() const {
    if (!world) return false;
    const std::optional<glm::dvec3> p = world->player_position();
    return p && glm::length(*p - _position) <= GRASS_CHUNKS * 16.0;
}

// The plant scatter comes with the flora; the calls stay where the pipeline
// and the water make them.
void Chunk::build_grass() {
    if (!world || !has_data) return;
    if (!_near_player()) _grass_built = false;
}

void Chunk::rebuild_grass() {
    _grass_built = false;
    build_grass();
}

void Chunk::refresh_collision() {
    if (_body == engine::NO_BODY || !world) return;
    const std::optional<glm::dvec3> p = world->player_position();
    if (!p) return;
    const double r = glm::length(_position);
    const double pl = glm::length(*p);
    if (!(pl > 1e-9)) return;
    const glm::dvec3 carried = *p / pl * r;
    const bool on = glm::length(carried - _position) <= COLLISION_RANGE;
    if (on != _collision_on) world->physics().set_enabled(_body, on);
    _collision_on = on;
}

bool Chunk::collides() const { return is_meshed && _body != engine::NO_BODY && _collision_on; }
