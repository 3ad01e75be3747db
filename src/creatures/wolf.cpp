/*
 * Runs a wolf's behaviour and motion on a round planet, where up points from the centre to the
 * wolf. physics_step settles death, network puppets and removal first, then picks anger, growling
 * or _calm, in that order. The choice gives a direction and speed, which are steered round water,
 * turned into velocity and handed to the body. Timed states are entered through enter(), which
 * sets _left. Puppets skip all of this and follow the last net_aim.
 */
#include "creatures/wolf.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "creatures/chicken.h"
#include "planet/geom.h"
#include "planet/vox.h"

namespace {

using V = glm::dvec3;

// Rodrigues' rotation formula; axis must have unit length.
V rotate_about(const V& v, const V& axis, double a) {
    return v * std::cos(a) + glm::cross(axis, v) * std::sin(a) + axis * glm::dot(axis, v) * (1.0 - std::cos(a));
}
// Gives an axis that is not nearly parallel to u, so flattening it or crossing it with u leaves a
// vector long enough to normalize.
V ref_axis(const V& u) { return std::abs(u.y) >= 0.95 ? V(1, 0, 0) : V(0, 1, 0); }
V flat(const V& v, const V& u) { return v - u * glm::dot(v, u); }

}  // namespace

Wolf::Wolf(WolfHost& host, std::unique_ptr<MobBody> body) : _host(host), _body(std::move(body)) {
    _hunger = _range(20.0, 90.0);
    _howl_left = _range(15.0, 60.0);
    // Home is read from the body, so the body must already stand at its spawn point.
    home = position();
    _body->fit_capsule(0.32, 0.95, 0.48);
    init_facing();
    enter(IDLE);
}

V Wolf::_up() const {
    const double l = glm::length(position());
    return l > 1e-9 ? position() / l : V(0, 1, 0);
}

void Wolf::init_facing() {
    const V u = _up();
    _fwd = glm::normalize(flat(ref_axis(u), u));
}

V Wolf::_flat_dir(const V& to) const {
    const V f = flat(to - position(), _up());
    const double l = glm::length(f);
    return l < 0.05 ? V(0.0) : f / l;
}
double Wolf::_flat_dist(const V& to) const { return glm::length(flat(to - position(), _up())); }

// Turns by at most 5 radians a second, so 0.1 in a step of 0.02 s. The old facing is flattened
// first because up changes as the wolf walks round the planet; atan2 then gives the signed angle
// about up, which picks the shorter way.
void Wolf::_face(const V& dir, double delta) {
    const V u = _up();
    V f = flat(_fwd, u);
    if (glm::length(f) < 0.001) {
        init_facing();
        f = _fwd;
    }
    f = glm::normalize(f);
    const V want = flat(dir, u);
    if (glm::length(want) > 0.001) {
        const V w = glm::normalize(want);
        const double ang = std::atan2(glm::dot(glm::cross(f, w), u), glm::dot(f, w));
        f = glm::normalize(rotate_about(f, u, std::clamp(ang, -5.0 * delta, 5.0 * delta)));
    }
    _fwd = f;
}

void Wolf::enter(State s) {
    state = s;
    switch (s) {
    case IDLE: _left = _range(2.0, 5.0); break;
    case WANDER: {
        _left = _range(5.0, 10.0);
        const V hu = glm::normalize(home);
        const V e = glm::normalize(glm::cross(ref_axis(hu), hu));
        // A point 3 to 16 units from home, in the plane that touches the sphere there, so it
        // ignores terrain height; _flat_dist leaves height out when arrival is tested.
        _goal = home + rotate_about(e, hu, _range(0.0, 2.0 * std::numbers::pi)) * _range(3.0, HOME_R);
        break;
    }
    case SIT: _left = _range(5.0, 12.0); break;
    case SLEEP: _left = _range(20.0, 50.0); break;
    case HOWL:
        _left = 3.6;
        _host.voice(*this, WOLF_HOWL);
        // Answering only shortens the other wolves' timers and does not enter HOWL, so one howl
        // cannot recurse through the pack.
        _call_pack();
        break;
    case STALK: _left = 12.0; break;
    case CHASE: _left = 9.0; break;
    case EAT: _left = 8.0; break;
    default: break;
    }
}

void Wolf::_next_calm() {
    if (_host.is_night(_up())) {
        enter(_host.uniform() < 0.25 ? HOWL : SLEEP);
        return;
    }
    const double x = _host.uniform();
    enter(x < 0.55 ? WANDER : x < 0.85 ? SIT : IDLE);
}

// The result ends up in _prey, which does not own it; forget() has to run before that chicken is
// destroyed, since _calm dereferences the pointer.
Chicken* Wolf::_find_prey() const {
    Chicken* best = nullptr;
    double best_d = PREY_SIGHT;
    for (Chicken* c : _host.prey()) {
        if (c->removed() || c->dead() || _host.in_safe_spawn(c->position())) continue;
        const double d = glm::length(c->position() - position());
        if (d < best_d) best_d = d, best = c;
    }
    return best;
}

std::optional<ObjectNet::PlayerBody> Wolf::_player_target() const {
    if (_host.online() && net_id >= 0)
        if (auto body = _host.nearest_body(position())) return body;
    if (const auto hero = _host.hero_position()) return ObjectNet::PlayerBody{*hero, 0};
    return std::nullopt;
}

void Wolf::_call_pack() {
    for (Wolf* w : _host.wolves()) {
        if (w == this || w->removed() || w->net_puppet) continue;
        if (glm::length(w->position() - position()) > 90.0) continue;
        if (_host.uniform() < 0.6) w->answer_howl();
    }
}

// _howl_left runs down just in SLEEP, so an idle or sitting wolf can answer only once it has
// fallen asleep. The expired timer then gives a 45% chance, not a certain howl.
void Wolf::answer_howl() {
    if ((state == SLEEP || state == SIT || state == IDLE || state == WANDER) && _host.is_night(_up()))
        _howl_left = _range(1.0, 3.0);
}

void Wolf::_calm(double delta, V& dir, double& speed) {
    const bool night = _host.is_night(_up());
    switch (state) {
    case GROWL:
    case ANGRY: enter(IDLE); break;
    case IDLE:
    case SIT:
        if (_left <= 0.0) _next_calm();
        break;
    case WANDER:
        dir = _flat_dir(_goal);
        speed = WALK;
        if (_left <= 0.0 || _flat_dist(_goal) < 0.8) enter(IDLE);
        break;
    case SLEEP:
        if (_left <= 0.0) {
            if (night) enter(SLEEP);
            else enter(IDLE);
        }
        _howl_left -= delta;
        if (night && _howl_left <= 0.0) {
            _howl_left = _range(40.0, 120.0);
            if (_host.uniform() < 0.45) enter(HOWL);
        }
        break;
    case HOWL: {
        const V moon = flat(-_host.sun_dir(), _up());
        if (glm::length(moon) > 0.05) _face(moon, delta);
        if (_left <= 0.0) enter(_host.uniform() < 0.6 ? SLEEP : SIT);
        break;
    }
    case STALK:
        if (!_prey || _prey->removed()) {
            _prey = nullptr;
            enter(IDLE);
            break;
        }
        dir = _flat_dir(_prey->position());
        speed = 0.8 * WALK;
        if (_flat_dist(_prey->position()) < PREY_DASH) enter(CHASE);
        else if (_left <= 0.0) enter(IDLE);
        break;
    case CHASE:
        if (!_prey || _prey->removed() || _prey->dead()) {
            _prey = nullptr;
            enter(IDLE);
            break;
        }
        dir = _flat_dir(_prey->position());
        speed = RUN;
        if (glm::length(_prey->position() - position()) < 1.3) {
            _jaw_t = 0.35;
            _prey->take_damage(3, position());
            // _hunger is the seconds left until the wolf may hunt again: a bite buys 120 to 240
            // even if the chicken survives, a failed chase 40 to 80.
            _hunger = _range(120.0, 240.0);
            enter(EAT);
        } else if (_left <= 0.0) {
            _hunger = _range(40.0, 80.0);
            enter(SIT);
        }
        break;
    case EAT:
        if (_left <= 0.0) enter(SIT);
        break;
    default: break;
    }
    // Runs after the switch, so it can replace a state entered in this same step. The hunt starts
    // by day only, and prey is looked for at most about once a second.
    if (!night && _hunger <= 0.0 && (state == IDLE || state == WANDER || state == SIT)) {
        _scan_left -= delta;
        if (_scan_left <= 0.0) {
            _scan_left = 1.0;
            if (Chicken* c = _find_prey()) {
                _prey = c;
                enter(STALK);
            }
        }
    }
}

void Wolf::physics_step(double delta) {
    if (_removed || glm::length(position()) < 0.01) return;
    // Death comes before the puppet and hold checks, so neither can stall the countdown to
    // removal. After remove_wolf nothing of the object is touched, here or further down.
    if (_dead_left >= 0.0) {
        _dead_left -= delta;
        if (_dead_left <= 0.0) _host.remove_wolf(*this);
        return;
    }
    if (net_puppet) {
        _puppet_step(delta);
        return;
    }
    if (glm::length(position()) < Geom::RADIUS - 60.0) {
        net_release();
        _host.remove_wolf(*this);
        return;
    }
    // A held wolf skips the rest of the step, so its timers stop too.
    if (_host.hold_wolf(*this)) return;
    const auto hero = _host.hero_position();
    _far_left -= delta;
    if (_far_left <= 0.0) {
        _far_left = 2.0;
        if (!hero || glm::length(*hero - position()) > FREE_DIST) {
            net_release();
            _host.remove_wolf(*this);
            return;
        }
    }
    const V u = _up();
    if (!_body->on_floor()) velocity -= u * gravity * _host.planet_g() * delta;
    else if (const double r = glm::dot(velocity, u); r < 0.0) velocity -= u * r;
    _left -= delta;
    _hunger -= delta;
    _bite_left = std::max(0.0, _bite_left - delta);
    _angry = std::max(0.0, _angry - delta);
    _jaw_t = std::max(0.0, _jaw_t - delta);

    V dir(0.0);
    double speed = 0.0;
    bool growling = false;
    if (_angry > 0.0) {
        if (state != ANGRY) {
            // Set directly and not through enter(), since anger is timed by _angry and not by
            // _left.
            state = ANGRY;
            _host.voice(*this, WOLF_GROWL);
        }
        if (const auto target = _player_target()) {
            const glm::dvec3 at = target->position;
            const bool safe = _host.in_safe_spawn(at);
            dir = _flat_dir(at);
            speed = 0.9 * RUN;
            if (glm::length(at - position()) < BITE_RANGE && _bite_left <= 0.0 && !safe) {
                _bite_left = BITE_DELAY;
                _jaw_t = 0.35;
                // Another player's client applies its own damage: the bite
                // goes to it through the server.
                if (target->peer != 0) _host.attack_player(target->peer, BITE_DAMAGE, position());
                else _host.hit_hero(int(BITE_DAMAGE), position());
                speed = 0.0;
            }
            if (safe || _flat_dist(at) > 30.0) _angry = 0.0;
        }
    } else if (hero && glm::length(*hero - position()) < GROWL_DIST && state != SLEEP) {
        // Backing away while facing the hero cannot go through dir, which would turn the wolf
        // round. Velocity is set here instead, and the flag keeps it from being overwritten below.
        growling = true;
        if (state != GROWL) _host.voice(*this, WOLF_GROWL);
        state = GROWL;
        const V away = flat(position() - *hero, u);
        if (glm::length(away) > 0.05) {
            _face(-away, delta);
            velocity = u * glm::dot(velocity, u) + glm::normalize(away) * 0.8 * WALK;
        }
    } else {
        _calm(delta, dir, speed);
    }

    if (glm::length(dir) > 1e-9) _face(dir, delta);
    // Probes 1.1 ahead and 0.3 down; if that is water, tries one side, then the other, then stops.
    if (glm::length(dir) > 1e-9 && _host.block_at(position() + dir * 1.1 - u * 0.3) == Vox::WATER) {
        const V side = glm::normalize(glm::cross(u, dir));
        if (_host.block_at(position() + side * 1.1 - u * 0.3) != Vox::WATER) dir = side;
        else if (_host.block_at(position() - side * 1.1 - u * 0.3) != Vox::WATER) dir = -side;
        else dir = V(0.0);
    }
    if (_host.in_safe_spawn(position())) dir = V(0.0);
    else if (glm::length(dir) > 1e-9 && _host.in_safe_spawn(position() + dir * 1.5)) dir = V(0.0);
    if (!growling) velocity = u * glm::dot(velocity, u) + dir * speed;
    if (_hurt_left > 0.0) {
        _hurt_left -= delta;
        // Fades linearly: 5 at first, 2.5 with half the time left. The horizontal velocity was
        // rebuilt just above, so the push does not add up over steps.
        velocity += _hurt_knock * std::clamp(_hurt_left / HURT_TIME, 0.0, 1.0);
    }
    if (_body->on_floor() && _body->on_wall() && glm::dot(dir, dir) > 0.01 && _step_up_timer <= 0.0) {
        const int b = _host.block_at(position() + dir * 0.75 + u * 0.3);
        if (b != Vox::AIR && b != Vox::WATER) {
            _step_up_timer = 0.5;
            // With gravity 22 and a planet_g() of 1 this lifts the wolf about 8.2 * 8.2 / 44 = 1.5
            // units. The timer blocks a second push for half a second.
            velocity += u * STEP_UP_IMPULSE;
        }
    }
    _step_up_timer = std::max(0.0, _step_up_timer - delta);
    const V before = position();
    velocity = _body->move_and_slide(velocity, u, delta);
    // Measured from the real movement, so a wolf held by a wall shows no walking gait.
    _speed_now = glm::length(flat(position() - before, u)) / std::max(delta, 0.001);
}

void Wolf::hurt_feedback(const V& from) {
    _host.voice(*this, WOLF_HURT);
    if (net_puppet) return;
    _angry = ANGRY_TIME;
    if (glm::length(from) > 0.01) {
        const V f = flat(position() - from, _up());
        if (glm::length(f) > 0.01) {
            _hurt_knock = glm::normalize(f) * HURT_KNOCK;
            _hurt_left = HURT_TIME;
        }
    }
}

// With a net id online, the hit is only reported and health stays as it is. Otherwise ten points
// at 3 a hit last four hits: 7, 4, 1, -2.
void Wolf::take_damage(int amount, const V& from) {
    if (_dead_left >= 0.0) return;
    hurt_feedback(from);
    if (_host.online() && net_id >= 0) {
        // The server keeps the hit points and names the killer.
        _host.report_hit(*this, amount, _shot);
        return;
    }
    health -= amount;
    if (health <= 0) {
        _drop_loot();
        die_and_free();
    }
}

void Wolf::_drop_loot() {
    _host.drop(position() + _up() * 0.4, ItemIds::WOLF_PELT, _host.uniform() < 0.35 ? 2 : 1);
}

void Wolf::net_release() {
    if (_host.online() && net_id >= 0) _host.release_claim(*this);
}

void Wolf::net_drop_loot() {
    // Keeps a second call from dropping the loot twice.
    if (_dead_left >= 0.0) return;
    _drop_loot();
    die_and_free();
}

void Wolf::net_aim(const V& pos, const V& fwd, const V& up, int act) {
    _net_want = pos;
    _net_fwd = fwd;
    _net_up = up;
    // Compared with the previous act before that is overwritten, so repeated updates play the
    // sound once.
    if (act != _net_act && act == HOWL) _host.voice(*this, WOLF_HOWL);
    if (act != _net_act && act == GROWL) _host.voice(*this, WOLF_GROWL);
    _net_act = act;
}

void Wolf::_puppet_step(double delta) {
    // A zero vector means no net_aim has come yet.
    if (glm::length(_net_want) <= 0.0) return;
    const V before = position();
    // Closes part of the gap each step: 20% at 0.02 s, all of it from 0.1 s up.
    set_position(before + (_net_want - before) * std::clamp(10.0 * delta, 0.0, 1.0));
    const double ul = glm::length(_net_up);
    const V u = ul > 1e-9 ? _net_up / ul : _up();
    const V f = _net_fwd - u * glm::dot(_net_fwd, u);
    if (glm::dot(f, f) > 1e-6) _fwd = glm::normalize(f);
    if (_net_act >= IDLE && _net_act <= DEAD) state = State(_net_act);
    _speed_now = glm::length(flat(position() - before, u)) / std::max(delta, 0.001);
}

// _dead_left is both countdown and flag: below zero the wolf is alive, and physics_step removes it
// after 3 s. A second call does not restart the count.
void Wolf::die_and_free() {
    net_puppet = false;
    if (_dead_left >= 0.0) return;
    _dead_left = 3.0;
    state = DEAD;
    _body->set_collides(false);
    velocity = V(0.0);
}
