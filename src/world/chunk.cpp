#include "world/chunk.h"

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "planet/geom.h"
#include "world/world.h"

Chunk::Chunk(const ChunkKey& key, World* w)
    : engine::Node(engine::strf("C%d_%d_%d", key.face, key.ci, key.cj)), face(key.face), ci(key.ci), cj(key.cj),
      world(w) {
    _position = Geom::direction(face, ci * Geom::CHUNK + 8.0, cj * Geom::CHUNK + 8.0) * Geom::layer_radius(Geom::GROUND);
    set_process(false);
    set_physics_process(false);
}

void Chunk::_enter_tree() {}

void Chunk::_exit_tree() {}

void Chunk::apply_mesh(std::shared_ptr<const MeshResult> r) {
    _mesh = std::move(r);
    ++_mesh_count;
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
    if (!_has_shape || !world) return;
    const std::optional<glm::dvec3> p = world->player_position();
    if (!p) return;
    const double r = glm::length(_position);
    const double pl = glm::length(*p);
    if (!(pl > 1e-9)) return;
    const glm::dvec3 carried = *p / pl * r;
    _collision_on = glm::length(carried - _position) <= COLLISION_RANGE;
}

bool Chunk::collides() const { return is_meshed && _has_shape && _collision_on; }
