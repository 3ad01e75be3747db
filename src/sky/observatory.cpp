/*
 * Places a telescope building on the planet's surface, as visible parts under this node and one
 * box body in the parent World's physics. align_to_surface derives the upright frame from `at` and
 * must be called again when `at` changes. The body exists only inside the tree: _place_body
 * creates it on first use and moves it afterwards, and _exit_tree removes it.
 */
#include "sky/observatory.h"

#include <cmath>
#include <memory>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "sky/ship_frame.h"
#include "sky/solar_system.h"
#include "world/world.h"

namespace {

std::shared_ptr<engine::StandardMaterial> matte(const glm::vec3& c, float metal = 0.0f) {
    auto m = std::make_shared<engine::StandardMaterial>();
    m->albedo_color = glm::vec4(c, 1.0f);
    m->roughness = 0.8f;
    m->metallic = metal;
    return m;
}

void part(engine::Node3D& parent, const char* name, engine::SurfaceArrays a, std::shared_ptr<engine::Material> m,
          const glm::vec3& at, const glm::mat3& turn = glm::mat3(1.0f)) {
    auto* mi = parent.make_child<engine::MeshInstance3D>(name);
    mi->mesh = engine::PrimitiveMeshes::make(std::move(a), std::move(m));
    mi->position = at;
    mi->basis = turn;
}

}  // namespace

Observatory::~Observatory() {
    // After _exit_tree the handle is NO_BODY, so the body is not removed twice.
    if (World* w = _world(); w && _body != engine::NO_BODY) w->physics().remove_body(_body);
}

// Null when the parent is not a World; callers then leave physics alone.
World* Observatory::_world() const { return dynamic_cast<World*>(parent()); }

std::vector<std::string> Observatory::activate() {
    if (!system) return {};
    opened = system->build_observatory(system->active);
    return opened;
}

void Observatory::align_to_surface() {
    const glm::dvec3 up = ShipFrame::up_at(at);
    const glm::dmat3 b = ShipFrame::upright(up);
    const glm::dvec3 east = b[0];
    // The local x axis ends up opposite to east: up (0,1,0) and east (1,0,0) give north (0,0,-1)
    // and x (-1,0,0).
    const glm::dvec3 north = glm::cross(up, east);
    // +z faces north; x = y × z keeps the frame right-handed.
    _basis = glm::dmat3(glm::cross(up, north), up, north);
    position = glm::vec3(at);
    basis = glm::mat3(_basis);
    _place_body();
}

void Observatory::_enter_tree() {
    _build();
    _place_body();
}

void Observatory::_exit_tree() {
    if (World* w = _world(); w && _body != engine::NO_BODY) w->physics().remove_body(_body);
    _body = engine::NO_BODY;
}

void Observatory::_place_body() {
    World* w = _world();
    // Outside the tree just the frame is kept, and _enter_tree places the body from it later.
    if (!w || !is_inside_tree()) return;
    // The box is placed by its centre, so it is raised by half its size to stand on `at`.
    const engine::Placement p{at + _basis * glm::dvec3(0.0, SIZE / 2.0, 0.0), _basis};
    if (_body == engine::NO_BODY) {
        engine::BoxBodyDesc d;
        d.placement = p;
        d.half_extents = glm::dvec3(SIZE / 2.0);
        // A raw pointer back to this node, so the body must not outlive it.
        d.user = this;
        _body = w->physics().add_box(d);
    } else {
        w->physics().set_placement(_body, p);
    }
}

void Observatory::_build() {
    // The parts stay children when the node leaves the tree; entering again must not add a second
    // set.
    if (_built) return;
    _built = true;
    part(*this, "Base", engine::PrimitiveMeshes::box({5.0f, 1.0f, 5.0f}), matte({0.42f, 0.43f, 0.46f}),
         {0.0f, 0.5f, 0.0f});
    part(*this, "Body", engine::PrimitiveMeshes::box({4.2f, 2.6f, 4.2f}), matte({0.66f, 0.67f, 0.7f}),
         {0.0f, 2.3f, 0.0f});
    part(*this, "Dome", engine::PrimitiveMeshes::sphere(2.3f, 4.6f, 32, 16), matte({0.86f, 0.88f, 0.9f}, 0.6f),
         {0.0f, 3.6f, 0.0f});
    part(*this, "Slit", engine::PrimitiveMeshes::box({0.7f, 2.4f, 2.4f}), matte({0.08f, 0.09f, 0.11f}),
         {0.0f, 4.2f, 1.1f});
    // Turns the tube's y axis 58 degrees from upright toward +z, leaving it 32 degrees above the
    // horizon.
    const glm::mat3 tilt(glm::rotate(glm::mat4(1.0f), float(58.0 * std::numbers::pi / 180.0), glm::vec3(1, 0, 0)));
    part(*this, "Tube", engine::PrimitiveMeshes::cylinder(0.28f, 0.34f, 3.4f, 12, 1), matte({0.5f, 0.52f, 0.56f}, 0.7f),
         {0.0f, 4.5f, 1.4f}, tilt);
}
