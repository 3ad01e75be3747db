/*
 * Keeps where a pickup stands and answers whether a body or a ray meets it. Place and axes in
 * double precision are the truth for these tests; the node's float position and basis are copies
 * for drawing and must be changed along with them. Entering the tree finds the host, through which
 * pictures get their material and touches find the hero.
 */
#include "items/pickup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <glm/geometric.hpp>

#include "engine/core/hash.h"
#include "items/items_part.h"
#include "items/pickup_taker.h"
#include "items/upright.h"
#include "world/world.h"

// The body is a capsule: the sphere's centre is compared with the nearest point of its axis. A
// height of 1.8 and a radius of 0.3 let that point slide 0.6 m either way from the middle.
bool PickupTaker::touches(const glm::dvec3& centre, double radius) const {
    const glm::dvec3 c = taker_centre();
    glm::dvec3 up = taker_up();
    if (glm::length(up) <= 0.0) up = glm::dvec3(0.0, 1.0, 0.0);
    up = glm::normalize(up);
    // Never below zero, since clamp needs ordered bounds; a body shorter than two radii counts as
    // a sphere.
    const double half = std::max(taker_height() * 0.5 - taker_radius(), 0.0);
    const double t = std::clamp(glm::dot(centre - c, up), -half, half);
    const double reach = radius + taker_radius();
    const glm::dvec3 d = centre - (c + up * t);
    return glm::dot(d, d) < reach * reach;
}

Pickup::Pickup(std::string name) : engine::Node3D(std::move(name)) {
    _sprite = make_child<engine::Sprite3D>("Sprite");
    _sprite->billboard = engine::BillboardMode::Enabled;
    _sprite->alpha_cut = true;
}

void Pickup::set_place(const glm::dvec3& p) {
    place = p;
    position = glm::vec3(p);
}

// Takes the frame as given and doesn't run _aligned().
void Pickup::set_object_transform(const glm::dvec3& p, const glm::dmat3& b) {
    set_place(p);
    axes = b;
    basis = glm::mat3(b);
}

void Pickup::align_to_surface() {
    axes = Upright::basis_at(place);
    basis = glm::mat3(axes);
    _aligned();
}

void Pickup::_enter_tree() {
    // A host set beforehand is kept. Otherwise the direct parent must be the World; a deeper place
    // in the tree finds none.
    if (_host) return;
    if (auto* w = dynamic_cast<World*>(parent())) _host = w->part<ItemsPart>();
}

void Pickup::_show_picture(const std::shared_ptr<engine::Texture>& picture, double height_m, double lift_m) {
    _sprite->texture = picture;
    _sprite->position = glm::vec3(0.0f, float(lift_m), 0.0f);
    if (picture && picture->height() > 0) _sprite->pixel_size = float(height_m / picture->height());
    // Comes after the texture is set, because the material is chosen by it.
    if (_host) _host->lit_sprite().apply(_sprite);
}

PickupTaker* Pickup::_taker_touching(double radius, double lift) const {
    if (!_host) return nullptr;
    PickupTaker* t = _host->taker();
    if (!t) return nullptr;
    const glm::dvec3 centre = lift == 0.0 ? place : place + axes[1] * lift;
    return t->touches(centre, radius) ? t : nullptr;
}

// Places that round to the same metre share a number: x = 9.6 and x = 10.4 both count as 10.
int64_t Pickup::spot_hash(const glm::dvec3& p) {
    return std::llabs(int64_t(engine::hash_ints({std::llround(p.x), std::llround(p.y), std::llround(p.z)})));
}

// The direction must be of unit length, as the quadratic leaves out its square. From 3 m straight
// at a radius of 0.6, b = -3 and c = 8.64, so disc = 0.36 and the hit is at 2.4 m.
std::optional<double> Pickup::ray_sphere(const glm::dvec3& from, const glm::dvec3& dir, double max,
                                         const glm::dvec3& centre, double radius) {
    const glm::dvec3 oc = from - centre;
    const double b = glm::dot(oc, dir);
    const double c = glm::dot(oc, oc) - radius * radius;
    if (c <= 0.0) return 0.0;  // the eye is inside
    const double disc = b * b - c;
    if (disc < 0.0) return std::nullopt;
    const double t = -b - std::sqrt(disc);
    if (t < 0.0 || t > max) return std::nullopt;
    return t;
}

std::optional<double> Pickup::ray_box(const glm::dvec3& from, const glm::dvec3& dir, double max,
                                      const glm::dvec3& half, double lift) const {
    const glm::dvec3 centre = place + axes[1] * lift;
    // Into the box's own frame (the frame is orthonormal).
    const glm::dmat3 to_local = glm::transpose(axes);
    const glm::dvec3 o = to_local * (from - centre);
    const glm::dvec3 d = to_local * dir;
    // The ray's stretch inside the box is narrowed axis by axis. Starting at 0 drops what lies
    // behind the eye and makes an eye inside the box return 0.
    double lo = 0.0, hi = max;
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to these faces would divide by almost zero: it misses if it starts
        // outside them, else the axis sets no limit.
        if (std::abs(d[a]) < 1e-12) {
            if (std::abs(o[a]) > half[a]) return std::nullopt;
            continue;
        }
        double t0 = (-half[a] - o[a]) / d[a], t1 = (half[a] - o[a]) / d[a];
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
        if (lo > hi) return std::nullopt;
    }
    return lo;
}
