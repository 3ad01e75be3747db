#include "sky/ships_part.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/hash.h"
#include "engine/core/rng.h"
#include "planet/geom.h"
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
    if (along <= 0.0) return false;
    return World::_in_square(p, u * Geom::RADIUS, ShipFrame::upright(u)[0], SPAWN_GUARD_SIDE / 2.0);
}

Ship* ShipsPart::make_ship(const glm::dvec3& at, const std::string& name) {
    if (!_world) return nullptr;
    auto* s = _world->make_child<Ship>(name);
    s->world = _world;
    s->system = hooks.system ? hooks.system() : nullptr;
    s->set_piloting = hooks.piloting;
    s->set_transform(at, ShipFrame::upright(ShipFrame::up_at(at)));
    if (hooks.local_player) s->set_owner_player(hooks.local_player(), hooks.local_rider ? hooks.local_rider() : nullptr);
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
            if (n == me || n->is_queued_for_deletion()) continue;
            const auto* m = dynamic_cast<const ShipMarker*>(n);
            if (m && glm::length(m->marker_position() - p) < SHIP_CLEAR) return false;
        }
        if (online()) {
            const int64_t own = hooks.account ? hooks.account() : 0;
            const int64_t owner = _world->claim_owner_at(p);
            if (owner != 0 && owner != own) return false;
        }
    }
    return true;
}

glm::dvec3 ShipsPart::free_landing_point(const glm::dvec3& p, const engine::Node* me) const {
    if (landing_free(p, me)) return p;
    const glm::dvec3 up = ShipFrame::up_at(p);
    const glm::dmat3 b = ShipFrame::upright(up);
    const glm::dvec3 east = b[0], north = glm::cross(up, east);
    const double r0 = glm::length(p);
    const int sea = _world && _world->profile.has_water ? _world->profile.water : -1;
    for (double ring = RING_STEP; ring <= RING_MAX + 1e-9; ring += RING_STEP) {
        const int n = int(std::clamp(ring / 8.0, 8.0, 32.0));
        for (int k = 0; k < n; ++k) {
            const double a = 2.0 * std::numbers::pi * k / n;
            const glm::dvec3 flat = p + (east * std::cos(a) + north * std::sin(a)) * ring;
            const glm::dvec3 dir = glm::normalize(flat);
            double top = r0;
            if (_world) {
                const int layer = _world->surface_layer(dir);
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
    engine::Rng rng(engine::hash_ints({_world->world_seed, int64_t(_world->profile.seed), ++_random_calls}));
    const int sea = _world->profile.has_water ? _world->profile.water : -1;
    const glm::dvec3 site = hooks.derelict_site ? hooks.derelict_site() : glm::dvec3(0.0);
    for (int t = 0; t < RANDOM_TRIES; ++t) {
        const double z = rng.randf_range(-1.0, 1.0);
        const double a = rng.randf_range(0.0, 2.0 * std::numbers::pi);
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

Ship* ShipsPart::net_ship(int64_t sid) const {
    if (!_world) return nullptr;
    auto it = _world->net_ships.find(sid);
    return it == _world->net_ships.end() ? nullptr : dynamic_cast<Ship*>(it->second.get());
}

void ShipsPart::net_ship_state(int64_t sid, const std::vector<double>& row, bool snap) {
    if (!_world || row.size() < 11) return;
    for (double v : row)
        if (!std::isfinite(v)) return;
    glm::dquat q(row[8], row[5], row[6], row[7]);  // w, x, y, z
    const double ql = glm::length(q);
    if (!(ql > 1e-9)) return;
    q /= ql;
    glm::dmat4 xf(glm::mat3_cast(q));
    xf[3] = glm::dvec4(row[2], row[3], row[4], 1.0);
    const int planet = int(row[1]);
    const int phase = int(row[9]);
    const int tgt = int(row[10]);
    Ship* s = net_ship(sid);
    const int here = _world->blocks().planet_index ? _world->blocks().planet_index() : 0;
    if (planet != here) {
        if (!s || s->net_driver) return;
        if (s->local_inside()) {
            SolarSystem* sys = hooks.system ? hooks.system() : nullptr;
            if (sys) sys->follow_ship(planet, s, xf);
            s->net_update(xf, phase, tgt, true);
            return;
        }
        _world->net_ships.erase(sid);
        s->queue_free();
        return;
    }
    if (!s) {
        s = make_ship(glm::dvec3(xf[3]), "NetShip" + std::to_string(sid));
        if (!s) return;
        s->net_id = sid;
        s->remote = true;
        _world->net_ships[sid] = engine::NodeRef(s);
        snap = true;
    }
    s->owner_acc = int64_t(row[0]);
    if (!s->net_driver) s->net_update(xf, phase, tgt, snap);
}

void ShipsPart::remove_net_ship(int64_t sid) {
    if (!_world) return;
    Ship* s = net_ship(sid);
    _world->net_ships.erase(sid);
    if (!s) return;
    if (s->piloted) s->exit_ship();
    if (ShipRider* r = s->rider(); r && r->rider_aboard() == s) r->set_rider_aboard(nullptr);
    s->queue_free();
}

bool ShipsPart::take_ship_seat(int64_t sid) {
    Ship* s = net_ship(sid);
    if (!s || s->piloted || s->is_queued_for_deletion()) return false;
    s->become_driver();
    if (hooks.board) hooks.board(*s);
    return true;
}
