/*
 * Drives the machine through one physics step at a time as a chain of early exits: removal,
 * network puppet, dormant, no hero, hero too far, still unfolding. What passes them all is the
 * hunt, which picks a flat direction, bends it around obstacles, moves the body and chooses the
 * animation clip from the distance really covered. The waiting states still settle under gravity.
 * Waking, by nearness or by a hit, goes through one method, and fold and eyes derive the visible
 * state from the same timers.
 */
#include "creatures/spider_bot.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "planet/vox.h"
#include "world/crash_guards.h"

namespace {

using V = glm::dvec3;
// Takes away the part of v along u, which must be a unit vector: (3, 4, 0) with u = (0, 1, 0)
// leaves (3, 0, 0).
V flat(const V& v, const V& u) { return v - u * glm::dot(v, u); }

}  // namespace

SpiderBot::SpiderBot(ZombieHost& host, std::unique_ptr<MobBody> body) : HostileWalker(host, std::move(body)) {
    // One sphere of 0.6 m over the feet: a capsule as tall as it is wide.
    _body->fit_capsule(0.6, 1.2, 0.6);
    health = SPIDER_HEALTH;
    _rise = 0.0;
}

// Probes 0.95 m ahead at shin and body height; water does not count as an obstacle. Without a
// world the way counts as blocked.
bool SpiderBot::_blocked_ahead(const V& dir, const V& up) const {
    if (!_host.has_world()) return true;
    for (const double h : {0.3, 1.1}) {
        const int b = _host.block_at(position() + dir * 0.95 + up * h);
        if (b != Vox::AIR && b != Vox::WATER) return true;
    }
    return false;
}

// Passes on the vertical speed alone, so a waiting spider still falls and lands but does not slide
// sideways.
void SpiderBot::_settle(const V& radial, double delta) {
    velocity = _body->move_and_slide(radial, _up(), delta);
}

void SpiderBot::_wake() {
    // Each hit calls this too, so the early return keeps the guard claim, the timer and the sound
    // to one waking.
    if (!dormant) return;
    dormant = false;
    _wake_left = WAKE_TIME;
    if (crash_id >= 0) _host.claim_guard(*this, CrashGuards::GUARD_BASE + crash_id, KIND, SPIDER_HEALTH);
    _host.robot_sound(position(), RobotSound::SERVO);
}

void SpiderBot::physics_step(double delta) {
    // Close to the planet's centre the position gives no usable up direction.
    if (_removed || glm::dot(position(), position()) < 1e-4) return;
    _t += delta;
    if (glm::length(position()) < Geom::RADIUS - 60.0) {
        net_release();
        _host.remove_zombie(*this);
        return;
    }
    if (net_puppet) {
        dormant = false;
        _net_follow(delta);
        return;
    }
    const V u = _up();
    // On the floor the downward part is cancelled, or gravity would have piled up speed by the
    // time it walks off an edge.
    if (!_body->on_floor()) velocity -= u * gravity * _host.planet_g() * delta;
    else if (const double r = glm::dot(velocity, u); r < 0.0) velocity -= u * r;
    const V radial = u * glm::dot(velocity, u);
    // It hunts the local hero alone.
    const std::optional<V> target = _host.hero_position();
    if (dormant) {
        _settle(radial, delta);
        if (target && glm::length(*target - position()) < WAKE_RANGE) _wake();
        return;
    }
    if (!target) {
        _settle(radial, delta);
        return;
    }
    // A dormant spider has returned above, so distance removes only one that is awake.
    if (glm::length(*target - position()) > LOSE_RANGE) {
        _host.remove_zombie(*this);
        return;
    }
    if (_wake_left > 0.0) {
        _wake_left -= delta;
        _settle(radial, delta);
        return;
    }
    const V to = *target - position();
    const V fl = flat(to, u);
    const double dist = glm::length(fl);
    const bool safe = _host.in_safe_spawn(*target);
    V dir(0.0);
    // The lower bound avoids dividing by zero when the hero is straight above or below.
    if (dist > 0.01 && dist < SPIDER_SIGHT && !safe) {
        dir = fl / dist;
        _turn_toward(dir, delta);
    }
    _bite_timer -= delta;
    // Reach is measured in 3D, unlike the flat distance used for steering, so a hero high overhead
    // is not bitten.
    if (glm::length(to) < BITE_RANGE && _bite_timer <= 0.0 && !safe) {
        _bite_timer = BITE_DELAY;
        _anim_lock = BITE_CLIP;
        _host.hit_hero(int(BITE_DAMAGE), position());
        dir = V(0.0);
    }
    _anim_lock = std::max(0.0, _anim_lock - delta);
    // STOP_AT is 1.52 m, inside the 1.9 m bite range, so it halts where it can still bite.
    if (glm::length(to) < STOP_AT) dir = V(0.0);
    if (_detour_left > 0.0) {
        _detour_left -= delta;
        const V side = flat(_detour_side, u);
        // Mostly sideways with a quarter of the forward pull: side (1, 0) and dir (0, 1) give
        // about (0.97, 0.24). The side is flattened again because up changes along the globe.
        if (glm::dot(dir, dir) > 1e-12 && glm::length(side) > 1e-9) dir = glm::normalize(glm::normalize(side) + dir * 0.25);
    } else if (glm::dot(dir, dir) > 1e-12 && _body->on_wall() && _walk_speed < 1.0) {
        // Only an unbroken 0.8 s of pushing at a wall starts a detour; any free step resets the
        // count.
        _stuck_left += delta;
        if (_stuck_left > 0.8) {
            _stuck_left = 0.0;
            _detour_left = 1.3;
            _detour_side = glm::normalize(glm::cross(u, dir)) * (_host.uniform() < 0.5 ? -1.0 : 1.0);
        }
    } else {
        _stuck_left = 0.0;
    }
    dir = _avoid_water(dir, u);
    dir = _avoid_safe_spawn(dir, u);
    // This replaces the horizontal velocity, so the knock has to be added afterwards.
    velocity = radial + dir * SPIDER_SPEED;
    if (_hurt_left > 0.0) {
        _hurt_left -= delta;
        velocity += _hurt_knock * std::clamp(_hurt_left / HURT_TIME, 0.0, 1.0);
    }
    if (_body->on_floor() && _body->on_wall() && glm::dot(dir, dir) > 0.01 && _step_up_timer <= 0.0 &&
        _blocked_ahead(dir, u)) {
        velocity += u * STEP_UP;
        _step_up_timer = 0.4;
    }
    _step_up_timer = std::max(0.0, _step_up_timer - delta);
    const V before = position();
    velocity = _body->move_and_slide(velocity, u, delta);
    // Measured from the real displacement, so a spider running against a wall reads as standing.
    _walk_speed = glm::length(flat(position() - before, u)) / std::max(delta, 1e-3);
    _clip = _anim_lock > 0.0 ? "Attack" : _walk_speed > 0.7 ? "Walk" : "Idle";
}

void SpiderBot::hurt_feedback(const V& from) {
    _wake();
    // A zero origin means no known direction: it wakes and sparks but is not pushed.
    if (glm::dot(from, from) > 1e-12) {
        const V f = flat(position() - from, _up());
        if (glm::length(f) > 1e-6) {
            _hurt_knock = glm::normalize(f) * HURT_KNOCK;
            _hurt_left = HURT_TIME;
        }
    }
    _host.robot_sound(position(), RobotSound::ZAP);
    _host.sparks(position() + _up() * 0.7, 18, 0.5);
}

void SpiderBot::_drop_loot() {
    // Gives 3..5 fragments here and 1..3 ingots below.
    _drop_near(ItemIds::METAL_FRAGMENT, 3 + std::min(2, int(_host.uniform() * 3.0)));
    if (_host.uniform() < 0.6) _drop_near(ItemIds::CHIP, 1);
    _drop_near(ItemIds::COPPER_INGOT, 1 + std::min(2, int(_host.uniform() * 3.0)));
    carried.clear();
}

double SpiderBot::fold() const {
    // The wake timer is still zero while dormant, so the crouch needs its own case. Awake, 0.65 s
    // left gives 0.5.
    if (dormant) return 1.0;
    return std::clamp(_wake_left / WAKE_TIME, 0.0, 1.0);
}

double SpiderBot::eyes() const {
    // Swings between 0.04 and 0.20.
    if (dormant) return 0.12 + 0.08 * std::sin(1.5 * _t);
    if (_wake_left > 0.0) return std::fmod(_t * 7.3, 1.0) < 0.75 ? 1.0 : 0.2;
    return 1.0;
}
