/*
 * Drives two kinds of alien with one class, the warriors and their chief. The sight hooks change
 * the Step they are handed, setting direction, speed and clip, while physics_step runs the spear's
 * timers ahead of the shared Alien step. A throw takes two stages: _warrior starts the clip and
 * sets _release_in, and a later physics_step lets the spear go. The chief reaches the warriors
 * through the alien list, setting their rage directly.
 */
#include "creatures/kvarra.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace {

using V = glm::dvec3;
namespace T = AlienTuning;

V flat(const V& v, const V& u) { return v - u * glm::dot(v, u); }
V unit_or_zero(const V& v) {
    const double l = glm::length(v);
    return l > 1e-9 ? v / l : V(0.0);
}

}  // namespace

Kvarra::Kvarra(AlienHost& host, std::unique_ptr<MobBody> body, int k) : Alien(host, std::move(body), k) {}

void Kvarra::physics_step(double delta) {
    if (removed()) return;
    if (!net_puppet && !_dead) {
        _throw_cd = std::max(0.0, _throw_cd - delta);
        // Negative means no throw is under way; the spear leaves on the step where the time
        // crosses below zero.
        if (_release_in >= 0.0) {
            _release_in -= delta;
            if (_release_in < 0.0) {
                // The spear flies only from a living thrower at a prey still there.
                const auto prey = _target();
                if (prey && !_host.in_safe_spawn(prey->position)) _ah.throw_spear(*this, prey->position, prey->peer, false);
            }
        }
    }
    Alien::physics_step(delta);
}

void Kvarra::_in_sight(Step& s) {
    if (kind == AlienKind::KVARRA_CHIEF) _chief(s);
    else _warrior(s);
}

void Kvarra::_warrior(Step& s) {
    // The leash outranks fleeing, and fleeing outranks throwing and rage.
    if (_has_village() && glm::length(position() - village) > T::VILLAGE_LEASH) {
        s.dir = unit_or_zero(flat(village - position(), s.u));
        s.speed = spec->run;
        s.move_clip = "Run";
        return;
    }
    if (flee > 0.0) {
        s.dir = -s.dir;
        s.speed = spec->run;
        s.move_clip = "Run";
        return;
    }
    if (s.dist > T::SPEAR_MIN && s.dist < T::SPEAR_MAX && _throw_cd <= 0.0 && !busy() && _anim_lock <= 0.0) {
        _throw_cd = T::SPEAR_EVERY + 1.5 * _host.uniform();
        play("Throw", THROW_LOCK);
        _release_in = THROW_RELEASE;
    }
    // Within 4 m, unless raging, it keeps the direction and speed it was handed.
    if (rage > 0.0 || s.dist > T::KVARRA_KEEP + 3.0) {
        s.speed = spec->run;
        s.move_clip = "Run";
    } else if (s.dist > 4.0) {
        // Circling: in to about 11 m, out again inside it.
        const double f = s.dist > T::KVARRA_KEEP ? 0.3 : -0.2;
        s.dir = unit_or_zero(glm::cross(s.u, s.dir) * _strafe + s.dir * f);
        // The chance scales with the step, so it turns about once in 4 s whatever the step length.
        if (_host.uniform() < s.delta * 0.25) _strafe = -_strafe;
    }
}

void Kvarra::_horn() {
    play("Horn", HORN_LOCK);
    for (Alien* a : _ah.alien_list())
        if (a != this && !a->dead() && a->kind == AlienKind::KVARRA && glm::length(a->position() - position()) < HORN_RANGE) {
            a->rage = RAGE_TIME;
            // _warrior looks at flee before rage, so a fleeing warrior would otherwise run on.
            a->flee = 0.0;
        }
    release_kids(AlienKind::KVARRA, T::CHIEF_MAX_KIDS);
}

void Kvarra::_chief(Step& s) {
    // Going home does not end the step: the cooldowns still run, and the horn or the shield can
    // still start.
    if (glm::length(position() - home) > T::CHIEF_LEASH) _go_home(s);
    _spawn_cd = std::max(0.0, _spawn_cd - s.delta);
    _block_cd = std::max(0.0, _block_cd - s.delta);
    if (_spawn_cd <= 0.0 && s.dist < HORN_NEAR && !busy()) {
        _spawn_cd = T::HORN_EVERY;
        _horn();
    } else if (_block_cd <= 0.0 && s.dist < BLOCK_NEAR && !busy()) {
        _block_cd = T::BLOCK_EVERY;
        _blocking = true;
        play("Block", T::BLOCK_TIME);
    }
}

void Kvarra::_out_of_sight(Step& s) {
    if (kind == AlienKind::KVARRA_CHIEF) {
        Alien::_out_of_sight(s);
        return;
    }
    if (!_has_village()) return;
    if (glm::length(position() - village) > T::VILLAGE_PATROL) s.dir = unit_or_zero(flat(village - position(), s.u));
    else s.dir = _wander(s.u, s.delta);
    if (glm::dot(s.dir, s.dir) > 1e-12) _turn(s.dir, s.delta, 3.0);
}
