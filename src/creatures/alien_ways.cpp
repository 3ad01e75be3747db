// Each alien kind's way of hunting, plugged into the physics step: what it
// does with prey in sight, without it, and its own actions (leap, cloak,
// kids, sleep, hearing, scream, burrowing).
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "creatures/alien.h"
#include "planet/vox.h"

namespace {

using V = glm::dvec3;
namespace T = AlienTuning;

// Removes the part of v along u, leaving the part that lies in the ground plane. This holds only
// when u has unit length.
V flat_of(const V& v, const V& u) { return v - u * glm::dot(v, u); }
// Vectors shorter than 1e-9 give zero instead of a division by almost nothing, so callers can read
// a zero result as "no direction".
V norm_or_zero(const V& v) {
    const double l = glm::length(v);
    return l > 1e-9 ? v / l : V(0.0);
}
// Rodrigues' rotation by a radians; the axis must have unit length or the result is also scaled.
V rotate_about(const V& v, const V& axis, double a) {
    return v * std::cos(a) + glm::cross(axis, v) * std::sin(a) + axis * glm::dot(axis, v) * (1.0 - std::cos(a));
}
// Switches to the X axis when u lies within about 18 degrees of the Y axis, because the cross
// product taken from it in _wander would shrink towards zero there and could not be normalized.
V ref_axis(const V& u) { return std::abs(glm::dot(u, V(0, 1, 0))) > 0.95 ? V(1, 0, 0) : V(0, 1, 0); }

// Zero means the kind has no leash, and _in_sight then never counts it as away.
double leash_of(AlienKind k) {
    switch (k) {
    case AlienKind::BROOD: return T::BROOD_LEASH;
    case AlienKind::GUARDIAN: return T::GUARD_LEASH;
    case AlienKind::HUNTER: return T::HUNTER_LEASH;
    case AlienKind::MATRIARCH: return T::MATRIARCH_LEASH;
    case AlienKind::KVARRA_CHIEF: return T::CHIEF_LEASH;
    case AlienKind::SAND_WORM: return T::WORM_ROAM;
    default: return 0.0;
    }
}

}  // namespace

// The direction stays in the ground plane and is zero when home is straight above or below.
void Alien::_go_home(Step& s) { s.dir = norm_or_zero(flat_of(home - position(), s.u)); }

void Alien::_in_sight(Step& s) {
    // Bosses farther than their leash go home first.
    const double leash = leash_of(kind);
    const bool away = leash > 0.0 && glm::length(position() - home) > leash;
    switch (kind) {
    case AlienKind::CRAWLER:
        // A leap needs firm footing and prey between 2.2 and 6.5 away. It adds only upward speed
        // here; the forward motion comes from the rest of the step.
        if (_body->on_floor() && s.dist > 2.2 && s.dist < 6.5 && _leap_cd <= 0.0) {
            _leap_cd = 2.8;
            velocity += s.u * 5.5;
            play("Attack", 0.5);
        }
        break;
    case AlienKind::LURKER:
        if (s.dist > T::LURK_RANGE && _revealed <= 0.0) {
            _set_cloak(true);
            if (s.dist > T::LURK_RANGE + 6.0) s.dir *= 0.5;
        } else {
            _set_cloak(false);
            _revealed = T::REVEAL_TIME;
            s.speed = spec->run;
            s.move_clip = "Run";
        }
        break;
    case AlienKind::BROOD:
        if (away) _go_home(s);
        // The countdown runs only on steps that reach this case and stops at zero, so a brood that
        // became due while prey was beyond 26 is released as soon as the prey comes closer.
        _spawn_cd = std::max(0.0, _spawn_cd - s.delta);
        if (_spawn_cd <= 0.0 && s.dist < 26.0) {
            _spawn_cd = T::BROOD_SPAWN_EVERY;
            play("Spawn", 1.0);
            release_kids(AlienKind::CRAWLER, T::BROOD_MAX_KIDS);
        }
        break;
    case AlienKind::GUARDIAN:
        if (away) _go_home(s);
        break;
    case AlienKind::PRISONER:
        if (_frenzy > 0.0) s.speed = spec->run;
        break;
    case AlienKind::PALE:
        // This call also updates the speed estimate inside _hears, so it runs on each sighted
        // step, even while the alarm is still on.
        if (_hears(s)) alert = T::PALE_ALERT;
        if (alert > 0.0) {
            s.speed = spec->run;
            s.move_clip = "Run";
        } else {
            s.dir = _wander(s.u, s.delta);
        }
        break;
    case AlienKind::MATRIARCH:
        if (away) _go_home(s);
        _spawn_cd = std::max(0.0, _spawn_cd - s.delta);
        if (_spawn_cd <= 0.0 && s.dist < 30.0 && !busy()) {
            _spawn_cd = T::SCREAM_EVERY;
            _scream();
        }
        break;
    case AlienKind::HUNTER:
        if (away) _go_home(s);
        if (burrowed()) {
            s.speed = spec->run;
            // Until the minimum time below has passed, the cross product turns the heading 90
            // degrees within the ground plane, so the hunter circles its prey instead of closing
            // in and surfacing at once.
            if (_under_min > 0.0) s.dir = norm_or_zero(glm::cross(s.u, s.dir));
            else if (s.dist < T::HUNTER_SURFACE && !busy()) _surface_up();
        } else if (!busy() && !_digging) {
            _surface_t -= s.delta;
            if (_surface_t <= 0.0 && _anim_lock <= 0.0) _dig_in();
        }
        break;
    default:
        // The Kvarra, their chief and the worm hunt in ways of their own.
        break;
    }
}

void Alien::_out_of_sight(Step& s) {
    switch (kind) {
    case AlienKind::BROOD:
    case AlienKind::GUARDIAN:
    case AlienKind::HUNTER:
    case AlienKind::MATRIARCH:
    case AlienKind::KVARRA_CHIEF:
        // The 3.0 margin keeps an alien that is already home from turning back and forth over the
        // exact point. Only the distance along the ground counts.
        if (glm::length(flat_of(home - position(), s.u)) > 3.0) {
            _go_home(s);
            _turn(s.dir, s.delta, 3.0);
        }
        if (is_burrower(kind) && !_cloaked && !_digging && !busy()) _dig_in();
        break;
    case AlienKind::PALE:
        // Prey is tested first because _hears reads its position. Hearing reaches half as far
        // again as sight: a sight of 20 gives 30.
        if (s.prey && !s.prey_safe && _hears(s) && s.dist < 1.5 * spec->sight) {
            alert = T::PALE_ALERT;
            s.dir = norm_or_zero(s.flat);
            s.speed = spec->run;
            s.move_clip = "Run";
        } else {
            s.dir = _wander(s.u, s.delta);
        }
        // A wander pause gives a zero direction, which has no heading to turn to, so the alien
        // keeps facing as it was.
        if (glm::dot(s.dir, s.dir) > 1e-12) _turn(s.dir, s.delta, 3.0);
        break;
    default:
        break;
    }
}

// Leaves `ended` untouched on waking, so the step can go on, and sets it when the sleeper has
// already been moved here. The wake distance is measured from home, not from the body.
void Alien::_sleep_rule(Step& s, bool& ended) {
    const auto target = _target();
    if (target && !_host.in_safe_spawn(target->position) && glm::length(target->position - home) < T::GUARD_WAKE) {
        _awake = true;
        _calm = 0.0;
        play("Wake", 1.5);
        return;
    }
    play("Sleep");
    // Keeps only the vertical part of the velocity, so a sleeper can still settle on the ground
    // but does not slide along it.
    velocity = s.u * glm::dot(velocity, s.u);
    velocity = _body->move_and_slide(velocity, s.u, s.delta);
    _hold_ground(s.u);
    ended = true;
}

// Sends an awake guard back to sleep after more than 8 s in a row with the prey beyond the leash
// plus 4 and the guard within 3 of home. A break in either condition restarts the count; a step
// without prey only halts it.
void Alien::_calm_rule(const Step& s) {
    if (!_awake || !s.prey) return;
    if (glm::length(s.prey_pos - home) > T::GUARD_LEASH + 4.0 && glm::length(position() - home) < 3.0) {
        _calm += s.delta;
        if (_calm > 8.0) {
            _awake = false;
            _calm = 0.0;
            _clip = "";
        }
    } else {
        _calm = 0.0;
    }
}

V Alien::_wander(const V& u, double delta) {
    _wander_t -= delta;
    if (_wander_t <= 0.0) {
        _wander_t = 2.5 + 2.5 * _host.uniform();
        _wander_pause = _host.uniform() < 0.4;
        const V base = glm::normalize(glm::cross(ref_axis(u), u));
        _wander_dir = rotate_about(base, u, _host.uniform() * 2.0 * std::numbers::pi);
    }
    if (_wander_pause) return V(0.0);
    // Flattened again on each call, because the up direction changes as the alien walks over the
    // curved ground while the stored heading lasts 2.5 to 5 s.
    return norm_or_zero(flat_of(_wander_dir, u));
}

bool Alien::_hears(const Step& s) {
    if (_has_last_prey && s.delta > 0.0) {
        // The cap of 30 limits what a sudden jump in position adds. The smoothing then closes part
        // of the gap: with delta 0.05 the gain is 0.2, so an estimate of 0 and a measured 5 give
        // 1.
        const double moved = std::min(glm::length(s.prey_pos - _last_prey) / s.delta, 30.0);
        _prey_speed += (moved - _prey_speed) * std::clamp(s.delta * 4.0, 0.0, 1.0);
    }
    _has_last_prey = true;
    _last_prey = s.prey_pos;
    if (s.dist < T::PALE_SMELL) return true;
    if (_prey_speed > (_ah.prey_quiet(s.peer) ? T::PALE_QUIET : T::PALE_LOUD)) return true;
    return _ah.prey_noise(s.peer) > 0.0;
}

void Alien::_surface_up() {
    set_position(position() + _up() * 0.7);
    velocity = V(0.0);
    _set_cloak(false);
    play("Emerge", 1.0);
    _surface_t = kind == AlienKind::SAND_WORM ? T::WORM_UP_TIME : T::HUNTER_UP_TIME;
    // Raises a shorter attack timer to 1.1 and leaves a longer one alone.
    _attack_timer = std::max(_attack_timer, 1.1);
}

void Alien::_dig_in() {
    _digging = true;
    play("Burrow", 0.9);
}

void Alien::_scream() {
    play("Scream", 1.4);
    // The kids are released after this loop, so the long alert set here goes only to those already
    // on the list and in range.
    for (Alien* a : _ah.alien_list())
        if (a != this && !a->dead() && a->kind == AlienKind::PALE &&
            glm::length(a->position() - position()) < T::SCREAM_RANGE)
            a->alert = 2.5 * T::PALE_ALERT;
    release_kids(AlienKind::PALE, T::MATRIARCH_MAX_KIDS);
}

// Returns dir when the ground ahead suits digging, otherwise the first suitable detour, or zero
// when none is. The slanted tries lie about 68 degrees off a level unit dir, before the full
// sideways ones. A chosen detour is stored with a time of 1.0.
V Alien::_soil_rule(const V& dir, const V& u) {
    const auto good = [&](const V& d) {
        const int b = _ah.top_block_below(position() + d * 1.2 + u * 3.0);
        // An answer of -1 from the probe is accepted like soft ground.
        return b == -1 || b == Vox::SAND || b == Vox::DIRT || b == Vox::GRASS;
    };
    if (good(dir)) return dir;
    const V side = norm_or_zero(glm::cross(u, dir));
    for (const V& d : {norm_or_zero(dir * 0.4 + side), norm_or_zero(dir * 0.4 - side), side, -side})
        if (good(d)) {
            _detour_dir = d;
            _detour_t = 1.0;
            return d;
        }
    return V(0.0);
}
