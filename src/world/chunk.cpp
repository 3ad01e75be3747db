/*
 * Holds one chunk's drawn surfaces, its collision body and its plants, and switches the last two
 * by the player's distance. A new mesh enters through apply_show, which then calls
 * refresh_collision and build_grass. Both may hand work to the pipeline and remember a serial; the
 * result comes back through take_collision or take_flora and is accepted only if its serial is
 * still the awaited one. Serial 0 means nothing is awaited, so setting it to 0 cancels a running
 * build from the chunk's side.
 */
#include "world/chunk.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/triangle_soup.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/multi_mesh.h"
#include "engine/render/multi_mesh_instance_3d.h"
#include "planet/flora.h"
#include "planet/geom.h"
#include "planet/mesh_result.h"
#include "planet/world_object.h"
#include "world/chunk_pipeline.h"
#include "world/chunk_show.h"
#include "world/world.h"
#include "world/world_look.h"
#include "world/world_plants.h"

Chunk::Chunk(const ChunkKey& key, World* w)
    : engine::Node3D(engine::strf("C%d_%d_%d", key.face, key.ci, key.cj)), face(key.face), ci(key.ci), cj(key.cj),
      world(w) {
    // Kept in doubles as the origin for collision, plants and distances; the node's own position
    // is a float copy.
    _position = Geom::direction(face, ci * Geom::CHUNK + 8.0, cj * Geom::CHUNK + 8.0) * Geom::layer_radius(Geom::GROUND);
    position = glm::vec3(_position);
    set_process(false);
    set_physics_process(false);
}

void Chunk::_enter_tree() {
    // The children survive leaving the tree, so entering again must not make a second set.
    if (_solid) return;
    _solid = make_child<engine::MeshInstance3D>("Solid");
    _water = make_child<engine::MeshInstance3D>("Water");
    _water->cast_shadow = false;
    make_child<engine::Node>("Collision");
}

void Chunk::_exit_tree() {
    _drop_plants();
    _drop_body();
}

// Removes bodies still registered with physics, since they carry this chunk as their user pointer.
// The world must therefore outlive the chunk.
Chunk::~Chunk() {
    if (world)
        for (engine::BodyId b : _flora_bodies) world->physics().remove_body(b);
    _drop_body();
}

// Also forgets a running build, so a soup that arrives later is refused by take_collision.
void Chunk::_drop_body() {
    if (_body != engine::NO_BODY && world) world->physics().remove_body(_body);
    _body = engine::NO_BODY;
    _collision_on = false;
    _soup_current = false;
    _build_serial = 0;
}

void Chunk::apply_mesh(std::shared_ptr<const MeshResult> r) {
    apply_show(ChunkShow::from_mesh(r.get()));
}

void Chunk::apply_show(ChunkShow&& show) {
    if (!_solid) return;  // before the children exist
    ++_mesh_count;
    _solid->mesh = std::move(show.solid);
    _water->mesh = std::move(show.water);
    if (world && _solid->mesh) _solid->mesh->set_surface_material(0, world->look().chunk_solid_material());
    if (world && _water->mesh) _water->mesh->set_surface_material(0, world->look().chunk_water_material());
    // Without a world there are no materials, so the surfaces are dropped, and this must come
    // before _has_faces is worked out from them.
    if (!world) {
        _solid->mesh = nullptr;
        _water->mesh = nullptr;
    }
    // Nothing of the record is kept beside the drawn surfaces: holding it
    // would double every loaded chunk's mesh memory, and the collision
    // triangles are read back from the surfaces when a build needs them.
    _has_faces = show.has_faces && (_solid->mesh || _water->mesh);
    // Collision comes from the mesh's collision faces, glass included, so a
    // chunk that shows only glass is still solid. A soup the task built comes
    // in with the mesh; otherwise the 48 m rule starts a build when it
    // switches the chunk on. A chunk that collides keeps its old shape until
    // the new mesh's soup is in, so the ground never vanishes under a walker
    // for the frames a rebuild takes; any build still running for the older
    // mesh is no longer waited for.
    _build_serial = 0;
    // Marks a kept body as outdated, which makes refresh_collision build the new shape.
    _soup_current = false;
    if (!_has_faces || !_collision_on) _drop_body();
    is_meshed = true;
    // Installed before refresh_collision, which then finds the soup current and only has to enable
    // it instead of starting another build.
    if (show.soup_built && _has_faces) _install_soup(std::move(show.soup));
    refresh_collision();
    build_grass();
}

// A straight distance, height included, unlike the collision range: a player high above the chunk
// gets no plants.
bool Chunk::_near_player() const {
    if (!world) return false;
    const std::optional<glm::dvec3> p = world->player_position();
    return p && glm::length(*p - _position) <= GRASS_CHUNKS * 16.0;
}

void Chunk::_drop_plants() {
    // remove_child hands the node over, and it is destroyed at the end of each pass.
    for (engine::Node* n : _plant_nodes) std::unique_ptr<engine::Node> gone = remove_child(n);
    _plant_nodes.clear();
    if (world)
        for (engine::BodyId b : _flora_bodies) world->physics().remove_body(b);
    _flora_bodies.clear();
    // Empty lists take this chunk's thorns out of the shared record.
    if (world && _grass_built) world->plants().thorns().set_thorns(key(), {}, {});
    _grass_built = false;
    _flora_serial = 0;
}

// Can be called again and again: it drops plants out of range and does nothing while they stand or
// a build is awaited.
void Chunk::build_grass() {
    if (!world || !has_data) return;
    if (!_near_player()) {
        _drop_plants();
        return;
    }
    if (_grass_built || _flora_serial != 0) return;
    const Flora& flora = world->plants().flora(*world);
    _flora_serial = world->pipeline().start_flora_build(key(), flora, data, max_y);
    // A serial of 0 means the pipeline took no build, so the plants are worked out here.
    if (_flora_serial == 0) _show_flora(flora.dress(key(), data.data(), max_y));
}

// Works without the pipeline, so the old plants are replaced within the same call and the ground
// is not bare while a worker runs.
void Chunk::rebuild_grass() {
    _drop_plants();
    if (!world || !has_data || !_near_player()) return;
    const Flora& flora = world->plants().flora(*world);
    _show_flora(flora.dress(key(), data.data(), max_y));
}

// Refuses a scatter made for an older request, for instance one dropped because the player went
// out of range meanwhile.
bool Chunk::take_flora(uint64_t serial, FloraScatter&& scatter) {
    if (serial == 0 || serial != _flora_serial) return false;
    _flora_serial = 0;
    if (_grass_built) return false;
    _show_flora(std::move(scatter));
    return true;
}

std::vector<glm::dvec3> Chunk::_props_standing_here() const {
    std::vector<glm::dvec3> out;
    for (engine::Node* n : world->children()) {
        const auto* o = dynamic_cast<const WorldObject*>(n);
        // A prop already queued for deletion no longer counts, so plants can return to its place
        // in a rebuild.
        if (!o || o->object_kind() != "PlacedProp" || n->is_queued_for_deletion()) continue;
        const glm::dvec3 at = o->object_position();
        // The reach goes past the chunk's own edge, because a prop just across it can still cover
        // plants on this side.
        if (glm::distance(at, _position) < Geom::CHUNK * 1.5) out.push_back(at);
    }
    return out;
}

void Chunk::_show_flora(FloraScatter&& s) {
    _flora_serial = 0;  // whatever build still runs is no longer waited for
    _grass_built = true;
    WorldPlants& plants = world->plants();
    const Flora& flora = plants.flora(*world);
    // A placed bed, chest or bench stands where the ground's grass and
    // flowers would grow: they would show through it.
    const std::vector<glm::dvec3> props = _props_standing_here();
    const auto under_prop = [&](const glm::dvec3& at) {
        return std::any_of(props.begin(), props.end(),
                           [&](const glm::dvec3& p) { return glm::distance(p, at) < PROP_CLEAR_M; });
    };
    const auto show = [&](PlantFamily family, int kind, std::vector<FloraInstance> list, const char* name) {
        if (!props.empty()) std::erase_if(list, [&](const FloraInstance& p) { return under_prop(p.origin); });
        if (list.empty()) return;
        // A kind without its picture is not drawn; its colliders and thorns stay.
        std::shared_ptr<engine::Mesh> mesh = plants.mesh(family, kind);
        if (!mesh) return;
        std::vector<glm::mat4> transforms;
        transforms.reserve(list.size());
        for (const FloraInstance& p : list) {
            glm::mat4 t(1.0f);
            t[0] = glm::vec4(glm::vec3(p.basis[0]), 0.0f);
            t[1] = glm::vec4(glm::vec3(p.basis[1]), 0.0f);
            t[2] = glm::vec4(glm::vec3(p.basis[2]), 0.0f);
            // Subtracted in doubles before the cast: planet coordinates are large, and floats
            // would lose the fine placement.
            t[3] = glm::vec4(glm::vec3(p.origin - _position), 1.0f);
            transforms.push_back(t);
        }
        auto* node = make_child<engine::MultiMeshInstance3D>(engine::strf("%s%d", name, kind));
        node->multimesh = std::make_shared<engine::MultiMesh>();
        node->multimesh->mesh = std::move(mesh);
        node->multimesh->set_instances(std::move(transforms));
        node->cast_shadow = false;
        _plant_nodes.push_back(node);
    };
    for (int k = 0; k < Flora::GRASS_KINDS; ++k) show(PlantFamily::GRASS, k, std::move(s.grass[size_t(k)]), "Grass");
    for (int k = 0; k < Flora::WP_KINDS; ++k) show(PlantFamily::WATER_PLANT, k, std::move(s.water[size_t(k)]), "WaterPlant");
    for (int k = 0; k < Flora::AF_KINDS; ++k) show(PlantFamily::DESERT, k, std::move(s.desert[size_t(k)]), "Flora");
    for (const FloraBox& b : s.cactus_boxes) {
        engine::BoxBodyDesc box;
        box.placement.position = b.centre;
        box.placement.basis = b.basis;
        box.half_extents = b.half_extents;
        box.user = this;
        _flora_bodies.push_back(world->physics().add_box(box));
    }
    if (flora.arida_flora())
        world->plants().thorns().set_thorns(key(), std::move(s.thorn_positions), std::move(s.thorn_radii));
}

std::vector<glm::vec3> Chunk::collision_faces() const {
    if (!_has_faces) return {};
    return ChunkShow::collision_faces(_solid->mesh.get(), _water->mesh.get());
}

// Sorts the chunk by distance: beyond SOUP_KEEP_RANGE the body is dropped, within COLLISION_RANGE
// it is enabled, and in between an existing body stays but is disabled, so coming back needs no
// new build.
void Chunk::refresh_collision() {
    if (!is_meshed || !_has_faces || !world) return;
    const std::optional<glm::dvec3> p = world->player_position();
    if (!p) return;
    const double r = glm::length(_position);
    const double pl = glm::length(*p);
    // Written as a negation so that NaN is turned away too, along with a player at the planet's
    // centre, who has no direction.
    if (!(pl > 1e-9)) return;
    // The player's direction is carried to the radius of the chunk's centre, so height does not
    // count: someone 300 m straight above that centre is at distance 0 and the ground is ready for
    // the landing.
    const glm::dvec3 carried = *p / pl * r;
    const double off_m = glm::length(carried - _position);
    if (off_m > SOUP_KEEP_RANGE) {
        _drop_body();
        return;
    }
    const bool on = off_m <= COLLISION_RANGE;
    if (on != _collision_on && _body != engine::NO_BODY) world->physics().set_enabled(_body, on);
    _collision_on = on;
    if (!on || _soup_current) return;
    // The ground under the player cannot wait for a worker: build it now.
    if (ChunkPipeline::chunk_key_at(*p) == key()) {
        // A worker may still be building the same soup; with the serial cleared its result is
        // refused.
        _build_serial = 0;
        _install_soup(ChunkPipeline::build_collision_soup(collision_faces()));
        return;
    }
    // A build already awaited is left to finish, so repeated calls do not pile up work.
    if (_build_serial == 0) _start_collision_build();
}

void Chunk::_start_collision_build() {
    _build_serial = world->pipeline().start_collision_build(key(), collision_faces());
    if (_build_serial == 0) _install_soup(ChunkPipeline::build_collision_soup(collision_faces()));
}

// A soup that comes in after the player has moved off is still installed, but _install_soup leaves
// the body disabled while _collision_on is false.
bool Chunk::take_collision(uint64_t serial, std::unique_ptr<engine::TriangleSoup> soup) {
    if (serial == 0 || serial != _build_serial) return false;
    _build_serial = 0;
    _install_soup(std::move(soup));
    return true;
}

void Chunk::_install_soup(std::unique_ptr<engine::TriangleSoup> soup) {
    if (!world) return;
    engine::PhysicsWorld& physics = world->physics();
    if (!soup) {
        // _drop_body resets both flags, so the range state is put back and the soup marked
        // current. Otherwise refresh_collision would build the same empty result again on its next
        // call.
        const bool on = _collision_on;
        _drop_body();  // every face was degenerate: nothing to stand on
        _collision_on = on;
        _soup_current = true;
        return;
    }
    if (_body == engine::NO_BODY) {
        engine::TriangleSoupDesc desc;
        desc.origin = _position;
        desc.user = this;
        // Disabled until its triangles are set below.
        desc.enabled = false;
        _body = physics.add_triangle_soup(std::move(desc));
    }
    physics.set_triangles(_body, std::move(soup));
    physics.set_enabled(_body, _collision_on);
    _soup_current = true;
}

// Uses the same carried distance as refresh_collision, so a margin of 0 gives exactly its
// switching range.
bool Chunk::near_collision_range(double margin) const {
    if (!world) return false;
    const std::optional<glm::dvec3> p = world->player_position();
    if (!p) return false;
    const double pl = glm::length(*p);
    if (!(pl > 1e-9)) return false;
    const glm::dvec3 carried = *p / pl * glm::length(_position);
    return glm::length(carried - _position) <= COLLISION_RANGE + margin;
}

// True when the chunk holds and awaits nothing, and the player is too far for build_grass or
// refresh_collision to start anything. Both distances are needed: a player high overhead is out of
// plant range by the straight one, yet still within collision range by the carried one.
bool Chunk::idle_beyond(const glm::dvec3& player) const {
    if (_grass_built || _flora_serial != 0 || _collision_on || _build_serial != 0 || _body != engine::NO_BODY)
        return false;
    if (glm::length(player - _position) <= GRASS_CHUNKS * 16.0) return false;
    const double pl = glm::length(player);
    return pl > 1e-9 && glm::length(player / pl * glm::length(_position) - _position) > COLLISION_RANGE;
}

// A body alone is not enough, since one kept between the two ranges is disabled.
bool Chunk::collides() const { return is_meshed && _body != engine::NO_BODY && _collision_on; }
