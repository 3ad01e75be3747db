/*
 * Runs one small bird on a round planet as a state machine: it perches, feeds on the ground,
 * drinks, chases with its flock, sleeps and flies. physics_step() advances the current state;
 * longer trips start in _fly_to(), which stores the state to take on arrival, and _land() enters
 * it. Places are found by random probes of block columns, and a zero vector stands for no place
 * found. Lost footing or a hero too close breaks off what the bird is doing. When no place is left
 * it flies off and sets _freed.
 */
#include "creatures/sparrow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "planet/vox.h"

namespace {

using V = glm::dvec3;
constexpr double PI = std::numbers::pi;

// Picks an axis that is not near parallel to u, so the cross products built on it do not shrink to
// zero. Within about 18° of the poles x takes over from y.
V ref_of(const V& u) { return std::abs(u.y) >= 0.95 ? V(1, 0, 0) : V(0, 1, 0); }
V up_at(const V& p) {
    const double l = glm::length(p);
    return l > 1e-12 ? p / l : V(0, 1, 0);
}
// Gives two unit vectors that span the ground plane at u, square to each other and to u.
void axes(const V& u, V& e, V& n) {
    e = glm::normalize(glm::cross(ref_of(u), u));
    n = glm::cross(u, e);
}
// The part of v that lies in the ground plane, as a unit vector. If v is nearly along u, with less
// than about 0.003 left over, a fixed tangent is returned, so callers need not check for zero.
V tangent(const V& v, const V& u) {
    const V t = v - u * glm::dot(v, u);
    if (glm::dot(t, t) < 1e-5) return glm::normalize(glm::cross(ref_of(u), u));
    return glm::normalize(t);
}
// Rodrigues' rotation formula; axis must have unit length.
V rotate_about(const V& v, const V& axis, double a) {
    return v * std::cos(a) + glm::cross(axis, v) * std::sin(a) + axis * glm::dot(axis, v) * (1.0 - std::cos(a));
}
V move_toward(const V& from, const V& to, double max_step) {
    const V d = to - from;
    const double l = glm::length(d);
    // A target within reach is returned as it is, so a step does not overshoot.
    return l <= max_step || l < 1e-12 ? to : from + d / l * max_step;
}

}  // namespace

Sparrow::Sparrow(SparrowHost* host) : world(host) {
    // Random first waits keep birds made at the same moment from acting and chirping in step.
    _left = _range(1.0, 4.0);
    _support_left = _range(0.1, 0.4);
    _chirp_left = _range(1.0, 6.0);
    const double a = _range(0.0, 2.0 * PI);
    // Not yet in the ground plane of the bird's place; physics_step() brings it there at the end
    // of each step.
    _fwd = V(std::cos(a), 0.0, std::sin(a));
}

V Sparrow::up() const { return up_at(position); }

// A world without a sky counts as day. The sun has to be a little below the horizon, so dusk is
// still day.
bool Sparrow::is_night() const { return world && world->has_sky() && world->sun_height(up()) < -0.05; }

// --- column reads and searches ---------------------------------------------

Sparrow::Top Sparrow::_column_top(const V& p) const {
    if (!world || glm::length(p) < 1e-9) return {};
    const BlockCell c = Geom::block_at(p);
    // For a cell at layer 40 the scan runs from 54 down to 27. The first block that is not air
    // ends it, water included, so callers must check what kind they got.
    const int lo = std::max(c.y - 14, 1);
    for (int y = c.y + 14; y > lo; --y) {
        const int b = world->block_ijy(c.face, c.i, c.j, y);
        // The point lies on the block's upper face, straight above or below p rather than at the
        // middle of the cell.
        if (b != Vox::AIR) return {b, glm::normalize(p) * (Geom::layer_radius(y) + 1.0)};
    }
    return {};
}

V Sparrow::_around(const V& c, double r_min, double r_max) {
    V e, n;
    axes(up_at(c), e, n);
    const double a = _range(0.0, 2.0 * PI);
    // An even spread of distances, not of area, so places near the centre come up more often. The
    // offset is flat; _column_top() then finds the real height.
    const double d = _range(r_min, r_max);
    return c + (e * std::cos(a) + n * std::sin(a)) * d;
}

// Takes the first of 14 random columns that is topped by leaves. A failed search does not prove
// that there is no tree, so the callers have other plans ready.
V Sparrow::find_perch(const V& center, double r_min, double r_max) {
    for (int k = 0; k < 14; ++k) {
        const Top t = _column_top(_around(center, r_min, r_max));
        if (t.block == Vox::LEAVES) return t.point;
    }
    return V(0.0);
}

// The outer radius comes before the inner one here, the reverse of find_perch().
V Sparrow::_find_ground(const V& center, double r_max, double r_min) {
    for (int k = 0; k < 10; ++k) {
        const Top t = _column_top(_around(center, r_min, r_max));
        if (t.block == Vox::GRASS || t.block == Vox::DIRT || t.block == Vox::SAND) return t.point;
    }
    return V(0.0);
}

std::optional<Sparrow::Shore> Sparrow::_find_shore(const V& center) {
    for (int k = 0; k < 16; ++k) {
        const Top w = _column_top(_around(center, 3.0, SEARCH_R));
        if (w.block != Vox::WATER) continue;
        V e, n;
        axes(up_at(w.point), e, n);
        const double wr = glm::length(w.point);
        for (const V& d : {e, -e, n, -n}) {
            const Top b = _column_top(w.point + d);
            if (b.block == Vox::WATER || b.block == Vox::AIR) continue;
            // The bank's top must be within 1.2 m of the water's, so one block up or down passes
            // and a cliff does not. The bird stands on the bank, and -d points back at the water.
            if (std::abs(glm::length(b.point) - wr) < 1.2) return Shore{b.point, -d};
        }
    }
    return std::nullopt;
}

bool Sparrow::_has_support() const {
    // Ground that is not loaded counts as support; otherwise birds would take off from places that
    // are merely not there yet.
    if (!world || !world->chunk_ready_at(position)) return true;
    const V u = up();
    V e, n;
    axes(u, e, n);
    const V base = position - u * 0.5;
    // Probes the middle and four points 0.35 m out, half a metre below the feet, so a bird at the
    // edge of a block still has its footing. Water does not carry it.
    for (const V& off : {V(0.0), e * 0.35, -e * 0.35, n * 0.35, -n * 0.35}) {
        const BlockCell c = Geom::block_at(base + off);
        const int b = world->block_ijy(c.face, c.i, c.j, c.y);
        if (b != Vox::AIR && b != Vox::WATER) return true;
    }
    return false;
}

// --- flights and landings ---------------------------------------------------

void Sparrow::_fly_to(const V& dest, State land_as) {
    if (glm::length(dest) < 1e-9) return;
    _from = position;
    _to = dest;
    const double dist = glm::length(dest - position);
    // Short trips still take half a second, which also keeps the division by _fly_dur sound. The
    // arc grows with distance: a 10 m flight rises 3.3 m above the straight line at its middle.
    _fly_dur = std::max(dist / FLY_SPEED, 0.5);
    _arc = 1.5 + 0.18 * dist;
    _fly_t = 0.0;
    _land_as = land_as;
    state = FLY;
    _chirp(0.5);
}

void Sparrow::_land() {
    if (_land_as == LEAVE) {
        // The bird is just marked here; physics_step() does nothing more once the mark is set.
        _freed = true;
        return;
    }
    if (!_has_support()) {
        ++_bad_landings;
        // The first three landings without support in a row look for another place and the fourth
        // gives up. A good landing resets the count.
        if (_bad_landings > 3) _leave(std::nullopt);
        else _settle_somewhere();
        return;
    }
    _bad_landings = 0;
    state = _land_as;
    _t = 0.0;
    _support_left = SUPPORT_CHECK;
    switch (state) {
    case PERCH: _left = _range(3.0, 9.0); break;
    case GROUND:
        _left = _range(5.0, 12.0);
        // 1 means that no hop is running. An older value would let _ground_step() go on with the
        // last hop and pull the bird back to its old spot.
        _hop_t = 1.0;
        break;
    case DRINK:
        _drink_n = 3;
        _left = 0.6;
        break;
    case SLEEP: _left = 5.0; break;
    default: break;
    }
}

void Sparrow::_settle_somewhere() {
    // Tries leaves round home, leaves round the bird, open ground within 8 m, then the solid top
    // of its own column, and leaves if all of them fail.
    V p = find_perch(home, 0.0, SEARCH_R);
    if (glm::length(p) < 1e-9) p = find_perch(position, 0.0, SEARCH_R);
    if (glm::length(p) > 1e-9) {
        // Home moves to the new tree only if the old one no longer has leaves on top, so a single
        // detour does not shift it.
        if (_column_top(home).block != Vox::LEAVES) home = p;
        _fly_to(p, is_night() ? SLEEP : PERCH);
        return;
    }
    V g = _find_ground(position, 8.0);
    if (glm::length(g) < 1e-9) {
        const Top t = _column_top(position);
        if (t.block != Vox::AIR && t.block != Vox::WATER) g = t.point;
    }
    if (glm::length(g) > 1e-9) {
        _fly_to(g, GROUND);
        return;
    }
    _leave(std::nullopt);
}

void Sparrow::_leave(const std::optional<V>& from) {
    const V u = up();
    // Flies away from the given point, or straight ahead if there is none.
    const V away = from ? tangent(position - *from, u) : tangent(_fwd, u);
    _fly_to(position + u * 18.0 + away * 30.0, LEAVE);
}

void Sparrow::_perch_or_fallback(const V& p) {
    if (glm::length(p) > 1e-9) _fly_to(p, PERCH);
    else _settle_somewhere();
}

void Sparrow::_back_to_perch() { _perch_or_fallback(find_perch(home, 2.0, SEARCH_R)); }

void Sparrow::_flee(const V& from) {
    // The perch is chosen round home without regard to the threat; its position matters just when
    // no perch is found and the bird leaves.
    const V p = find_perch(home, 2.0, SEARCH_R);
    if (glm::length(p) > 1e-9) _fly_to(p, PERCH);
    else _leave(from);
}

void Sparrow::scare(const V& by) { _flee(by); }

// --- decisions --------------------------------------------------------------

void Sparrow::_decide() {
    if (is_night()) {
        V p = find_perch(position, 0.0, 10.0);
        if (glm::length(p) < 1e-9) p = position;
        _fly_to(p, SLEEP);
        return;
    }
    // One roll serves the whole chain, and a choice that fails falls through to the next. A roll
    // of 0.2 tries the ground near the hero, ground nearby, a shore, a chase and then a perch; 0.6
    // starts at the chase.
    const double x = _rand();
    const auto hero = _hero();
    if (x < 0.28 && hero && glm::length(*hero - position) <= 30.0) {
        for (int k = 0; k < 10; ++k) {
            const Top t = _column_top(_around(*hero, 1.0, 9.0));
            const bool ground = t.block == Vox::GRASS || t.block == Vox::DIRT || t.block == Vox::SAND;
            // A spot inside the scare distance would make the bird flee as soon as it landed, so a
            // metre is added.
            if (ground && glm::length(t.point - *hero) > SCARE_DIST + 1.0) {
                _fly_to(t.point, GROUND);
                return;
            }
        }
    }
    if (x < 0.42) {
        const V g = _find_ground(position, 8.0);
        if (glm::length(g) > 1e-9) {
            _fly_to(g, GROUND);
            return;
        }
    }
    if (x < 0.52) {
        if (const auto shore = _find_shore(home)) {
            _water_dir = shore->water_dir;
            _fly_to(shore->point, DRINK);
            return;
        }
    }
    if (x < 0.68 && _start_chase()) return;
    const V p = find_perch(home, 3.0, SEARCH_R);
    // Without a new wait _left would stay at or below zero and the bird would decide again at each
    // step.
    if (glm::length(p) > 1e-9) _fly_to(p, PERCH);
    else _left = _range(2.0, 5.0);
}

bool Sparrow::_start_chase() {
    std::vector<Sparrow*> mates;
    if (flock)
        for (Sparrow* s : *flock)
            if (s && s != this && !s->freed() && (s->state == PERCH || s->state == GROUND)) mates.push_back(s);
    // Also guards the shuffle below, where size() - 1 would wrap round for an empty list.
    if (mates.empty()) return false;
    for (size_t k = mates.size() - 1; k > 0; --k) {
        // A random swap from the back gives a fair order; the min() keeps the index in range
        // should the roll come out as 1.
        const size_t m = std::min(size_t(_rand() * double(k + 1)), k);
        std::swap(mates[k], mates[m]);
    }
    // No lead marks this bird as the leader; those that join get a pointer to it and fly after it.
    _chase_lead = nullptr;
    _chase_center = position + up() * 3.5;
    _chase_ph = _range(0.0, 2.0 * PI);
    state = CHASE;
    _left = _range(4.0, 7.0);
    _chirp(0.0);
    const size_t n = std::min(mates.size(), size_t(_rand() < 0.5 ? 1 : 2));
    for (size_t k = 0; k < n; ++k) mates[k]->join_chase(this);
    return true;
}

void Sparrow::join_chase(Sparrow* lead) {
    _chase_lead = lead;
    state = CHASE;
    _left = 30.0;
    _chirp(0.2);
}

void Sparrow::_chirp(double delay) {
    // The wait is renewed before the night is checked, so a call at night is silent but still puts
    // off the next chirp.
    _chirp_left = _range(3.0, 10.0) + delay;
    if (world && !is_night()) world->chirp(*this);
}

// --- the physics step -------------------------------------------------------

void Sparrow::_turn_to(const V& dir, double rate, double delta) {
    const V u = up();
    const V want = dir - u * glm::dot(dir, u);
    if (glm::length(want) < 0.00316) return;
    const V w = glm::normalize(want);
    const V f = tangent(_fwd, u);
    // The signed angle about up, so the bird turns the shorter way. The clamp limits it to rate *
    // delta: at rate 4 and a step of 1/60 s that is 0.067 rad.
    const double ang = std::atan2(glm::dot(glm::cross(f, w), u), glm::dot(f, w));
    _fwd = tangent(rotate_about(f, u, std::clamp(ang, -rate * delta, rate * delta)), u);
}

void Sparrow::_flap(double speed) {
    const double a = 1.1 * std::sin(_t * speed) + 0.25;
    _pose.wing_roll_l = a;
    _pose.wing_roll_r = -a;
    _pose.tail_pitch = 0.15;
    // _dt is the length of the step, stored by physics_step(), as this method is given just the
    // wing speed.
    _ease(_pose.legs_pitch, 0.9, 10.0, _dt);
    _pose.head += (V(0.0) - _pose.head) * 6.0 * _dt;
    _pose.body_scale = V(1.0);
}

void Sparrow::_fold(double delta) {
    _ease(_pose.wing_roll_l, 0.0, 12.0, delta);
    _ease(_pose.wing_roll_r, 0.0, 12.0, delta);
    _ease(_pose.legs_pitch, 0.0, 12.0, delta);
}

void Sparrow::_idle_anim(double delta) {
    _fold(delta);
    _pose.body_scale += (V(1.0) - _pose.body_scale) * 3.0 * delta;
    double target = 0.6 * std::sin(1.3 * _t) + 0.25 * std::sin(3.1 * _t);
    if (const auto hero = _hero(); hero && glm::length(*hero - position) < WATCH_DIST) {
        const V u = up();
        const V t = tangent(*hero - position, u);
        const V r = glm::cross(tangent(_fwd, u), u);
        // r points to the bird's right, and a hero there gives a negative yaw. Straight to the
        // side the value -1.4 is cut to -1.2; directly behind it is 0, so the head looks ahead.
        target = std::clamp(-1.4 * glm::dot(t, r), -1.2, 1.2);
    }
    _ease(_look, target, 5.0, delta);
    _pose.head = V(0.0, _look, 0.0);
    _pose.tail_pitch = std::fmod(_t, 3.0) < 0.6 ? 0.12 * std::sin(7.0 * _t) : 0.0;
    // The chance is scaled by delta, so a turn comes about every 6 to 7 s whatever the step rate.
    if (_rand() < 0.15 * delta) _fwd = tangent(rotate_about(_fwd, up(), _range(-2.0, 2.0)), up());
}

void Sparrow::_sleep_anim(double delta) {
    _fold(delta);
    const double b = 1.12 + 0.03 * std::sin(1.5 * _t);
    _pose.body_scale += (V(b, b, 1.05) - _pose.body_scale) * 2.0 * delta;
    _pose.head += (V(-0.35, 2.6, 0.0) - _pose.head) * 2.0 * delta;
    _ease(_pose.tail_pitch, -0.1, 2.0, delta);
}

void Sparrow::_hop() {
    const V u = up();
    const V dir = tangent(rotate_about(tangent(_fwd, u), u, _range(-1.2, 1.2)), u);
    const Top t = _column_top(position + dir * 0.45);
    // Nothing to land on, or more than 0.6 m up or down: the bird turns round and this hop is
    // dropped.
    if (t.block == Vox::AIR || std::abs(glm::length(t.point) - glm::length(position)) > 0.6) {
        _fwd = -_fwd;
        return;
    }
    _fwd = dir;
    _hop_from = position;
    _hop_to = t.point;
    _hop_t = 0.0;
}

void Sparrow::_ground_step(double delta) {
    _left -= delta;
    _fold(delta);
    // A running hop takes the whole step, so pecking, turning and the trip home wait until it
    // ends, while _left goes on counting. The sine is zero at both ends, so the hop ends on the
    // ground.
    if (_hop_t < 1.0) {
        _hop_t = std::min(_hop_t + delta / HOP_TIME, 1.0);
        const V p = _hop_from + (_hop_to - _hop_from) * _hop_t;
        position = p + up_at(p) * (0.12 * std::sin(PI * _hop_t));
        return;
    }
    _peck_t -= delta;
    if (_peck_t > 0.0) _pose.head.x = -0.8 * std::sin(PI * std::clamp(_peck_t / 0.25, 0.0, 1.0));
    else _ease(_pose.head.x, 0.0, 8.0, delta);
    if (const auto hero = _hero(); hero && glm::length(*hero - position) < WATCH_DIST) {
        _turn_to(*hero - position, 4.0, delta);
        _pose.head.y = 0.5 * std::sin(2.3 * _t);
    }
    // Rates per second: about 1.6 pecks and 1.2 hops. The hop is rolled for just when no peck has
    // started.
    if (_rand() < 1.6 * delta) _peck_t = 0.25;
    else if (_rand() < 1.2 * delta) _hop();
    if (_left <= 0.0) _back_to_perch();
}

void Sparrow::physics_step(double delta) {
    // A place within a metre of the planet's centre gives no usable up, so such a bird is not
    // moved.
    if (_freed || !world || glm::length(position) < 1.0) return;
    _dt = delta;
    _t += delta;
    switch (state) {
    case FLY: {
        _fly_t += delta;
        const double k = std::clamp(_fly_t / _fly_dur, 0.0, 1.0);
        // Smoothstep: a quarter of the time covers about 16 % of the way, so the flight starts and
        // ends gently.
        const double s = k * k * (3.0 - 2.0 * k);
        V p = _from + (_to - _from) * s;
        p += glm::normalize(p) * _arc * std::sin(PI * k);
        const V moved = p - position;
        position = p;
        if (glm::length(moved) > 1e-9) _turn_to(moved, 12.0, delta);
        _flap(k < 0.85 ? 22.0 : 10.0);
        if (k >= 1.0) _land();
        break;
    }
    case CHASE:
        if (!_chase_lead) {
            _chase_ph += 1.9 * delta;
            const V cu = up_at(_chase_center);
            V e, n;
            axes(cu, e, n);
            const double ph = _chase_ph;
            // The leader chases a point on a figure of eight, 4 m by 2.2 m to each side, while its
            // height swings at a rate of its own.
            const V want = _chase_center + e * (4.0 * std::sin(ph)) + n * (2.2 * std::sin(2.0 * ph)) +
                           cu * (1.2 * std::sin(1.3 * ph));
            _left -= delta;
            if (_left <= 0.0) {
                _back_to_perch();
                break;
            }
            position = move_toward(position, want, 1.2 * FLY_SPEED * delta);
            _turn_to(want - position, 10.0, delta);
        } else {
            Sparrow* lead = _chase_lead;
            // A follower has no countdown; it goes back to a perch once the leader does anything
            // other than chase.
            if (lead->freed() || lead->state != CHASE) {
                _chase_lead = nullptr;
                _back_to_perch();
                break;
            }
            const V lu = lead->up();
            const V want = lead->position - tangent(lead->facing(), lu) * 0.9 + up() * 0.2;
            // Faster than the leader's 1.2, so a follower can close the gap to its place 0.9 m
            // behind.
            position = move_toward(position, want, 1.35 * FLY_SPEED * delta);
            _turn_to(lead->position - position, 10.0, delta);
        }
        _flap(24.0);
        break;
    case GROUND: _ground_step(delta); break;
    case DRINK: {
        _turn_to(_water_dir, 6.0, delta);
        _left -= delta;
        // The phase of one sip: the head dips for the first 0.6 of it and tips back for the rest.
        // One round takes 1 / 1.6 s, the wait set below for each further sip.
        const double ph = 1.6 * _t - std::floor(1.6 * _t);
        _pose.head.x = ph < 0.6 ? -0.9 * std::sin(PI * ph) : 0.35 * std::sin(PI * (ph - 0.6) / 0.4);
        _fold(delta);
        if (_left <= 0.0) {
            --_drink_n;
            _left = 1.0 / 1.6;
            if (_drink_n <= 0) _back_to_perch();
        }
        break;
    }
    case PERCH:
        _left -= delta;
        _idle_anim(delta);
        if (is_night()) {
            state = SLEEP;
            _left = 5.0;
        } else if (_left <= 0.0) {
            _decide();
        }
        break;
    case SLEEP:
        _sleep_anim(delta);
        _left -= delta;
        if (_left <= 0.0) {
            _left = 5.0;
            // Morning is looked for every 5 s, not at each step.
            if (!is_night()) {
                state = PERCH;
                _left = _range(1.0, 4.0);
                _chirp(0.0);
            }
        }
        break;
    case LEAVE: break;
    }
    // _land() may have set the mark in this very step.
    if (_freed) return;
    // A bird in flight, in a chase or in the middle of a hop has no ground under it by design, so
    // its footing is not tested.
    const bool footing =
        state == PERCH || state == SLEEP || state == DRINK || (state == GROUND && _hop_t >= 1.0);
    if (footing) {
        _support_left -= delta;
        if (_support_left <= 0.0) {
            _support_left = SUPPORT_CHECK;
            if (!_has_support()) _settle_somewhere();
        }
    }
    // Moving over the sphere changes the local up, so the heading is brought back into the ground
    // plane.
    _fwd = tangent(_fwd, up());
    if (state != SLEEP) {
        _chirp_left -= delta;
        if (_chirp_left <= 0.0) _chirp(0.0);
    }
    // Birds on a perch or asleep let the hero come close.
    if (state == GROUND || state == DRINK) {
        const auto hero = _hero();
        if (hero && glm::length(*hero - position) < SCARE_DIST) {
            _flee(*hero);
            if (flock)
                for (Sparrow* s : *flock)
                    if (s && s != this && !s->freed() && s->state == GROUND) s->scare(*hero);
        }
    }
}
