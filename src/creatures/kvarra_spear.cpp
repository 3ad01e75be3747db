/*
 * Launches a spear and flies it one step at a time. thrown() works out the raised aim and the
 * starting velocity; step() then adds gravity, moves along a straight segment, and tests that
 * segment first against solids and then against the targeted player. A false return tells the
 * caller the spear is finished, by age or by a hit.
 */
#include "creatures/kvarra_spear.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "creatures/robot_bolt.h"

namespace {

using V = glm::dvec3;

V unit_or(const V& v, const V& fallback) {
    const double l = glm::length(v);
    return l > 1e-9 ? v / l : fallback;
}

}  // namespace

V KvarraSpear::hand(const V& at, const V& fwd, const V& up) {
    return at + up * 1.9 + unit_or(glm::cross(fwd, up), V(0.0)) * -0.35 + fwd * 0.4;
}

KvarraSpear KvarraSpear::thrown(const V& at, const V& fwd, const V& prey, int peer, bool harmless) {
    const V up = unit_or(at, V(0.0, 1.0, 0.0));
    const V prey_up = unit_or(prey, up);
    const V origin = hand(at, fwd, up);
    V aim = prey + prey_up * AIM_CHEST;
    const double t = glm::length(aim - origin) / SPEED;
    // The drop over the flight is added to the aim: 11 m takes 0.5 s and raises it 1.125 m.
    aim += prey_up * (0.5 * GRAVITY * t * t);
    KvarraSpear s;
    s.vel = unit_or(aim - origin, fwd) * SPEED;
    s.damage = DAMAGE;
    s.target_peer = peer;
    s.has_target = !harmless;
    s.from = at;
    s.harmless = harmless;
    s.place(origin);
    return s;
}

glm::dmat3 KvarraSpear::basis() const {
    const V f = unit_or(_look, V(0.0, 0.0, -1.0));
    V up = unit_or(_pos, V(0.0, 1.0, 0.0));
    // Within about 11 degrees of the vertical, up lies too near the flight to give a steady right.
    if (std::abs(glm::dot(f, up)) > 0.98) up = unit_or(glm::cross(f, V(1.0, 0.0, 0.0)), V(0.0, 0.0, 1.0));
    const V right = glm::normalize(glm::cross(f, up));
    const V u = glm::cross(right, f);
    return glm::dmat3(right, u, -f);
}

bool KvarraSpear::step(ZombieHost& host, double delta) {
    // One clock serves flight and rest; sticking resets it to 4 s.
    _left -= delta;
    if (_left <= 0.0) return false;
    if (_stuck) return true;
    const V up = unit_or(_pos, V(0.0, 1.0, 0.0));
    vel -= up * GRAVITY * delta;
    const V a = _pos;
    const V b = a + vel * delta;
    const double len = glm::length(b - a);
    if (len < 1e-12) return true;
    const V dir = (b - a) / len;
    _look = dir;
    if (const auto d = host.ray_distance(a, dir, len)) {
        // Ground, walls and props hold it; the tip sinks in, the shaft stays out.
        _pos = a + dir * (*d) - dir * STICK_BACK;
        _stuck = true;
        _left = STUCK_TIME;
        return true;
    }
    _pos = b;
    if (harmless || !has_target) return true;
    const auto body = host.body_of(target_peer);
    if (!body) return true;
    const V chest = *body + unit_or(*body, up) * CHEST;
    // The whole segment is tested: at 22 m/s a 0.1 s step covers 2.2 m and could jump past the
    // chest.
    if (glm::length(closest_on_segment(a, b, chest) - chest) > HIT_R) return true;
    // Another player's client applies its own harm, through the server.
    if (host.online() && target_peer != 0) host.attack_player(target_peer, damage, from, ZombieHost::EFFECT_SPEAR);
    else host.spear_hero(damage, from);
    return false;
}
