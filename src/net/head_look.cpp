/*
 * Each pass turns the world-space look into a yaw and a pitch relative to the body, eases the
 * stored angles toward them and lays that turn over the bone's pose. The turn is multiplied onto
 * the basis found there, so the bone must be posed afresh before each pass, or the turns would add
 * up.
 */
#include "net/head_look.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/animation_player.h"

namespace {

bool ends_with(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Drops scale and skew: x keeps its direction, y loses its part along x, z is their cross product.
// The transpose of the result is therefore its inverse.
glm::mat3 orthonormal(const glm::mat3& m) {
    const glm::vec3 x = glm::normalize(m[0]);
    const glm::vec3 y = glm::normalize(m[1] - x * glm::dot(x, m[1]));
    return glm::mat3(x, y, glm::cross(x, y));
}

}  // namespace

void HeadLook::attach(engine::Node3D* skeleton, engine::AnimationPlayer* player) {
    _skeleton = skeleton;
    _searched = true;
    _bone = find_bone();
    if (player) {
        if (_bone) player->track(_bone);
        // The token guards against the player calling back after this node is gone.
        player->add_modifier([this, alive = alive_token()](double dt) {
            if (!alive.expired()) modify(dt);
        });
    }
}

// Walks depth first. An exact name wins even when a prefix match came earlier; "Head_end" is
// passed over as a loose match.
engine::Node3D* HeadLook::find_bone() const {
    if (!_skeleton) return nullptr;
    engine::Node3D* exact = nullptr;
    engine::Node3D* loose = nullptr;
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        if (exact) return;
        if (auto* n3 = dynamic_cast<engine::Node3D*>(n); n3 && n != _skeleton) {
            if (n->name() == bone_name) exact = n3;
            else if (!loose && n->name().rfind(bone_name, 0) == 0 && !ends_with(n->name(), "_end")) loose = n3;
        }
        for (engine::Node* c : n->children()) walk(c);
    };
    walk(_skeleton);
    return exact ? exact : loose;
}

void HeadLook::modify(double dt) {
    if (!_skeleton) return;
    if (!_searched) {
        _searched = true;
        _bone = find_bone();
    }
    if (!_bone || glm::length(look) < 0.01) return;
    const glm::dvec3 u = glm::normalize(up);
    glm::dvec3 f = body_fwd - u * glm::dot(body_fwd, u);
    const glm::dvec3 l = glm::normalize(look);
    glm::dvec3 lf = l - u * glm::dot(l, u);
    // A look straight along up has no heading, and normalizing it would give NaN; pose and angles
    // stay as they are.
    if (glm::dot(f, f) < 1e-4 || glm::dot(lf, lf) < 1e-4) return;
    f = glm::normalize(f);
    lf = glm::normalize(lf);
    // Positive yaw is to the left: facing -Z with up +Y, a look along -X gives 1.57, clamped to
    // 1.2.
    const double want_yaw =
        std::clamp(std::atan2(glm::dot(glm::cross(f, lf), u), glm::dot(f, lf)), -MAX_YAW, MAX_YAW);
    const double want_pitch = std::clamp(std::asin(std::clamp(glm::dot(l, u), -1.0, 1.0)), -MAX_PITCH_DOWN, MAX_PITCH_UP);
    // At 1/60 s a pass closes a fifth of the gap; the clamp stops long frames from overshooting.
    const double k = std::clamp(dt * FOLLOW_RATE, 0.0, 1.0);
    _yaw += (want_yaw - _yaw) * k;
    _pitch += (want_pitch - _pitch) * k;

    // Into the skeleton's space, where the turn is applied to the posed bone.
    const glm::mat3 skel = orthonormal(glm::mat3(_skeleton->global_matrix()));
    const glm::mat3 to_skel = glm::transpose(skel);
    const glm::vec3 us = glm::normalize(to_skel * glm::vec3(u));
    const glm::vec3 fs = glm::normalize(to_skel * glm::vec3(f));
    const glm::vec3 side = glm::normalize(glm::cross(fs, us));
    // The bone's rotation in skeleton space: its parents' up to the skeleton, then its own.
    glm::mat3 parents(1.0f);
    for (engine::Node* p = _bone->parent(); p && p != _skeleton; p = p->parent())
        if (auto* p3 = dynamic_cast<engine::Node3D*>(p)) parents = glm::mat3(p3->basis) * parents;
    const glm::mat3 posed = parents * _bone->basis;
    const glm::mat3 turn = glm::mat3(glm::rotate(glm::mat4(1.0f), float(_yaw), us)) *
                           glm::mat3(glm::rotate(glm::mat4(1.0f), float(_pitch), side));
    // Up into skeleton space, turned, then back under the parents; the transpose undoes them as
    // long as they carry no scale.
    _bone->basis = orthonormal(glm::transpose(parents) * (turn * posed));
}
