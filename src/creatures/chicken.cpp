/*
 * Drives one bird as a state machine: each state gives a wanted direction and speed, and
 * physics_step() turns them into a velocity for the MobBody. The step settles removal, puppets and
 * distant birds first, then gravity, the daily routine, the pull of food or fear, the current
 * state and finally the move. _enter() is the way into a state and may overwrite state_timer and
 * target, so callers set their own values after it. The planet's centre is the origin, so up is
 * the normalised position and "flat" means with the up part removed. Puppets make no decisions and
 * follow what net_aim() stored.
 */
#include "creatures/chicken.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "planet/vox.h"

namespace {

using V = glm::dvec3;
constexpr double PI = std::numbers::pi;

V rotate_about(const V& v, const V& axis, double a) {
    // Rodrigues' rotation; axis is a unit vector.
    return v * std::cos(a) + glm::cross(axis, v) * std::sin(a) + axis * glm::dot(axis, v) * (1.0 - std::cos(a));
}

// A vector too short to have a direction gives zero instead of a division by almost nothing, so
// callers must accept a zero result.
V safe_normalize(const V& v) {
    const double l = glm::length(v);
    return l > 1e-12 ? v / l : V(0.0);
}

}  // namespace

// The table is indexed by State, so its order must follow the enum; a state added without a clip
// would get an empty name. The range check matters because puppets pass in an act number received
// through net_aim().
std::string_view Chicken::clip_of(int state) {
    static constexpr std::string_view CLIPS[STATE_COUNT] = {
        "Idle", "Walk", "Run",   "Peck",    "Flap", "Hurt", "Death", "Drink", "Sleep",
        "Crow", "Dust", "Scratch", "Fly", "Run",  "Peck", "Attack", "Sleep"};
    return state >= 0 && state < STATE_COUNT ? CLIPS[state] : "Idle";
}

Chicken::Chicken(ChickenHost& host, std::unique_ptr<MobBody> body) : _host(host), _body(std::move(body)) {
    // A random first delay keeps birds created together from clucking in unison.
    _cluck_left = _range(6.0, 20.0);
}

V Chicken::_up() const { return safe_normalize(position()); }

// Projects a world axis onto the ground plane. Y serves except near the poles, where it is almost
// parallel to up and would leave next to nothing after the projection, so X takes over there.
V Chicken::_initial_facing(const V& up) const {
    const V ref = std::abs(glm::dot(up, V(0, 1, 0))) > 0.95 ? V(1, 0, 0) : V(0, 1, 0);
    return safe_normalize(ref - up * glm::dot(ref, up));
}

// Derives sex and coat from the seed unless variant_set says they were already chosen. Seed 8
// gives a rooster (8 % 4 is 0) with coat 2 (8 / 4 % 3).
void Chicken::_variant() {
    if (mob_seed == 0 && net_id >= 0) mob_seed = net_id;
    if (!variant_set) {
        // The second modulo brings negative seeds into range: -3 % 4 is -3, plus 4 is 1, so the
        // remainder always lies in 0 to 3.
        rooster = !chick && ((mob_seed % 4) + 4) % 4 == 0;
        coat = int((((mob_seed / 4) % 3) + 3) % 3);
    }
    max_health = chick ? 1 : rooster ? 4 : 3;
    health = max_health;
}

// Model and capsule both depend on kind(), so this must run again whenever chick or rooster
// changes, as _grow_up() does.
void Chicken::_rebuild_body() {
    _model.build(kind(), coat, mob_seed);
    const CapsuleFit fit = ChickenModel::capsule_for(kind());
    _body->fit_capsule(fit.radius, fit.height, fit.centre);
}

// The body must already stand at its place, because home and the up direction are read from it.
// _variant() comes before _rebuild_body() since the model needs the final kind.
void Chicken::setup() {
    home = position();
    _fwd = _initial_facing(_up());
    _variant();
    _rebuild_body();
    _enter(IDLE);
}

// Switches state, then runs the entry effects and starts the clip. Entering the current state
// again restarts its timer and repeats its effects, which is how repeated hops and crows work. FLY
// gets no timer here, so _fly_up() and _fly_down() set one straight after.
void Chicken::_enter(State s) {
    state = s;
    switch (s) {
    case IDLE: state_timer = _range(1.0, 3.0); break;
    case WALK:
        state_timer = _range(2.0, 5.0);
        target = _random_point(home, 1.0, wander_radius);
        break;
    case RUN: state_timer = _range(1.5, 3.0); break;
    case PECK: state_timer = _range(1.2, 2.6); break;
    case FLAP:
        state_timer = 0.8;
        // Only the up part of this impulse matters: the step rebuilds the sideways velocity but
        // keeps the vertical one.
        velocity += _up() * hop_impulse;
        break;
    case HURT: state_timer = 0.4; break;
    case DEAD: _die(); break;
    case DRINK: state_timer = _range(4.0, 6.5); break;
    case SLEEP: state_timer = 5.0; break;
    case CROW:
        state_timer = 2.0;
        _crow();
        break;
    case DUST: state_timer = _range(5.0, 8.0); break;
    case SCRATCH: state_timer = _range(1.5, 3.0); break;
    case FLY: break;
    case CHASE: state_timer = _range(3.0, 5.0); break;
    case EAT_WORM:
        state_timer = 1.4;
        _cluck();
        break;
    case ATTACK: state_timer = 10.0; break;
    case LAY: state_timer = 4.0; break;
    default: break;
    }
    _play(clip_of(s));
}

void Chicken::_cluck() {
    if (state != SLEEP && state != DEAD) _host.voice(*this, ChickenVoice::CLUCK);
}
void Chicken::_crow() { _host.voice(*this, ChickenVoice::CROW); }

// --- geometry helpers --------------------------------------------------------

V Chicken::_flat(const V& to) const {
    const V up = _up();
    const V off = to - position();
    return off - up * glm::dot(off, up);
}
double Chicken::_flat_dist(const V& to) const { return glm::length(_flat(to)); }
// Within 0.05 of the goal the direction becomes zero, so a bird on its target stands still instead
// of jittering around it.
V Chicken::_flat_dir(const V& to) const {
    const V f = _flat(to);
    const double l = glm::length(f);
    return l < 0.05 ? V(0.0) : f / l;
}

// Picks a point in a ring between r0 and r1 around centre, on the plane that touches the sphere
// there. A centre less than 1 from the planet's origin counts as unset, and the bird's own
// position is used.
V Chicken::_random_point(const V& centre, double r0, double r1) {
    const V c = glm::length(centre) < 1.0 ? position() : centre;
    const V up = safe_normalize(c);
    const V ref = std::abs(up.y) >= 0.95 ? V(1, 0, 0) : V(0, 1, 0);
    V e = safe_normalize(glm::cross(ref, up));
    e = rotate_about(e, up, _range(0.0, 2.0 * PI));
    return c + e * _range(r0, r1);
}

// Turns the facing about up by at most turn_speed * delta. At 7 rad/s and a 1/60 s step that is
// about 0.117 rad, or 6.7 degrees. The facing is flattened first because up changes as the bird
// moves round the planet.
void Chicken::_turn_towards(const V& dir, double delta) {
    const V up = _up();
    V f = _fwd - up * glm::dot(_fwd, up);
    f = glm::length(f) < 1e-6 ? _initial_facing(up) : glm::normalize(f);
    V want = dir - up * glm::dot(dir, up);
    // A wanted direction with no flat part gives no angle to turn by, so only the flattened facing
    // is kept.
    if (glm::length(want) < 1e-9) {
        _fwd = f;
        return;
    }
    want = glm::normalize(want);
    // atan2 of the cross and dot products gives a signed angle, so the bird takes the shorter way
    // round.
    const double ang = std::atan2(glm::dot(glm::cross(f, want), up), glm::dot(f, want));
    const double lim = turn_speed * delta;
    _fwd = safe_normalize(rotate_about(f, up, std::clamp(ang, -lim, lim)));
}

// Looks for water 0.9 ahead and 0.3 below the feet. If it is there, tries the left side, then the
// right, and returns zero to stop the bird when all three are wet.
V Chicken::_avoid_water(const V& d) const {
    if (glm::length(d) < 1e-9) return d;
    const V up = _up();
    const V p = position();
    auto wet = [&](const V& dir) { return _host.block_at(p + dir * 0.9 - up * 0.3) == Vox::WATER; };
    if (!wet(d)) return d;
    const V left = glm::cross(up, d);
    if (!wet(left)) return left;
    if (!wet(-left)) return -left;
    return V(0.0);
}

// The second probe sits 1.25 above the feet, so an obstacle one block high still counts as
// passable, since the step can hop it, while a taller one blocks the way.
bool Chicken::_way_clear(const V& dir) const {
    const V up = _up();
    const V p = position();
    return _host.block_at(p + dir * 0.9 - up * 0.3) != Vox::WATER && _host.block_at(p + dir * 0.7 + up * 1.25) == Vox::AIR;
}

// Returns a point to run to, away from the threat. It combines a short sideways dodge when the
// threat is close, a weaving run otherwise, and a detour when the way is blocked. It advances its
// own timers, so it should be called once per step.
V Chicken::_escape_target(const V& from, double delta) {
    _zig += delta;
    _dodge_cd = std::max(0.0, _dodge_cd - delta);
    _dodge_left = std::max(0.0, _dodge_left - delta);
    const V up = _up();
    const V p = position();
    V away = p - from;
    away -= up * glm::dot(away, up);
    double dist = glm::length(away);
    // Standing right on the threat leaves no direction away from it, so the bird runs where it
    // faces.
    if (dist < 0.01) away = _fwd;
    away = safe_normalize(away);
    const V side = safe_normalize(glm::cross(up, away));
    // A dodge under way holds its direction until DODGE_TIME runs out, without choosing again.
    if (_dodge_left > 0.0) return p + _dodge_dir * wander_radius;
    if (dist < DODGE_DIST && _dodge_cd <= 0.0) {
        _dodge_cd = DODGE_COOLDOWN;
        _dodge_left = DODGE_TIME;
        const double sign = _rand() < 0.5 ? -1.0 : 1.0;
        _dodge_dir = safe_normalize(side * sign + away * 0.35);
        if (_body->on_floor()) velocity += up * hop_impulse;
        return p + _dodge_dir * wander_radius;
    }
    // The weave is stronger when the threat is near: at distance 4 the factor is 1.6 / 4 = 0.4, at
    // 2 it is capped at 0.7, and far off it never falls below 0.15.
    const double sway = std::sin(_zig * 3.4) * std::clamp(1.6 / std::max(dist, 0.8), 0.15, 0.7);
    V want = safe_normalize(away + side * sway);
    if (!_way_clear(want)) {
        // Turns are measured from straight away, and the clear one that ends farthest from the
        // threat after 2 units wins. If none is clear the blocked direction stays, and the step's
        // own water check still applies.
        static constexpr double TURNS[8] = {35, -35, 70, -70, 110, -110, 150, -150};
        double best = -1.0;
        for (double deg : TURNS) {
            const V cand = rotate_about(away, up, deg * PI / 180.0);
            if (!_way_clear(cand)) continue;
            const double far = glm::length(p + cand * 2.0 - from);
            if (far > best) best = far, want = cand;
        }
    }
    return p + want * wander_radius * 1.5;
}

// --- choices ----------------------------------------------------------------

void Chicken::_walk_then(const V& goal, int then, double limit) {
    // _enter(WALK) picks a random target and timer, so goal and limit must be written after it.
    _enter(WALK);
    target = goal;
    _then_after_walk = then;
    state_timer = limit;
}

// Runs both when the goal is reached and when the walk's time is up, so drinking and flying up
// check the distance again before they start.
void Chicken::_arrive() {
    // The follow-up is taken and cleared first, so that it cannot fire again after a later walk.
    const int then = _then_after_walk;
    _then_after_walk = -1;
    if (_eat_after_walk) {
        _eat_after_walk = false;
        _enter(EAT_WORM);
        return;
    }
    if (then == DRINK) {
        _enter(_flat_dist(target) <= 1.0 ? DRINK : IDLE);
    } else if (then == FLY) {
        // At night a bird that missed its take-off point sleeps on the ground instead of searching
        // again.
        if (_fly_plan && _flat_dist(target) <= 1.2) _fly_up();
        else _enter(_host.is_night(_up()) ? SLEEP : IDLE);
    } else {
        _enter(IDLE);
    }
}

// Chicks attach to the nearest hen and hens to the nearest rooster within 30, by moving home to
// the leader. The smaller wander_radius keeps them close and also shortens their escape runs,
// which are scaled by it.
void Chicken::_follow_flock() {
    if (is_kind_rooster()) return;
    const Chicken* leader = nullptr;
    double best = 30.0;
    for (const Chicken* c : _host.chickens()) {
        if (c == this || c->removed() || c->dead()) continue;
        const bool fits = chick ? c->is_hen() : c->rooster;
        if (!fits) continue;
        const double d = glm::length(c->position() - position());
        if (d < best) best = d, leader = c;
    }
    if (!leader) return;
    home = leader->position();
    wander_radius = chick ? 1.5 : 4.0;
}

Chicken* Chicken::_nearest_other(double radius, bool hens_only) const {
    Chicken* found = nullptr;
    double best = radius;
    for (Chicken* c : _host.chickens()) {
        if (c == this || c->removed() || c->chick || c->dead() || c->state == SLEEP || c->state == FLY) continue;
        if (hens_only && c->rooster) continue;
        const double d = glm::length(c->position() - position());
        if (d < best) best = d, found = c;
    }
    return found;
}

// Chooses the next activity when IDLE runs out. Roosting and night come first, then thirst, then
// chance.
void Chicken::_choose() {
    if (_roosting) {
        _enter(IDLE);
        return;
    }
    if (_host.is_night(_up())) {
        _go_to_bed();
        return;
    }
    _follow_flock();
    if (chick) {
        const double r = _rand();
        if (r < 0.4) {
            _enter(WALK);
            state_timer = 2.0;
        } else {
            _enter(r < 0.7 ? PECK : IDLE);
        }
        return;
    }
    // The limit is drawn anew at each choice, so drinking grows likelier with time: at a thirst of
    // 170 the chance is half, and above 220 it is certain to look for water.
    if (_thirst > _range(120.0, 220.0)) {
        if (const auto w = find_water(9)) {
            _drink_dir = w->dir;
            _walk_then(w->stand, DRINK, 10.0);
            return;
        }
        // With no water in reach, going back to 60 puts off the next costly search by at least 60
        // seconds.
        _thirst = 60.0;
    }
    // The bounds are cumulative, so each share is the difference from the one before: 24% peck,
    // 14% scratch, 28% walk, 7% chase game, 6% dust, 5% hops, 3% roost, and the remaining 13%
    // idle.
    const double r = _rand();
    if (r < 0.24) _enter(PECK);
    else if (r < 0.38) _enter(SCRATCH);
    else if (r < 0.66) _enter(WALK);
    else if (r < 0.73) {
        if (Chicken* other = _nearest_other(6.0, false)) {
            // The other bird becomes the chaser and this one runs. The answer is ignored, so this
            // bird runs even if the other refuses.
            other->play_chase(this);
            _enter(RUN);
            target = _random_point(position(), 3.0, 5.0);
            state_timer = _range(3.0, 4.5);
        } else {
            _enter(IDLE);
        }
    } else if (r < 0.79) _enter(DUST);
    else if (r < 0.84) {
        // The first hop starts here and the counter holds the extra ones, so a value of 2 gives
        // three hops.
        _hops_left = _int_range(1, 3);
        _enter(FLAP);
    } else if (r < 0.87) {
        if (const auto plan = find_roost(8)) {
            _fly_plan = plan;
            _walk_then(plan->stand, FLY, 10.0);
        } else {
            _enter(IDLE);
        }
    } else _enter(IDLE);
}

// An adult has an 18% chance of a find. A rooster calls a hen to it; a hen eats it herself, or
// half the time, with another hen near, runs off with that hen chasing her.
void Chicken::_after_forage() {
    if (!chick && _rand() < 0.18) {
        if (rooster) {
            _cluck();
            if (Chicken* hen = _nearest_other(10.0, true)) hen->come_eat(position());
            _enter(IDLE);
        } else {
            _enter(EAT_WORM);
            if (Chicken* hen = _nearest_other(5.0, true); hen && _rand() < 0.5) {
                hen->play_chase(this);
                _enter(RUN);
                target = _random_point(position(), 3.0, 5.0);
                state_timer = 2.5;
            }
        }
        return;
    }
    _enter(IDLE);
}

// Sleeping, flying, fleeing and dead birds ignore the call, and so do puppets, whose actions come
// from the network. The flag makes _arrive() end in EAT_WORM.
void Chicken::come_eat(const V& at) {
    if (state == DEAD || state == FLY || state == SLEEP || state == RUN || net_puppet) return;
    _eat_after_walk = true;
    _walk_then(at, -1, 6.0);
}

bool Chicken::play_chase(Chicken* who) {
    if (state == DEAD || state == FLY || state == SLEEP || state == HURT || net_puppet || chick) return false;
    _mate = who;
    _enter(CHASE);
    return true;
}

// _mate is a plain pointer that the chase dereferences, so this must be called before the other
// bird is destroyed.
void Chicken::forget(const Chicken* other) {
    if (_mate == other) _mate = nullptr;
}

// Food beats fear: the panic is cleared, and a roosting bird, asleep or not, flies down first
// because the feed override leaves SLEEP and FLY alone.
void Chicken::call_to_feed(const V& pos) {
    if (state == DEAD) return;
    feed_at = pos;
    _feed_left = FEED_TIME;
    _panic = 0.0;
    if (_roosting) _fly_down();
}

void Chicken::rest(bool on) {
    if (on == _resting) return;
    _resting = on;
    if (on) {
        const V up = _up();
        V f = _fwd - up * glm::dot(_fwd, up);
        _fwd = glm::length(f) < 1e-6 ? _initial_facing(up) : glm::normalize(f);
        _play("Sleep");
        // One pose call with a whole second as its step, and no speed, puts the model into the
        // sleeping pose at once.
        _model.pose(_anim, _t, 0.0, 1.0, mob_seed);
    } else {
        _play(clip_of(state));
    }
}

// --- the physics step -------------------------------------------------------

void Chicken::_animate(double delta) {
    _model.pose(_anim, _t, _speed_now, delta, mob_seed);
    _model.worm_visible = state == EAT_WORM && !net_puppet;
}

// One step of the bird. The early returns are ordered: a bird that fell too deep is released and
// removed even if it is a puppet or not yet set up, and puppets leave before any physics or
// choice.
void Chicken::physics_step(double delta) {
    if (_removed) return;
    const V p0 = position();
    if (glm::length(p0) < 1e-6) return;
    if (glm::length(p0) < FALL_OUT_RADIUS) {
        net_release();
        _host.remove_chicken(*this);
        return;
    }
    if (net_puppet) {
        _puppet_step(delta);
        return;
    }
    if (!_model.built()) return;
    if (state != DEAD && _host.hold_mob(*this)) return;
    bool far = false;
    // Beyond LOD_DIST time is saved up and spent in one larger step. At 60 steps a second, 0.066
    // is reached on the fourth call (4 / 60 = 0.0667), so a distant bird runs about 15 times a
    // second with no time lost.
    if (const auto hero = _hero(); hero && glm::length(*hero - p0) > LOD_DIST) {
        far = true;
        _lod_sum += delta;
        if (_lod_sum < LOD_STEP) return;
        delta = _lod_sum;
        _lod_sum = 0.0;
    }
    _t += delta;
    const V u = _up();
    // Flight sets its whole velocity itself, so gravity is left out. On the floor only the
    // downward part is removed, which lets a fresh hop impulse through.
    if (state != FLY) {
        if (!_body->on_floor()) velocity -= u * gravity * _host.planet_g() * delta;
        else if (const double r = glm::dot(velocity, u); r < 0.0) velocity -= u * r;
    }
    // A dead body only slides to a stop, losing 6 units of speed per second, and is removed when
    // _free_left runs out. This comes before timers and choices, so nothing can bring it into
    // another state.
    if (state == DEAD) {
        const V radial = u * glm::dot(velocity, u);
        const V tang = velocity - radial;
        const double l = glm::length(tang);
        const double cut = std::min(l, 6.0 * delta);
        velocity = radial + (l > 1e-9 ? tang * ((l - cut) / l) : V(0.0));
        velocity = _body->move_and_slide(velocity, u, delta);
        _model.pose("Death", _t, 0.0, delta, mob_seed);
        _free_left -= delta;
        if (_free_left <= 0.0) _host.remove_chicken(*this);
        return;
    }
    state_timer -= delta;
    const std::optional<V> hero = _hero();
    if (chick) {
        age += delta;
        if (age >= GROW_TIME) _grow_up();
    }
    _daily(delta);

    // Overrides.
    if (_feed_left > 0.0 && state != HURT && state != FLY && state != SLEEP) {
        _feed_left -= delta;
        if (_flat_dist(feed_at) > 0.6) {
            if (state != WALK) _enter(WALK);
            target = feed_at;
            // Renewing the timer every step keeps the walk from timing out before the feed is
            // reached.
            state_timer = 1.0;
        } else if (state != PECK) {
            _enter(PECK);
            state_timer = 1.2;
        }
    } else if (_panic > 0.0 && state != ATTACK && state != FLY) {
        _panic -= delta;
        if (state != RUN && state != HURT) {
            _enter(RUN);
            // The run lasts at least a second, even when the panic is almost over.
            state_timer = std::max(_panic, 1.0);
        }
        if (hero && state == RUN) target = _escape_target(*hero, delta);
    } else if (hero && !rooster && state != HURT && state != FLAP && state != FLY && state != SLEEP) {
        if (_flat_dist(*hero) < flee_radius) {
            if (state != RUN) _enter(RUN);
            target = _escape_target(*hero, delta);
        }
    }

    // States fill in d, a flat direction, and s, a speed; the code after the switch turns them
    // into velocity.
    V d(0.0);
    double s = 0.0;
    switch (state) {
    case IDLE:
        if (state_timer <= 0.0) _choose();
        break;
    case WALK:
        d = _flat_dir(target);
        s = walk_speed * (chick ? 1.4 : 1.0);
        if (state_timer <= 0.0 || _flat_dist(target) < 0.3) _arrive();
        break;
    case RUN:
        d = _flat_dir(target);
        s = run_speed * (_panic > 0.0 ? 3.5 : 2.2);
        // Panic keeps the run going past its timer, and the speed drops from 9.1 to 5.72 once it
        // ends.
        if (state_timer <= 0.0 && _panic <= 0.0) _enter(IDLE);
        break;
    case PECK:
    case SCRATCH:
        if (state_timer <= 0.0) _after_forage();
        break;
    case FLAP:
        d = _fwd;
        s = walk_speed * 1.2;
        if (state_timer <= 0.0) {
            if (_hops_left > 0 && _body->on_floor()) {
                --_hops_left;
                _enter(FLAP);
            } else {
                _enter(IDLE);
            }
        }
        break;
    case HURT:
        if (state_timer <= 0.0) _enter(IDLE);
        break;
    case DRINK:
        _turn_towards(_drink_dir, delta);
        if (state_timer <= 0.0) {
            _thirst = 0.0;
            _enter(IDLE);
        }
        break;
    case SLEEP:
        // Sleep has no end of its own; _daily() wakes the bird.
        if (state_timer <= 0.0) state_timer = 5.0;
        break;
    case CROW:
        if (state_timer <= 0.0) {
            // The crow that is ending is counted here, so _crows_left = 3 gives three crows with
            // 2.6 to 3.4 seconds between their starts.
            --_crows_left;
            if (_crows_left > 0) {
                _enter(CROW);
                state_timer = 2.0 + _range(0.6, 1.4);
            } else {
                _enter(IDLE);
            }
        }
        break;
    case DUST:
        _puff_left -= delta;
        if (_puff_left <= 0.0) _puff_left = 0.3;  // the dust puff is drawn by the presentation
        if (state_timer <= 0.0) _enter(IDLE);
        break;
    case CHASE:
        // A mate that died or was removed ends the game before its position is read.
        if (!_mate || _mate->removed() || _mate->dead()) {
            _mate = nullptr;
            _enter(IDLE);
        } else if (state_timer <= 0.0) {
            _mate = nullptr;
            _enter(IDLE);
        } else if (_flat_dist(_mate->position()) > 0.35) {
            d = _flat_dir(_mate->position());
            s = run_speed * 1.6;
        }
        break;
    case EAT_WORM:
        if (state_timer <= 0.0) _enter(IDLE);
        break;
    case ATTACK: _attack(delta, d, s); break;
    case LAY:
        if (state_timer <= 0.0) {
            _lay_egg();
            _enter(IDLE);
        }
        break;
    case FLY: _flight(delta, d, s); break;
    default: break;
    }

    if (state != FLY) {
        d = _avoid_water(d);
        if (glm::length(d) > 1e-9) _turn_towards(d, delta);
        // The sideways velocity is rebuilt from d and s each step, while the vertical part carries
        // over so that hops and falls go on.
        velocity = u * glm::dot(velocity, u) + d * s;
        if (_hurt_left > 0.0) {
            _hurt_left -= delta;
            // Because of that rebuild the knock has to be added again every step. It fades evenly:
            // with half of HURT_TIME left, a force of 6.5 pushes at 3.25.
            velocity += _hurt_knock * std::clamp(_hurt_left / HURT_TIME, 0.0, 1.0);
        }
        // A walking bird stopped by a wall hops if there is a solid block in front of its feet.
        // The 0.45 s pause stops the impulse from being added again on the next steps.
        if (_body->on_floor() && _body->on_wall() && glm::dot(d, d) > 0.01 && _step_up_left <= 0.0) {
            const int b = _host.block_at(position() + d * 0.55 + u * 0.25);
            if (b != Vox::AIR && b != Vox::WATER) {
                _step_up_left = 0.45;
                velocity += u * STEP_UP_IMPULSE;
            }
        }
        _step_up_left = std::max(0.0, _step_up_left - delta);
    }

    _cluck_left -= delta;
    if (_cluck_left <= 0.0) {
        _cluck_left = _range(8.0, 22.0);
        _cluck();
    }

    const V before = position();
    velocity = _body->move_and_slide(velocity, u, delta);
    V moved = position() - before;
    moved -= u * glm::dot(moved, u);
    // Speed is taken from the distance really covered, so a bird pushing against a wall shows
    // almost none; _attack() relies on this.
    _speed_now = glm::length(moved) / std::max(delta, 0.001);
    if (!far) _animate(delta);
}

// --- the day ----------------------------------------------------------------

void Chicken::_daily(double delta) {
    _thirst += delta;
    const bool night = _host.is_night(_up());
    if (night && !_was_night) {
        _was_night = true;
        _go_to_bed();
    } else if (!night && _was_night) {
        _was_night = false;
        if (is_kind_rooster()) {
            _crows_left = _int_range(2, 3);
            _enter(CROW);
        }
        // The random delay makes the flock wake one by one; it counts down only while the bird is
        // asleep by day.
        _wake_delay = rooster ? 7.0 : _range(2.0, 8.0);
    }
    if (!night && state == SLEEP) {
        _wake_delay -= delta;
        if (_wake_delay <= 0.0) {
            if (_roosting) _fly_down();
            else _enter(IDLE);
        }
    }
    // Sends back to bed a bird that was disturbed at night, once food and panic are over.
    if (night && state == IDLE && _feed_left <= 0.0 && _panic <= 0.0) _go_to_bed();
    if (!night && _roosting && state == IDLE) {
        _sit_left -= delta;
        if (_sit_left <= 0.0) _fly_down();
    }
    if (is_hen() && !night && !_roosting && (state == IDLE || state == PECK || state == WALK)) {
        const int64_t today = _host.day_number();
        // The chance scales with the step length, so the rate does not depend on the step rate:
        // 1/60 s gives 1 in 5400 per step, or about 90 seconds on average.
        if (_last_egg_day != today && _rand() < delta / 90.0) {
            // The day is used up before the egg count is checked, so a crowded spot means no egg
            // from this hen until the next day.
            _last_egg_day = today;
            if (_host.eggs_within(position(), 6.0) < 4) _enter(LAY);
        }
    }
}

// An adult looks for a roost within 10 and walks to its take-off point. Chicks, and adults that
// find none, sleep where they are.
void Chicken::_go_to_bed() {
    if (state == FLY || state == SLEEP) return;
    if (_roosting) {
        _enter(SLEEP);
        return;
    }
    if (!chick) {
        if (const auto plan = find_roost(10)) {
            _fly_plan = plan;
            _walk_then(plan->stand, FLY, 12.0);
            return;
        }
    }
    _enter(SLEEP);
}

void Chicken::_lay_egg() {
    _host.drop(position() + _up() * 0.1, ItemIds::EGG, 1, true);
    _cluck();
}

// _fly_plan must hold a value here; _arrive() checks it before calling.
void Chicken::_fly_up() {
    _fly_to = _fly_plan->land;
    _fly_phase = 0;
    _enter(FLY);
    state_timer = 8.0;
    _cluck();
}

// Tries eight directions, 45 degrees apart and starting with the facing, for open air beside the
// perch, and keeps the facing if none is free. Phase 3 skips the climb that _fly_up() starts with.
void Chicken::_fly_down() {
    _roosting = false;
    const V up = _up();
    V dir = _fwd;
    for (int k = 0; k < 8; ++k) {
        const V cand = rotate_about(_fwd, up, k * PI / 4.0);
        if (_host.block_at(position() + cand * 1.1 + up * 0.3) == Vox::AIR) {
            dir = cand;
            break;
        }
    }
    _fly_to = position() + dir * 1.4;
    _fly_phase = 3;
    _enter(FLY);
    state_timer = 8.0;
}

// Going up uses phases 0 to 2: climb, cross, sink onto the leaves. Coming down uses 3 and 4: glide
// clear of the edge, then descend. The phases write velocity directly, and the timer ends a flight
// that gets stuck.
void Chicken::_flight(double /*delta*/, V& /*d*/, double& /*s*/) {
    if (state_timer <= 0.0) {
        _roosting = false;
        _enter(IDLE);
        return;
    }
    const V up = _up();
    const V to = _fly_to - position();
    const V flat = to - up * glm::dot(to, up);
    const double up_d = glm::dot(to, up);
    const double fl = glm::length(flat);
    switch (_fly_phase) {
    case 0:
        velocity = up * 2.6;
        // up_d is the height still to gain, so -0.35 means the feet are already that far above the
        // landing point and clear of the leaves' edge.
        if (up_d < -0.35) _fly_phase = 1;
        break;
    case 1:
        // Holds the bird about 0.4 above the landing point while it crosses: at up_d = -0.7 the
        // vertical speed is (-0.7 + 0.4) * 2 = -0.6, a gentle sink.
        velocity = safe_normalize(flat) * 1.6 + up * std::clamp((up_d + 0.4) * 2.0, -1.0, 1.0);
        if (fl > 1e-9) _fwd = flat / fl;
        if (fl <= 0.2) _fly_phase = 2;
        break;
    case 2:
        velocity = -up * 1.2;
        if (_body->on_floor()) {
            velocity = V(0.0);
            _roosting = true;
            _sit_left = _range(20.0, 40.0);
            _enter(_host.is_night(up) ? SLEEP : IDLE);
        }
        break;
    case 3:
        velocity = safe_normalize(flat) * 1.6;
        if (fl > 1e-9) _fwd = flat / fl;
        if (fl <= 0.15) _fly_phase = 4;
        break;
    default:
        velocity = _fwd * 0.6 - up * 1.6;
        if (_body->on_floor()) {
            velocity = V(0.0);
            home = position();
            _enter(IDLE);
        }
        break;
    }
}

// Finds the nearest leaf block with open air above it and an open column beside it, in which the
// bird can rise straight up from the ground. Only the bird's own face of the planet is searched.
std::optional<Chicken::Plan> Chicken::find_roost(int r) const {
    const BlockCell own = Geom::block_at(position());
    std::optional<Plan> best;
    int best_d = 1 << 30;
    auto block = [&](int i, int j, int y) { return _host.block_ijy(own.face, i, j, y); };
    auto lowered = [&](int i, int j, int y) {
        const V c = Geom::block_center(own.face, i, j, y);
        return c - safe_normalize(c) * 0.45;
    };
    for (int di = -r; di <= r; ++di)
        for (int dj = -r; dj <= r; ++dj) {
            const int d2 = di * di + dj * dj;
            // Keeps the search circular and skips columns no nearer than the best so far, before
            // any block is read.
            if (d2 > r * r || d2 >= best_d) continue;
            const int ci = own.i + di, cj = own.j + dj;
            for (int y = own.y + 9; y >= own.y + 2; --y) {
                if (block(ci, cj, y) != Vox::LEAVES) continue;
                // The topmost leaves in the scanned range decide: if they are covered, the whole
                // column is given up.
                if (block(ci, cj, y + 1) != Vox::AIR) break;
                static constexpr int NB[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto& nb : NB) {
                    const int ni = ci + nb[0], nj = cj + nb[1];
                    if (block(ni, nj, y) != Vox::AIR || block(ni, nj, y + 1) != Vox::AIR) continue;
                    int g = -1;
                    bool leaves = false;
                    // Looks down the side column for ground. Leaves in the way would block the
                    // climb, and the standing cell may differ from the bird's height by 2 at most,
                    // so that it can be walked to.
                    for (int gy = y - 1; gy >= own.y - 2; --gy) {
                        const int b = block(ni, nj, gy);
                        if (b == Vox::LEAVES) {
                            leaves = true;
                            break;
                        }
                        if (b != Vox::AIR && b != Vox::WATER) {
                            g = gy;
                            break;
                        }
                    }
                    if (leaves || g < 0 || std::abs(g + 1 - own.y) > 2) continue;
                    best = Plan{lowered(ni, nj, g + 1), lowered(ci, cj, y + 1)};
                    best_d = d2;
                    break;
                }
                break;
            }
        }
    return best;
}

// Finds the nearest water with a solid block beside it at the same height and air above that
// block, and returns the point on that bank and the flat direction towards the water.
std::optional<Chicken::Water> Chicken::find_water(int r) const {
    const BlockCell own = Geom::block_at(position());
    std::optional<Water> best;
    int best_d = 1 << 30;
    auto block = [&](int i, int j, int y) { return _host.block_ijy(own.face, i, j, y); };
    for (int di = -r; di <= r; ++di)
        for (int dj = -r; dj <= r; ++dj) {
            const int d2 = di * di + dj * dj;
            if (d2 > r * r || d2 >= best_d) continue;
            const int ci = own.i + di, cj = own.j + dj;
            // Water level with the ground under the bird is tried first, then one block higher,
            // then one lower.
            for (int y : {own.y - 1, own.y, own.y - 2}) {
                if (block(ci, cj, y) != Vox::WATER) continue;
                static constexpr int NB[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto& nb : NB) {
                    const int ni = ci + nb[0], nj = cj + nb[1];
                    const int b = block(ni, nj, y);
                    if (b == Vox::AIR || b == Vox::WATER || block(ni, nj, y + 1) != Vox::AIR) continue;
                    const V c = Geom::block_center(own.face, ni, nj, y + 1);
                    const V stand = c - safe_normalize(c) * 0.45;
                    const V up = safe_normalize(stand);
                    V dir = Geom::block_center(own.face, ci, cj, y) - stand;
                    dir = safe_normalize(dir - up * glm::dot(dir, up));
                    best = Water{stand, dir};
                    best_d = d2;
                    break;
                }
                break;
            }
        }
    return best;
}

// The rooster flag is kept from the chick, and variant_set stops a later _variant() from drawing
// the sex and coat again.
void Chicken::_grow_up() {
    chick = false;
    age = 0.0;
    variant_set = true;
    max_health = rooster ? 4 : 3;
    health = max_health;
    _rebuild_body();
}

// --- damage, defence and the network role -------------------------------------

void Chicken::hurt_feedback(const V& from, double force) {
    // The cry is played for puppets too, but the knock is not, since their position follows the
    // network.
    _host.voice(*this, ChickenVoice::HURT);
    if (!net_puppet) _call_rooster(from);
    if (net_puppet || glm::length(from) < 1e-12) return;
    V off = position() - from;
    const V up = _up();
    off -= up * glm::dot(off, up);
    if (glm::length(off) < 0.01) return;
    _hurt_knock = glm::normalize(off) * force;
    _hurt_left = HURT_TIME;
}

// Calls the first grown rooster in the host's list within 15, not the nearest, and stops there
// even if that one refuses.
void Chicken::_call_rooster(const V& from) {
    if (rooster || chick) return;
    for (Chicken* c : _host.chickens()) {
        if (c == this || c->removed() || !c->rooster || c->chick) continue;
        if (glm::length(c->position() - position()) > 15.0) continue;
        c->defend(from);
        return;
    }
}

// A rooster with one health point left refuses to fight. The attack goes at the hero only if the
// hero is within 3 of where the blow came from; otherwise the rooster charges that spot.
bool Chicken::defend(const V& from) {
    if (!rooster || chick || state == DEAD || state == FLY || state == SLEEP || net_puppet || health <= 1) return false;
    const auto hero = _hero();
    _foe_hero = hero && glm::length(*hero - from) <= 3.0;
    target = from;
    _cluck();
    _enter(ATTACK);
    return true;
}

void Chicken::take_damage(int amount, const V& from) {
    hurt_feedback(from, KNOCK_FORCE);
    if (state == DEAD) return;
    _roosting = false;
    // Online, the hit is reported and health stays unchanged here; the bird only shows its
    // reaction.
    if (_host.online() && net_id >= 0) {
        _host.report_hit(*this, amount, _shot);
        _enter(HURT);
        if (!rooster) _panic = PANIC_TIME;
        return;
    }
    health -= amount;
    if (health <= 0) {
        _enter(DEAD);
        return;
    }
    _enter(HURT);
    const auto hero = _hero();
    if (is_kind_rooster() && health > 1 && hero) {
        defend(*hero);
        return;
    }
    if (hero) {
        V off = position() - *hero;
        const V up = _up();
        off -= up * glm::dot(off, up);
        // A first flight point for the coming run. While the hero's position is known, the panic
        // branch of the step replaces it through _escape_target().
        if (glm::length(off) > 0.01) target = position() + glm::normalize(off) * wander_radius * 2.0;
    }
    _panic = PANIC_TIME;
}

void Chicken::_attack(double delta, V& d, double& s) {
    _peck_cd = std::max(0.0, _peck_cd - delta);
    const auto hero = _hero();
    if (_foe_hero && !hero) _foe_hero = false;
    // If the hero is gone the flag was cleared just above, so *hero is read only when it has a
    // value.
    const V goal = _foe_hero ? *hero : target;
    const double dist = _flat_dist(goal);
    if (state_timer <= 0.0 || dist > 12.0) {
        _foe_hero = false;
        _enter(IDLE);
        return;
    }
    // A bird pressed against something and hardly moving within 1.7 counts as in reach, because
    // bodies that collide may never let it come within 0.8.
    const bool reach = dist < 1.7 && _body->on_wall() && _speed_now < 0.3;
    if (dist > 0.8 && !reach) {
        d = _flat_dir(goal);
        s = run_speed * 1.5;
        return;
    }
    if (_foe_hero && _peck_cd <= 0.0) {
        _peck_cd = 1.1;
        if (_body->on_floor()) velocity += _up() * 2.2;
        _host.hit_hero(2, position());
    }
}

void Chicken::die_and_free() {
    net_puppet = false;  // it plays its own death now
    if (state == DEAD) return;
    // Must be set before _enter(DEAD), which calls _die() at once and reads it there.
    _no_loot = true;
    _enter(DEAD);
}

void Chicken::take_damage(double amount, const V& from) {
    // Hands and weapons deal fractions; a bird's hit points are whole.
    take_damage(std::max(1, int(std::lround(amount))), from);
}

// Collision is switched off so that the body blocks nobody, and _free_left starts the countdown
// that the dead branch of the step runs.
void Chicken::_die() {
    _body->set_collides(false);
    _roosting = false;
    const int n = chick || _no_loot ? 0 : _int_range(1, 2);
    if (n > 0) _host.drop(position() + _up() * 0.3, ItemIds::RAW_CHICKEN, n, false);
    _free_left = FREE_AFTER_DEATH;
}

void Chicken::net_release() {
    if (_host.online() && net_id >= 0) _host.release_claim(*this);
}

void Chicken::net_aim(const V& pos, const V& fwd, const V& up, int act) {
    _net_want = pos;
    _net_fwd = fwd;
    _net_up = up;
    _net_act = act;
}

// Moves the body straight towards the last received position without collision. Each step covers
// 10 * delta of the gap, a sixth at 60 steps a second, and the clamp prevents overshooting on long
// steps.
void Chicken::_puppet_step(double delta) {
    if (!_model.built()) return;
    // A zero position means that nothing has been received yet, so the bird stays where it is.
    if (glm::length(_net_want) > 0.0) {
        const V before = position();
        set_position(before + (_net_want - before) * std::clamp(10.0 * delta, 0.0, 1.0));
        const V u = safe_normalize(_net_up);
        V f = _net_fwd - u * glm::dot(_net_fwd, u);
        if (glm::dot(f, f) > 1e-6) _fwd = glm::normalize(f);
        V moved = position() - before;
        moved -= u * glm::dot(moved, u);
        _speed_now = glm::length(moved) / std::max(delta, 0.001);
    }
    // Sounds belong to the change of act, so a state that lasts many steps is heard once.
    if (_net_act != _net_last_act) {
        _net_last_act = _net_act;
        if (_net_act == CROW) _crow();
        else if (_net_act == LAY || _net_act == EAT_WORM) _host.voice(*this, ChickenVoice::CLUCK);
    }
    _play(clip_of(_net_act));
    _t += delta;
    _animate(delta);
}
