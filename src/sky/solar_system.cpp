/*
 * Keeps the view of the solar system in step with the planet in play and carries out planet
 * switches. Each frame places the sun and the planet proxies relative to the active planet and, in
 * space, tests the ship for capture. Captures and follow_ship both go through change_planet, which
 * leaves the old planet, sets active and loads the new one. Offline it also files the old planet's
 * record in the World's planet_store and replays the new planet's; online it tells the links
 * instead.
 */
#include "sky/solar_system.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "planet/geom.h"
#include "sky/sky_clock.h"
#include "sky/solar_ship.h"
#include "world/world.h"

World* SolarSystem::_world() const {
    return parent() ? dynamic_cast<World*>(parent()->find_child("World")) : nullptr;
}

SolarShip* SolarSystem::_ship() const {
    // A ship that has been freed is forgotten before it is used.
    if (ship != _ship_seen) {
        _ship_seen = ship;
        _ship_ref = engine::NodeRef(ship);
    }
    // The raw pointer stays set after the node is freed, so the reference has to be tested before
    // the cast touches the object. A live node that is no SolarShip also gives null.
    return _ship_ref ? dynamic_cast<SolarShip*>(ship) : nullptr;
}

engine::Node* SolarSystem::own_ship() const {
    World* w = _world();
    return _ship() && w && ship->parent() == w ? ship : nullptr;
}

std::optional<glm::dvec3> SolarSystem::_ship_pos() const {
    const SolarShip* s = _ship();
    if (!s) return std::nullopt;
    return s->ship_position();
}

void SolarSystem::_ready() {
    _build_bodies();
    if (World* w = _world()) w->load_planet(PlanetTable::profile_of(active));
}

void SolarSystem::_build_bodies() {
    // A second call would otherwise add another sun and a second set of proxies.
    if (_sun) return;
    auto sun_mat = std::make_shared<engine::StandardMaterial>();
    sun_mat->state.unshaded = true;
    sun_mat->albedo_color = {1.0f, 0.94f, 0.72f, 1.0f};
    auto sun_mesh = std::make_shared<engine::Mesh>();
    sun_mesh->add_surface(engine::PrimitiveMeshes::sphere(float(SUN_RADIUS), float(2.0 * SUN_RADIUS), 32, 16),
                          sun_mat);
    _sun = make_child<engine::MeshInstance3D>("Sun");
    _sun->mesh = sun_mesh;
    _sun->cast_shadow = false;
    _sun->visible = false;
    for (int i = 0; i < PlanetTable::COUNT; ++i) {
        const PlanetRow& row = PlanetTable::PLANETS[size_t(i)];
        auto mat = std::make_shared<engine::StandardMaterial>();
        mat->albedo_color = glm::vec4(glm::vec3(row.tint), 1.0f);
        mat->roughness = 1.0f;
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->add_surface(
            engine::PrimitiveMeshes::sphere(float(Geom::RADIUS), float(2.0 * Geom::RADIUS), 48, 24), mat);
        auto* p = make_child<engine::MeshInstance3D>("Proxy_" + std::string(row.name));
        p->mesh = mesh;
        p->cast_shadow = false;
        p->visible = false;
        // Pushed in table order, so an index into _proxies is also a planet index.
        _proxies.push_back(p);
    }
}

engine::MeshInstance3D* SolarSystem::proxy(int i) const {
    return i >= 0 && i < int(_proxies.size()) ? _proxies[size_t(i)] : nullptr;
}

void SolarSystem::_process(double /*delta_seconds*/) {
    World* w = _world();
    if (!w) return;
    if (ship && !_ship()) ship = nullptr;
    const bool space = w->space_mode;
    if (_sun) {
        std::optional<glm::dvec3> sun_dir;
        if (const auto* clock = dynamic_cast<const SkyClock*>(w->find_child("Sky"))) sun_dir = clock->sun_dir;
        _sun->visible = space;
        _sun->position = glm::vec3(SolarMap::sun_position(sun_dir, active));
    }
    for (int i = 0; i < int(_proxies.size()); ++i) {
        const bool shown = space && i != active && is_discovered(i);
        _proxies[size_t(i)]->visible = shown;
        if (shown) _proxies[size_t(i)]->position = glm::vec3(position_of(i));
    }
    // Comes last because a capture changes active: the bodies placed above stay in the old
    // planet's frame until the next call.
    if (space) capture_check();
}

bool SolarSystem::capture_check() {
    SolarShip* s = _ship();
    if (!s || !_world()) return false;
    const glm::dvec3 p = s->ship_position();
    const int i = SolarMap::capture_index(active, p);
    if (i < 0) return false;
    // The offset has to be taken before the switch, since position_of depends on active. With
    // planet i at (10000, 0, 0) and the ship at (10000, 5000, 0), rel is (0, 5000, 0), inside the
    // capture distance of 5600.
    _switch_captured(i, p - position_of(i));
    return true;
}

void SolarSystem::_switch_captured(int i, const glm::dvec3& rel) {
    SolarShip* s = _ship();
    engine::Node* ship_node = ship;
    // Being in the keep list, the ship is not filed as a parked one and the ship pointer survives
    // the switch.
    change_planet(i, {ship_node});
    if (!s) return;
    const CapturePlacement c = SolarMap::place_captured(rel, s->pick_landing(i), s->ship_velocity());
    s->set_ship_position(c.position);
    if (c.has_spot) s->set_land_target(c.land_target);
    s->align_to_surface();
    s->begin_descent();
    // Set after begin_descent, so the capped fall toward the centre is the last velocity the ship
    // is given.
    s->set_ship_velocity(c.velocity);
    if (World* w = _world(); w && !w->player) w->player = ship_node;
}

void SolarSystem::change_planet(int index, const std::vector<engine::Node*>& keep) {
    World* w = _world();
    if (!w || index < 0 || index >= PlanetTable::COUNT) return;
    // The hook, when set, overrides what the platform says.
    const bool online = hooks.online ? hooks.online()
                                     : (w->platform().online_client || w->platform().dedicated_server);
    // Offline, "switching" to the planet in play would free it without
    // storing it, and every change made there would be lost.
    if (!online && index == active) return;
    if (!online && (collect_planet || ship)) {
        engine::Json record = collect_planet ? collect_planet(w) : engine::Json::object();
        // A ship standing directly in the World and not kept is parked: only its position goes
        // into the record, and the pointer is dropped because respawn_ship makes the ship anew on
        // return.
        if (SolarShip* s = _ship(); s && ship->parent() == w &&
                                    std::find(keep.begin(), keep.end(), ship) == keep.end()) {
            const glm::dvec3 p = s->ship_position();
            record["ship"] = {p.x, p.y, p.z};
            ship = nullptr;
        }
        // Filed under the old index, so this must run before active changes, and the collecting
        // above before leave_planet clears the planet.
        w->planet_store[active] = std::move(record);
    }
    w->leave_planet(keep);
    active = index;
    selected = -1;
    w->load_planet(PlanetTable::profile_of(index));
    if (online) {
        if (_links) _links->planet_changed(index);
        return;
    }
    auto it = w->planet_store.find(index);
    if (it == w->planet_store.end()) return;
    // The record is moved out and its entry erased, so it is replayed once; the next offline
    // departure files a new one.
    const engine::Json record = std::move(it->second);
    w->planet_store.erase(it);
    if (restore_planet) restore_planet(w, record);
    // The record may hold no ship, or something other than three numbers; either way no ship is
    // remade.
    if (const auto s = record.find("ship"); s != record.end() && s->is_array() && s->size() == 3 &&
                                            (*s)[0].is_number() && (*s)[1].is_number() && (*s)[2].is_number()) {
        if (_links)
            _links->respawn_ship(glm::dvec3((*s)[0].get<double>(), (*s)[1].get<double>(), (*s)[2].get<double>()));
    }
}

void SolarSystem::follow_ship(int index, engine::Node* s_node, const glm::dmat4& xf) {
    auto* s = dynamic_cast<SolarShip*>(s_node);
    std::optional<std::pair<glm::dvec3, glm::dvec3>> local;
    // Only a passenger is carried here. The pose must be read before the switch, while the ship's
    // old transform still matches where the player stands.
    if (s && _links && s->local_inside() && !s->piloted_here()) {
        if (const auto pose = _links->player_pose()) {
            const glm::dmat4 inv = glm::inverse(s->ship_transform());
            // The 1.0 makes the place follow the ship's translation, the 0.0 leaves the facing
            // with rotation only. With an unrotated ship at (0, 3100, 0), a player at (2, 3101, 0)
            // is at (2, 1, 0) inside it; a new unrotated place of (0, 0, 3200) puts the player at
            // (2, 1, 3200).
            local = std::make_pair(glm::dvec3(inv * glm::dvec4(pose->first, 1.0)),
                                   glm::dvec3(inv * glm::dvec4(pose->second, 0.0)));
        }
    }
    change_planet(index, {s_node});
    if (s) {
        s->set_ship_transform(xf);
        s->reset_carry();
    }
    if (local && _links) {
        const glm::dvec3 pos = glm::dvec3(xf * glm::dvec4(local->first, 1.0));
        glm::dvec3 fwd = glm::dvec3(xf * glm::dvec4(local->second, 0.0));
        if (glm::length(fwd) > 1e-9) fwd = glm::normalize(fwd);
        _links->place_player(pos, fwd);
    }
    // If the switch left the World with nothing to follow, it gets the local player's node.
    if (World* w = _world(); w && !w->player && _links) w->player = _links->player_node();
}

int SolarSystem::target_index() const { return SolarMap::target_index(selected, active, _ship_pos()); }

void SolarSystem::cycle_target() { selected = SolarMap::cycle_target(selected, active); }

TargetInfo SolarSystem::target_info() const { return SolarMap::target_info(selected, active, _ship_pos()); }

std::vector<std::string> SolarSystem::build_observatory(int from_index) {
    has_observatory.insert(from_index);
    // Every planet is open to flight from the start: nothing is left to find.
    return {};
}
