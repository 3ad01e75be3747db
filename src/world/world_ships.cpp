// The World's mirrored-ship operations (net_ship_mirror.h).
#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/log.h"
#include "world/net_ship_mirror.h"
#include "world/world.h"

std::optional<NetShipRow> NetShipRow::parse(std::span<const double> v) {
    if (v.size() < MIN_VALUES) return std::nullopt;
    for (size_t k = 0; k < MIN_VALUES; ++k)
        if (!std::isfinite(v[k])) return std::nullopt;
    if (v[1] < 0.0 || v[1] > 5.0 || std::abs(v[0]) > 9.0e15) return std::nullopt;
    NetShipRow r;
    r.owner_acc = int64_t(v[0]);
    r.planet = int(v[1]);
    r.position = {v[2], v[3], v[4]};
    const glm::dquat q(v[8], v[5], v[6], v[7]);  // row order x, y, z, w
    const double len = glm::length(q);
    if (!(len > 1e-6)) return std::nullopt;
    r.rotation = q / len;
    r.phase = int(std::clamp(v[9], -1.0e6, 1.0e6));
    // A target outside 0..5 stays unknown (the panel says so), not planet 5.
    r.target = int(std::clamp(v[10], -1.0e6, 1.0e6));
    return r;
}

void World::net_ship_state(int64_t sid, std::span<const double> values, bool snap) {
    const std::optional<NetShipRow> row = NetShipRow::parse(values);
    if (!row) {
        warn_net_row("ship row");
        return;
    }
    auto it = net_ships.find(sid);
    if (it != net_ships.end() && !it->second.get()) {
        net_ships.erase(it);
        it = net_ships.end();
    }
    if (!ship_mirror) return;
    engine::Node* ship = it == net_ships.end() ? nullptr : it->second.get();
    if (row->planet != ship_mirror->active_planet()) {
        if (!ship || ship_mirror->driven_here(*ship)) return;
        if (ship_mirror->local_inside(*ship)) {
            ship_mirror->follow_to_planet(*ship, *row);
            ship_mirror->apply(*ship, *row, true);
            return;
        }
        remove_net_ship(sid);
        return;
    }
    if (!ship) {
        ship = ship_mirror->make_ship(sid);
        if (!ship) return;
        net_ships[sid] = engine::NodeRef(ship);
        ship_mirror->apply(*ship, *row, true);
        return;
    }
    if (ship_mirror->driven_here(*ship)) return;
    ship_mirror->apply(*ship, *row, snap);
}

void World::remove_net_ship(int64_t sid) {
    const auto it = net_ships.find(sid);
    if (it == net_ships.end()) return;
    engine::Node* ship = it->second.get();
    net_ships.erase(it);
    if (!ship) return;
    if (ship_mirror) ship_mirror->release(*ship);
    ship->queue_free();
}

bool World::take_ship_seat(int64_t sid, engine::Node& player) {
    const auto it = net_ships.find(sid);
    engine::Node* ship = it == net_ships.end() ? nullptr : it->second.get();
    if (!ship || !ship_mirror || ship_mirror->piloted(*ship)) return false;
    ship_mirror->take_seat(*ship, player);
    return true;
}

bool World::carry_in_ship(int64_t sid, std::span<const double> values) {
    const std::optional<NetShipRow> row = NetShipRow::parse(values);
    if (!row) {
        warn_net_row("ship carry");
        return false;
    }
    if (!ship_mirror) return false;
    auto it = net_ships.find(sid);
    engine::Node* ship = it == net_ships.end() ? nullptr : it->second.get();
    if (ship && ship_mirror->driven_here(*ship)) return false;
    // This copy may have let the ship go already (its own player seemed to
    // be outside when the ship's row for the new planet came): made again.
    if (!ship) {
        ship = ship_mirror->make_ship(sid);
        if (!ship) return false;
        net_ships[sid] = engine::NodeRef(ship);
    }
    if (row->planet == ship_mirror->active_planet()) {
        // Already here (this copy followed the ship's own row): in it where it stands.
        ship_mirror->apply(*ship, *row, true);
        ship_mirror->take_aboard(*ship);
        return true;
    }
    // Aboard first, so that the planet change takes the player along.
    ship_mirror->take_aboard(*ship);
    ship_mirror->follow_to_planet(*ship, *row);
    ship_mirror->apply(*ship, *row, true);
    return true;
}

void World::warn_net_row(const char* what) {
    // At most one warning a second: a flood of bad rows must not flood the log.
    using namespace std::chrono;
    const double now = duration<double>(steady_clock::now().time_since_epoch()).count();
    if (now - _last_row_warning < 1.0) return;
    _last_row_warning = now;
    engine::log_warn(engine::strf("[net] %s ignored: malformed", what));
}
