/*
 * Keeps the collision boxes of one prop and makes physics bodies of them. build derives the boxes
 * from the kind, the turning and fitting calls then change the stored boxes, and place carries
 * them into the physics world. A body that already exists only gets a new placement there, so a
 * changed size needs free before the next place.
 */
#include "props/prop_body.h"

#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/physics_world.h"
#include "props/prop_kinds.h"

namespace {

bool is_arm(const PropBody::Box& b) { return b.name.rfind("ArmCol", 0) == 0; }

}  // namespace

void PropBody::build(int item) {
    _size = PropKinds::size_of(item);
    _lift = PropKinds::lift_of(item);
    _layer = (item == ItemIds::LADDER || PropKinds::is_mounted(item)) ? engine::layer_bit(PASS_LAYER)
                                                                       : engine::layer_bit(WALK_LAYER);
    _zone_radius = item == ItemIds::LADDER ? LADDER_ZONE_RADIUS : ZONE_RADIUS;
    // Body handles are dropped here without removing the bodies, so a prop already placed has to
    // call free before it is built again.
    _boxes.clear();
    const glm::dvec3 s = _size;
    // With size (1.1, 1.0, 1.1) the low box fills the lower 0.5 m over the full depth, and the
    // high one sits at y 0.75, z 0.275, 0.55 deep.
    if (item == ItemIds::STAIRS) {
        _boxes.push_back({"StepLow", {0.0, s.y / 4, 0.0}, {s.x, s.y / 2, s.z}});
        _boxes.push_back({"StepHigh", {0.0, 3 * s.y / 4, s.z / 4}, {s.x, s.y / 2, s.z / 2}});
        return;
    }
    if (PropKinds::is_fence_like(item)) {
        // Taller than the 2.1 m fence that is drawn, and 0.18 m thick.
        _boxes.push_back({"Col", {0.0, PropKinds::FENCE_COL_H / 2, 0.0},
                          {s.x, PropKinds::FENCE_COL_H, PropKinds::FENCE_THICK + 0.04}});
        return;
    }
    _boxes.push_back({"Col", {0.0, _lift, 0.0}, s});
}

void PropBody::place(engine::PhysicsWorld& ph, const glm::dvec3& position, const glm::dmat3& basis, void* user) {
    for (Box& b : _boxes) {
        const engine::Placement at{position + basis * b.centre, basis * b.turn};
        if (b.body != engine::NO_BODY && ph.contains(b.body)) {
            ph.set_placement(b.body, at);
            continue;
        }
        engine::BoxBodyDesc d;
        d.placement = at;
        d.half_extents = b.size * 0.5;
        d.layer = _layer;
        d.user = user;
        b.body = ph.add_box(d);
    }
}

void PropBody::free(engine::PhysicsWorld* ph) {
    for (Box& b : _boxes) {
        if (ph && b.body != engine::NO_BODY) ph->remove_body(b.body);
        b.body = engine::NO_BODY;
    }
}

void PropBody::turn_door(bool open) {
    if (_boxes.empty()) return;
    Box& b = _boxes.front();
    const double h = b.size.y / 2, w = b.size.x;
    // The open centre uses the stored width, so set_width belongs before this call. For width 1.0
    // the centre lies 0.5 along x from the hinge; the quarter turn makes that -0.5 along z, giving
    // (-0.5, h, -0.5).
    if (!open) {
        b.centre = {0.0, h, 0.0};
        b.turn = glm::dmat3(1.0);
    } else {
        // Turned a quarter about up around the hinge at (-w/2, 0, 0).
        b.centre = {-w / 2, h, -w / 2};
        b.turn = glm::dmat3(glm::rotate(glm::dmat4(1.0), std::numbers::pi / 2, glm::dvec3(0.0, 1.0, 0.0)));
    }
}

void PropBody::set_width(double width) {
    if (!_boxes.empty()) _boxes.front().size.x = width;
}

void PropBody::fit_post(double post) {
    if (_boxes.empty()) return;
    _boxes.front().size = {post, PropKinds::FENCE_COL_H, post};
    _boxes.front().centre = {0.0, PropKinds::FENCE_COL_H / 2, 0.0};
}

// Arms are told apart by their "ArmCol" name prefix, so new ones must carry it to be replaced next
// time. The other boxes keep their order and bodies, which leaves the main box at the front; the
// arms get bodies at the next place.
void PropBody::set_arms(engine::PhysicsWorld* ph, std::vector<Box> arms) {
    std::vector<Box> kept;
    for (Box& b : _boxes) {
        if (!is_arm(b)) {
            kept.push_back(b);
            continue;
        }
        if (ph && b.body != engine::NO_BODY) ph->remove_body(b.body);
    }
    _boxes = std::move(kept);
    for (Box& b : arms) _boxes.push_back(std::move(b));
}
