/*
 * Runs fishing as a small state machine. The use action starts a cast, ends a wait too early or
 * strikes a bite, while tick moves the cast on to waiting, biting and landing. The clock _t
 * restarts at each change of state, so every time limit counts from the start of its own phase.
 * Each step rewrites the Look, and stop() is the common way back to idle.
 */
#include "player/fishing_rod.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "items/items.h"
#include "planet/geom.h"
#include "planet/vox.h"

namespace {

glm::dvec3 up_at(const glm::dvec3& p) {
    const double l = glm::length(p);
    // Near the planet's centre there is no usable direction, so a fixed up avoids dividing by
    // almost zero.
    return l > 1e-9 ? p / l : glm::dvec3(0.0, 1.0, 0.0);
}

}  // namespace

std::optional<glm::dvec3> FishingRod::aim() const {
    if (!_host.has_camera()) return std::nullopt;
    const glm::dvec3 eye = _host.camera_position();
    glm::dvec3 dir = _host.camera_forward();
    if (glm::length(dir) < 1e-9) return std::nullopt;
    dir = glm::normalize(dir);
    std::optional<glm::dvec3> wet;
    // Samples the view ray every 0.25 from 1 to 14. The first water wins, and any other block but
    // air met before it ends the aim.
    for (double d = 1.0; d <= CAST_RANGE + 1e-9; d += 0.25) {
        const glm::dvec3 p = eye + dir * d;
        const int b = _host.block_at(p);
        if (b == Vox::WATER) {
            wet = p;
            break;
        }
        if (b != Vox::AIR) return std::nullopt;
    }
    if (!wet) return std::nullopt;
    glm::dvec3 p = *wet;
    const glm::dvec3 u = up_at(p);
    // Climbs from the point hit to the water's surface, at most 24 steps of 0.25, or 6 in all.
    for (int k = 0; k < 24 && _host.block_at(p + u * 0.25) == Vox::WATER; ++k) p += u * 0.25;
    const BlockCell c = Geom::block_at(p);
    // The height comes from the cell's centre and the direction from p, so the float sits equally
    // high wherever the ray entered that cell.
    const double r = glm::length(Geom::block_center(c.face, c.i, c.j, c.y)) + 0.55;
    return up_at(p) * r;
}

std::array<glm::dvec3, FishingRod::LINE_POINTS> FishingRod::line(const glm::dvec3& from, const glm::dvec3& to,
                                                                 const glm::dvec3& up, double sag) {
    std::array<glm::dvec3, LINE_POINTS> pts{};
    for (int k = 0; k < LINE_POINTS; ++k) {
        const double f = double(k) / (LINE_POINTS - 1);
        // The sine is 0 at both ends and 1 in the middle, so the line stays tied to from and to,
        // and point 6 of 0 to 12 hangs by the full sag.
        pts[size_t(k)] = from + (to - from) * f - up * (sag * std::sin(f * std::numbers::pi));
    }
    return pts;
}

void FishingRod::use() {
    switch (_state) {
    case State::IDLE: _cast(); break;
    case State::WAITING:
        stop();
        _host.notify(TEXT_EARLY);
        break;
    case State::BITING: _catch(); break;
    // A press during the cast or the landing is ignored.
    default: break;
    }
}

void FishingRod::_cast() {
    // The worm is only checked here. It is consumed on a catch or when the bite window runs out,
    // so an early strike or a snapped line keeps it.
    if (_host.count_of(Items::WORM) <= 0) {
        _host.notify(TEXT_NO_WORM);
        return;
    }
    const std::optional<glm::dvec3> water = aim();
    if (!water) {
        _host.notify(engine::strf(TEXT_NO_WATER, int(CAST_RANGE)));
        return;
    }
    _from = _host.rod_tip();
    _to = *water;
    _state = State::CAST;
    _t = 0.0;
    _host.swing();
    _look = Look{};
    _look.float_shown = _look.hook_shown = _look.line_shown = true;
    _look.up = up_at(_to);
    _place_float(_from, _look.up, 0.05);
    _host.rod_cast_look(true);
}

void FishingRod::_catch() {
    _host.consume(Items::WORM);
    _look.fish_item = Items::pick_fish(_rng.randf());
    _host.splash(_look.float_pos, true);
    _state = State::LANDING;
    _t = 0.0;
    // The fish's flight starts where the float is at the moment of the strike, and _from is reused
    // to hold that point.
    _from = _look.float_pos;
    _look.float_shown = _look.hook_shown = false;
    _look.fish_shown = true;
    _look.fish_pos = _from;
    _look.fish_scale = glm::dvec3(1.0);
}

void FishingRod::stop() {
    _state = State::IDLE;
    _t = 0.0;
    // The last fish outlives the reset and stays readable in look() until the next cast clears it
    // to -1.
    const int fish = _look.fish_item;
    _look = Look{};
    _look.fish_item = fish;
    _host.rod_cast_look(false);
}

void FishingRod::_place_float(const glm::dvec3& at, const glm::dvec3& up, double sag) {
    _look.float_pos = at;
    _look.up = up;
    _look.hook_pos = at - up * 0.12;
    _look.line = line(_host.rod_tip(), at + up * 0.17, up, sag);
}

void FishingRod::tick(double delta) {
    if (_state == State::IDLE) return;
    // Landing comes before the checks below, so a struck fish still arrives if the hero changes
    // item or walks off.
    if (_state == State::LANDING) {
        _land(delta);
        return;
    }
    if (_host.in_ship() || _host.selected_item() != Items::FISHING_ROD ||
        glm::distance(_host.hero_position(), _to) > SNAP_DIST) {
        stop();
        return;
    }
    _t += delta;
    const glm::dvec3 u = up_at(_to);
    if (_state == State::CAST) {
        const double k = std::min(_t / FLIGHT, 1.0);
        // The arc adds up to 1.6 of height halfway, at 0.275 s, and falls to nothing at k = 1, so
        // the float ends at _to.
        const glm::dvec3 at = _from + (_to - _from) * k + u * (1.6 * std::sin(k * std::numbers::pi));
        _place_float(at, u, 0.05);
        if (k >= 1.0) {
            _state = State::WAITING;
            _t = 0.0;
            _wait = _rng.randf_range(BITE_MIN, BITE_MAX);
            _look.hook_shown = false;
            _host.splash(_to, false);
        }
        return;
    }
    if (_state == State::WAITING) {
        glm::dvec3 at = _to + u * (0.025 * std::sin(2.2 * _t));
        // Nibbling fills the last 1.6 s of the wait: with a wait of 8 s it starts at 6.4 s. The
        // absolute value makes the float dip only downwards.
        if (_t >= _wait - NIBBLE) at -= u * (0.04 * std::abs(std::sin(18.0 * _t)));
        _place_float(at, u, 0.15);
        if (_t >= _wait) {
            _state = State::BITING;
            _t = 0.0;
            _host.splash(_to, false);
            _host.notify(TEXT_BITE);
        }
        return;
    }
    // Biting: the float is pulled under.
    _place_float(_to - u * (0.16 + 0.05 * std::abs(std::sin(22.0 * _t))), u, 0.15);
    if (_t >= BITE_WINDOW) {
        _host.consume(Items::WORM);
        stop();
        _host.notify(TEXT_LOST);
    }
}

void FishingRod::_land(double delta) {
    _t += delta;
    // With no camera there is nothing to fly towards, so the clock jumps to the end and the fish
    // is given in this same tick.
    if (!_host.has_camera()) _t = std::max(_t, LAND_AT);
    const glm::dvec3 eye = _host.camera_position();
    const glm::dvec3 fwd = _host.has_camera() ? _host.camera_forward() : glm::dvec3(0.0);
    const glm::dvec3 target = eye + fwd * 0.55 - up_at(eye) * 0.06;
    const double k = std::min(_t / LAND_FLIGHT, 1.0);
    // Eases the flight in and out: k = 0.25 gives about 0.16 and k = 0.5 gives 0.5.
    const double e = k * k * (3.0 - 2.0 * k);
    glm::dvec3 at = _from + (target - _from) * e;
    const glm::dvec3 u = up_at(at);
    at += u * (1.1 * std::sin(k * std::numbers::pi));
    const double s = 1.0 + 0.22 * std::sin(32.0 * _t);
    _look.fish_pos = at;
    // Width and height change inversely, 1.22 against about 0.82, so the wriggling fish keeps its
    // area.
    _look.fish_scale = {s, 1.0 / s, 1.0};
    _look.line_shown = k < 1.0;
    if (_look.line_shown) _look.line = line(_host.rod_tip(), at + u * 0.1, u, 0.02);
    // The flight is over at 0.7 s; until 0.95 s the fish hangs before the camera without a line,
    // and only then is it given.
    if (_t < LAND_AT) return;
    const int fish = _look.fish_item;
    _host.give(fish, 1);
    _host.pickup_feedback();
    _host.notify(engine::strf(TEXT_CAUGHT, std::string(Items::name_of(fish)).c_str()));
    stop();
}
