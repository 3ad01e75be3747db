#include "creatures/sand_worm.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "planet/vox.h"

namespace {

using V = glm::dvec3;

V flat(const V& v, const V& u) { return v - u * glm::dot(v, u); }
V unit_or_zero(const V& v) {
    const double l = glm::length(v);
    return l > 1e-9 ? v / l : V(0.0);
}
V rotate_about(const V& v, const V& axis, double a) {
    return v * std::cos(a) + glm::cross(axis, v) * std::sin(a) + axis * glm::dot(axis, v) * (1.0 - std::cos(a));
}
bool same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

}  // namespace

SandWorm::SandWorm(ZombieHost& host, std::unique_ptr<MobBody> body) : Zombie(host, std::move(body)) {
    tool_only = true;
    health = HP;
    // The capsule stands on its feet: the worm's height exceeds twice its radius.
    _body->fit_capsule(RADIUS, HEIGHT, HEIGHT * 0.5);
    _rise = 0.0;
    _clip = "Idle";
    _body->set_collides(false);
}

bool SandWorm::_busy() const {
    return _anim_lock > 0.0 && (same(_clip, "Emerge") || same(_clip, "Burrow"));
}

void SandWorm::_play_once(const char* clip, double lock) {
    _clip = clip;
    _anim_lock = lock;
    if (same(clip, "Attack")) _lunge = LUNGE_TIME;
}

void SandWorm::_set_cloak(bool on) {
    _cloaked = on;
    if (!_dead) _body->set_collides(!on);
}

void SandWorm::_surface_up() {
    const V u = _up();
    set_position(position() + u * 0.7);
    velocity = V(0.0);
    _set_cloak(false);
    _play_once("Emerge", EMERGE_LOCK);
    _surface_t = UP_TIME;
    _attack_timer = std::max(_attack_timer, 1.1);
}

void SandWorm::_dig_in() {
    _digging = true;
    _play_once("Burrow", BURROW_LOCK);
}

V SandWorm::_wander(const V& u, double delta) {
    _wander_t -= delta;
    if (_wander_t <= 0.0) {
        _wander_t = 2.5 + 2.5 * _host.uniform();
        if (_host.uniform() < 0.4) {
            _wander_dir = V(0.0);
        } else {
            const V ref = std::abs(glm::dot(u, V(0, 1, 0))) > 0.95 ? V(1, 0, 0) : V(0, 1, 0);
            _wander_dir = rotate_about(glm::normalize(glm::cross(ref, u)), u, _host.uniform() * 2.0 * std::numbers::pi);
        }
    }
    return unit_or_zero(flat(_wander_dir, u));
}

V SandWorm::_home_dir(const V& u) const { return unit_or_zero(flat(home - position(), u)); }

bool SandWorm::_soil_ahead(const V& d, const V& u) const {
    const std::optional<V> top = _host.ground_point(position() + d * 1.2 + u * 3.0);
    if (!top) return true;  // not loaded: no reason to turn
    const int b = _host.block_at(*top - glm::normalize(*top) * 0.5);
    return b == Vox::SAND || b == Vox::DIRT || b == Vox::GRASS;
}

V SandWorm::_keep_to_soil(const V& dir, const V& u) {
    if (_soil_ahead(dir, u)) return dir;
    const V side = unit_or_zero(glm::cross(u, dir));
    for (const V& d : {unit_or_zero(dir * 0.4 + side), unit_or_zero(dir * 0.4 - side), side, -side}) {
        if (glm::dot(d, d) < 0.5 || !_soil_ahead(d, u)) continue;
        _detour_t = 1.0;
        _detour_dir = d;
        return d;
    }
    return V(0.0);
}

void SandWorm::_hold_ground(const V& u) {
    if (_cloaked) {
        // Burrowed it glides along the surface under anything standing on it.
        if (const auto top = _host.ground_point(position() + u * 3.0)) {
            set_position(*top);
            velocity -= u * glm::dot(velocity, u);
        }
        return;
    }
    if (_body->on_floor()) return;
    if (const auto top = _host.ground_point(position() + u * 1.5)) {
        if (glm::length(position()) < glm::length(*top)) {
            set_position(*top);
            if (const double r = glm::dot(velocity, u); r < 0.0) velocity -= u * r;
        }
    }
}

void SandWorm::_animate(double delta) {
    _t += delta;
    if (_dead) {
        _die_t -= delta;
        if (_die_t < 0.0) {
            mark_removed();
            return;
        }
    }
    const bool sinking = _cloaked || _dead || (_anim_lock > 0.0 && same(_clip, "Burrow"));
    const double target = sinking ? 0.0 : 1.0;
    const double rate = target > _emerge ? 2.4 : _dead ? 0.9 : 1.7;
    _emerge = target > _emerge ? std::min(target, _emerge + rate * delta) : std::max(target, _emerge - rate * delta);
    _lunge = std::max(0.0, _lunge - delta);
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
    return (_cloaked && _ground_speed > 1.0) || (_emerge > 0.02 && _emerge < 0.98);
}

void SandWorm::physics_step(double delta) {
    if (removed() || glm::dot(position(), position()) < 1e-4) return;
    _animate(delta);
    if (_dead || removed()) return;
    if (net_puppet) {
        const V before = position();
        _net_follow(delta);
        _ground_speed = glm::length(flat(position() - before, _up())) / std::max(delta, 1e-3);
        _anim_lock = std::max(0.0, _anim_lock - delta);
        return;
    }
    if (glm::length(position()) < Geom::RADIUS - 60.0) {
        net_release();
        _host.remove_zombie(*this);
        return;
    }
    if (_host.hold_zombie(*this)) return;
    const V u = _up();
    if (glm::dot(home, home) < 1e-9) home = position();

    if (!_cloaked && !_body->on_floor()) velocity -= u * gravity * _host.planet_g() * delta;
    else if (const double r = glm::dot(velocity, u); r < 0.0) velocity -= u * r;
    _attack_timer -= delta;
    _anim_lock = std::max(0.0, _anim_lock - delta);
    if (_digging && _anim_lock <= 0.0) {
        _digging = false;
        _set_cloak(true);
        _under_min = UNDER_MIN;
    }
    _under_min = std::max(0.0, _under_min - delta);

    V dir(0.0);
    double speed = WALK;
    const char* move_clip = "Walk";
    if (const auto target = _target()) {
        const V to = target->position - position();
        const V fl = flat(to, u);
        const double dist = glm::length(fl);
        const bool safe = _host.in_safe_spawn(target->position);
        if (dist < SIGHT && dist > 0.01 && !safe) {
            dir = fl / dist;
            if (glm::length(flat(home - position(), u)) > ROAM) {
                dir = _home_dir(u);
            } else if (_cloaked) {
                speed = RUN;
                move_clip = "Run";
                if (_under_min > 0.0) {
                    // Just dug in: it spirals in on the prey.
                    dir = unit_or_zero(glm::cross(u, dir) * 0.8 + dir * 0.4);
                } else if (dist < SURFACE && !_busy()) {
                    _surface_up();
                    velocity += dir * 5.0 + u * 6.5;
                }
            } else if (!_busy() && !_digging) {
                speed = WALK * 0.5;
                _surface_t -= delta;
                if (_surface_t <= 0.0 && _anim_lock <= 0.0) _dig_in();
            }
            _turn_toward(glm::dot(dir, dir) > 1e-12 ? dir : fl, delta);
        } else {
            if (!_cloaked && !_busy() && !_digging) _dig_in();
            dir = _wander(u, delta);
            if (glm::dot(dir, dir) < 1e-12) dir = unit_or_zero(flat(_fwd, u));
            if (glm::length(flat(home - position(), u)) > ROAM) dir = _home_dir(u);
            _turn_toward(dir, delta);
        }
        if (glm::length(to) < REACH + 0.4 && _attack_timer <= 0.0 && !safe && !_busy() && !_digging && !_cloaked) {
            _attack_timer = DELAY;
            _play_once("Attack", ATTACK_LOCK);
            if (_host.online() && net_id >= 0 && target->peer != 0) _host.attack_player(target->peer, BLOW, position());
            else _host.hit_hero(int(BLOW), position());
            dir = V(0.0);
        }
    }
    if (_busy()) dir = V(0.0);
    if (_anim_lock <= 0.0) _clip = glm::dot(dir, dir) > 0.01 ? move_clip : "Idle";
    if (glm::dot(dir, dir) > 1e-12) {
        if (_detour_t > 0.0) {
            _detour_t -= delta;
            dir = unit_or_zero(_detour_dir + dir * 0.35);
        }
        dir = _avoid_water(dir, u);
        dir = _avoid_safe_spawn(dir, u);
        if (glm::dot(dir, dir) > 1e-12) dir = _keep_to_soil(dir, u);
    }
    const V radial = u * glm::dot(velocity, u);
    if (_cloaked || _body->on_floor()) velocity = radial + dir * speed;
    else velocity = radial + flat(velocity, u) + (dir * speed - flat(velocity, u)) * std::clamp(delta * 1.5, 0.0, 1.0);
    if (_hurt_left > 0.0) {
        _hurt_left -= delta;
        velocity += _hurt_knock * std::clamp(_hurt_left / HURT_TIME, 0.0, 1.0);
    }
    const V before = position();
    velocity = _body->move_and_slide(velocity, u, delta);
    _hold_ground(u);
    _ground_speed = glm::length(flat(position() - before, u)) / std::max(delta, 1e-3);
    _walk_speed = _ground_speed;
    if (glm::dot(dir, dir) > 0.01 && _body->on_floor() && _ground_speed < speed * 0.25) {
        _stuck_t += delta;
        if (_stuck_t > 0.5) {
            _stuck_t = 0.0;
            _detour_t = 1.4;
            _detour_dir = unit_or_zero(glm::cross(u, dir)) * (_host.uniform() < 0.5 ? 1.0 : -1.0);
        }
    } else {
        _stuck_t = 0.0;
    }
}

int SandWorm::net_act() const {
    int act = 0;
    if (_anim_lock > 0.0) act = same(_clip, "Burrow") ? ACT_BURROW : same(_clip, "Emerge") ? ACT_EMERGE : ACT_ATTACK;
    else if (const V v = flat(velocity, _up()); glm::dot(v, v) > 30.0) act = ACT_RUN;
    else if (glm::dot(v, v) > 0.5) act = ACT_WALK;
    return act + (_cloaked ? ACT_BURROWED : 0);
}

void SandWorm::net_aim(const V& pos, const V& fwd, const V& up, int act) {
    _set_cloak((act & ACT_BURROWED) != 0);
    const int low = act & 7;
    // A puppet shows the owner's strike as a lunge and its surfacing and digging in.
    if (low != _prev_net_act) {
        if (low == ACT_ATTACK) _play_once("Attack", ATTACK_LOCK);
        else if (low == ACT_BURROW) _play_once("Burrow", BURROW_LOCK);
        else if (low == ACT_EMERGE) _play_once("Emerge", EMERGE_LOCK);
    }
    _prev_net_act = low;
    _net_want = pos;
    _net_fwd = fwd;
    _net_up = up;
    _net_act = low == ACT_ATTACK ? ACT_ATTACK : low == ACT_IDLE ? ACT_IDLE : ACT_WALK;
}

void SandWorm::hurt_feedback(const V& from) {
    if (_cloaked || _dead) return;
    _host.zombie_hurt_sound(*this);
    if (_busy()) return;
    if (_anim_lock <= 0.0) {
        _clip = "Hurt";
        _anim_lock = 0.25;
    }
    if (glm::dot(from, from) < 1e-12) return;
    const V f = flat(position() - from, _up());
    if (glm::length(f) < 1e-6) return;
    _hurt_knock = glm::normalize(f) * KNOCK;
    _hurt_left = HURT_TIME;
}

void SandWorm::take_damage(int amount, const V& from) {
    if (_dead || removed() || _cloaked) return;
    hurt_feedback(from);
    if (_host.online() && net_id >= 0) {
        _host.report_hit(*this, amount, false);
        return;
    }
    health -= amount;
    if (health <= 0) {
        _drop_loot();
        die_and_free();
    }
}

bool SandWorm::take_shot(double amount, const V& from) {
    if (!(_host.online() && net_id >= 0)) {
        take_damage(std::max(1, int(amount + 0.5)), from);
        return true;
    }
    if (_dead || removed() || _cloaked) return true;
    hurt_feedback(from);
    _host.report_hit(*this, std::max(1, int(amount + 0.5)), true);
    return true;
}

void SandWorm::_drop_loot() { _drop_near(ItemIds::WORM_TOOTH, 1 + std::min(2, int(_host.uniform() * 3.0))); }

void SandWorm::die_and_free() {
    if (_dead || removed()) return;
    _dead = true;
    _set_cloak(false);
    _body->set_collides(false);
    velocity = V(0.0);
    _die_t = DIE_TIME;
}
