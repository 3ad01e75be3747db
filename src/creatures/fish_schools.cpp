/*
 * Keeps a few schools of fish swimming near the player by handing out slots from a fixed pool.
 * Each update first drops everything if the planet changed or fish are not allowed, then
 * periodically removes lost schools and tries to add one, and finally moves the rest. A school
 * stores pool indices, and a slot's busy flag must agree with them, so schools are removed through
 * _drop. The wet callback is the only knowledge of the terrain.
 */
#include "creatures/fish_schools.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "planet/geom.h"

namespace {

using V = glm::dvec3;
constexpr double PI = std::numbers::pi;

// Rodrigues' rotation; the axis must have unit length, otherwise the result is also scaled.
V rotate_about(const V& v, const V& axis, double a) {
    return v * std::cos(a) + glm::cross(axis, v) * std::sin(a) + axis * glm::dot(axis, v) * (1.0 - std::cos(a));
}

// A tangent direction for any up. Within about 1.8 degrees of the y axis the first cross product
// gets too short, and the x axis is used instead.
V east_of(const V& up) {
    V e = glm::cross(up, V(0, 1, 0));
    if (glm::length(e) < 0.0316) e = glm::cross(up, V(1, 0, 0));
    return glm::normalize(e);
}

}  // namespace

int FishSchools::free_fish() const {
    int n = 0;
    for (const Fish& f : _pool) n += f.busy ? 0 : 1;
    return n;
}

// Slots are released before the school holding their indices is erased. Later schools move down by
// one.
void FishSchools::_drop(size_t index) {
    for (int slot : _schools[index].fish) _pool[size_t(slot)].busy = false;
    _schools.erase(_schools.begin() + std::ptrdiff_t(index));
}

void FishSchools::drop_all() {
    while (!_schools.empty()) _drop(_schools.size() - 1);
}

void FishSchools::update(double delta, const View& view, const WaterTest& wet) {
    // The flag makes the first update count as a change even when the planet's name equals the
    // initial empty string.
    if (!_seen_planet || view.planet != _planet) {
        _planet = view.planet;
        _seen_planet = true;
        drop_all();
    }
    const bool allowed = !view.space_mode && view.has_water && fish_planet(view.planet);
    if (!view.player || !allowed) {
        drop_all();
        return;
    }
    _t += delta;
    _check -= delta;
    if (_check <= 0.0) {
        _check = CHECK_PERIOD;
        _tidy(*view.player, wet);
        if (int(_schools.size()) < MAX_SCHOOLS) _try_spawn(*view.player, view.water, wet);
    }
    for (School& s : _schools) _move(s, delta, wet);
}

void FishSchools::_tidy(const V& player, const WaterTest& wet) {
    // Runs backwards so that erasing a school does not shift those still to be checked.
    for (size_t k = _schools.size(); k-- > 0;)
        if (glm::length(_schools[k].center - player) > DESPAWN_DIST || !wet(_schools[k].center)) _drop(k);
}

void FishSchools::_try_spawn(const V& player, int sea, const WaterTest& wet) {
    const V up = glm::normalize(player);
    const V east = east_of(up);
    const V north = glm::cross(up, east);
    const double top = Geom::layer_radius(sea + 1);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const double a = _rng.randf_range(0.0, 2.0 * PI);
        const double d = _rng.randf_range(SPAWN_NEAR, SPAWN_FAR);
        const V dir = glm::normalize(player + (east * std::cos(a) + north * std::sin(a)) * d);
        if (!wet(dir * (top - 0.5))) continue;
        // Walks down from the sea layer to the first layer that is not wet, at most 24 deep. With
        // sea 60 and layers 60 to 58 wet, floor ends at 57 and the depth is 3.
        int floor = sea;
        while (floor > sea - 24 && wet(dir * (Geom::layer_radius(floor) + 0.5))) --floor;
        if (sea - floor < MIN_DEPTH) continue;
        const double bottom = Geom::layer_radius(floor + 1);
        // Leaves at least 0.45 to the ground and 0.5 to the surface. A fish strays at most 0.25 +
        // 0.08 = 0.33 vertically from the centre, so it stays within both margins.
        const double r = _rng.randf_range(std::max(bottom + 0.45, top - 1.6), top - 0.5);
        const V centre = dir * r;
        // The margin below the despawn distance (43.2 against 48) keeps a new school from being
        // dropped as soon as the player moves a little.
        if (glm::length(centre - player) > 0.9 * DESPAWN_DIST) continue;
        add_school(centre);
        return;
    }
}

// Checks neither the water nor the limit on schools; that is left to the caller. It takes fewer
// fish than wanted when the pool runs low, and fails below three: three schools of five leave one
// free slot, so a fourth is refused.
bool FishSchools::add_school(const V& center) {
    const int want = int(_rng.randi_range(SCHOOL_MIN, SCHOOL_MAX));
    std::vector<int> slots;
    for (int k = 0; k < MAX_FISH && int(slots.size()) < want; ++k) {
        _pool[size_t(k)].made = true;
        if (!_pool[size_t(k)].busy) slots.push_back(k);
    }
    if (int(slots.size()) < SCHOOL_MIN) return false;
    const V up = glm::normalize(center);
    School s;
    s.center = center;
    s.heading = rotate_about(east_of(up), up, _rng.randf_range(0.0, 2.0 * PI));
    s.radius = glm::length(center);
    s.fish = slots;
    s.turn = _rng.randf_range(-0.3, 0.3);
    s.wander = _rng.randf_range(0.0, 10.0);
    const int colour = int(_rng.randi_range(0, int(FISH_COLORS.size()) - 1));
    for (int slot : slots) {
        Fish& f = _pool[size_t(slot)];
        f.busy = true;
        f.off = {_rng.randf_range(-0.9, 0.9), _rng.randf_range(-0.25, 0.25), _rng.randf_range(-0.9, 0.9)};
        f.ph = _rng.randf_range(0.0, 2.0 * PI);
        f.scale = _rng.randf_range(1.0, 1.4);
        f.colour = colour;
    }
    _schools.push_back(std::move(s));
    return true;
}

// The school keeps its distance from the planet's centre: every step is projected back onto the
// sphere of s.radius.
void FishSchools::_move(School& s, double delta, const WaterTest& wet) {
    const V c = s.center;
    const V u = glm::normalize(c);
    V h = s.heading;
    s.wander -= delta;
    if (s.wander <= 0.0) {
        s.wander = _rng.randf_range(4.0, 10.0);
        s.turn = _rng.randf_range(-0.35, 0.35);
    }
    h = rotate_about(h, u, s.turn * delta);
    V next = glm::normalize(c + h * SCHOOL_SPEED * delta) * s.radius;
    // An unset probe counts as zero, so a new school looks ahead on its first move, then every 0.2
    // seconds.
    s.probe = s.probe.value_or(0.0) - delta;
    if (*s.probe <= 0.0) {
        s.probe = 0.2;
        const V p = glm::normalize(c + h * 1.2) * s.radius;
        if (!wet(p) || !wet(p - u * 0.45)) {
            // Ground or shallows ahead turn the school by 108 to 180 degrees, and it stays in
            // place for this step.
            h = rotate_about(h, u, PI * _rng.randf_range(0.6, 1.0));
            s.turn = -s.turn;
            next = c;
        }
    }
    const V n = glm::normalize(next);
    // The up direction changed with the step, so the heading is made tangent again; otherwise it
    // would slowly tip out of the surface.
    h = glm::normalize(h - n * glm::dot(h, n));
    s.center = next;
    s.heading = h;
    const V side = glm::cross(n, h);
    for (int slot : s.fish) {
        Fish& f = _pool[size_t(slot)];
        // All fish share one clock, and their own phases keep them from moving in unison.
        const V wob{0.35 * std::sin(0.7 * _t + f.ph), 0.08 * std::sin(1.3 * _t + 2 * f.ph), 0.35 * std::cos(0.6 * _t + f.ph)};
        const V o = f.off + wob;
        f.pos = next + side * o.x + n * o.y + h * o.z;
        f.fwd = h;
        f.up = n;
        f.tail = 0.45 * std::sin(9 * _t + f.ph);
    }
}
