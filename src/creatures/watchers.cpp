/*
 * Decides when a watcher may appear and finds it a place beside a tree. update() is the clock: it
 * clears a vanished watcher, picks the day or dusk budget from the sun's height, and calls spawn()
 * when the timer runs out. spawn() tries random points around the hero until one has a log nearby,
 * a floor by the trunk and a clear line to the camera that the player is not looking along.
 * physics_step() moves the watcher separately from this schedule.
 */
#include "creatures/watchers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "planet/vox.h"

void Watchers::update(double delta, const Frame& f) {
    // A watcher that vanished is forgotten even while the scheduler rests.
    if (_watcher && _watcher->gone()) _watcher.reset();
    if (!f.active) return;
    if (_watcher) return;
    // A clock that has jumped back means a new day, which refills both budgets.
    if (f.time_of_day < _last_t) {
        _day_left = DAY_BUDGET;
        _dusk_left = DUSK_BUDGET;
    }
    _last_t = f.time_of_day;
    const bool dusk = f.sun >= DUSK_LOW && f.sun <= DUSK_HIGH;
    const bool day = f.sun > DUSK_HIGH;
    if (!dusk && !day) return;
    // A reference, so the decrement after a successful spawn reaches the budget of the present
    // time of day.
    int& budget = day ? _day_left : _dusk_left;
    if (budget <= 0) return;
    // The wait passes only by day or dusk with budget left and no watcher about. It starts at
    // zero, so the first such frame tries at once.
    _timer -= delta;
    if (_timer > 0.0) return;
    // Drawn before the attempt, so a failed one waits just as long as a successful one.
    _timer = day ? _rng.randf_range(120.0, 220.0) : _rng.randf_range(40.0, 90.0);
    if (spawn()) --budget;
}

std::optional<glm::dvec3> Watchers::_foot_by_trunk(const glm::dvec3& at, int near_layer) const {
    // The ground by the trunk's foot, not the top of the canopy over it: the
    // first floor under open air going down from about the trunk's height.
    const BlockCell c = Geom::block_at(at);
    const int from = near_layer + 2;
    // Ten layers are searched from two above the log downward: for a log in layer 50, 52 to 43. A
    // floor needs two air cells over a block that is neither air nor water.
    for (int y = from; y > from - 10; --y) {
        const int below = _world.block_ijy(c.face, c.i, c.j, y - 1);
        if (_world.block_ijy(c.face, c.i, c.j, y) == Vox::AIR && below != Vox::AIR && below != Vox::WATER &&
            _world.block_ijy(c.face, c.i, c.j, y + 1) == Vox::AIR)
            return Geom::direction(c.face, c.i + 0.5, c.j + 0.5) * Geom::layer_radius(y);
    }
    // With no such floor in the column, the world's own ground point serves, unless it is missing
    // or at the origin.
    const std::optional<glm::dvec3> top = _world.ground_point(at);
    if (!top || glm::length(*top) < 1e-6) return std::nullopt;
    return top;
}

// The returned pointer is owned by _watcher and lasts until that is reset or replaced.
Watcher* Watchers::spawn() {
    const std::optional<glm::dvec3> hero = _world.hero();
    if (!hero || glm::length(*hero) < 1e-6) return nullptr;
    const glm::dvec3 u = glm::normalize(*hero);
    const glm::dvec3 ref = std::abs(glm::dot(u, glm::dvec3(0, 1, 0))) > 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
    const glm::dvec3 east = glm::normalize(glm::cross(ref, u));
    const glm::dvec3 north = glm::cross(u, east);
    for (int k = 0; k < TRIES; ++k) {
        const double a = _rng.randf_range(0.0, 2.0 * std::numbers::pi);
        const double d = _rng.randf_range(RING_MIN, RING_MAX);
        const BlockCell b = Geom::block_at(*hero + (east * std::cos(a) + north * std::sin(a)) * d);
        // Only the plain log hides it: birch, aspen and spruce do not count.
        std::optional<glm::dvec3> tree;
        // Searches 7 by 7 columns, 8 layers each, from the bottom up; the first log found ends all
        // three loops.
        for (int dj = -3; dj <= 3 && !tree; ++dj)
            for (int di = -3; di <= 3 && !tree; ++di)
                for (int dy = -2; dy <= 5 && !tree; ++dy)
                    if (_world.block_ijy(b.face, b.i + di, b.j + dj, b.y + dy) == Vox::LOG)
                        tree = Geom::block_center(b.face, b.i + di, b.j + dj, b.y + dy);
        if (!tree) continue;
        glm::dvec3 from = *tree - *hero;
        from -= u * glm::dot(from, u);
        // A trunk straight above or below the hero gives no direction to stand behind.
        if (glm::dot(from, from) < 0.001) continue;
        from = glm::normalize(from);
        const glm::dvec3 side = glm::normalize(glm::cross(from, u));
        // An even chance of peeking out on either side of the trunk.
        const double lean = _rng.randf() < 0.5 ? 0.9 : -0.9;
        const std::optional<glm::dvec3> spot = _foot_by_trunk(*tree + from * 0.5 + side * lean, Geom::block_at(*tree).y);
        if (!spot) continue;
        auto w = std::make_unique<Watcher>(*this, _world.make_body(*spot));
        w->body().set_position(*spot);
        w->tree_pos = *tree;
        w->has_tree = true;
        // The constructor faced it before this position was set, so the heading is worked out
        // again here.
        w->init_facing();
        // One the camera could not see, or sees at once, is not left there.
        if (!w->has_line_of_sight() || w->seen_by_player()) continue;
        // Rejected candidates were destroyed with their unique_ptr; this one replaces any watcher
        // still held when spawn() is called directly.
        _watcher = std::move(w);
        if (twig_snap) twig_snap(*spot, int64_t(_rng.randi_range(0, 999)));
        return _watcher.get();
    }
    return nullptr;
}

void Watchers::physics_step(double delta) {
    // A watcher that has vanished is kept, but no longer moved, until update() drops it.
    if (_watcher && !_watcher->gone()) _watcher->physics_step(delta);
}
