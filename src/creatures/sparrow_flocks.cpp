/*
 * Keeps one list of owned birds and works on it in two passes: a timed one that retires birds and
 * may add a flock, and a physics one that moves the rest. Retiring sets a bird's freed flag, and
 * the physics pass and the queries skip flagged birds from then on. In the timed pass deletion is
 * left to _reap, which drops a flock's birds together once the last of them is freed.
 */
#include "creatures/sparrow_flocks.h"

#include <cmath>
#include <numbers>
#include <set>

#include <glm/geometric.hpp>

namespace {

glm::dvec3 east_at(const glm::dvec3& u) {
    // Near the poles the up vector almost matches the Y axis and the cross product would shrink
    // towards zero, so X is the reference there.
    const glm::dvec3 ref = std::abs(u.y) >= 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
    return glm::normalize(glm::cross(ref, u));
}

}  // namespace

void SparrowFlocks::update(double delta, const Planet& planet) {
    _left -= delta;
    if (_left > 0.0) return;
    _left = SPARROW_CHECK;
    const auto hero = _host.hero_position();
    if (!hero) return;
    std::set<int> flocks;
    for (const auto& b : _birds) {
        if (b->freed()) continue;
        if (planet.space_mode || glm::length(b->position - *hero) > SPARROW_FAR) b->free();
        else flocks.insert(b->flock_id);
    }
    _reap();
    // Reaping comes before this return, so flocks freed in space are still deleted.
    if (planet.space_mode || planet.arida || !planet.trees) return;
    if (int(flocks.size()) >= SPARROW_FLOCKS) return;
    if (_host.uniform() > 0.5) return;
    if (_host.has_sky() && _host.sun_height(glm::normalize(*hero)) < -0.05) return;
    Sparrow probe(&_host);
    const glm::dvec3 perch = probe.find_perch(*hero, 18.0, 45.0);
    // A zero vector is taken as no perch found; the next try waits for the next check.
    if (glm::length(perch) < 1e-9) return;
    spawn_flock(perch);
}

void SparrowFlocks::spawn_flock(const glm::dvec3& perch, int n) {
    // A draw in [0, 1) adds 0..3 birds: 0.6 gives 3 + int(2.4) = 5.
    if (n <= 0) n = 3 + std::min(int(_host.uniform() * 4.0), 3);
    ++_flock_seq;
    auto flock = std::make_shared<Sparrow::Flock>();
    const glm::dvec3 u = glm::normalize(perch);
    const glm::dvec3 e = east_at(u);
    for (int k = 0; k < n; ++k) {
        auto s = std::make_unique<Sparrow>(&_host);
        s->flock = flock;
        s->flock_id = _flock_seq;
        const double a = _host.uniform() * 2.0 * std::numbers::pi;
        const glm::dvec3 dir = e * std::cos(a) + glm::cross(u, e) * std::sin(a);
        s->position = perch + dir * (_host.uniform() * 0.8);
        s->home = perch;
        flock->push_back(s.get());
        _birds.push_back(std::move(s));
    }
}

void SparrowFlocks::physics_step(double delta) {
    for (size_t k = 0; k < _birds.size(); ++k)
        if (!_birds[k]->freed()) _birds[k]->physics_step(delta);
}

void SparrowFlocks::_reap() {
    // A bird is deleted only with its whole flock: mates keep pointers to it.
    std::set<const Sparrow::Flock*> alive;
    for (const auto& b : _birds)
        if (!b->freed()) alive.insert(b->flock.get());
    std::erase_if(_birds, [&](const std::unique_ptr<Sparrow>& b) { return b->freed() && !alive.count(b->flock.get()); });
}

void SparrowFlocks::clear() { _birds.clear(); }

// The pointers hold until an update reaps the birds or clear drops them.
std::vector<Sparrow*> SparrowFlocks::living() const {
    std::vector<Sparrow*> out;
    for (const auto& b : _birds)
        if (!b->freed()) out.push_back(b.get());
    return out;
}

int SparrowFlocks::flock_count() const {
    std::set<int> ids;
    for (const auto& b : _birds)
        if (!b->freed()) ids.insert(b->flock_id);
    return int(ids.size());
}
