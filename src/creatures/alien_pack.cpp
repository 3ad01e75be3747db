/*
 * Owns the aliens and spears, steps them, and fills the hero's surroundings with the planet's
 * fauna. _all owns each alien, while _order holds plain pointers in stepping order. Removal has
 * two stages: code marks an alien removed, and _sweep later clears the pointers, tells the net
 * code and frees it. New aliens come from make_alien, whether spawned here or mirrored from
 * another client.
 */
#include "creatures/alien_pack.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "creatures/kvarra.h"
#include "planet/vox.h"

namespace {

using V = glm::dvec3;

struct Frame {
    V east, north;
    explicit Frame(const V& u) {
        // A reference nearly parallel to up would make the cross product almost zero, so near the
        // Y axis X takes over. For u = (0, 1, 0), east is (0, 0, 1) and north is (1, 0, 0).
        const V ref = std::abs(glm::dot(u, V(0, 1, 0))) > 0.95 ? V(1, 0, 0) : V(0, 1, 0);
        east = glm::normalize(glm::cross(ref, u));
        north = glm::cross(u, east);
    }
    // The point lies in the flat plane through p, not on the ground; _spawn_fauna drops its first
    // pick through ground_point.
    V ring(const V& p, double a, double r) const { return p + (east * std::cos(a) + north * std::sin(a)) * r; }
};

// One fauna rule: the kind, the pack size, the spread of the ring the pack
// stands on, and the ground test at the spot.
struct FaunaRule {
    std::string_view fauna;
    AlienKind kind;
    int min, max;
    // The step is the angle in radians between neighbours. Three pale with 1.5 and 2.0 stand at a,
    // a + 1.5 and a + 3.0, about 2.7 apart.
    double step, radius;
};
constexpr FaunaRule FAUNA_RULES[] = {
    {"serdolik", AlienKind::RESIN_WALKER, 1, 2, 1.7, 2.5},
    {"silva", AlienKind::PALE, 2, 3, 1.5, 2.0},
    {"kuznya", AlienKind::PRISONER, 2, 3, 1.4, 1.8},
};
// Any other fauna: crawler packs, or a lone lurker.
constexpr FaunaRule CRAWLER_RULE{"", AlienKind::CRAWLER, 2, 3, 1.3, 1.5};

}  // namespace

Alien* AlienPack::make_alien(int kind, const V& pos) {
    if (!_world) return nullptr;
    // The worm carries a body of its own on the alien's step.
    AlienHost& host = *this;
    std::unique_ptr<Alien> a;
    if (kind == SandWorm::KIND) a = std::make_unique<SandWorm>(host, _world->make_body(pos));
    else if (kind == int(AlienKind::KVARRA) || kind == int(AlienKind::KVARRA_CHIEF))
        a = std::make_unique<Kvarra>(host, _world->make_body(pos), kind);
    else a = std::make_unique<Alien>(host, _world->make_body(pos), kind);
    Alien* raw = a.get();
    raw->home = pos;
    // The camp's warriors belong to its village.
    if (raw->kind == AlienKind::KVARRA && camp) raw->village = *camp;
    raw->init_facing();
    _all.push_back(std::move(a));
    // Must stay the last entry until the claim is settled: spawn_alien_as takes a refused alien
    // off with pop_back.
    _order.push_back(raw);
    return raw;
}

Alien* AlienPack::spawn_alien_as(int kind, const V& pos, int64_t id) {
    Alien* a = make_alien(kind, pos);
    if (!a || !_net.online() || !_net.net) return a;
    // An id of 0 or more is claimed as given, a negative one asks for a new id. When the claim is
    // refused the alien leaves _order now, but _all keeps it until _sweep.
    if (!_net.claim_mob(*a, id >= 0 ? id : _net.net->new_prop_id(), kind, a->max_hp())) {
        a->mark_removed();
        _order.pop_back();
        return nullptr;
    }
    return a;
}

void AlienPack::spawn_net_alien(int64_t id, int kind, const V& pos, bool mine) {
    // Refused before anything is made: a kind without a row, a position that is not finite, and
    // one too near the planet's centre to have a sensible up.
    if (!_world || !is_alien_kind(kind) || !std::isfinite(pos.x) || !std::isfinite(pos.y) || !std::isfinite(pos.z) ||
        glm::length(pos) < 1.0)
        return;
    // A known id changes only its owner; the kind and position given are ignored, so a repeated
    // message makes no second alien.
    if (_net.find(id)) {
        _net.set_mob_owner(id, mine);
        return;
    }
    Alien* a = make_alien(kind, pos);
    _net.add_mirrored(*a, id, mine);
}

void AlienPack::alien_died(Alien& a) {
    // The callback runs while boss still points at the dead alien, so it can tell a boss's death
    // from another.
    if (on_died) on_died(a);
    if (boss == &a) boss = nullptr;
}

double AlienPack::ground_radius_below(const V& pos) const {
    if (!_world) return 0.0;
    const auto p = _world->ground_point(pos);
    return p ? glm::length(*p) : 0.0;
}

int AlienPack::top_block_below(const V& pos) const {
    if (!_world) return -1;
    const auto p = _world->ground_point(pos);
    if (!p) return -1;
    // The ground point is on the surface; half a unit toward the centre lands inside the block
    // below it.
    return _world->block_at(*p - glm::normalize(*p) * 0.5);
}

// Returns true when the walker was held or removed, false when it may go on. No ground at all
// removes it; any answer besides solid and none stops it with zero velocity.
bool AlienPack::hold_zombie(HostileWalker& z) {
    // A burrower glides under the ground with no collision of its own.
    if (!_world || !z.body().collides()) return false;
    const GroundState g = _world->ground_state(z.position());
    if (g == GROUND_SOLID) return false;
    if (g == GROUND_NONE) {
        z.net_release();
        z.mark_removed();
        return true;
    }
    z.velocity = V(0.0);
    return true;
}

void AlienPack::update(double delta, const Planet& planet) {
    if (planet.fauna.empty() || planet.space_mode || !_world) return;
    const std::optional<V> hero = _world->hero();
    if (!hero || glm::length(*hero) < 1e-6) return;
    int near = 0;
    for (Alien* a : _order) {
        if (a->removed() || a->dead()) continue;
        const double d = glm::length(a->position() - *hero);
        // The boss stays at any distance, and puppets are left to the client that drives them.
        if (d > ALIEN_FAR && a != boss && !a->net_puppet) {
            a->net_release();
            a->mark_removed();
            continue;
        }
        if (a != boss && d <= ALIEN_NEAR) ++near;
    }
    // Waits until the loop is over, because it erases from the _order being walked.
    _sweep();
    // The desert's village and worms spawn by rules of their own.
    if (planet.fauna == "arida") return;
    _timer -= delta;
    if (_timer > 0.0) return;
    // Reset before the crowd and ship tests, so a refused spawn waits a full new interval instead
    // of trying on each update.
    _timer = _rng.randf_range(9.0, 16.0);
    if (near >= MAX_ALIENS || planet.in_ship) return;
    _spawn_fauna(planet, near);
}

// Reads the hero without a test, so the caller must have found one, as update does. At most one
// group comes of a call: the first spot that passes ends the tries.
void AlienPack::_spawn_fauna(const Planet& planet, int near) {
    const V hero = *_world->hero();
    const V u = glm::normalize(hero);
    const Frame frame(u);
    const FaunaRule* rule = &CRAWLER_RULE;
    for (const FaunaRule& r : FAUNA_RULES)
        if (r.fauna == planet.fauna) rule = &r;
    for (int k = 0; k < SPAWN_TRIES; ++k) {
        const double a = _rng.randf_range(0.0, 2.0 * std::numbers::pi);
        const std::optional<V> spot = _world->ground_point(frame.ring(hero, a, _rng.randf_range(22.0, 34.0)));
        if (!spot || _world->in_safe_spawn(*spot)) continue;
        const V su = glm::normalize(*spot);
        if (rule->kind == AlienKind::RESIN_WALKER && _world->block_at(*spot - su * 1.5) != Vox::RESIN) continue;
        if (rule->kind == AlienKind::PALE) {
            // The pale come out only at night.
            if (!planet.night) return;
            if (_world->block_at(*spot - su * 0.5) == Vox::WATER) continue;
        }
        AlienKind kind = rule->kind;
        int count = int(_rng.randi_range(rule->min, rule->max));
        // About one roll in three turns the crawler pack into a single lurker; the comma keeps
        // both assignments under the if.
        if (rule == &CRAWLER_RULE && _rng.randf() >= 0.65) kind = AlienKind::LURKER, count = 1;
        // Update calls only while near is below the limit, so at least one place is left. With two
        // left, a pack of three becomes two.
        count = std::min(count, MAX_ALIENS - near);
        for (int n = 0; n < count; ++n) {
            const V at = kind == AlienKind::LURKER ? *spot : frame.ring(*spot, a + rule->step * n, rule->radius);
            spawn_alien(int(kind), at + glm::normalize(at) * 0.3);
        }
        return;
    }
}

void AlienPack::physics_step(double delta) {
    // Goes by index because a step may spawn kids, and push_back can move the storage under an
    // iterator. The size is read anew, so kids born now also step now.
    for (size_t n = 0; n < _order.size(); ++n)
        if (!_order[n]->removed()) _order[n]->physics_step(delta);
    // After the aliens, so a spear thrown in this step already moves in it. A step that returns
    // false ends the spear.
    std::erase_if(_spears, [&](KvarraSpear& s) { return !s.step(*this, delta); });
    _sweep();
}

void AlienPack::throw_spear(Alien& thrower, const V& at, int peer, bool harmless) {
    _spears.push_back(KvarraSpear::thrown(thrower.position(), thrower.facing(), at, peer, harmless));
}

std::vector<SandWorm*> AlienPack::worms() const {
    std::vector<SandWorm*> out;
    // The cast rests on make_alien building a SandWorm for this kind. The pointers last only until
    // a sweep frees the worm.
    for (Alien* a : _order)
        if (a->kind == AlienKind::SAND_WORM && !a->removed()) out.push_back(static_cast<SandWorm*>(a));
    return out;
}

// The order matters: boss and _order let go first, then the net code forgets the alien while it
// still exists, and only then does _all free it.
void AlienPack::_sweep() {
    if (boss && boss->removed()) boss = nullptr;
    std::erase_if(_order, [](const Alien* a) { return a->removed(); });
    for (const std::unique_ptr<Alien>& a : _all)
        if (a->removed()) _net.forget(*a);
    std::erase_if(_all, [](const std::unique_ptr<Alien>& a) { return a->removed(); });
}

void AlienPack::clear() {
    boss = nullptr;
    _spears.clear();
    _order.clear();
    for (const std::unique_ptr<Alien>& a : _all) _net.forget(*a);
    _all.clear();
}
