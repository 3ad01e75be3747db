/*
 * Finds the body, legs and feet in a spider model by name, remembers their rest turns, and gives
 * the model its own glowing materials. After that pose sets the parts anew from the bot's clock,
 * fold, walk speed and bite lock, starting from the rest values so that errors do not add up. The
 * only things carried between calls are the gait phase and the random source of the flicker. The
 * rig keeps raw pointers into the model, which must outlive its use.
 */
#include "creatures/spider_rig.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "creatures/robot_rig.h"
#include "creatures/spider_bot.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"

namespace {

glm::mat3 about(const glm::vec3& axis, double angle) {
    return glm::mat3(glm::rotate(glm::mat4(1.0f), float(angle), axis));
}

void each_material(engine::Node* n, const std::function<void(engine::MeshInstance3D&, int)>& f) {
    if (auto* mi = dynamic_cast<engine::MeshInstance3D*>(n); mi && mi->mesh)
        for (int k = 0; k < mi->mesh->surface_count(); ++k) f(*mi, k);
    for (engine::Node* c : n->children()) each_material(c, f);
}

}  // namespace

// Null when the body or any leg is missing; feet are optional. Materials are replaced last, so a
// failed rig leaves the model unchanged.
std::unique_ptr<SpiderRig> SpiderRig::rig(engine::Node3D& model, int64_t seed) {
    auto r = std::unique_ptr<SpiderRig>(new SpiderRig());
    r->_rng.set_seed(seed);
    auto find = [&model](const std::string& name) {
        return const_cast<engine::Node3D*>(RobotRig::find(model, name));
    };
    r->_body = find("Body");
    if (!r->_body) return nullptr;
    r->_body_rest = r->_body->position;
    for (size_t k = 0; k < 6; ++k) {
        // Indices 0..2 are L1..L3 and 3..5 are R1..R3: k = 4 gives R and 4 % 3 + 1 = 2.
        const std::string key = std::string(k < 3 ? "L" : "R") + std::to_string(k % 3 + 1);
        r->_legs[k].node = find("Leg_" + key);
        r->_feet[k].node = find("Foot_" + key);
        if (!r->_legs[k].node) return nullptr;
        r->_legs[k].rest = r->_legs[k].node->basis;
        if (r->_feet[k].node) r->_feet[k].rest = r->_feet[k].node->basis;
    }
    each_material(&model, [&r](engine::MeshInstance3D& mi, int k) {
        auto* m = dynamic_cast<engine::StandardMaterial*>(mi.active_material(k).get());
        if (!m || m->resource_name.rfind("glow", 0) != 0) return;
        // A copy per rig, because models may share the material and one spider's eyes would then
        // dim another's.
        auto copy = std::make_shared<engine::StandardMaterial>(*m);
        copy->emission = {EYES_COLOUR[0], EYES_COLOUR[1], EYES_COLOUR[2]};
        mi.set_surface_override_material(k, copy);
        r->_glow.push_back(copy);
    });
    return r;
}

double SpiderRig::body_height() const { return _body ? double(_body->position.y) : 0.0; }

void SpiderRig::pose(const SpiderBot& s, double delta) {
    const double t = s.clock();
    const double fold = s.fold();
    // Eyes: a slow pulse asleep, a flicker waking, bright on the hunt.
    if (s.dormant) _eyes = float(0.12 + 0.08 * std::sin(1.5 * t));
    else if (fold > 0.0) _eyes = _rng.randf() < 0.75 ? 1.0f : 0.2f;
    else _eyes = 1.0f;
    for (const auto& m : _glow) m->emission_energy = _eyes;
    // Folded legs damp the gait, so a crouching spider does not stride.
    const double speed = std::min(s.walk_speed() / SpiderBot::SPIDER_SPEED, 1.0) * (1.0 - fold);
    _ph += delta * (3.0 + 11.0 * speed);
    // Rises and falls once over the lock: 0.225 s left gives sin(pi / 2) = 1. The 0.45 has to
    // match SpiderBot::BITE_CLIP.
    const double bite =
        s.anim_lock() > 0.0 ? std::sin(std::numbers::pi * std::clamp(1.0 - s.anim_lock() / 0.45, 0.0, 1.0)) : 0.0;
    // Height runs from 0.62 standing to 0.22 crouched, so fold 0.5 gives 0.42. The bob has twice
    // the gait's rate, one rise per tripod.
    _body->position = glm::vec3(_body_rest.x, float(0.62 + (0.22 - 0.62) * fold + std::sin(2.0 * _ph) * 0.03 * speed),
                                _body_rest.z);
    _body->basis = about({1, 0, 0}, -0.25 * bite);
    const glm::vec3 forward(0.0f, 0.0f, -1.0f), up(0.0f, 1.0f, 0.0f);
    for (size_t k = 0; k < 6; ++k) {
        const double side = k < 3 ? 1.0 : -1.0;
        const size_t n = k % 3;
        // Two tripods: L1, L3 and R2 against L2, R1 and R3.
        const double offset = ((side > 0) == (n != 1)) ? 0.0 : std::numbers::pi;
        const double sw = std::sin(_ph + offset);
        const double swing = sw * 0.35 * speed;
        // The leg lifts only while the cosine is positive, the half cycle in which swing grows; it
        // swings back lowered.
        const double lift = std::max(std::cos(_ph + offset), 0.0) * 0.35 * speed;
        const double tuck = 0.9 * fold;
        _legs[k].node->basis = _legs[k].rest * about(up, swing) * about(forward, -side * (lift + tuck));
        // Feet turn against the legs' tuck, and side mirrors left and right.
        if (_feet[k].node) _feet[k].node->basis = _feet[k].rest * about(forward, side * fold * 1.3);
    }
}
