/*
 * Keeps a position in planet space, a heading tangent to the sphere and a pitch, and derives the
 * camera's transform from them. set_input stores what the player wants, _process turns that into a
 * turn and then a move, and _sync writes the result to the node. The planet's centre is the
 * origin, so the position's direction is the local up and the position must never be zero.
 */
#include "world/free_camera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace {

// Drops the part of v along the unit vector up. When v is parallel to up nothing remains to
// normalise, so a world axis well away from up gives some tangent instead.
glm::dvec3 tangent_of(const glm::dvec3& v, const glm::dvec3& up) {
    glm::dvec3 t = v - up * glm::dot(v, up);
    if (glm::dot(t, t) < 1e-12) {
        const glm::dvec3 ref = std::abs(up.y) > 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
        t = glm::cross(ref, up);
    }
    return glm::normalize(t);
}

}  // namespace

FreeCamera::FreeCamera() : engine::Node3D("Player") {
    _camera = make_child<engine::Camera3D>("Camera");
    _camera->far_m = 4000.0f;
    _sync();
}

void FreeCamera::_ready() { _camera->make_current(); }

void FreeCamera::place(const glm::dvec3& pos, const glm::dvec3& look_dir) {
    _pos = pos;
    const glm::dvec3 up = glm::normalize(pos);
    const glm::dvec3 d = glm::normalize(look_dir);
    _heading = tangent_of(d, up);
    // Rounding can push the dot product of two unit vectors just past 1, where asin gives NaN.
    _pitch = std::asin(std::clamp(glm::dot(d, up), -1.0, 1.0));
    _sync();
}

void FreeCamera::set_input(const glm::dvec2& mouse_pixels, const glm::dvec3& wish, bool fast) {
    // Mouse motion adds up until _process uses it, while the wish and speed stay in force until
    // the next call.
    _mouse += mouse_pixels;
    _wish = wish;
    _fast = fast;
}

glm::dvec3 FreeCamera::forward() const {
    const glm::dvec3 up = glm::normalize(_pos);
    return std::cos(_pitch) * _heading + std::sin(_pitch) * up;
}

void FreeCamera::_process(double dt) {
    const glm::dvec3 up = glm::normalize(_pos);
    // Turn: yaw about the local up, pitch kept short of straight up or down.
    const double yaw = -_mouse.x * LOOK_RADIANS_PER_PIXEL;
    // At a right angle the view would be parallel to up and its cross product with up, the right
    // axis, would vanish.
    _pitch = std::clamp(_pitch - _mouse.y * LOOK_RADIANS_PER_PIXEL, -1.55, 1.55);
    _mouse = glm::dvec2(0.0);
    const glm::dvec3 right0 = glm::cross(_heading, up);
    _heading = glm::normalize(_heading * std::cos(yaw) - right0 * std::sin(yaw));
    const glm::dvec3 fwd = forward();
    const glm::dvec3 right = glm::normalize(glm::cross(fwd, up));
    glm::dvec3 move = fwd * _wish.z + right * _wish.x;
    // Forward plus right has length 1.41; this brings it back to 1, so a diagonal also flies at 12
    // m/s. Shorter wishes stay slow.
    if (glm::dot(move, move) > 1.0) move = glm::normalize(move);
    _pos += move * (_fast ? FAST_SPEED : SPEED) * dt;
    // Carry the heading to the new up so it stays tangent.
    _heading = tangent_of(_heading, glm::normalize(_pos));
    _sync();
}

void FreeCamera::_sync() {
    const glm::dvec3 up = glm::normalize(_pos);
    _heading = tangent_of(_heading, up);
    const glm::dvec3 fwd = forward();
    const glm::dvec3 right = glm::normalize(glm::cross(fwd, up));
    const glm::dvec3 cam_up = glm::cross(right, fwd);
    position = glm::vec3(_pos);
    // The third column is minus forward because the camera looks along its own -z.
    basis = glm::mat3(glm::vec3(right), glm::vec3(cam_up), glm::vec3(-fwd));
}
