/*
 * Moves a hostile walker over a round planet, where up is the direction from the centre to the
 * body. A simulated walker's step rises or sinks, applies gravity, picks a target, turns, strikes,
 * steers clear of water and the spawn zone, then ends in _knock_and_slide; a puppet instead eases
 * toward the last values given to net_aim. A blow stores a knock that later steps spend, and
 * either lowers health here or goes to the server as a report.
 */
#include "creatures/hostile_walker.h"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "planet/vox.h"

namespace {

using V = glm::dvec3;

V rotate_about(const V& v, const V& axis, double a) {
    return v * std::cos(a) + glm::cross(axis, v) * std::sin(a) + axis * glm::dot(axis, v) * (1.0 - std::cos(a));
}
// Within about 18 degrees of the y axis the x axis steps in, so that flattening the result against
// up leaves a vector long enough to normalise.
V ref_axis(const V& u) { return std::abs(glm::dot(u, V(0, 1, 0))) > 0.95 ? V(1, 0, 0) : V(0, 1, 0); }
V flat(const V& v, const V& u) { return v - u * glm::dot(v, u); }

}  // namespace

HostileWalker::HostileWalker(ZombieHost& host, std::unique_ptr<MobBody> body) : _host(host), _body(std::move(body)) {
    _body->fit_capsule(0.32, 1.7, 0.85);
    init_facing();
}

V HostileWalker::_up() const {
    const double l = glm::length(position());
    return l > 1e-9 ? position() / l : V(0, 1, 0);
}

void HostileWalker::init_facing() {
    if (glm::dot(position(), position()) < 1e-4) return;
    const V u = _up();
    _fwd = glm::normalize(flat(ref_axis(u), u));
}

void HostileWalker::_turn_at(const V& dir, double delta, double rate) {
    const V u = _up();
    V f = flat(_fwd, u);
    if (glm::length(f) < 1e-6) {
        init_facing();
        f = _fwd;
    }
    f = glm::normalize(f);
    const V want = flat(dir, u);
    if (glm::length(want) > 1e-6) {
        const V w = glm::normalize(want);
        // Signed angle about up from the facing to the wanted direction, so the turn takes the
        // shorter way; at 3 rad/s and a 0.02 s step it is held to 0.06 rad.
        const double ang = std::atan2(glm::dot(glm::cross(f, w), u), glm::dot(f, w));
        const double step = rate * delta;
        f = glm::normalize(rotate_about(f, u, std::clamp(ang, -step, step)));
    }
    _fwd = f;
}

bool HostileWalker::_blocked_at(const V& dir, const V& up, double reach) const {
    if (!_host.has_world()) return true;
    const int b = _host.block_at(position() + dir * reach + up * 0.3);
    return b != Vox::AIR && b != Vox::WATER;
}

V HostileWalker::_avoid_water(const V& dir, const V& up) const {
    if (glm::dot(dir, dir) < 1e-12 || !_host.has_world()) return dir;
    // Looks 1 m ahead and 0.3 m down, so water lying level with the ground is seen before the
    // walker steps in.
    const auto wet = [&](const V& d) { return _host.block_at(position() + d * 1.0 - up * 0.3) == Vox::WATER; };
    if (!wet(dir)) return dir;
    const V c = glm::cross(up, dir);
    if (glm::length(c) < 1e-9) return V(0.0);
    const V side = glm::normalize(c);
    if (!wet(side)) return side;
    if (!wet(-side)) return -side;
    return V(0.0);
}

V HostileWalker::_avoid_safe_spawn(const V& dir, const V& up) const {
    if (!_host.has_world()) return dir;
    // Pushed in: it walks out whatever it was after.
    if (_host.in_safe_spawn(position())) return _host.out_of_safe_spawn(position(), up);
    if (glm::dot(dir, dir) > 1e-12 && _host.in_safe_spawn(position() + dir * 1.2)) return V(0.0);
    return dir;
}

std::optional<ObjectNet::PlayerBody> HostileWalker::_target() const {
    if (_host.online() && net_id >= 0)
        if (auto body = _host.nearest_body(position())) return body;
    if (const auto hero = _host.hero_position()) return ObjectNet::PlayerBody{*hero, 0};
    return std::nullopt;
}

void HostileWalker::physics_step(double delta) {
    if (_removed || glm::dot(position(), position()) < 1e-4) return;
    if (net_puppet) {
        _net_follow(delta);
        return;
    }
    // Fallen 60 m below the planet's radius, it is given up; the claim is released before the host
    // removes it.
    if (glm::length(position()) < Geom::RADIUS - 60.0) {
        net_release();
        _host.remove_zombie(*this);
        return;
    }
    if (_host.hold_zombie(*this)) return;
    const V u = _up();
    // _rise runs from 1 to 0 in 0.625 s; a burrow ordered meanwhile waits for it to end, since
    // sunk_depth() shows one or the other.
    if (_rise > 0.0) {
        _rise = std::max(0.0, _rise - RISE_RATE * delta);
    } else if (_sinking) {
        _sink += SINK_RATE * delta;
        if (_sink > SINK_DEPTH) {
            net_release();
            _host.remove_zombie(*this);
            return;
        }
    }
    // On the floor just the downward part is cancelled, so the upward speed of a hop survives.
    if (!_body->on_floor()) velocity -= u * gravity * _host.planet_g() * delta;
    else if (const double r = glm::dot(velocity, u); r < 0.0) velocity -= u * r;

    V dir(0.0);
    const auto target = _target();
    if (target && !_sinking && _rise <= 0.0) {
        const V to = target->position - position();
        const V fl = flat(to, u);
        const double fd = glm::length(fl);
        if (fd > 0.01 && fd < SIGHT) {
            dir = fl / fd;
            _turn_toward(dir, delta);
        }
        // The timer runs down while there is a target, and on below zero, so a walker that has
        // waited long enough strikes as soon as it is in reach.
        _attack_timer -= delta;
        const bool safe = _host.in_safe_spawn(target->position);
        if (glm::length(to) < ATTACK_RANGE && _attack_timer <= 0.0 && !safe) {
            _attack_timer = ATTACK_DELAY;
            _clip = _host.uniform() < 0.5 ? "Attack2" : "Attack";
            _anim_lock = ATTACK_CLIP;
            // Another player's client applies its own harm: the blow goes to it through the server.
            if (_host.online() && net_id >= 0 && target->peer != 0)
                _host.attack_player(target->peer, ATTACK_DAMAGE, position());
            else
                _host.hit_hero(int(ATTACK_DAMAGE), position());
            dir = V(0.0);
        }
    }
    _anim_lock = std::max(0.0, _anim_lock - delta);
    if (_anim_lock <= 0.0) _clip = glm::dot(dir, dir) > 0.01 ? "Walk" : "Idle";
    // The zone rule comes last so that its way out overrides a detour round water.
    dir = _avoid_water(dir, u);
    dir = _avoid_safe_spawn(dir, u);
    // Speed along the ground is set afresh here, which is why _knock_and_slide adds the knock
    // again on each step.
    velocity = u * glm::dot(velocity, u) + dir * SPEED;
    _knock_and_slide(dir, u, delta, true);
}

void HostileWalker::_knock_and_slide(const V& dir, const V& u, double delta, bool knock_spares_zone) {
    if (_hurt_left > 0.0) {
        _hurt_left -= delta;
        const double kl = glm::length(_hurt_knock);
        const bool into_zone =
            knock_spares_zone && kl > 1e-9 && _host.in_safe_spawn(position() + _hurt_knock / kl * 1.2);
        // The knock fades in a straight line: 4.5 m/s with 0.11 of its 0.22 s left pushes at 2.25
        // m/s.
        if (!into_zone) velocity += _hurt_knock * std::clamp(_hurt_left / HURT_TIME, 0.0, 1.0);
    }
    // Touching a wall is not enough: it must be walking, with a block ahead. The half-second pause
    // keeps one ledge from adding an impulse on successive steps.
    if (_body->on_floor() && _body->on_wall() && glm::dot(dir, dir) > 0.01 && _step_up_timer <= 0.0 &&
        _blocked_ahead(dir, u)) {
        velocity += u * STEP_UP_IMPULSE;
        _step_up_timer = 0.5;
    }
    _step_up_timer = std::max(0.0, _step_up_timer - delta);
    const V before = position();
    velocity = _body->move_and_slide(velocity, u, delta);
    // Measured from the ground really covered, so a walker pressed against a wall shows no walking
    // speed.
    _walk_speed = glm::length(flat(position() - before, u)) / std::max(delta, 1e-3);
}

int HostileWalker::net_act() const {
    if (_anim_lock > 0.0) return ACT_ATTACK;
    const V v = flat(velocity, _up());
    return glm::dot(v, v) > 0.5 ? ACT_WALK : ACT_IDLE;
}

void HostileWalker::burrow() {
    if (_sinking) return;
    _sinking = true;
}

void HostileWalker::hurt_feedback(const V& from) {
    _host.zombie_hurt_sound(*this);
    // Frees the clip, so a blow cuts an attack's animation short.
    _anim_lock = 0.0;
    if (glm::dot(from, from) < 1e-12) return;
    const V f = flat(position() - from, _up());
    if (glm::length(f) < 1e-6) return;
    _hurt_knock = glm::normalize(f) * HURT_KNOCK;
    _hurt_left = HURT_TIME;
}

void HostileWalker::take_damage(int amount, const V& from) {
    if (_out_of_reach()) return;
    amount = _passed(amount);
    hurt_feedback(from);
    if (_host.online() && net_id >= 0) {
        // The server keeps the hit points and names the killer.
        _host.report_hit(*this, amount, false);
        return;
    }
    health -= amount;
    if (health <= 0) {
        _drop_loot();
        die_and_free();
    }
}

bool HostileWalker::take_shot(double amount, const V& from) {
    // Rounds to the nearest whole point, at least 1: 0.3 gives 1 and 2.5 gives 3.
    const int a = std::max(1, int(amount + 0.5));
    // take_damage applies _passed itself, so the kind's guard is applied once on either path.
    if (!(_host.online() && net_id >= 0)) {
        take_damage(a, from);
        return true;
    }
    if (_out_of_reach()) return true;
    hurt_feedback(from);
    _host.report_hit(*this, _passed(a), true);
    return true;
}

void HostileWalker::_drop_near(ItemId item, int count) {
    if (count < 1) return;
    const V u = _up();
    const V east = glm::normalize(glm::cross(ref_axis(u), u));
    const V north = glm::cross(u, east);
    const double a = _host.uniform() * 2.0 * std::numbers::pi;
    const double d = 0.2 + 0.8 * _host.uniform();
    _host.drop(position() + u * 0.4 + (east * std::cos(a) + north * std::sin(a)) * d, item, count);
}

void HostileWalker::_drop_loot() {
    // One to three fragments: a draw of 0.5 gives 2, and the min keeps a draw of exactly 1.0 from
    // giving 4.
    _drop_near(ItemIds::METAL_FRAGMENT, 1 + std::min(2, int(_host.uniform() * 3.0)));
    for (const auto& [item, count] : carried) _drop_near(item, count);
    carried.clear();
}

void HostileWalker::net_release() {
    if (_host.online() && net_id >= 0) _host.release_claim(*this);
}

void HostileWalker::net_drop_loot() {
    if (_removed) return;
    _drop_loot();
    die_and_free();
}

void HostileWalker::die_and_free() {
    if (_removed) return;
    _body->set_collides(false);
    _host.remove_zombie(*this);
}

void HostileWalker::net_aim(const V& pos, const V& fwd, const V& up, int act) {
    _net_want = pos;
    _net_fwd = fwd;
    _net_up = up;
    _net_act = act;
}

void HostileWalker::_net_follow(double delta) {
    // A zero position means net_aim has given nothing to follow yet.
    if (glm::dot(_net_want, _net_want) <= 0.0) return;
    const V before = position();
    // A 0.02 s step closes a fifth of the gap; the clamp makes a step longer than 0.1 s land on
    // the point instead of beyond it.
    set_position(before + (_net_want - before) * std::clamp(delta * 10.0, 0.0, 1.0));
    const double ul = glm::length(_net_up);
    const V u = ul > 1e-9 ? _net_up / ul : _up();
    const V f = flat(_net_fwd, u);
    if (glm::dot(f, f) > 1e-8) _fwd = glm::normalize(f);
    if (_rise > 0.0) _rise = std::max(0.0, _rise - RISE_RATE * delta);
    _clip = _net_act == ACT_ATTACK ? "Attack" : _net_act == ACT_WALK ? "Walk" : "Idle";
    _anim_lock = _net_act == ACT_ATTACK ? ATTACK_CLIP : 0.0;
    _walk_speed = glm::length(flat(position() - before, u)) / std::max(delta, 1e-3);
}
