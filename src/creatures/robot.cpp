/*
 * Runs the guard robot as a state machine. physics_step first deals with the dead, with network
 * copies and with robots held in place; for the rest the current state picks a direction and a
 * speed, which then pass through the steering helpers into the velocity. _enter switches state and
 * sets its countdown, while hits, burning and death change the state from outside the step. The
 * owner packs its state and shot count into net_act, and a copy unpacks them in _puppet_step
 * instead of deciding anything itself.
 */
#include "creatures/robot.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "planet/geom.h"

namespace {

using V = glm::dvec3;

// Removes the part of v along u, leaving the part along the ground; u must have unit length.
V flat(const V& v, const V& u) { return v - u * glm::dot(v, u); }
// Callers read a zero result as "no direction", so a tiny vector must not turn into NaN here.
V unit_or_zero(const V& v) {
    const double l = glm::length(v);
    return l > 1e-9 ? v / l : V(0.0);
}

}  // namespace

Robot::Robot(ZombieHost& host, std::unique_ptr<MobBody> body, bool gunner) : HostileWalker(host, std::move(body)), _gunner(gunner) {
    _body->fit_capsule(0.4, 1.9, 0.95);
    health = gunner ? GUNNER_HEALTH : ROBOT_HEALTH;
    // 1 is lying and 0 is standing; the WAKE state lowers it.
    _rise = 1.0;
    state = WAKE;
    _host.robot_sound(position(), RobotSound::WAKE);
}

void Robot::lie_like(const V& torso, const V& head) {
    const V u = _up();
    const V f = flat(torso - head, u);
    // If head and torso coincide or lie one above the other, no ground direction is left and the
    // old facing stays.
    if (glm::length(f) > 1e-6) _fwd = glm::normalize(f);
}

void Robot::stand_up() {
    _rise = 0.0;
    _enter(ADVANCE);
}

V Robot::muzzle_point() const {
    const V u = _up();
    if (_gunner) {
        // The blaster's tip in the raised right hand.
        const V right = unit_or_zero(glm::cross(_fwd, u));
        // Raising the aim from 0 to 1 lifts the tip from 1.25 to 1.40 m and pushes it from 0.30 to
        // 0.65 m ahead.
        return position() + u * (1.25 + 0.15 * _aim) + right * 0.32 + _fwd * (0.3 + 0.35 * _aim);
    }
    return position() + u * 1.25 + _fwd * 0.5;
}

// One metre above the body's position along that body's own up; at the planet's centre the robot's
// up stands in.
V Robot::_chest(const V& body) const {
    const double l = glm::length(body);
    return body + (l > 1e-9 ? body / l : _up()) * 1.0;
}

// The distance runs from the post, not from the robot, so a target 40 m from the post is let go
// even when the robot stands beside it. A true result also means that a target exists, which AIM
// relies on.
bool Robot::_guarded(const std::optional<ObjectNet::PlayerBody>& target) const {
    if (!target) return false;
    if (glm::dot(guard_at, guard_at) > 0.0 && glm::length(target->position - guard_at) > GUARD_R) return false;
    return !_host.in_safe_spawn(target->position);
}

// The ray ends at the chest, so a wall behind the target does not hide it. At zero distance there
// is no direction to divide out, and the target counts as seen.
bool Robot::_sees(const std::optional<ObjectNet::PlayerBody>& target) const {
    if (!target) return false;
    const V eye = position() + _up() * 1.5;
    const V to = _chest(target->position) - eye;
    const double d = glm::length(to);
    return d < 1e-9 || !_host.ray_blocked(eye, to / d, d);
}

// Checked apart from _sees because the muzzle sits lower than the eye: cover can hide the barrel's
// line while the eye looks over it.
bool Robot::_muzzle_clear(const std::optional<ObjectNet::PlayerBody>& target) const {
    if (!target) return true;
    const V m = muzzle_point();
    const V to = _chest(target->position) - m;
    const double d = glm::length(to);
    return d < 1e-9 || !_host.ray_blocked(m, to / d, d);
}

// Goes to DEAD directly, without the sparks, crash sound and collision change of die_and_free.
void Robot::_burn_down(double delta) {
    _burn_t += delta;
    if (_burn_t > BURN_TIME) {
        state = DEAD;
        _dead_t = 0.0;
    }
}

// _st_t counts down in physics_step. States without a time of their own get zero and end by other
// tests, such as distance or the number of punches left.
void Robot::_enter(R s) {
    state = s;
    _st_t = 0.0;
    switch (s) {
    case SCAN:
        _st_t = SCAN_TIME;
        _host.robot_sound(position(), RobotSound::BEEP);
        break;
    case AIM:
        _st_t = AIM_TIME;
        _burst_left = BURST;
        // With no gap to wait for, the first bolt leaves as soon as the aiming time is over; the
        // others follow 0.17 s apart.
        _burst_t = 0.0;
        break;
    case STRAFE:
        // Lasts between 1.8 and 3.2 s, to a side picked at random.
        _st_t = 1.8 + 1.4 * _host.uniform();
        _strafe_dir = _host.uniform() < 0.5 ? -1.0 : 1.0;
        break;
    case WINDUP:
        _st_t = WINDUP_TIME;
        _host.robot_sound(position(), RobotSound::SERVO);
        break;
    case CHARGE: _st_t = CHARGE_TIME; break;
    case STRIKE:
        // The first punch falls on the next step and the second 0.38 s later; after one more gap
        // STRIKE gives way to RECOVER.
        _punches = 2;
        _punch_t = 0.0;
        break;
    case RECOVER: _st_t = RECOVER_TIME; break;
    case STAGGER: _st_t = STAGGER_TIME; break;
    default: break;
    }
}

void Robot::_fire(const ObjectNet::PlayerBody& target) {
    const V chest = _chest(target.position);
    // The scatter grows with distance: up to 0.9 m on each axis at 10 m, 1.4 m at 20 m.
    const double spread = 0.4 + 0.05 * glm::length(chest - position());
    const V jitter(_host.uniform() * 2.0 - 1.0, _host.uniform() * 2.0 - 1.0, _host.uniform() * 2.0 - 1.0);
    _host.launch_bolt(*this, muzzle_point(), chest + jitter * spread, target.peer, false);
    _host.robot_sound(muzzle_point(), RobotSound::BLASTER);
    _strike = 0.35;
    // Sent in net_act; a change in it makes the copies replay a shot.
    ++_shot_seq;
}

void Robot::_punch(const std::optional<ObjectNet::PlayerBody>& target) {
    // Counted before the reach test, so a miss uses up a punch too. The reach of 2.2 m exceeds the
    // 1.8 m that starts the strike, which leaves the target little room to step away.
    _punch_t = PUNCH_GAP;
    _strike = 1.0;
    --_punches;
    if (!target || glm::length(target->position - position()) > PUNCH_REACH || _host.in_safe_spawn(target->position))
        return;
    // Another player's client applies its own harm: the blow goes to it through the server.
    if (_host.online() && net_id >= 0 && target->peer != 0) _host.attack_player(target->peer, PUNCH_DAMAGE, position());
    else _host.hit_hero(int(PUNCH_DAMAGE), position());
    _host.robot_sound(position(), RobotSound::PUNCH);
}

// Works a robot free of a wall: after 0.8 s pressed against one at under 35% of the wanted speed,
// it heads mostly sideways for 1.6 s. At a walk of 1.25 the threshold is about 0.44.
V Robot::_unstick(const V& dir, double speed, double delta) {
    if (glm::dot(dir, dir) < 1e-12 || speed <= 0.0) {
        _stuck = 0.0;
        return dir;
    }
    if (_detour_left > 0.0) {
        _detour_left -= delta;
        return unit_or_zero(dir * 0.25 + _detour_side);
    }
    const V u = _up();
    if (_body->on_wall() && _walk_speed < 0.35 * speed) {
        _stuck += delta;
        if (_stuck > 0.8) {
            _stuck = 0.0;
            _detour_left = 1.6;
            _detour_side = unit_or_zero(glm::cross(u, dir)) * (_host.uniform() < 0.5 ? -1.0 : 1.0);
        }
    } else {
        // Drains instead of resetting, so a moment off the wall does not wipe out the time already
        // counted.
        _stuck = std::max(0.0, _stuck - delta);
    }
    return dir;
}

void Robot::physics_step(double delta) {
    // Near the planet's centre there is no usable up direction, so nothing is stepped.
    if (_removed || glm::dot(position(), position()) < 1e-4) return;
    _t += delta;
    // Both poses fade by 3 a second: a full punch is gone in a third of a second.
    _strike = std::max(0.0, _strike - 3.0 * delta);
    _stagger = std::max(0.0, _stagger - 3.0 * delta);
    if (state == DEAD) {
        _dead_t += delta;
        if (_dead_t > DEAD_TIME) {
            // Only the owner gives up the claim; a copy just disappears.
            if (!net_puppet) net_release();
            _host.remove_zombie(*this);
        }
        return;
    }
    if (net_puppet) {
        // Burning runs on the copy's own clock, and it no longer follows the network while it
        // burns.
        if (state == BURN) {
            _burn_down(delta);
            return;
        }
        _puppet_step(delta);
        return;
    }
    // More than 60 m below the planet's radius it counts as fallen out of the world and is
    // removed.
    if (glm::length(position()) < Geom::RADIUS - 60.0) {
        net_release();
        _host.remove_zombie(*this);
        return;
    }
    // With no player near, its ground stops colliding: held where it stands
    // it keeps its post (else it dropped through and was gone, its wreck
    // unguarded). A burning one still burns out meanwhile.
    if (_host.hold_zombie(*this)) {
        if (state == BURN) _burn_down(delta);
        return;
    }
    const V u = _up();
    // Gravity acts only in the air. On the floor the downward speed is cancelled, or it would
    // linger and drive the body into the ground.
    if (!_body->on_floor()) velocity -= u * gravity * _host.planet_g() * delta;
    else if (const double r = glm::dot(velocity, u); r < 0.0) velocity -= u * r;
    _st_t -= delta;
    _no_melee = std::max(0.0, _no_melee - delta);

    const auto target = _target();
    const V to = target ? flat(target->position - position(), u) : V(0.0);
    // Infinity without a target makes every "near enough" test below fail with no extra check. The
    // distance ignores height, while the punch tests measure the full one.
    const double dist = target ? glm::length(to) : std::numeric_limits<double>::infinity();
    const V to_dir = unit_or_zero(to);
    const bool guarded = _guarded(target);
    // From the third hit the walk drops from 1.25 to 0.875. The way back to the post is not
    // slowed.
    const double limp = _hits_taken >= LIMP_HITS ? LIMP : 1.0;
    V dir(0.0);
    double speed = 0.0;

    switch (state) {
    case WAKE:
        _rise = std::max(0.0, _rise - delta / WAKE_TIME);
        if (_rise <= 0.0) _enter(SCAN);
        break;
    case SCAN:
        if (_st_t <= 0.0) _enter(guarded ? ADVANCE : RETURN);
        break;
    case ADVANCE: {
        dir = to_dir;
        speed = WALK * limp;
        const bool sees = _sees(target);
        // Leaving the guarded circle comes before any attack. A gunner shoots between 4.5 and 20 m
        // and uses its fists closer in, once its melee pause is over; a brawler winds up within 7
        // m if it sees the target.
        if (!guarded) _enter(RETURN);
        else if (_gunner && dist > SHOOT_MIN && dist < SHOOT_MAX && sees) _enter(AIM);
        else if (!_gunner && dist < WINDUP_RANGE && sees) _enter(WINDUP);
        else if (_gunner && dist <= SHOOT_MIN && _no_melee <= 0.0) _enter(WINDUP);
        break;
    }
    case AIM:
        if (glm::dot(to_dir, to_dir) > 0.0) _turn_toward(to_dir, delta);
        _aim = std::min(1.0, _aim + delta / AIM_TIME);
        if (!guarded) {
            _enter(RETURN);
            break;
        }
        if (_st_t <= 0.0) {
            _burst_t -= delta;
            if (_burst_t <= 0.0 && _burst_left > 0) {
                _burst_t = BURST_GAP;
                // A blocked muzzle cancels the rest of the burst; after one more gap the robot
                // strafes to find a better line.
                if (!_muzzle_clear(target)) _burst_left = 0;
                else {
                    --_burst_left;
                    _fire(*target);
                }
            }
            if (_burst_left <= 0 && _burst_t <= 0.0) _enter(STRAFE);
        }
        break;
    case STRAFE: {
        if (glm::dot(to_dir, to_dir) > 0.0) _turn_toward(to_dir, delta);
        // The blaster sinks only to 0.3, staying half raised between bursts.
        _aim = std::max(0.3, _aim - 1.5 * delta);
        if (_body->on_wall()) _strafe_dir = -_strafe_dir;
        const V side = unit_or_zero(glm::cross(u, to_dir)) * _strafe_dir;
        const double w = _no_melee > 0.0 ? 1.8 : 0.8;
        // Keeps the gunner between 7 and 15 m: it closes in beyond that, backs off when nearer,
        // and circles in between. During the melee pause the radial part outweighs the sideways
        // one, so it mostly retreats.
        const V radial = dist > KEEP_FAR ? to_dir : dist < KEEP_NEAR ? -to_dir : V(0.0);
        dir = unit_or_zero(side + radial * w);
        speed = (_no_melee > 0.0 ? BACK_OFF_SPEED : STRAFE_SPEED) * limp;
        if (!guarded) _enter(RETURN);
        else if (dist <= SHOOT_MIN && _no_melee <= 0.0) _enter(WINDUP);
        else if (_st_t <= 0.0) _enter(_sees(target) ? AIM : ADVANCE);
        break;
    }
    // From here to RECOVER nothing tests whether the target is still guarded, so an attack once
    // begun runs its course.
    case WINDUP:
        if (glm::dot(to_dir, to_dir) > 0.0) _turn_toward(to_dir, delta);
        if (_st_t <= 0.0) _enter(CHARGE);
        break;
    case CHARGE:
        if (target) {
            dir = to_dir;
            // 5.8 for 1.2 s covers about 7 m, the range at which a brawler winds up; a limping one
            // manages under 5 m.
            speed = CHARGE_SPEED * limp;
        }
        if (target && glm::length(target->position - position()) < PUNCH_RANGE) _enter(STRIKE);
        else if (_st_t <= 0.0) _enter(RECOVER);
        break;
    case STRIKE:
        if (glm::dot(to_dir, to_dir) > 0.0) _turn_toward(to_dir, delta);
        _punch_t -= delta;
        if (_punch_t <= 0.0) {
            if (_punches > 0) _punch(target);
            else _enter(RECOVER);
        }
        break;
    case RECOVER:
        if (_st_t <= 0.0) {
            if (_gunner) {
                _enter(STRAFE);
                // Must follow _enter, which has just set a random time. The melee pause of 2 s
                // outlasts this strafe, so the gunner does not go straight back to punching.
                _st_t = 1.6;
                _no_melee = NO_MELEE_TIME;
            } else {
                _enter(ADVANCE);
            }
        }
        break;
    case STAGGER:
        if (_st_t <= 0.0) _enter(_after_stagger);
        break;
    case RETURN:
        // Without a post it stands still here until a target it guards comes into sight.
        if (glm::dot(guard_at, guard_at) > 0.0 && glm::length(guard_at - position()) > POST_NEAR) {
            dir = unit_or_zero(flat(guard_at - position(), u));
            speed = RETURN_SPEED;
        }
        if (guarded && _sees(target)) _enter(ADVANCE);
        break;
    case BURN:
        // Weaves from side to side of its facing, one full swing taking about 2.1 s.
        dir = unit_or_zero(_fwd + unit_or_zero(glm::cross(_fwd, u)) * std::sin(3.0 * _t));
        speed = 0.6;
        _burn_down(delta);
        break;
    case DEAD: break;
    }

    dir = _unstick(dir, speed, delta);
    // STRAFE and AIM already face the target, and turning along the motion would undo that. The
    // two avoidance calls come later, so they bend the path but not the facing of this step.
    if (state != STRAFE && state != AIM && glm::dot(dir, dir) > 1e-12) _turn_toward(dir, delta);
    dir = _avoid_water(dir, u);
    dir = _avoid_safe_spawn(dir, u);
    // Keeps the vertical speed, so falling goes on, and replaces the rest outright.
    velocity = u * glm::dot(velocity, u) + dir * speed;
    // A guard's knock is not held back at the safe zone's edge: it keeps
    // out of the zone by its own steering.
    _knock_and_slide(dir, u, delta, false);
}

// The low four bits hold the state, the next eight the shot count modulo 256: AIM (3) after 5
// shots gives 3 + 80 = 83. A state value above 15 would spill into the count.
int Robot::net_act() const { return int(state) | ((_shot_seq & 255) << 4); }

void Robot::net_aim(const V& pos, const V& fwd, const V& up, int act) { HostileWalker::net_aim(pos, fwd, up, act); }

void Robot::_puppet_step(double delta) {
    const V before = position();
    // Seeds the last position on the first step; measured from zero, the speed would show a huge
    // leap.
    if (glm::dot(_puppet_last, _puppet_last) < 1e-9) _puppet_last = before;
    _net_follow(delta);
    const int got = _net_act & 15;
    if (got != WAKE) _rise = 0.0;
    const double moved = glm::length(position() - _puppet_last) / std::max(delta, 1e-3);
    _puppet_last = position();
    // Smooths the measured speed: at 60 steps a second it moves a tenth of the way to the new
    // value each step.
    _puppet_speed += (moved - _puppet_speed) * std::clamp(delta * 6.0, 0.0, 1.0);
    // BURN and DEAD are never taken from the code, and a copy in either is not pulled out of it.
    // The state is set without _enter, so no timers or sounds start.
    if (got >= WAKE && got <= DEAD && got != BURN && got != DEAD && state != BURN && state != DEAD) state = R(got);
    const int seq = (_net_act >> 4) & 255;
    // The first count is only remembered, or shots fired before this copy appeared would be
    // replayed.
    if (_seen_seq < 0) {
        _seen_seq = seq;
        return;
    }
    if (seq == _seen_seq) return;
    _seen_seq = seq;
    if (!_gunner) return;
    // One replayed bolt stands for every shot between two rows.
    const auto body = _host.nearest_body(position());
    const V at = body ? _chest(body->position) : position() + _fwd * 20.0;
    // The bolt is marked harmless, as the owner's bolt is the real one. With no body near it flies
    // towards a point 20 m ahead.
    _host.launch_bolt(*this, muzzle_point(), at, body ? body->peer : 0, true);
    _host.robot_sound(muzzle_point(), RobotSound::BLASTER);
    _strike = 0.35;
}

void Robot::hurt_feedback(const V& from) {
    // A zero `from` means no direction, so there is no knock, but the hit still counts towards the
    // limp.
    if (glm::dot(from, from) > 1e-12) {
        const V f = flat(position() - from, _up());
        if (glm::length(f) > 1e-6) {
            _hurt_knock = glm::normalize(f) * HURT_KNOCK;
            _hurt_left = HURT_TIME;
        }
    }
    ++_hits_taken;
    _host.robot_sound(position(), RobotSound::ZAP);
    _host.sparks(position() + _up() * 1.2, 16, 0.5);
    // A robot that is charging or striking is not staggered, so a hit does not break off its
    // attack. One already staggering does not start over.
    switch (state) {
    case ADVANCE:
    case AIM:
    case STRAFE:
    case WINDUP:
    case RECOVER:
    case RETURN:
    case SCAN:
        _after_stagger = _gunner ? STRAFE : ADVANCE;
        _enter(STAGGER);
        _stagger = 1.0;
        _aim = 0.0;
        break;
    default: break;
    }
}

void Robot::_drop_loot() {
    // Gives 2 to 4 fragments: a draw of 0.1 gives 2, 0.5 gives 3, 0.9 gives 4. The inner min keeps
    // a draw of exactly 1 from making 5.
    _drop_near(ItemIds::METAL_FRAGMENT, 2 + std::min(2, int(_host.uniform() * 3.0)));
    if (_host.uniform() < 0.5) _drop_near(ItemIds::CHIP, 1);
    for (const auto& [item, count] : carried) _drop_near(item, count);
    // Emptied so that a second call cannot drop the same items again.
    carried.clear();
}

void Robot::burn_up() {
    // A second call must not restart the burn clock or bring a dead robot back to burning.
    if (state == BURN || state == DEAD) return;
    state = BURN;
    _burn_t = 0.0;
    _host.robot_sound(position(), RobotSound::ZAP);
}

// Frees nothing itself: the body stops colliding and lies for 6 s until physics_step removes it.
// The first test keeps a repeated call from restarting that time.
void Robot::die_and_free() {
    if (state == DEAD || _removed) return;
    state = DEAD;
    _dead_t = 0.0;
    _body->set_collides(false);
    _host.sparks(position() + _up() * 1.0, 30, 1.0);
    _host.robot_sound(position(), RobotSound::CRASH);
}
