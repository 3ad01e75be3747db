/*
 * Rebuilds a loaded model's node tree into jointed limbs once, then sets the limbs by code on each
 * frame. rig() must run first, because the later turns are all composed on the rest bases it
 * records. From there pose() takes one of three ways: the dead topple as a whole, the waking go
 * through timed phases, and the others walk or fight through _pose_body. Angles are absolute, so a
 * later _turn in the same frame simply replaces an earlier one, which the wake relies on.
 */
#include "creatures/robot_rig.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "creatures/robot.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"

namespace {

constexpr double PI = std::numbers::pi;

// Eased ramp from 0 at e0 to 1 at e1, flat at both ends and clamped outside; e0 and e1 must
// differ. Halfway gives 0.5, a quarter of the way 0.156.
double smoothstep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

glm::mat4 local_of(const engine::Node3D& n) {
    return glm::translate(glm::mat4(1.0f), n.position) * glm::mat4(n.basis) * glm::scale(glm::mat4(1.0f), n.scale);
}

// The transform of `n` relative to `root` (n below root).
glm::mat4 under(const engine::Node3D& n, const engine::Node3D& root) {
    // Climbs from n and multiplies each ancestor's transform on the left. The root's own transform
    // stays out, so a model already placed in the world does not disturb the result.
    glm::mat4 m = local_of(n);
    for (const engine::Node* p = n.parent(); p && p != &root; p = p->parent())
        if (auto* p3 = dynamic_cast<const engine::Node3D*>(p)) m = local_of(*p3) * m;
    return m;
}

// The rightmost factor acts first: roll, then pitch, then yaw.
glm::mat3 turn(double pitch, double yaw, double roll) {
    const glm::mat4 y = glm::rotate(glm::mat4(1.0f), float(yaw), glm::vec3(0, 1, 0));
    const glm::mat4 x = glm::rotate(glm::mat4(1.0f), float(pitch), glm::vec3(1, 0, 0));
    const glm::mat4 z = glm::rotate(glm::mat4(1.0f), float(roll), glm::vec3(0, 0, 1));
    return glm::mat3(y * x * z);
}

void each_material(engine::Node* n, const std::function<void(engine::MeshInstance3D&, int)>& f) {
    if (auto* mi = dynamic_cast<engine::MeshInstance3D*>(n); mi && mi->mesh)
        for (int k = 0; k < mi->mesh->surface_count(); ++k) f(*mi, k);
    for (engine::Node* c : n->children()) each_material(c, f);
}

}  // namespace

const engine::Node3D* RobotRig::find(const engine::Node3D& root, std::string_view name) {
    if (root.name() == name) return &root;
    for (const engine::Node* c : root.children())
        if (const auto* c3 = dynamic_cast<const engine::Node3D*>(c))
            if (const engine::Node3D* f = find(*c3, name)) return f;
    return nullptr;
}

std::unique_ptr<RobotRig> RobotRig::rig(engine::Node3D& model, int64_t seed) {
    auto r = std::unique_ptr<RobotRig>(new RobotRig());
    r->_model = &model;
    r->_model_rest = model.position;
    r->_rng.set_seed(seed);
    // find() returns const nodes; the cast only restores the write access that the caller gave
    // with model. A limb that is not found stays null and is skipped later.
    for (size_t k = 0; k < COUNT; ++k) r->_limbs[k] = const_cast<engine::Node3D*>(find(model, NAMES[k]));
    if (!r->_limbs[TORSO]) return nullptr;
    // Each child moves under its new parent keeping its place: the torso
    // carries the head and both arms, each upper arm its forearm, each thigh
    // its shin; the thighs stay on the model, so a lean leaves the legs.
    const std::pair<Limb, Limb> pairs[] = {{LOWER_L, UPPER_L}, {LOWER_R, UPPER_R}, {SHIN_L, THIGH_L}, {SHIN_R, THIGH_R},
                                           {HEAD, TORSO},      {UPPER_L, TORSO},   {UPPER_R, TORSO}};
    for (const auto& [child, parent] : pairs) {
        engine::Node3D* c = r->_limbs[child];
        engine::Node3D* p = r->_limbs[parent];
        if (!c || !p || c->parent() == p) continue;
        // Both transforms are taken in the model's space while c still has its old parent, since
        // the climb needs that chain. With unrotated parts, a torso at height 1.0 and a head at
        // 1.6 give the head a local height of 0.6.
        const glm::mat4 local = glm::inverse(under(*p, model)) * under(*c, model);
        // Ownership rests in this pointer between the two parents; without it the node would be
        // destroyed on removal.
        std::unique_ptr<engine::Node> owned = c->parent()->remove_child(c);
        c->position = glm::vec3(local[3]);
        c->basis = glm::mat3(local);
        p->add_child(std::move(owned));
    }
    // Taken after the moves, because those rewrote each moved limb's basis relative to its new
    // parent.
    for (size_t k = 0; k < COUNT; ++k)
        if (r->_limbs[k]) r->_rest[k] = r->_limbs[k]->basis;
    // The visor: every material named "glow...", this robot's own copy.
    each_material(&model, [&r](engine::MeshInstance3D& mi, int k) {
        auto* m = dynamic_cast<engine::StandardMaterial*>(mi.active_material(k).get());
        if (!m || m->resource_name.rfind("glow", 0) != 0) return;
        // set_visor rewrites the emission on every frame, so writing to a shared material would
        // change every other mesh that uses it.
        auto copy = std::make_shared<engine::StandardMaterial>(*m);
        copy->albedo_color = glm::vec4(HOSTILE, 1.0f);
        copy->emission = HOSTILE;
        mi.set_surface_override_material(k, copy);
        r->_glow.push_back(copy);
    });
    r->set_visor(true, 2.0f);
    return r;
}

// The energy is remembered even while the visor is off, but visor_energy() then reports 0.
void RobotRig::set_visor(bool on, float energy) {
    _visor_on = on;
    _visor_energy = energy;
    for (const auto& m : _glow) m->emission_energy = on ? energy : 0.0f;
}

void RobotRig::_turn(Limb l, double pitch, double yaw, double roll) {
    engine::Node3D* n = _limbs[l];
    if (!n) return;
    _pitch_now[l] = pitch;
    _yaw_now[l] = yaw;
    _roll_now[l] = roll;
    // The turn is applied in the limb's own rest frame and starts from rest each time, so rounding
    // errors do not build up over frames.
    n->basis = _rest[l] * turn(pitch, yaw, roll);
}

void RobotRig::_place_model(double pitch, double drop) {
    _pitch = pitch;
    // Toppled about the feet; a body on its back is raised by half its
    // depth so that it lies on the ground, not half in it.
    _model->basis = turn(pitch, 0.0, 0.0);
    // Lying flat, sin is 1 and the body rises by 0.2. Kneeling at pitch 0.28 with drop 0.5, it
    // ends about 0.445 below rest.
    _model->position = _model_rest + glm::vec3(0.0f, float(0.2 * std::sin(pitch) - drop), 0.0f);
}

void RobotRig::_pose_body(const Robot& r, double speed, double phase) {
    const double s = std::sin(phase);
    const bool charge = r.state == Robot::CHARGE;
    const double amp = charge ? 0.9 : 0.55;
    // The thighs swing in opposition and each shin bends in only one half of the cycle. At s = 1
    // and speed 1, outside a charge, the thighs stand at 0.55 and -0.55, the left shin is straight
    // and the right one is at -0.8.
    _turn(THIGH_L, s * amp * speed);
    _turn(THIGH_R, -s * amp * speed);
    _turn(SHIN_L, -std::max(-s, 0.0) * 0.8 * speed);
    _turn(SHIN_R, -std::max(s, 0.0) * 0.8 * speed);
    double up_l = 0.35 * speed - 0.3 * s * speed, up_r = 0.35 * speed + 0.3 * s * speed;
    double fore_l = 0.35, fore_r = 0.35, lean = 0.0;
    // Starts from the last yaw, so that a head turned while scanning can swing back gradually
    // below.
    double head = _yaw_now[HEAD];
    const double strike = r.strike_pose(), stagger = r.stagger_pose(), t = r.clock();
    switch (r.state) {
    case Robot::SCAN:
    case Robot::RETURN: head = std::sin(t * 1.6) * 0.7; break;
    case Robot::WINDUP:
        up_l = up_r = 2.6;
        fore_l = fore_r = 0.6;
        lean = -0.15;
        break;
    case Robot::CHARGE:
        up_l = 1.2 - 0.5 * s;
        up_r = 1.2 + 0.5 * s;
        lean = 0.25;
        break;
    case Robot::STRIKE:
    case Robot::RECOVER:
        up_l = up_r = 0.4 + 2.0 * strike;
        fore_l = fore_r = 0.2;
        lean = r.state == Robot::STRIKE ? 0.35 * strike : 0.15;
        break;
    case Robot::STAGGER:
        up_l = up_r = -0.5 * stagger;
        lean = -0.4 * stagger;
        break;
    case Robot::BURN:
        up_l = 1.5 + 0.8 * std::sin(t * 9.0);
        up_r = 1.5 + 0.8 * std::cos(t * 8.0);
        lean = 0.2 * std::sin(t * 4.0);
        break;
    default: break;
    }
    if (r.has_blaster() && (r.state == Robot::AIM || r.state == Robot::STRAFE || r.state == Robot::ADVANCE)) {
        // The right arm rises toward the target, kicked back by each shot.
        const double a = std::clamp(r.aim(), 0.0, 1.0);
        // Blends from the walking arm to a level one by a. At a = 1 the walk is gone and the arm
        // stands at PI/2, or about 1.22 at full recoil; at a = 0 nothing changes.
        up_r += (PI / 2 - 0.35 * strike - up_r) * a;
        fore_r += (0.0 - fore_r) * a;
    }
    _turn(UPPER_L, up_l);
    _turn(UPPER_R, up_r);
    _turn(LOWER_L, fore_l);
    _turn(LOWER_R, fore_r);
    // Covers 30% of the remaining lean on each call, so a change of state does not snap the torso:
    // toward 0.25 from 0 it goes 0.075, then 0.1275.
    const double torso = _pitch_now[TORSO] + (lean - _pitch_now[TORSO]) * 0.3;
    _turn(TORSO, torso, 0.0, std::sin(phase) * 0.05 * speed);
    if (r.state != Robot::SCAN && r.state != Robot::RETURN) head *= 0.8;
    _turn(HEAD, 0.0, head);
}

void RobotRig::pose(const Robot& r, double delta) {
    const double t = r.clock();
    if (r.state == Robot::DEAD) {
        // Topples from whatever pitch was last placed, so a robot killed while rising falls on
        // from there. The cap at 1 keeps a long frame from overshooting; the limbs hold their last
        // pose.
        _place_model(_pitch + (PI / 2 - _pitch) * std::min(delta * 4.0, 1.0), 0.0);
        set_visor(r.dead_time() < 1.5 && _rng.randf() < 0.15, 2.0f);
        return;
    }
    if (r.state == Robot::WAKE && r.rise() > 0.0) {
        // k grows as rise() falls: lying below 0.35, rising to a kneel until 0.6, looking about
        // until 0.78, then standing up. Neighbouring phases agree on pitch, drop and kneel where
        // they meet, so the body does not jump.
        const double k = 1.0 - r.rise();
        double pitch = PI / 2, drop = 0.0, kneel = 0.0, look = 0.0;
        if (k >= 0.78) {
            const double b = smoothstep(0.78, 1.0, k);
            pitch = 0.28 * (1.0 - b);
            drop = 0.5 * (1.0 - b);
            kneel = 1.0 - b;
        } else if (k >= 0.6) {
            pitch = 0.28;
            drop = 0.5;
            kneel = 1.0;
            // Fades in and out again within the kneel, so the head is straight at both ends.
            look = smoothstep(0.6, 0.66, k) * (1.0 - smoothstep(0.74, 0.78, k));
        } else if (k >= 0.35) {
            const double a = smoothstep(0.35, 0.6, k);
            // Fast at first, slow at the end: a = 0.5 has already covered 75% of the way, a pitch
            // of about 0.60.
            pitch = PI / 2 + (0.28 - PI / 2) * (1.0 - (1.0 - a) * (1.0 - a));
            drop = 0.5 * a;
            kneel = a;
        }
        _place_model(pitch, drop);
        // Must come before the turns below, which overwrite its legs, arms and head; the eased
        // torso is what remains of it.
        _pose_body(r, 0.0, 0.0);
        _turn(THIGH_L, -1.45 * kneel);
        _turn(SHIN_L, -1.45 * kneel);
        _turn(THIGH_R, 0.15 * kneel);
        _turn(SHIN_R, -1.5 * kneel);
        if (k < 0.35) {
            // The arms twitch only in the first quarter of each cycle, the right one weaker and
            // the opposite way.
            const double frac = t * 3.1 - std::floor(t * 3.1);
            const double tw = frac < 0.25 ? std::sin(t * 40.0) * 0.35 : 0.0;
            _turn(UPPER_L, 0.2 + tw);
            _turn(UPPER_R, 0.2 - 0.6 * tw);
            _turn(LOWER_L, 0.6);
            _turn(LOWER_R, 0.6);
            // Three cycles fit into the lying phase, each lit between 0.55 and 0.8 of its length:
            // k = 0.07 gives 0.6, so the visor is on.
            const double blink = k / 0.35 * 3.0 - std::floor(k / 0.35 * 3.0);
            set_visor(blink > 0.55 && blink < 0.8, 4.0f);
        } else {
            _turn(UPPER_L, 0.9 * kneel);
            _turn(UPPER_R, 0.5 * kneel);
            _turn(LOWER_L, 0.9 * kneel + 0.2);
            _turn(LOWER_R, 0.7 * kneel + 0.2);
            // Climbs from 0.8 to 3.0 between k = 0.35 and 0.97, then flares to 7 for the last
            // moment.
            set_visor(true, k <= 0.97 ? float(0.8 + (3.0 - 0.8) * (k - 0.35) / (0.97 - 0.35)) : 7.0f);
        }
        _turn(HEAD, 0.0, std::sin(t * 3.0) * 0.75 * look);
        return;
    }
    _place_model(0.0, 0.0);
    const double speed = r.net_puppet ? r.puppet_speed() : r.walk_speed();
    const double speed01 = std::clamp(speed / 3.0, 0.0, 1.0);
    // The phase runs at 2 to 10 radians per unit of delta and advances even at a standstill, where
    // a speed of 0 flattens the swing.
    _walk_ph += delta * (2.0 + 8.0 * speed01);
    _pose_body(r, speed01, _walk_ph);
    float energy = float(1.5 + 1.2 * (0.5 + 0.5 * std::sin(t * 2.5)));
    if (r.state == Robot::WINDUP || r.state == Robot::CHARGE) energy = float(6.0 + 2.0 * std::sin(t * 30.0));
    if (r.state == Robot::AIM) energy = 3.5f;
    // From the third hit on, the visor drops out on about 8% of frames.
    set_visor(!(r.hits_taken() >= 3 && _rng.randf() < 0.08), energy);
}

// Needs only one call, as nothing here depends on time. The torso keeps its last turn.
void RobotRig::pose_lying() {
    _place_model(PI / 2, 0.0);
    _turn(HEAD, 0.0, 0.5, 0.3);
    _turn(UPPER_L, 0.3, 0.0, -1.1);
    _turn(UPPER_R, -0.5, 0.0, 0.7);
    _turn(LOWER_L, 0.4);
    _turn(LOWER_R, 0.2);
    _turn(THIGH_L, 0.25, 0.0, -0.2);
    _turn(THIGH_R, -0.1, 0.0, 0.15);
    _turn(SHIN_L, -0.3);
    _turn(SHIN_R, -0.1);
    set_visor(false);
}
