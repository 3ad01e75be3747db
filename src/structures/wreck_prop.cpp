/*
 * Builds a wreck from tinted boxes and gives it one box body in the physics world.
 * align_to_surface() turns `place` into the node's position and basis; entering the tree then adds
 * the pieces as children and registers the body from the same place and basis. Nothing moves the
 * body afterwards, so `world`, `place` and the basis must be set before the node enters the tree.
 */
#include "structures/wreck_prop.h"

#include <chrono>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/rng.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "world/world.h"

namespace {

constexpr glm::vec3 HULL{0.74f, 0.76f, 0.79f}, BURNT{0.16f, 0.15f, 0.14f}, FRAME{0.34f, 0.36f, 0.4f},
    GLASS{0.24f, 0.5f, 0.58f};

// glm takes matrix values column by column, so each three numbers below are a column. The product
// turns about z first, then x, then y.
glm::mat3 turned(const glm::vec3& deg) {
    const glm::vec3 r = glm::radians(deg);
    const float cx = std::cos(r.x), sx = std::sin(r.x), cy = std::cos(r.y), sy = std::sin(r.y), cz = std::cos(r.z),
                sz = std::sin(r.z);
    const glm::mat3 rx(1, 0, 0, 0, cx, sx, 0, -sx, cx), ry(cy, 0, -sy, 0, 1, 0, sy, 0, cy), rz(cz, sz, 0, -sz, cz, 0, 0, 0, 1);
    return ry * rx * rz;
}

}  // namespace

WreckProp::~WreckProp() { _remove_body(); }

void WreckProp::_enter_tree() {
    if (_built) return;
    _built = true;
    // Unseeded on purpose: every wreck breaks its own way.
    engine::Rng g(int64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^ int64_t(intptr_t(this)));
    auto piece = [this](const glm::vec3& size, const glm::vec3& at, const glm::vec3& colour, const glm::vec3& deg) {
        auto mat = std::make_shared<engine::StandardMaterial>();
        mat->albedo_color = glm::vec4(colour, 1.0f);
        mat->roughness = 0.75f;
        mat->metallic = 0.25f;
        auto* m = make_child<engine::MeshInstance3D>("Piece");
        m->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box(size), mat);
        m->position = at;
        m->basis = turned(deg);
        ++_pieces;
    };
    // Tilted by 12 degrees, the half sizes 2.7 and 1.1 reach 1.1·cos 12° + 2.7·sin 12° ≈ 1.64
    // below the centre at 1.2, so one edge sinks about 0.44 under local ground.
    piece({5.4f, 2.2f, 3.0f}, {0, 1.2f, 0}, HULL, {0, 0, -12});
    piece({2.6f, 1.8f, 2.4f}, {-4.4f, 0.9f, 1.1f}, HULL, {6, 34, 22});
    piece({1.8f, 1.9f, 2.6f}, {3.2f, 1.1f, -0.3f}, BURNT, {0, -8, 18});
    for (int k = 0; k < 3; ++k) {
        const float rx = float(g.randf_range(-18, 18)), rz = float(g.randf_range(-24, 24));
        piece({0.18f, 1.6f, 0.18f}, {1.6f + 0.5f * k, 1.9f, -0.8f + 0.7f * k}, FRAME, {rx, 0, rz});
    }
    piece({0.9f, 0.9f, 0.12f}, {-1.2f, 1.7f, 1.55f}, GLASS, {0, 0, 0});
    for (int k = 0; k < 5; ++k) {
        const float w = float(g.randf_range(1.2, 2.4)), d = float(g.randf_range(1.2, 2.4));
        const double a = g.randf_range(0.0, 2.0 * M_PI), r = g.randf_range(3.0, 6.5);
        const float turn = float(g.randf_range(0, 90));
        // A centre at 0.04, half the plate's thickness, rests it on local y = 0.
        piece({w, 0.08f, d}, {float(r * std::cos(a)), 0.04f, float(r * std::sin(a))}, BURNT, {0, turn, 0});
    }
    if (world) {
        engine::BoxBodyDesc desc;
        desc.placement.basis = glm::dmat3(basis);
        // The lift is half the collider's height of 3, so the box stands on the ground; the basis
        // turns it to point along the wreck's own up.
        desc.placement.position = place + glm::dmat3(basis) * glm::dvec3(0.0, COLLIDER_LIFT, 0.0);
        desc.half_extents = COLLIDER * 0.5;
        desc.user = static_cast<engine::Node*>(this);
        _body = world->physics().add_box(desc);
    }
}

void WreckProp::_exit_tree() { _remove_body(); }

// Runs on leaving the tree and again on destruction; resetting to NO_BODY keeps the second call
// from removing the body twice. While a body is held, `world` must still be alive.
void WreckProp::_remove_body() {
    if (world && _body != engine::NO_BODY) world->physics().remove_body(_body);
    _body = engine::NO_BODY;
}

void WreckProp::align_to_surface() {
    const double r = glm::length(place);
    // Written as a negation so that a NaN length is rejected along with a zero one; position and
    // basis then stay as they were.
    if (!(r > 1e-9)) return;
    const glm::dvec3 u = place / r;
    // The cross product below shrinks to nothing when both vectors are parallel, so within about
    // 18 degrees of the y axis the x axis stands in. For u = (0, 1, 0) this gives east = (0, 0, 1)
    // and north = (1, 0, 0).
    const glm::dvec3 ref = std::abs(glm::dot(u, glm::dvec3(0, 1, 0))) > 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
    const glm::dvec3 east = glm::normalize(glm::cross(ref, u));
    const glm::dvec3 north = glm::cross(u, east);
    position = glm::vec3(place);
    basis = glm::mat3(glm::vec3(east), glm::vec3(u), glm::vec3(north));
}
