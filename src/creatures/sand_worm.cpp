/*
 * Steers a worm that hunts below ground and comes up to strike. The two sight hooks choose
 * direction, speed and the moments to dig or surface; physics_step runs the base step first, then
 * measures the movement and advances the animation values that pose() and dusty() read.
 */
#include "creatures/sand_worm.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>

namespace {

using V = glm::dvec3;
namespace T = AlienTuning;

V flat(const V& v, const V& u) { return v - u * glm::dot(v, u); }
V unit_or_zero(const V& v) {
    const double l = glm::length(v);
    return l > 1e-9 ? v / l : V(0.0);
}
bool same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

}  // namespace

SandWorm::SandWorm(AlienHost& host, std::unique_ptr<MobBody> body) : Alien(host, std::move(body), KIND) {}

void SandWorm::_in_sight(Step& s) {
    // The roaming limit is measured along the ground and comes before the hunt, so prey cannot
    // draw the worm away without end.
    if (glm::length(flat(home - position(), s.u)) > T::WORM_ROAM) {
        _go_home(s);
        return;
    }
    if (burrowed()) {
        s.speed = spec->run;
        s.move_clip = "Run";
        if (_under_min > 0.0) {
            // Just dug in: it spirals in on the prey.
            s.dir = unit_or_zero(glm::cross(s.u, s.dir) * 0.8 + s.dir * 0.4);
        } else if (s.dist < T::WORM_SURFACE && !busy()) {
            _surface_up();
            velocity += s.dir * 5.0 + s.u * 6.5;
        }
        return;
    }
    if (busy() || _digging) return;
    s.speed = spec->speed * 0.5;
    // Time above ground runs down only while it is neither busy nor digging, and a running
    // animation still delays the dive.
    _surface_t -= s.delta;
    if (_surface_t <= 0.0 && _anim_lock <= 0.0) _dig_in();
}

void SandWorm::_out_of_sight(Step& s) {
    if (!burrowed() && !busy() && !_digging) _dig_in();
    s.dir = _wander(s.u, s.delta);
    if (glm::dot(s.dir, s.dir) < 1e-12) s.dir = unit_or_zero(flat(_fwd, s.u));
    if (glm::length(flat(home - position(), s.u)) > T::WORM_ROAM) _go_home(s);
    s.speed = spec->speed;
    _turn(s.dir, s.delta, 3.0);
}

void SandWorm::_animate(double delta) {
    // A lock higher than the last step's means a new strike, even if the clip was already Attack.
    _t += delta;
    // A strike just recorded (here or in the owner's rows) starts a lunge.
    if (same(_clip, "Attack") && _anim_lock > _last_lock + 1e-9) _lunge = LUNGE_TIME;
    _last_lock = _anim_lock;
    const bool down = burrowed() || _dead || (_anim_lock > 0.0 && same(_clip, "Burrow"));
    const double target = down ? 0.0 : 1.0;
    // Rising fully takes about 0.42 s, sinking 0.59 s and dying 1.1 s.
    const double rate = target > _emerge ? 2.4 : _dead ? 0.9 : 1.7;
    _emerge = target > _emerge ? std::min(target, _emerge + rate * delta) : std::max(target, _emerge - rate * delta);
    _lunge = std::max(0.0, _lunge - delta);
}

void SandWorm::physics_step(double delta) {
    if (removed()) return;
    const V before = position();
    Alien::physics_step(delta);
    // Uses the distance really covered, not the wanted speed, so a blocked worm counts as slow;
    // the floor avoids division by zero.
    _ground_speed = glm::length(position() - before) / std::max(delta, 1e-3);
    _animate(delta);
}

void SandWorm::die_and_free() {
    if (_dead || removed()) return;
    // The base call comes first, so the values set below are the ones that stand.
    Alien::die_and_free();
    // It sinks back into the sand rather than playing a death clip.
    _clip = "Idle";
    _anim_lock = 0.0;
    _free_left = DIE_TIME;
}

SandWormBody::Pose SandWorm::pose() const {
    SandWormBody::Pose p;
    p.emerge = _emerge;
    p.time = _t;
    p.lunge = _lunge;
    p.dying = _dead;
    p.emerging = _anim_lock > 0.0 && same(_clip, "Emerge");
    return p;
}

bool SandWorm::dusty() const {
    if (_dead) return false;
    return (burrowed() && _ground_speed > 1.0) || (_emerge > 0.02 && _emerge < 0.98);
}
