// Net: the planet change a player asks for and the shared ships, both sides.
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "net/block_view.h"
#include "net/net.h"
#include "net/server_ships.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "sky/ship.h"
#include "sky/solar_system.h"
#include "ui/hud.h"
#include "world/world.h"
#include "world/world_blocks.h"

using engine::NetArgs;
using engine::NetArray;
using engine::NetValue;

namespace {

std::vector<double> numbers_of(const NetArray& row) {
    std::vector<double> out;
    out.reserve(row.size());
    for (const NetValue& v : row) out.push_back(v.as_real(std::numeric_limits<double>::quiet_NaN()));
    return out;
}

engine::Node* local_player(engine::Node* world_node) {
    engine::Node* scene = world_node ? world_node->parent() : nullptr;
    return scene ? scene->find_child("Player") : nullptr;
}

constexpr const char* TEXT_SEAT_TAKEN = "В кресле пилота уже сидит другой";

}  // namespace

void Net::make_server_ships() {
    if (_ships) return;
    ServerShips::Io io;
    io.send = [this](int peer, std::string_view name, NetArgs args) { send(peer, name, std::move(args)); };
    io.in_peers = [this](int peer) { return peers.count(peer) > 0; };
    io.account = [this](int peer) {
        auto it = peers.find(peer);
        return it == peers.end() ? int64_t(0) : it->second.acc;
    };
    io.position = [this](int peer) -> std::optional<glm::dvec3> {
        auto it = peers.find(peer);
        if (it == peers.end()) return std::nullopt;
        return glm::dvec3(it->second.pos);
    };
    io.touch_reason = [this](int peer, int planet, const glm::dvec3& at) { return touch_denial(peer, planet, at); };
    io.nick = [this](int peer) {
        auto it = peers.find(peer);
        return it == peers.end() ? std::string("?") : it->second.nick;
    };
    io.log_event = [this](const std::string& text) { _admin.log_event(text); };
    io.mark_dirty = [this] { _save.mark_dirty(); };
    io.planet_of = [this](int peer) -> std::optional<int> {
        auto it = peers.find(peer);
        if (it == peers.end()) return std::nullopt;
        return int(it->second.planet.value_or(0));
    };
    io.move_to_planet = [this](int peer, int planet, const glm::dvec3& feet) {
        auto it = peers.find(peer);
        if (it == peers.end()) return;
        it->second.planet = planet;
        it->second.pos = glm::vec3(feet);
        // Its place is the new planet's from now on: a put-back must not
        // send it to where it stood on the old one.
        _push_judge.change_planet(peer, planet);
        _push_judge.vouch(peer, planet, feet, now());
    };
    io.step = [this](int64_t sid) {
        auto it = _ship_step.find(sid);
        return it == _ship_step.end() ? glm::dvec3(0.0) : it->second;
    };
    io.stands_on_ground = [this](int planet, const glm::dvec3& at) { return _ship_on_ground(planet, at); };
    _ships = std::make_unique<ServerShips>(world, std::move(io));
    _ships->loaded();
}

// ---------------------------------------------------------------- server

void Net::srv_ask_world(const NetArgs& a) {
    // The dispatcher has counted this request against the sender's budgets.
    const int from = sender_id();
    const int planet = int(std::clamp<int64_t>(a[0].as_int(), 0, PLANET_COUNT - 1));
    // Never on request alone: a player changes planet only as its body could.
    if (!_config.rig_placement && !_may_change_planet(from, planet)) return;
    // The planet is the server's record from now on, even when the stream
    // waits: the sender's pushes count only on it.
    if (auto it = peers.find(from); it != peers.end()) it->second.planet = planet;
    _push_judge.change_planet(from, planet);
    // Gone elsewhere than its ship: no longer aboard it.
    if (_ships) _ships->rider_left(from, planet);
    // A restream is costly: one a peer every ASK_WORLD_GAP seconds, whatever the planet.
    if (auto at = _ask_world_at.find(from); at != _ask_world_at.end() && now() - at->second < ASK_WORLD_GAP) return;
    _ask_world_at[from] = now();
    if (!_ships || !_ships->ask_world(from, planet, now())) return;
    send_world(from, planet);
}

void Net::srv_ask_ship_build(const NetArgs& a) {
    if (!_ships) return;
    _ships->build(sender_id(), int(std::clamp<int64_t>(a[0].as_int(), 0, PLANET_COUNT - 1)), a[1].as_int());
}

void Net::srv_ask_ship_seat(const NetArgs& a) {
    if (!_ships) return;
    _ships->seat(sender_id(), a[0].as_int());
}

void Net::srv_push_ship(const NetArgs& a) {
    if (!_ships) return;
    const int64_t sid = a[0].as_int();
    auto before = world.ships.find(sid);
    const bool known = before != world.ships.end();
    const glm::dvec3 was_at = known ? before->second.p : glm::dvec3(0.0);
    const int was_on = known ? before->second.planet : -1;
    const int planet = int(std::clamp<int64_t>(a[1].as_int(), -1000, 1000));
    const glm::dvec3 to(a[2].as_vector());
    if (known && _ships->driver_of(sid) == sender_id() && !_ship_step_ok(sid, before->second, planet, to)) return;
    const glm::quat q = a[3].as_quat();
    _ships->push(sender_id(), a[0].as_int(), planet, to, glm::dquat(q.w, q.x, q.y, q.z),
                 int(std::clamp<int64_t>(a[4].as_int(), -1000, 1000)), int(std::clamp<int64_t>(a[5].as_int(), -1000, 1000)));
    // How far the ship went in its last step: the players aboard push from
    // where it is now, a step ahead or behind.
    auto after = world.ships.find(sid);
    if (after != world.ships.end() && after->second.p == to) _ship_t[sid] = now();
    if (after == world.ships.end()) {
        _ship_step.erase(sid);
    } else if (known && was_on == after->second.planet) {
        _ship_step[sid] = after->second.p - was_at;
    } else {
        _ship_step[sid] = glm::dvec3(0.0);
    }
}

bool Net::_ship_step_ok(int64_t sid, const ShipRecord& was, int planet, const glm::dvec3& to) const {
    // A ship flies on its driver's planet by the server's record.
    auto driver = peers.find(sender_id());
    if (driver == peers.end() || planet != int(driver->second.planet.value_or(0))) return false;
    if (planet != was.planet) {
        // It comes to another planet only from a flight that left the old
        // one's air (a phase alone is the driver's word; the height had to
        // be flown, step by checked step), and is caught far above the
        // ground there.
        return was.phase != 0 && glm::length(was.p) >= Geom::RADIUS + SHIP_DEPARTURE_HEIGHT &&
               glm::length(to) >= Geom::RADIUS + SHIP_ARRIVAL_HEIGHT;
    }
    // In the air a ship climbs on its thrust from the pad and flies slowly;
    // only above it does it cruise. A quiet spell banks little either way.
    const bool in_air = std::max(glm::length(was.p), glm::length(to)) < Geom::RADIUS + SHIP_DEPARTURE_HEIGHT;
    const double span = in_air ? SHIP_AIR_SPAN : PushJudge::SPAN_MAX;
    auto t = _ship_t.find(sid);
    const double dt = std::clamp(t == _ship_t.end() ? span : now() - t->second, 0.0, span);
    return glm::distance(to, was.p) <= SHIP_STEP_MARGIN + (in_air ? SHIP_AIR_SPEED : SHIP_SPEED_MAX) * dt;
}

bool Net::_ship_on_ground(int planet, const glm::dvec3& at) {
    const double r = glm::length(at);
    if (!(r > 1.0) || !std::isfinite(r)) return false;
    const glm::dvec3 up = at / r;
    BlockView& blocks = server_blocks();
    for (double d : SHIP_GROUND_BELOW)
        if (block_at_point(blocks, planet, at - up * d) != uint8_t(Vox::AIR)) return true;
    return false;
}

void Net::srv_ask_ship_release(const NetArgs& a) {
    if (!_ships) return;
    _ships->release(sender_id(), a[0].as_int());
}

// ---------------------------------------------------------------- client

void Net::planet_changed(int planet) {
    if (mode != Mode::CLIENT) return;
    send(engine::NetTransport::SERVER_ID, "ask_world", {NetValue(int64_t(planet))});
}

void Net::ask_ship_build(int planet, int64_t pad_id) {
    if (mode != Mode::CLIENT) return;
    send(engine::NetTransport::SERVER_ID, "ask_ship_build", {NetValue(int64_t(planet)), NetValue(pad_id)});
}

void Net::ask_ship_seat(int64_t sid) {
    if (mode != Mode::CLIENT) return;
    send(engine::NetTransport::SERVER_ID, "ask_ship_seat", {NetValue(sid)});
}

void Net::ask_ship_release(int64_t sid) {
    if (mode != Mode::CLIENT) return;
    send(engine::NetTransport::SERVER_ID, "ask_ship_release", {NetValue(sid)});
}

void Net::_push_ships() {
    auto* w = dynamic_cast<World*>(world_node());
    if (!w || mode != Mode::CLIENT) return;
    const int here = w->blocks().planet_index ? w->blocks().planet_index() : 0;
    for (const auto& [sid, ref] : w->net_ships) {
        const auto* s = dynamic_cast<const Ship*>(ref.get());
        if (!s || !s->net_driver) continue;
        const glm::dquat q = glm::quat_cast(ShipAutopilot::orthonormal(s->basis_d()));
        const int tgt = s->system ? s->system->target_index() : -1;
        send(engine::NetTransport::SERVER_ID, "push_ship",
             {NetValue(sid), NetValue(int64_t(here)), NetValue(glm::vec3(s->pos())),
              NetValue(glm::quat(float(q.w), float(q.x), float(q.y), float(q.z))), NetValue(int64_t(s->phase)),
              NetValue(int64_t(tgt))});
    }
}

void Net::cli_put_ship(const NetArgs& a) {
    const NetArray* row = a[1].array();
    if (!row) return;
    _ship_rows[a[0].as_int()] = *row;
    if (auto* w = dynamic_cast<World*>(world_node())) w->net_ship_state(a[0].as_int(), numbers_of(*row), true);
}

void Net::cli_ship_sync(const NetArgs& a) {
    const engine::NetDict* batch = a[0].dict();
    if (!batch) return;
    auto* w = dynamic_cast<World*>(world_node());
    for (size_t k = 0; k < batch->size(); ++k) {
        const NetArray* row = batch->values[k].array();
        if (!row) continue;
        const int64_t sid = batch->keys[k].as_int();
        _ship_rows[sid] = *row;
        if (w) w->net_ship_state(sid, numbers_of(*row), false);
    }
}

void Net::cli_ship_gone(const NetArgs& a) {
    const int64_t sid = a[0].as_int();
    _ship_rows.erase(sid);
    if (auto* w = dynamic_cast<World*>(world_node())) w->remove_net_ship(sid);
}

void Net::cli_ship_seat(const NetArgs& a) {
    engine::Node* wn = world_node();
    if (!wn) return;
    if (!a[1].as_bool()) {
        if (auto* hud = dynamic_cast<HUD*>(wn->parent() ? wn->parent()->find_child("HUD") : nullptr))
            hud->notify(TEXT_SEAT_TAKEN);
        return;
    }
    auto* w = dynamic_cast<World*>(wn);
    if (engine::Node* p = local_player(wn); w && p) w->take_ship_seat(a[0].as_int(), *p);
}

void Net::cli_ship_carry(const NetArgs& a) {
    // The server has this player aboard a ship that went to another planet:
    // the hero goes along inside it, whatever this copy made of the flight.
    const NetArray* row = a[1].array();
    if (!row) return;
    _ship_rows[a[0].as_int()] = *row;
    if (auto* w = dynamic_cast<World*>(world_node())) w->carry_in_ship(a[0].as_int(), numbers_of(*row));
}
