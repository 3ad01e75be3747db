/*
 * Drives one alien through its physics steps, in one of two ways. On the owner's side a step runs
 * down the timers, lets the rules for the kind fill a Step with direction, speed and clip, and
 * then moves the body and holds it to the ground. A puppet skips all that and eases towards the
 * last row net_aim stored. The clip and its lock are shared by both ways: while the lock runs,
 * walking does not replace the clip. The act number made by net_act is taken apart again in
 * _follow, so the two must change together.
 */
#include "creatures/alien.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "planet/vox.h"

namespace {

using V = glm::dvec3;
namespace T = AlienTuning;

// A helper axis for cross products, never close to parallel with `u`, since a parallel one would
// give a zero vector that cannot be normalized. The switch comes within about 18 degrees of the y
// axis.
V ref_axis(const V& u) { return std::abs(glm::dot(u, V(0, 1, 0))) > 0.95 ? V(1, 0, 0) : V(0, 1, 0); }
V flat_of(const V& v, const V& u) { return v - u * glm::dot(v, u); }
V norm_or_zero(const V& v) {
    const double l = glm::length(v);
    return l > 1e-9 ? v / l : V(0.0);
}
// Compares the text, as equal literals need not share one address.
bool same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// The one-shots during which the alien stands and starts nothing else.
constexpr const char* BUSY_CLIPS[] = {"Emerge", "Wake", "Burrow", "Scream", "Throw", "Horn", "Block"};

}  // namespace

Alien::Alien(AlienHost& host, std::unique_ptr<MobBody> b, int k)
    : HostileWalker(host, std::move(b)), kind(is_alien_kind(k) ? AlienKind(k) : AlienKind::CRAWLER), spec(&alien_spec(k)),
      _ah(host) {
    health = spec->hp;
    _rise = 0.0;
    const double r = spec->radius;
    // A capsule is at least as tall as its two round ends: radius 0.6 with height 0.8 is raised to
    // 1.25, and the last argument is then the radius, not half the height.
    const double h = std::max(spec->height, 2.0 * r + 0.05);
    _body->fit_capsule(r, h, spec->height < 2.0 * r + 0.05 ? r : h * 0.5);
    home = position();
    if (kind == AlienKind::RESIN_WALKER) play("Emerge", 1.3);
    if (kind == AlienKind::GUARDIAN) play("Sleep");
    // A burrower starts under the ground.
    if (is_burrower(kind)) _set_cloak(true);
}

// The clip's name outlives its lock, so both are tested. Attack and Hurt lock the clip too but are
// not in the list, so they do not count as busy.
bool Alien::busy() const {
    if (_anim_lock <= 0.0) return false;
    for (const char* c : BUSY_CLIPS)
        if (same(_clip, c)) return true;
    return false;
}

void Alien::play(const char* clip, double lock) {
    _clip = clip;
    _anim_lock = lock;
}

// For a lurker the cloak is only a flag, for a burrower it also switches collision, and other
// kinds ignore it. A dead body's collision is left alone, so dropping the cloak in die_and_free
// cannot turn it on again.
void Alien::_set_cloak(bool on) {
    if (kind == AlienKind::LURKER) {
        _cloaked = on;
        return;
    }
    if (!is_burrower(kind)) return;
    if (_cloaked == on) return;
    _cloaked = on;
    // Burrowed: nothing touches it and it touches nothing.
    if (!_dead) _body->set_collides(!on);
}

void Alien::_turn(const V& dir, double delta, double rate) { _turn_at(dir, delta, rate); }

bool Alien::_blocked_ahead(const V& dir, const V& up) const { return _blocked_at(dir, up, spec->radius + 0.3); }

void Alien::physics_step(double delta) {
    if (removed()) return;
    if (_dead) {
        // The death clip plays out before the body goes.
        _free_left -= delta;
        if (_free_left <= 0.0) mark_removed();
        return;
    }
    // At the planet's centre the position gives no up direction to work with.
    if (glm::dot(position(), position()) < 1e-4) return;
    if (net_puppet) {
        _follow(delta);
        return;
    }
    // A body this far below the ground radius has fallen out of the world: it is removed without a
    // death clip or loot.
    if (glm::length(position()) < Geom::RADIUS - 60.0) {
        net_release();
        mark_removed();
        return;
    }
    if (_host.hold_zombie(*this)) return;
    Step s;
    s.delta = delta;
    s.u = _up();
    const V& u = s.u;
    // On the floor only the inward speed is taken out, so that it does not build up while
    // standing; an outward impulse is kept.
    if (!_body->on_floor()) velocity -= u * gravity * _host.planet_g() * delta;
    else if (const double r = glm::dot(velocity, u); r < 0.0) velocity -= u * r;

    _attack_timer -= delta;
    for (double* t : {&_leap_cd, &_anim_lock, &_revealed, &_frenzy, &alert, &flee, &rage})
        *t = std::max(0.0, *t - delta);
    if (_blocking && _anim_lock <= 0.0) _blocking = false;
    // The body goes under only when the dig clip's lock has run out, so it can still be touched
    // while it digs.
    if (_digging && _anim_lock <= 0.0) {
        _digging = false;
        _set_cloak(true);
        _under_min = T::UNDER_MIN;
    }
    _under_min = std::max(0.0, _under_min - delta);

    if (kind == AlienKind::GUARDIAN && !_awake) {
        bool ended = false;
        _sleep_rule(s, ended);
        if (ended) return;
    }
    s.speed = spec->speed;
    if (const auto target = _target()) {
        s.prey = true;
        s.prey_pos = target->position;
        s.peer = target->peer;
        s.to = s.prey_pos - position();
        s.flat = flat_of(s.to, u);
        s.dist = glm::length(s.flat);
        s.prey_safe = _host.in_safe_spawn(s.prey_pos);
        // Sight is measured along the ground, without the height between them. The lower bound
        // keeps the division below from blowing up when the prey stands straight above or below.
        if (s.dist < spec->sight && s.dist > 0.01 && !s.prey_safe) {
            s.dir = s.flat / s.dist;
            _in_sight(s);
            // Other kinds turn to face the prey even when their rules leave them standing; a pale
            // that is not alerted keeps its facing then.
            const bool still_pale = kind == AlienKind::PALE && alert <= 0.0 && glm::dot(s.dir, s.dir) < 1e-12;
            const double rate = kind == AlienKind::CRAWLER ? 5.0 : 3.0;
            if (!still_pale) _turn(glm::dot(s.dir, s.dir) > 1e-12 ? s.dir : s.flat, delta, rate);
        } else {
            _out_of_sight(s);
        }
        // Tested by distance alone: prey in sight but on safe spawn ground does not bring the
        // cloak back.
        if (s.dist >= spec->sight) {
            if (kind == AlienKind::LURKER) _set_cloak(true);
            if (is_burrower(kind) && !_cloaked && !_digging && !busy()) _dig_in();
        }
        if (kind == AlienKind::GUARDIAN) _calm_rule(s);
        _blow(s);
    } else {
        _out_of_sight(s);
    }
    // Comes after the rules, because one of them may have started a busy clip in this very step.
    if (busy()) s.dir = V(0.0);
    if (_anim_lock <= 0.0) _clip = glm::dot(s.dir, s.dir) > 0.01 ? s.move_clip : "Idle";
    if (glm::dot(s.dir, s.dir) > 1e-12) s.dir = _filter_dir(s.dir, u, delta);

    // The radial part is left alone; in the air momentum carries.
    const V radial = u * glm::dot(velocity, u);
    const V tangent = velocity - radial;
    // On the floor the wanted speed holds at once. In the air a step of 1/60 s closes only 2.5 %
    // of the difference.
    if (_body->on_floor()) velocity = radial + s.dir * s.speed;
    else velocity = radial + tangent + (s.dir * s.speed - tangent) * std::clamp(delta * 1.5, 0.0, 1.0);
    // The knock fades in a straight line to zero. On the floor the speed along the ground is
    // rebuilt in each step, so the knock does not pile up.
    if (_hurt_left > 0.0) {
        _hurt_left -= delta;
        velocity += _hurt_knock * std::clamp(_hurt_left / T::HURT_TIME, 0.0, 1.0);
    }
    if (_body->on_floor() && _body->on_wall() && glm::dot(s.dir, s.dir) > 0.01 && _step_up_timer <= 0.0 &&
        _blocked_ahead(s.dir, u)) {
        _step_up_timer = 0.5;
        velocity += u * T::STEP_UP_IMPULSE;
    }
    _step_up_timer = std::max(0.0, _step_up_timer - delta);
    const V before = position();
    // Burrowed it touches nothing: it moves through whatever stands above
    // and keeps to the ground's surface.
    if (burrowed()) set_position(before + velocity * delta);
    else velocity = _body->move_and_slide(velocity, u, delta);
    _hold_ground(u);
    // Taken from the distance really covered, so a body pushing against a wall counts as slow
    // whatever its velocity says.
    _walk_speed = glm::length(flat_of(position() - before, u)) / std::max(delta, 1e-3);

    const double tangent_speed = glm::length(flat_of(velocity, u));
    // Less than a quarter of the wanted speed for over half a second means stuck: at speed 4,
    // anything below 1. It then walks sideways for 1.4 s, to a side picked at random.
    if (glm::dot(s.dir, s.dir) > 0.01 && _body->on_floor() && tangent_speed < s.speed * 0.25) {
        _stuck_t += delta;
        if (_stuck_t > 0.5) {
            _stuck_t = 0.0;
            _detour_t = 1.4;
            _detour_dir = norm_or_zero(glm::cross(u, s.dir)) * (_host.uniform() < 0.5 ? 1.0 : -1.0);
        }
    } else {
        _stuck_t = 0.0;
    }
}

// The detour is mixed in first, so that the water and safe spawn rules also judge the detour's
// direction. With 0.35 of the wanted way in it, the detour leads about 71 degrees off.
V Alien::_filter_dir(V dir, const V& u, double delta) {
    if (_detour_t > 0.0) {
        _detour_t -= delta;
        dir = norm_or_zero(_detour_dir + dir * 0.35);
    }
    dir = _avoid_water(dir, u);
    dir = _avoid_safe_spawn(dir, u);
    if (kind == AlienKind::SAND_WORM && glm::dot(dir, dir) > 1e-12) dir = _soil_rule(dir, u);
    return dir;
}

void Alien::_hold_ground(const V& step_up) {
    // The up where the move left it: the step's own up would pull it back.
    const double len = glm::length(position());
    const V u = len > 1e-9 ? position() / len : step_up;
    if (burrowed()) {
        // A burrowed body is set on the surface from above and from below alike, as no collision
        // holds it. A reading of 0 or less leaves it where it is.
        const double r = _ah.ground_radius_below(position() + u * 3.0);
        if (r > 0.0) {
            set_position(u * r);
            velocity -= u * glm::dot(velocity, u);
        }
        return;
    }
    if (_body->on_floor()) return;
    const double r = _ah.ground_radius_below(position() + u * 1.5);
    // Only a body that sank below the ground is lifted; one in the air above it is left to
    // gravity.
    if (r > 0.0 && glm::length(position()) < r) {
        set_position(u * r);
        if (const double in = glm::dot(velocity, u); in < 0.0) velocity -= u * in;
    }
}

void Alien::_blow(Step& s) {
    // Reach is the full distance, height included, unlike sight: a reach of 1.5 strikes below 1.9.
    if (!(glm::length(s.to) < spec->reach + 0.4) || _attack_timer > 0.0 || s.prey_safe || busy() || _digging ||
        burrowed())
        return;
    _attack_timer = spec->delay;
    play("Attack", 0.6);
    _revealed = T::REVEAL_TIME;
    _set_cloak(false);
    const double blow = alien_blow(*spec);
    const int effect = kind == AlienKind::RESIN_WALKER ? 1 : 0;
    // Another player's client applies its own harm: the blow goes to it through the server.
    if (s.peer != 0 && _host.online() && net_id >= 0) {
        _ah.attack_player_fx(s.peer, blow, position(), effect);
    } else if (s.peer == 0) {
        // The half rounds to the nearest whole: 7.6 takes 8, 7.4 takes 7.
        _host.hit_hero(int(blow + 0.5), position());
        if (effect == 1) _ah.slow_hero(T::RESIN_SLOW);
    }
    s.dir = V(0.0);
}

int Alien::shielded(int amount) const {
    if (!_blocking) return amount;
    // A blocked hit still takes at least 1, however small the share let through.
    return std::max(1, int(std::lround(double(amount) * T::BLOCK_PASS)));
}

void Alien::hurt_feedback(const V& from) {
    if (burrowed() || _dead) return;
    // The moods are set before the returns below, so a busy alien is roused too, though it gets no
    // hurt clip and no knock.
    if (kind == AlienKind::PRISONER) _frenzy = T::FRENZY_TIME;
    if (kind == AlienKind::PALE) alert = 2.0 * T::PALE_ALERT;
    _ah.alien_hurt_sound(*this);
    _revealed = T::REVEAL_TIME;
    _set_cloak(false);
    if (kind == AlienKind::GUARDIAN && !_awake) {
        // Only the owner wakes it; a puppet follows the owner's rows.
        if (!net_puppet) {
            _awake = true;
            _calm = 0.0;
            play("Wake", 1.5);
        }
        return;
    }
    if (busy()) return;
    // A crawler flinches even in the middle of its attack clip; for the others a running clip
    // plays on.
    if (_anim_lock <= 0.0 || kind == AlienKind::CRAWLER) play("Hurt", 0.25);
    // A zero origin gives no direction to be knocked in.
    if (glm::dot(from, from) < 1e-12) return;
    const V f = flat_of(position() - from, _up());
    if (glm::length(f) < 1e-6) return;
    _hurt_knock = glm::normalize(f) * spec->knock;
    _hurt_left = T::HURT_TIME;
}

void Alien::die_and_free() {
    if (_dead || removed()) return;
    // Set first, so that a second call returns at once and the cloak's end leaves collision alone.
    _dead = true;
    _ah.alien_died(*this);
    _set_cloak(false);
    _cloaked = false;
    _body->set_collides(false);
    velocity = V(0.0);
    play("Die", 1.4);
    _free_left = 1.4;
}

void Alien::net_drop_loot() {
    // die_and_free has the same test, but it would come after the loot and let a dead alien drop
    // it twice.
    if (_dead || removed()) return;
    _drop_loot();
    die_and_free();
}

void Alien::_drop_loot() {
    const V u = _up();
    const V east = glm::normalize(glm::cross(ref_axis(u), u));
    const V north = glm::cross(u, east);
    for (const AlienLoot& row : spec->loot) {
        if (row.item == 0) continue;
        // An even draw from min to max: for 1 to 3, a draw of 0.5 gives 1 + int(1.5) = 2. The
        // inner min keeps a draw of exactly 1 from giving 4.
        const int count = row.min + std::min(row.max - row.min, int(_host.uniform() * (row.max - row.min + 1)));
        if (count <= 0) continue;
        const double a = _host.uniform() * 2.0 * std::numbers::pi;
        const double d = 0.3 + 1.1 * _host.uniform();
        _host.drop(position() + u * 0.5 + (east * std::cos(a) + north * std::sin(a)) * d, row.item, count);
    }
}

int Alien::release_kids(AlienKind kid, int limit) {
    // A kid's pointer may outlive the kid, so it is looked up in the live list first and only the
    // entry found there is read.
    std::erase_if(_kids, [this](const Alien* k) {
        for (const Alien* a : _ah.alien_list())
            if (a == k) return a->dead();
        return true;
    });
    // At most two at a time: with a limit of 5 and four alive, one comes. At or over the limit the
    // loop does not run.
    const int room = std::min(2, limit - int(_kids.size()));
    int made = 0;
    const V u = _up();
    for (int n = 0; n < room; ++n) {
        const V side = norm_or_zero(glm::cross(_fwd, u)) * (n == 0 ? 1.0 : -1.0);
        Alien* a = _ah.spawn_alien(int(kid), position() + u * 1.6 + side * 1.4 - _fwd * 0.8);
        if (!a) continue;
        a->velocity = side * 3.0 + u * 3.0;
        _kids.push_back(a);
        ++made;
    }
    return made;
}

// The low three bits hold the act and the 8 is the cloak: a cloaked alien that walks sends 9.
int Alien::net_act() const {
    int act = 0;
    if (kind == AlienKind::GUARDIAN && !_awake) {
        act = 6;
    } else if (_anim_lock > 0.0) {
        if (same(_clip, "Spawn") || same(_clip, "Burrow") || same(_clip, "Scream") || same(_clip, "Throw") ||
            same(_clip, "Horn"))
            act = 4;
        else if (same(_clip, "Emerge")) act = 5;
        else if (same(_clip, "Wake") || same(_clip, "Block")) act = 7;
        else act = 2;
    } else {
        const double v2 = glm::dot(velocity, velocity);
        // Squared speeds: running starts at about 5.5 m/s, walking at about 0.7.
        act = v2 > 30.0 ? 3 : v2 > 0.5 ? 1 : 0;
    }
    return act + (_cloaked ? 8 : 0);
}

void Alien::net_aim(const V& pos, const V& fwd, const V& up, int act) {
    _net_want = pos;
    _net_fwd = fwd;
    _net_up = up;
    _net_act = act;
}

void Alien::_follow(double delta) {
    // A zero position means no row has come yet, and the puppet waits where it is.
    if (glm::dot(_net_want, _net_want) <= 0.0) return;
    _anim_lock = std::max(0.0, _anim_lock - delta);
    const V before = position();
    // Closes a sixth of the gap in a step of 1/60 s; from 0.1 s on it lands on the target without
    // overshooting.
    set_position(before + (_net_want - before) * std::clamp(delta * 10.0, 0.0, 1.0));
    const double ul = glm::length(_net_up);
    const V u = ul > 1e-9 ? _net_up / ul : _up();
    const V f = flat_of(_net_fwd, u);
    if (glm::dot(f, f) > 1e-8) _fwd = glm::normalize(f);
    _walk_speed = glm::length(flat_of(position() - before, u)) / std::max(delta, 1e-3);
    const bool cloak = (_net_act & 8) != 0;
    const int act = _net_act & 7;
    if (kind == AlienKind::LURKER) _cloaked = cloak;
    else if (is_burrower(kind)) _set_cloak(cloak);
    if (kind == AlienKind::KVARRA_CHIEF) _blocking = act == 7;
    if (kind == AlienKind::GUARDIAN) _awake = act != 6;
    // Only the change to act 4 throws, or each step the act lasts would send another spear.
    if (kind == AlienKind::KVARRA && act == 4 && _prev_act != 4)
        if (const auto body = _ah.nearest_body(position())) _ah.throw_spear(*this, body->position, body->peer, true);
    _prev_act = act;
    // One-shots replay only when the act turns to them.
    auto once = [this](const char* clip) {
        if (!same(_clip, clip) || _anim_lock <= 0.0) play(clip, 0.5);
    };
    switch (act) {
    case 2: once("Attack"); break;
    case 4:
        // Act 4 is shared by the special clips, so the kind decides which one is played.
        once(is_burrower(kind)                    ? "Burrow"
             : kind == AlienKind::MATRIARCH       ? "Scream"
             : kind == AlienKind::KVARRA          ? "Throw"
             : kind == AlienKind::KVARRA_CHIEF    ? "Horn"
                                                  : "Spawn");
        break;
    case 5: once("Emerge"); break;
    case 6: play("Sleep"); break;
    case 7: once(kind == AlienKind::KVARRA_CHIEF ? "Block" : "Wake"); break;
    case 3: play("Run"); break;
    case 1: play("Walk"); break;
    default: play("Idle"); break;
    }
}
