/*
 * Spawns, steps and frees a planet's hostile walkers and flies the robots' bolts. _all owns the
 * walkers, while _order and _walkers hold raw pointers into it, so a pointer must leave both lists
 * before its walker is destroyed. A walker that is done is only marked removed; the sweep at the
 * end of physics_step frees it, which keeps it alive while its own step still runs. Without a
 * world the makers return null.
 */
#include "creatures/night_zombies.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "creatures/mob_ids.h"

// The timer runs only on frames that allow a spawn. It starts at zero, so the first such frame
// tries at once; by day or at the cap it stands still.
void NightZombies::update(double delta, bool night, bool dawn, const Planet& planet) {
    if (dawn) burrow_all();
    // Removed walkers leave before the count below, or they would still fill the cap. The objects
    // themselves live on in _all until the sweep.
    std::erase_if(_walkers, [](const HostileWalker* z) { return z->removed(); });
    if (!night || int(_walkers.size()) >= MAX_ZOMBIES || planet.space_mode || planet.fauna) return;
    _timer -= delta;
    if (_timer > 0.0) return;
    // Reset before the attempt, so a night frame that finds no spot also waits the full 12 s.
    _timer = ZOMBIE_EVERY;
    spawn_zombie(planet);
}

Zombie* NightZombies::spawn_zombie(const Planet& planet) {
    if (!_world) return nullptr;
    const std::optional<glm::dvec3> hero = _world->hero();
    // At the planet's centre there is no up direction, and normalizing would divide by zero.
    if (!hero || glm::length(*hero) < 1e-6) return nullptr;
    // A render distance of 8 gives 122 m, so the 60 m limit rules; 4 gives 58 m, which becomes the
    // limit; 3 gives 42 m and no spawn.
    const double far = planet.render_distance * 16.0 - 6.0;
    // Nearer than the nearest spawn distance the ground is not loaded.
    if (far < ZOMBIE_MIN_DIST) return nullptr;
    const glm::dvec3 u = glm::normalize(*hero);
    // The reference axis must not be nearly parallel to up, or the cross product below shrinks to
    // zero; near the poles x replaces y.
    const glm::dvec3 ref = std::abs(u.y) > 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
    const glm::dvec3 east = glm::normalize(glm::cross(ref, u));
    const glm::dvec3 north = glm::cross(u, east);
    const double max_d = std::min(ZOMBIE_MAX_DIST, far);
    for (int k = 0; k < SPAWN_TRIES; ++k) {
        const double a = _rng.randf_range(0.0, 2.0 * std::numbers::pi);
        const double d = _rng.randf_range(ZOMBIE_MIN_DIST, max_d);
        // The distance is laid along the surface's tangent at the player.
        const glm::dvec3 probe = *hero + (east * std::cos(a) + north * std::sin(a)) * d;
        const std::optional<glm::dvec3> spot = _world->ground_point(probe);
        // A miss or a protected spot costs one of the eight tries; the next draws a new angle and
        // distance.
        if (!spot || _world->in_safe_spawn(*spot)) continue;
        Zombie* z = make_zombie(*spot + glm::normalize(*spot) * SPAWN_LIFT);
        if (_net.online() && _net.net) {
            // The claim needs an existing mob, so the zombie is made first. When it is refused,
            // make_zombie's entry is still the last in _walkers and pop_back takes out the right
            // one; _order and _all wait for the sweep.
            if (!_net.claim_mob(*z, _net.net->new_prop_id(), MOB_ZOMBIE, Zombie::MAX_HEALTH)) {
                z->mark_removed();
                _walkers.pop_back();
                return nullptr;
            }
        }
        return z;
    }
    return nullptr;
}

Zombie* NightZombies::make_zombie(const glm::dvec3& at) {
    if (!_world) return nullptr;
    auto z = std::make_unique<Zombie>(static_cast<ZombieHost&>(*this), _world->make_body(at));
    // Taken before the move empties z; the pointer stays valid when _all grows, since only the
    // unique_ptr is moved.
    Zombie* raw = z.get();
    raw->init_facing();
    _all.push_back(std::move(z));
    _order.push_back(raw);
    _walkers.push_back(raw);
    return raw;
}

void NightZombies::spawn_net_zombie(int64_t id, const glm::dvec3& pos, bool mine) {
    // The world test also guards the dereference below, as make_zombie returns null without one.
    if (!_world || glm::length(pos) < 1.0) return;
    Zombie* z = make_zombie(pos);
    _net.add_mirrored(*z, id, mine);
}

// True tells the walker to skip the rest of its step. A body that does not collide is never held.
bool NightZombies::hold_zombie(HostileWalker& z) {
    if (!_world || !z.body().collides()) return false;
    const GroundState g = _world->ground_state(z.position());
    if (g == GROUND_SOLID) return false;
    if (g == GROUND_NONE) {
        // Its ground is gone: it leaves with its claim.
        z.net_release();
        z.mark_removed();
        return true;
    }
    // Frozen where it stands until the ground collides again.
    z.velocity = glm::dvec3(0.0);
    return true;
}

Robot* NightZombies::make_robot(const glm::dvec3& at, const glm::dvec3& guard, int64_t crash_id, bool gunner) {
    if (!_world) return nullptr;
    auto r = std::make_unique<Robot>(static_cast<ZombieHost&>(*this), _world->make_body(at), gunner);
    Robot* raw = r.get();
    raw->guard_at = guard;
    raw->crash_id = crash_id;
    raw->init_facing();
    _all.push_back(std::move(r));
    _order.push_back(raw);
    _walkers.push_back(raw);
    return raw;
}

Robot* NightZombies::mirror_guard(int64_t id, bool gunner, const glm::dvec3& pos, const glm::dvec3& post,
                                  int64_t crash_id, bool mine) {
    Robot* r = make_robot(pos, post, crash_id, gunner);
    if (!r) return nullptr;
    r->stand_up();
    _net.add_mirrored(*r, id, mine);
    return r;
}

SpiderBot* NightZombies::make_spider(const glm::dvec3& at, int64_t crash_id, bool dormant) {
    if (!_world) return nullptr;
    auto sp = std::make_unique<SpiderBot>(static_cast<ZombieHost&>(*this), _world->make_body(at));
    SpiderBot* raw = sp.get();
    raw->dormant = dormant;
    raw->crash_id = crash_id;
    raw->init_facing();
    _all.push_back(std::move(sp));
    _order.push_back(raw);
    return raw;
}

// Spiders have no list of their own, so they are picked out of _order by type.
std::vector<SpiderBot*> NightZombies::spiders() const {
    std::vector<SpiderBot*> out;
    for (HostileWalker* z : _order)
        if (auto* s = dynamic_cast<SpiderBot*>(z); s && !s->removed()) out.push_back(s);
    return out;
}

std::vector<Robot*> NightZombies::robots() const {
    std::vector<Robot*> out;
    for (HostileWalker* z : _order)
        if (z->is_robot() && !z->removed()) out.push_back(static_cast<Robot*>(z));
    return out;
}

void NightZombies::launch_bolt(Robot& shooter, const glm::dvec3& from, const glm::dvec3& at, int peer, bool harmless) {
    RobotBolt b;
    b.shooter = &shooter;
    b.shooter_pos = shooter.position();
    b.target_peer = peer;
    b.has_target = !harmless;
    b.harmless = harmless;
    // `at` is a point, while launch takes the offset from the muzzle to it.
    b.launch(from, at - from);
    _bolts.push_back(b);
}

void NightZombies::physics_step(double delta) {
    // Indexing stays valid if _order grows during a walker's step, where iterators would not.
    for (size_t n = 0; n < _order.size(); ++n)
        if (!_order[n]->removed()) _order[n]->physics_step(delta);
    if (!_bolts.empty()) {
        // Gathered after the walkers have moved, so bolts meet the guards at their new places. A
        // bolt whose step returns false is dropped.
        const std::vector<Robot*> guards = robots();
        std::erase_if(_bolts, [&](RobotBolt& b) { return !b.step(*this, guards, delta); });
    }
    _sweep();
}

// The list empties at once, but burrowing walkers are still stepped through _order until they are
// removed.
void NightZombies::burrow_all() {
    for (HostileWalker* z : _walkers)
        if (!z->removed()) z->burrow();
    _walkers.clear();
}

void NightZombies::_sweep() {
    // The order matters: both raw lists are filtered while the walkers still exist, then the
    // registry forgets them, and only then are they freed.
    std::erase_if(_walkers, [](const HostileWalker* z) { return z->removed(); });
    std::erase_if(_order, [](const HostileWalker* z) { return z->removed(); });
    for (const std::unique_ptr<HostileWalker>& z : _all)
        if (z->removed()) _net.forget(*z);
    std::erase_if(_all, [](const std::unique_ptr<HostileWalker>& z) { return z->removed(); });
}

void NightZombies::clear() {
    _bolts.clear();
    _walkers.clear();
    _order.clear();
    // Unlike the sweep, this forgets every walker, removed or not. The spawn timer keeps its
    // value.
    for (const std::unique_ptr<HostileWalker>& z : _all) _net.forget(*z);
    _all.clear();
}
