/*
 * Drives one figure through peeking, hiding and fleeing, depending on what the player's camera can
 * see of it. Each physics step first decides whether it is gone, then settles the vertical speed,
 * lets the state choose a walking direction, and moves the body last. The states run one way, and
 * nothing here clears _gone, so the owner has to replace a vanished watcher. Headings lie in the
 * plane across _up(), which points away from the world's origin.
 */
#include "creatures/watcher.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace {

using V = glm::dvec3;

V flat(const V& v, const V& u) { return v - u * glm::dot(v, u); }
V unit_or_zero(const V& v) {
    const double l = glm::length(v);
    return l > 1e-9 ? v / l : V(0.0);
}
// Rodrigues' rotation; the axis must have unit length.
V rotate_about(const V& v, const V& axis, double a) {
    return v * std::cos(a) + glm::cross(axis, v) * std::sin(a) + axis * glm::dot(axis, v) * (1.0 - std::cos(a));
}

}  // namespace

Watcher::Watcher(WatcherHost& host, std::unique_ptr<MobBody> body) : _host(host), _body(std::move(body)) {
    _body->fit_capsule(0.32, 1.7, 0.85);
    // Does nothing while the body is within 1 cm of the origin, so whoever moves the body
    // afterwards should call it again.
    init_facing();
}

V Watcher::_up() const {
    const double l = glm::length(position());
    return l > 1e-9 ? position() / l : V(0, 1, 0);
}

void Watcher::init_facing() {
    if (glm::dot(position(), position()) < 1e-4) return;
    const V u = _up();
    const V ref = std::abs(glm::dot(u, V(0, 1, 0))) > 0.95 ? V(1, 0, 0) : V(0, 1, 0);
    _fwd = glm::normalize(flat(ref, u));
}

bool Watcher::has_line_of_sight() const {
    const auto cam = _host.camera();
    if (!cam) return false;
    const V target = position() + _up() * EYES;
    const V to = target - cam->eye;
    const double d = glm::length(to);
    if (d > VANISH_DIST) return false;
    if (d < 1e-6) return true;
    // The ray stops 0.8 m short, so a block right at the figure does not hide it: from 30 m away
    // 29.2 m are tested.
    return !_host.ray_blocked(cam->eye, to / d, std::max(0.0, d - 0.8));
}

bool Watcher::seen_by_player() const {
    if (!has_line_of_sight()) return false;
    const auto cam = _host.camera();
    const V to = unit_or_zero(position() + _up() * EYES - cam->eye);
    return glm::dot(unit_or_zero(cam->forward), to) >= SEEN_DOT;
}

void Watcher::_face(const V& dir, double max_angle) {
    const V u = _up();
    V f = flat(_fwd, u);
    // A facing that has become parallel to up leaves nothing after flattening, so it starts again
    // from the default heading.
    if (glm::length(f) < 1e-6) {
        init_facing();
        f = _fwd;
    }
    f = glm::normalize(f);
    const V w = unit_or_zero(flat(dir, u));
    // w has length one or zero, so this skips the turn when dir points straight up or down or is
    // zero.
    if (glm::dot(w, w) > 0.5) {
        // The signed angle about up, positive to the left; clamping it limits the turn, at 2.0 *
        // delta to about 1.9° in a sixtieth of a second.
        const double ang = std::atan2(glm::dot(glm::cross(f, w), u), glm::dot(f, w));
        f = glm::normalize(rotate_about(f, u, std::clamp(ang, -max_angle, max_angle)));
    }
    _fwd = f;
}

void Watcher::physics_step(double delta) {
    if (_gone || glm::dot(position(), position()) < 1e-4) return;
    _life += delta;
    const auto hero = _host.hero();
    if (!hero) {
        _gone = true;
        return;
    }
    const V u = _up();
    const double dist = glm::length(*hero - position());
    // Being watched outlasts both limits: at 61 s it stays until the camera loses it.
    if ((dist > VANISH_DIST || _life > WATCH_TIME) && !seen_by_player()) {
        _gone = true;
        return;
    }
    // On the floor just the downward part of the velocity is removed, so falling speed does not
    // build up while it stands.
    if (!_body->on_floor()) _velocity -= u * GRAVITY * delta;
    else if (const double r = glm::dot(_velocity, u); r < 0.0) _velocity -= u * r;

    V walk(0.0);
    switch (_state) {
    case St::PEEK:
        _clip = "Peek";
        _face(*hero - position(), 2.0 * delta);
        if (seen_by_player()) {
            _state = St::HIDE;
            _timer = HIDE_TIME;
            _clip = "Idle";
        }
        break;
    case St::HIDE: {
        _timer -= delta;
        if (has_tree) {
            // The hiding spot is 1.2 m behind the trunk as seen from the hero, and moves round as
            // the hero does. Within 0.4 m of it the watcher stands still instead of stepping back
            // and forth.
            const V spot = tree_pos + unit_or_zero(flat(tree_pos - *hero, u)) * 1.2;
            const V to = flat(spot - position(), u);
            if (glm::length(to) > 0.4) walk = glm::normalize(to);
        }
        // Nearness is tested in this state alone, so a close hero sets it running one step after
        // it was seen.
        if (dist < FLEE_NEAR || _timer <= 0.0) {
            _state = St::FLEE;
            _clip = "Walk";
        }
        break;
    }
    case St::FLEE:
        _clip = "Walk";
        walk = unit_or_zero(flat(position() - *hero, u));
        _face(walk, 3.0 * delta);
        if (!seen_by_player()) {
            _gone = true;
            return;
        }
        break;
    }
    const double speed = _state == St::FLEE ? FLEE_SPEED : WALK_SPEED;
    // The vertical part carries over for gravity while the walking part is replaced, so walking
    // speed does not add up from step to step.
    _velocity = u * glm::dot(_velocity, u) + walk * speed;
    _velocity = _body->move_and_slide(_velocity, u, delta);
}
