/*
 * Holds a wreck's guard by ids from the World's CrashGuards part, either a thrown body or a
 * dormant spider, with 0 for none. start chooses between them; frame then looks for a near player
 * and has raise_body turn the body into a robot, unless the wreck is emptied or burns first. These
 * paths share _has_body: the first to clear it ends the wait.
 */
#include "structures/crash_guard.h"

#include <glm/geometric.hpp>

#include "world/crash_guards.h"
#include "world/world.h"

CrashGuards* CrashGuard::_guards() const { return _world ? _world->part<CrashGuards>() : nullptr; }

void CrashGuard::start(World* world, const glm::dvec3& wreck, const glm::dvec3& side, const glm::dvec3& forward,
                       int64_t crash_id, int64_t seed, bool spider) {
    _world = world;
    _wreck = wreck;
    _crash_id = crash_id;
    _seed = seed;
    _has_body = true;
    const glm::dvec3 up = glm::normalize(wreck);
    // Flattens side onto the ground plane. A side parallel to up leaves nothing, and the zero
    // vector then avoids normalizing a zero length.
    glm::dvec3 s = side - up * glm::dot(side, up);
    s = glm::length(s) > 1e-9 ? glm::normalize(s) : glm::dvec3(0.0);
    // Without a body to read, the robot rises beside the wreck.
    _body_at = wreck + s * 2.5;
    if (spider) {
        if (CrashGuards* g = _guards())
            if ((_spider = g->place_spider(wreck + s * 2.6 + forward * 0.6, crash_id))) {
                _has_body = false;
                return;
            }
        // No spider could stand there: a robot rises in its place.
    }
    // Thrown out sideways from the hull, a little ahead and above the ground.
    if (CrashGuards* g = _guards()) _body = g->lay_body(wreck + s * 2.0 + forward * 0.4 + up * 0.6, s, forward, seed);
}

void CrashGuard::frame(double delta) {
    if (!_has_body || _burned || !_world) return;
    // The wait is reset rather than topped up, so a 2 s frame gives one test, not four.
    _wake_left -= delta;
    if (_wake_left > 0.0) return;
    _wake_left = TEST_EVERY;
    const std::optional<glm::dvec3> hero = _world->player_position();
    if (hero && glm::length(*hero - _wreck) <= WAKE_DIST) raise_body();
}

std::optional<glm::dvec3> CrashGuard::take_rested_body() {
    if (_rest_told || !_has_body || !_body) return std::nullopt;
    CrashGuards* g = _guards();
    if (!g || !g->body_resting(_body)) return std::nullopt;
    _rest_told = true;
    return g->body_position(_body);
}

void CrashGuard::raise_body() {
    if (!_has_body || !_world) return;
    // Cleared before the part is sought, so that a wreck without one is not tried again.
    _has_body = false;
    CrashGuards* g = _guards();
    if (!g) return;
    std::optional<glm::dvec3> head;
    if (_body) {
        // Read before remove_body drops the body; without a body _body_at keeps the place set in
        // start.
        if (const auto torso = g->body_position(_body)) _body_at = *torso;
        head = g->body_head(_body);
        g->remove_body(_body);
    }
    _body = 0;
    if (const uint64_t r = g->raise_guard(_body_at, _wreck, _crash_id, CrashGuards::gunner_of(_seed), head))
        _robots.push_back(r);
}

std::optional<glm::dvec3> CrashGuard::take_guard_away() {
    // Noted first, since the lines below clear both.
    const bool had = _has_body || _spider;
    _has_body = false;
    if (CrashGuards* g = _guards(); g && _spider) {
        if (const auto at = g->spider_position(_spider)) _body_at = *at;
        g->remove_dormant_spider(_spider);
    }
    _spider = 0;
    if (CrashGuards* g = _guards(); g && _body) {
        if (const auto torso = g->body_position(_body)) _body_at = *torso;
        g->remove_body(_body);
    }
    _body = 0;
    if (!had) return std::nullopt;
    return _body_at;
}

void CrashGuard::burn_down() {
    _burned = true;
    _has_body = false;
    CrashGuards* g = _guards();
    if (!g) return;
    if (_spider) g->remove_dormant_spider(_spider);
    _spider = 0;
    if (_body) g->remove_body(_body);
    _body = 0;
    for (const uint64_t r : _robots) g->burn_up(r);
    _robots.clear();
}

void CrashGuard::taken_apart() {
    if (!_has_body) return;
    _has_body = false;
    CrashGuards* g = _guards();
    if (!g || !_body) return;
    if (const auto torso = g->body_position(_body)) _body_at = *torso;
    // The body stays lying, so its id is let go without remove_body. The gunner choice comes from
    // the same seed as in raise_body.
    g->leave_fallen(_body, _wreck, _crash_id, CrashGuards::gunner_of(_seed));
    _body = 0;
}
