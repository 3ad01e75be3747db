/*
 * Decides where ships can land, makes them, and hands the server's rows on to them. start stores
 * the World; before that no ship is made and the random point is zero. Mirrored ships are made
 * through the general make_ship, so they get the same links to the hero and the solar system. The
 * ring search walks outward until landing_free accepts a point. The mirror methods that need a
 * Ship cast the plain node they are given, and do nothing or answer false when it is some other
 * kind.
 */
#include "sky/ships_part.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/hash.h"
#include "engine/core/rng.h"
#include "planet/geom.h"
#include "planet/land_claims.h"
#include "sky/ship.h"
#include "sky/ship_frame.h"
#include "sky/ship_rider.h"
#include "sky/solar_system.h"
#include "world/world.h"
#include "world/world_blocks.h"

namespace {

glm::dvec3 spawn_dir() { return Geom::direction(Geom::FACE_PZ, Geom::COLS / 2.0, Geom::COLS / 2.0); }

}  // namespace

bool ShipsPart::in_spawn_guard(const glm::dvec3& p) {
    const glm::dvec3 u = spawn_dir();
    const double along = glm::dot(p, u);
    // Points on the half of the planet away from the spawn are ruled out before the square test,
    // which works around a centre on the spawn side.
    if (along <= 0.0) return false;
    return LandClaims::in_square(p, u * Geom::RADIUS, ShipFrame::upright(u)[0], SPAWN_GUARD_SIDE / 2.0);
}

// The old links are handed back, not destroyed here. Ships already made hold a raw pointer to them
// in set_piloting, so the caller must keep them alive for as long as those ships may call it.
std::unique_ptr<ShipWorld> ShipsPart::set_ship_world(std::unique_ptr<ShipWorld> links) {
    std::swap(_links, links);
    return links;
}

Ship* ShipsPart::make_ship(const glm::dvec3& at, const std::string& name) {
    if (!_world) return nullptr;
    auto* s = _world->make_child<Ship>(name);
    s->world = _world;
    s->system = _links ? _links->system() : nullptr;
    // The ship keeps the link, not the part: it may fly on to another World.
    if (ShipWorld* links = _links.get()) s->set_piloting = [links](bool on) { links->piloting(on); };
    s->set_transform(at, ShipFrame::upright(ShipFrame::up_at(at)));
    if (_links) s->set_owner_player(_links->local_player(), _links->local_rider());
    return s;
}

double ShipsPart::_ground(const glm::dvec3& p) const {
    if (ground_radius) return ground_radius(p);
    return _world ? _world->ground_radius_below(p) : -1.0;
}

bool ShipsPart::landing_free(const glm::dvec3& p, const engine::Node* me) const {
    if (in_spawn_guard(p)) return false;
    if (_world) {
        for (engine::Node* n : _world->children()) {
            // The ship asking must not block its own spot, and one about to be deleted no longer
            // counts.
            if (n == me || n->is_queued_for_deletion()) continue;
            const auto* m = dynamic_cast<const ShipMarker*>(n);
            if (m && glm::length(m->marker_position() - p) < SHIP_CLEAR) return false;
        }
        if (online()) {
            const int64_t own = _links ? _links->account() : 0;
            const int64_t owner = _world->claim_owner_at(p);
            // Owner 0 means unclaimed land. A claim by this client's own account does not stop its
            // ship from landing.
            if (owner != 0 && owner != own) return false;
        }
    }
    return true;
}

// Returns p unchanged when it is free, and also when every ring fails, so a caller that must know
// the difference has to test the result with landing_free.
glm::dvec3 ShipsPart::free_landing_point(const glm::dvec3& p, const engine::Node* me) const {
    if (landing_free(p, me)) return p;
    const glm::dvec3 up = ShipFrame::up_at(p);
    const glm::dmat3 b = ShipFrame::upright(up);
    const glm::dvec3 east = b[0], north = glm::cross(up, east);
    const double r0 = glm::length(p);
    const int sea = _world && _world->profile.has_water ? _world->profile.water : -1;
    // Rings run 18, 36 and so on up to 396, since the next one, 414, is past the limit.
    for (double ring = RING_STEP; ring <= RING_MAX + 1e-9; ring += RING_STEP) {
        // Wider rings get more points, between 8 and 32: ring 18 gives 2.25, raised to 8; ring 72
        // gives 9; ring 396 gives 49.5, cut to 32.
        const int n = int(std::clamp(ring / 8.0, 8.0, 32.0));
        for (int k = 0; k < n; ++k) {
            const double a = 2.0 * std::numbers::pi * k / n;
            const glm::dvec3 flat = p + (east * std::cos(a) + north * std::sin(a)) * ring;
            // The ring lies in the flat plane touching the planet at p, so each point is brought
            // back to a direction and given its height from the ground there.
            const glm::dvec3 dir = glm::normalize(flat);
            double top = r0;
            if (_world) {
                const int layer = _world->surface_layer(dir);
                // Refuses columns whose surface is at the water layer, below it, or just one layer
                // above. A sea of -1 means a dry planet and turns the test off.
                if (sea >= 0 && layer <= sea + 1) continue;
                top = Geom::layer_radius(layer + 1);
            }
            const glm::dvec3 at = dir * (top + 1.0);
            if (landing_free(at, me)) return at;
        }
    }
    return p;
}

glm::dvec3 ShipsPart::random_landing_point() {
    if (!_world) return glm::dvec3(0.0);
    // The call counter is part of the seed, so repeated calls give different points, while the
    // same world, profile and call number give the same one again.
    engine::Rng rng(engine::hash_ints({_world->world_seed, int64_t(_world->profile.seed), ++_random_calls}));
    const int sea = _world->profile.has_water ? _world->profile.water : -1;
    const glm::dvec3 site = _links ? _links->derelict_site() : glm::dvec3(0.0);
    // Other ships and land claims are not looked at here; only water, the spawn square and the
    // derelict site rule a point out. After 60 failed tries the World's spawn position is used.
    for (int t = 0; t < RANDOM_TRIES; ++t) {
        const double z = rng.randf_range(-1.0, 1.0);
        const double a = rng.randf_range(0.0, 2.0 * std::numbers::pi);
        // An even height z with an even angle spreads points evenly over the sphere, without
        // crowding the poles. For z = 0.6 the circle's radius is 0.8, which keeps the direction at
        // length 1.
        const double s = std::sqrt(std::max(1.0 - z * z, 0.0));
        const glm::dvec3 dir(s * std::cos(a), s * std::sin(a), z);
        const int layer = _world->surface_layer(dir);
        if (sea >= 0 && layer <= sea + 1) continue;
        const glm::dvec3 at = dir * (Geom::layer_radius(layer + 1) + 1.0);
        if (in_spawn_guard(at)) continue;
        if (glm::length(site) > 0.0 && glm::length(at - site) < DERELICT_CLEAR) continue;
        return at;
    }
    return _world->get_spawn_position();
}

namespace {

glm::dmat4 transform_of(const NetShipRow& row) {
    glm::dmat4 xf(glm::mat3_cast(row.rotation));
    xf[3] = glm::dvec4(row.position, 1.0);
    return xf;
}

}  // namespace

void ShipsPart::start(World& world) {
    // The World must be stored before the links are told, because they may ask for a ship at once
    // and make_ship gives null without it.
    _world = &world;
    world.ship_mirror = this;
    if (_links) _links->ships_started(world, *this);
}

void ShipsPart::stop(World& world) {
    // Clears the pointer only if it is still this part, so a mirror set since then is left in
    // place.
    if (world.ship_mirror == this) world.ship_mirror = nullptr;
}

int ShipsPart::active_planet() const {
    return _world && _world->blocks().planet_index ? _world->blocks().planet_index() : 0;
}

engine::Node* ShipsPart::make_ship(int64_t sid) {
    Ship* s = make_ship(glm::dvec3(0.0, Geom::RADIUS, 0.0), "NetShip" + std::to_string(sid));
    if (!s) return nullptr;
    s->net_id = sid;
    s->remote = true;
    return s;
}

bool ShipsPart::driven_here(engine::Node& ship) const {
    const auto* s = dynamic_cast<const Ship*>(&ship);
    return s && s->net_driver;
}

bool ShipsPart::local_inside(engine::Node& ship) const {
    const auto* s = dynamic_cast<const Ship*>(&ship);
    return s && s->local_inside();
}

bool ShipsPart::piloted(engine::Node& ship) const {
    const auto* s = dynamic_cast<const Ship*>(&ship);
    return s && s->piloted();
}

void ShipsPart::apply(engine::Node& ship, const NetShipRow& row, bool snap) {
    auto* s = dynamic_cast<Ship*>(&ship);
    if (!s) return;
    s->owner_acc = row.owner_acc;
    // The owner is taken from every row, but the pose is ignored while this client drives the
    // ship, or older server rows would pull it back.
    if (!s->net_driver) s->net_update(transform_of(row), row.phase, row.target, snap);
}

void ShipsPart::follow_to_planet(engine::Node& ship, const NetShipRow& row) {
    if (SolarSystem* sys = _links ? _links->system() : nullptr) sys->follow_ship(row.planet, &ship, transform_of(row));
}

void ShipsPart::take_aboard(engine::Node& ship) {
    auto* s = dynamic_cast<Ship*>(&ship);
    ShipRider* r = s ? s->rider() : nullptr;
    // A rider already in the ship or at its controls is left where it is.
    if (!r || s->piloted() || s->local_inside()) return;
    // The middle of the lower deck, clear of the ladder at its back.
    const glm::dvec3 spot(0.0, ShipFrame::DECK1 + ShipFrame::FEET + 0.05, 0.3);
    r->set_rider_position(glm::dvec3(s->transform() * glm::dvec4(spot, 1.0)));
    // Taking the ship's velocity keeps the rider from being left behind by a moving ship.
    r->set_rider_velocity(s->velocity);
    r->set_rider_aboard(s);
    s->reset_carry();
}

void ShipsPart::release(engine::Node& ship) {
    auto* s = dynamic_cast<Ship*>(&ship);
    if (!s) return;
    if (s->piloted()) s->exit_ship();
    // The rider may be standing in another ship, so the link is cleared only when it points to
    // this one.
    if (ShipRider* r = s->rider(); r && r->rider_aboard() == s) r->set_rider_aboard(nullptr);
}

void ShipsPart::take_seat(engine::Node& ship, engine::Node& /*player*/) {
    auto* s = dynamic_cast<Ship*>(&ship);
    // A repeated grant for a ship that is already piloted does nothing.
    if (!s || s->piloted() || s->is_queued_for_deletion()) return;
    // The ship becomes the driven one before the hero boards, so driven_here can already hold
    // while the links run.
    s->become_driver();
    if (_links) _links->board(*s);
}

Ship* ShipsPart::net_ship(int64_t sid) const {
    if (!_world) return nullptr;
    auto it = _world->net_ships.find(sid);
    return it == _world->net_ships.end() ? nullptr : dynamic_cast<Ship*>(it->second.get());
}
