/*
 * Runs a rooted plant that snaps at its prey, takes blows and dies, together with the look that
 * shows it. Each step advances the timers, decides on snaps and bites from the distance to the
 * prey, and then poses the head and petals from that state. The look is built on the first step
 * inside the tree, from a model or from boxes, and both end up as the same head and petal
 * pointers. Death replaces the normal step with a short shrinking that ends in the node being
 * freed.
 */
#include "creatures/flytrap.h"

#include <cmath>
#include <numbers>

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/hash.h"
#include "creatures/box_figure.h"
#include "engine/core/rng.h"
#include "engine/render/mesh_instance_3d.h"
#include "props/prop_model.h"
#include "world/prey.h"

void Flytrap::set_place(const glm::dvec3& p) {
    place = p;
    position = glm::vec3(p);
}

// Needs place to be set first, as both the up direction and the random seed come from it; at the
// zero point there is no up and nothing happens.
void Flytrap::align_to_surface() {
    if (!(glm::length(place) > 0.0)) return;
    const glm::dvec3 up = glm::normalize(place);
    const glm::dvec3 ref =
        std::abs(glm::dot(up, glm::dvec3(0.0, 1.0, 0.0))) > 0.95 ? glm::dvec3(1.0, 0.0, 0.0) : glm::dvec3(0.0, 1.0, 0.0);
    const glm::dvec3 east0 = glm::normalize(glm::cross(ref, up));
    const glm::dvec3 north0 = glm::cross(up, east0);
    engine::Rng rng(engine::hash_ints({int64_t(std::floor(place.x)), int64_t(std::floor(place.y)),
                                       int64_t(std::floor(place.z)), 0xF1A7}));
    const double a = rng.randf_range(0.0, 2.0 * std::numbers::pi);
    // Each plant sways on its own clock.
    _t = rng.randf_range(0.0, 10.0);
    const glm::dvec3 east = east0 * std::cos(a) + north0 * std::sin(a);
    // The three columns stay orthonormal, which lets lean() use the transpose as the inverse.
    axes = glm::dmat3(east, up, glm::cross(east, up));
    basis = glm::mat3(axes);
}

void Flytrap::set_object_transform(const glm::dvec3& p, const glm::dmat3& b) {
    set_place(p);
    axes = b;
    basis = glm::mat3(b);
}

void Flytrap::set_player_if_empty(engine::Node* p) {
    if (!player) player = p;
}

namespace {

glm::dvec3 flat_to(const glm::dvec3& v, const glm::dvec3& up) { return v - up * glm::dot(v, up); }

}  // namespace

// Yields nothing both when the player is gone and when the node is not a Prey, since the cast
// gives null in either case.
std::optional<glm::dvec3> Flytrap::_prey_at() const {
    const auto* prey = dynamic_cast<const Prey*>(player.get());
    if (!prey) return std::nullopt;
    return prey->prey_position();
}

void Flytrap::step(double dt) {
    if (_dying >= 0.0) {
        _dying += dt;
        // Only the height shrinks, to half after 0.175 seconds, and it stops at 0.05 so that the
        // scale never reaches zero.
        if (_model) _model->scale = glm::vec3(1.0f, float(std::max(0.05, 1.0 - _dying / DIE_TIME)), 1.0f);
        if (_dying >= DIE_TIME) queue_free();
        return;
    }
    if (_dead) return;
    // Repeated each step until a look exists, because _build_look does nothing outside the tree.
    if (!_model && !_head) _build_look();
    _t += dt;
    _cd -= dt;
    const std::optional<glm::dvec3> prey = _prey_at();
    const double dist = prey ? glm::length(*prey - place) : 1e9;
    if (_snap > 0.0) {
        _snap -= dt;
        // The bite falls 0.55 - 0.32 = 0.23 seconds into the snap, which leaves the prey time to
        // step back. The flag is set whether or not it hits, so a snap gets a single try.
        if (_snap < BITE_AT && !_bitten) {
            _bitten = true;
            if (auto* p = dynamic_cast<Prey*>(player.get()); p && dist < BITE_RANGE) {
                p->prey_cause(creature_label());
                p->prey_damage(BITE_DAMAGE, place);
                p->prey_slow(HOLD_SLOW, HOLD_TEXT);
            }
        }
    } else if (prey && _cd <= 0.0 && dist < SNAP_RANGE) {
        // The cooldown starts with the snap, not after it, so about 1.25 seconds remain when the
        // jaws let go.
        _cd = SNAP_EVERY;
        _snap = SNAP_TIME;
        _bitten = false;
        if (host) host->snapped(*this);
    }
    if (_squash > 0.0) {
        _squash = std::max(0.0, _squash - dt);
        if (_model) {
            // Grows back from 0.9 to full size: with 0.075 seconds left the scale is 0.95. At zero
            // it is exactly 1, so no squash lingers.
            const float k = float(1.0 - 0.1 * _squash / 0.15);
            _model->scale = glm::vec3(k);
        }
    }
    _pose();
}

// The fraction of the amount is cut off, so a blow of 0.9 costs no health but still shows the
// squash and provokes a snap. Blows after death are ignored, which keeps the nectar from dropping
// twice.
void Flytrap::take_damage(double amount, const glm::dvec3& /*from*/) {
    if (_dead) return;
    health -= int(amount);
    _squash = 0.15;
    if (_model) _model->scale = glm::vec3(0.9f);
    if (health > 0) {
        // A blow is answered with a quick snap.
        if (_snap <= 0.0 && _cd > 0.4) _cd = 0.4;
        return;
    }
    _dead = true;
    _snap = 0.0;
    _dying = 0.0;
    if (host) {
        engine::Rng rng(engine::hash_ints({int64_t(std::floor(place.x * 10.0)), int64_t(std::floor(place.z * 10.0)), 0x7EC}));
        // The count of one or two is drawn from the plant's spot, so it comes out the same
        // wherever the same plant dies.
        host->drop_nectar(place + glm::normalize(place) * 0.4, rng.randf() < 0.5 ? 1 : 2);
    }
}

// During a snap the petals are fully shut after a third of its time, about 0.18 seconds, before
// the bite falls. Afterwards the closure follows the cooldown down to zero: 1.25 seconds left give
// 0.8 * 1.25 / 1.8, or about 0.56.
double Flytrap::closure() const {
    if (_snap > 0.0) return std::clamp(3.0 * (1.0 - _snap / SNAP_TIME), 0.0, 1.0);
    if (_cd > 0.0) return 0.8 * std::clamp(_cd / SNAP_EVERY, 0.0, 1.0);
    return 0.0;
}

// Returns a unit direction along the ground, or zero when there is no prey near or it is straight
// above or below; _pose takes zero as no lean.
glm::dvec3 Flytrap::lean() const {
    const std::optional<glm::dvec3> prey = _prey_at();
    if (!prey || glm::length(*prey - place) >= LEAN_NEAR) return glm::dvec3(0.0);
    const glm::dvec3 up = axes[1];
    const glm::dvec3 f = flat_to(*prey - place, up);
    if (glm::length(f) < 1e-6) return glm::dvec3(0.0);
    // In the plant's own axes.
    return glm::transpose(axes) * glm::normalize(f);
}

void Flytrap::_build_look() {
    if (!is_inside_tree()) return;
    if (model_source) {
        auto* model = static_cast<engine::Node3D*>(add_child(PropModel::clone(*model_source)));
        model->set_name("Model");
        auto* head = dynamic_cast<engine::Node3D*>(PropModel::find_named(model, HEAD_NODE));
        std::vector<engine::Node3D*> petals;
        for (const char* name : PETAL_NODES)
            if (auto* petal = dynamic_cast<engine::Node3D*>(PropModel::find_named(model, name))) petals.push_back(petal);
        // The members are set only once the head is found, so a rejected model leaves no pointers
        // behind. Missing petals are tolerated and simply not animated.
        if (head) {
            _model = model;
            _head = head;
            _petals = petals;
            _from_model = true;
        } else {
            // A model without its head cannot be animated: the built-in plant instead.
            remove_child(model);
        }
    }
    if (!_head) _build_figure();
    // The rest pose is recorded before the first _pose changes it, and petals and their turns are
    // stored in matching order.
    _head_at = _head->position;
    _head_turn = _head->basis;
    _petal_turns.clear();
    for (engine::Node3D* p : _petals) _petal_turns.push_back(p->basis);
}

// Uses the same head and petal roles as a model, so _pose needs no separate case for the built-in
// figure.
void Flytrap::_build_figure() {
    const glm::dvec3 stem(0.33, 0.5, 0.22), leaf(0.42, 0.62, 0.26), jaw(0.62, 0.2, 0.22), tooth(0.92, 0.9, 0.75);
    auto* model = make_child<engine::Node3D>("Model");
    auto* base = model->make_child<engine::MeshInstance3D>("Stem");
    base->mesh = BoxFigure::boxes_mesh({{{0, 0.55, 0}, {0.14, 1.1, 0.14}, stem},
                                        {{0.16, 0.12, 0.05}, {0.4, 0.06, 0.16}, leaf},
                                        {{-0.12, 0.1, -0.14}, {0.34, 0.05, 0.14}, leaf}});
    auto* head = model->make_child<engine::Node3D>(HEAD_NODE);
    head->position = {0.0f, 1.15f, 0.0f};
    auto* bulb = head->make_child<engine::MeshInstance3D>("Bulb");
    bulb->mesh = BoxFigure::boxes_mesh({{{0, 0.05, 0}, {0.34, 0.16, 0.34}, jaw}});
    for (int k = 0; k < 3; ++k) {
        auto* pivot = head->make_child<engine::Node3D>(PETAL_NODES[k]);
        const double a = k * 2.0 * std::numbers::pi / 3.0;
        // At rest a petal leans out (open); shutting turns it in over the head.
        pivot->basis = glm::mat3(glm::rotate(glm::rotate(glm::dmat4(1.0), a, glm::dvec3(0, 1, 0)), -0.8,
                                             glm::dvec3(1, 0, 0)));
        // The hinge is turned by the same angle as the petal, which spaces the three evenly around
        // the head at 120 degrees.
        pivot->position = glm::mat3(glm::rotate(glm::dmat4(1.0), a, glm::dvec3(0, 1, 0))) * glm::vec3(0.0f, 0.1f, -0.12f);
        auto* petal = pivot->make_child<engine::MeshInstance3D>("Mesh");
        petal->mesh = BoxFigure::boxes_mesh({{{0, 0.2, 0}, {0.3, 0.4, 0.05}, jaw},
                                             {{-0.1, 0.38, 0.04}, {0.04, 0.06, 0.04}, tooth},
                                             {{0.1, 0.38, 0.04}, {0.04, 0.06, 0.04}, tooth}});
        _petals.push_back(pivot);
    }
    _model = model;
    _head = head;
}

// Each pose is worked out from the recorded rest pose, not from the previous one, so errors do not
// add up.
void Flytrap::_pose() {
    if (!_head) return;
    const double k = closure();
    const glm::dvec3 lean_dir = lean();
    // The head reaches 0.35 towards the prey in a snap and 0.12 while watching. It also sinks by
    // 0.4 of that and tips by up to 0.6 radians, so the movement reads as a bow.
    const double reach = glm::length(lean_dir) > 0.0 ? (_snap > 0.0 ? 0.35 : 0.12) : 0.0;
    const glm::dvec3 sway(0.04 * std::sin(1.3 * _t), 0.0, 0.04 * std::cos(1.1 * _t));
    _head->position = _head_at + glm::vec3(lean_dir * reach + sway - glm::dvec3(0.0, 0.4 * reach, 0.0));
    glm::dmat4 turn(1.0);
    if (reach > 0.0) {
        const glm::dvec3 axis = glm::cross(glm::dvec3(0, 1, 0), lean_dir);
        if (glm::length(axis) > 1e-6) turn = glm::rotate(turn, 0.6 * reach / 0.35, glm::normalize(axis));
    }
    // The tilt is applied on the left, in the parent's axes, because lean_dir is given in the
    // plant's axes and not in the head's own.
    _head->basis = glm::mat3(turn) * _head_turn;
    for (size_t n = 0; n < _petals.size() && n < _petal_turns.size(); ++n) {
        // Each petal's own x axis runs along its base: a turn about it
        // closes the petal in over the head's middle.
        const double tilt = OPEN + (SHUT - OPEN) * k + 0.05 * std::sin(6.0 * _t + double(n)) * (1.0 - k);
        // Multiplying on the right turns the petal about its own hinge. In the built-in figure a
        // petal rests at -0.8 radians, so shutting by 0.95 takes it 0.15 past upright; the flutter
        // fades out as it closes.
        _petals[n]->basis = _petal_turns[n] * glm::mat3(glm::rotate(glm::dmat4(1.0), tilt, glm::dvec3(1, 0, 0)));
    }
}
