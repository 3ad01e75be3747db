/*
 * Runs the ships of the world table from building to removal. A finished launch pad becomes a
 * record in build, seat gives it a driver, and that driver's push calls move it until release or
 * drop_driver. Each push marks the ship in _moved, and sync sends the marked ones as one batch.
 * Riders are tracked beside this and follow a ship that changes planet through _carry. The outside
 * world is reached through the callbacks in _io, each tested before use because it may be unset.
 */
#include "net/server_ships.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "world/item_ids.h"
#include "items/ship_stages.h"
#include "sky/ship_frame.h"

using engine::NetArray;
using engine::NetValue;

namespace {

bool finite3(const glm::dvec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Makes a rotation whose local y is up_in, which must not be zero. The reference axis changes near
// the y axis, where the cross product would shrink to nothing: for up (0,1,0) the reference is x,
// east becomes (0,0,1) and the third column (-1,0,0).
glm::dquat ServerShips::upright(const glm::dvec3& up_in) {
    const glm::dvec3 up = glm::normalize(up_in);
    glm::dvec3 ref(0.0, 1.0, 0.0);
    if (std::abs(glm::dot(up, ref)) > 0.95) ref = {1.0, 0.0, 0.0};
    const glm::dvec3 east = glm::normalize(glm::cross(ref, up));
    return glm::normalize(glm::quat_cast(glm::dmat3(east, up, glm::cross(east, up))));
}

// The twelve fields are read by position: account, planet, place, rotation as x, y, z, w, phase,
// target planet and driver, with 0 for no driver.
NetArray ServerShips::row_of(const ShipRecord& r, int driver) {
    return {NetValue(r.acc),   NetValue(int64_t(r.planet)), NetValue(r.p.x), NetValue(r.p.y),
            NetValue(r.p.z),   NetValue(r.q.x),             NetValue(r.q.y), NetValue(r.q.z),
            NetValue(r.q.w),   NetValue(int64_t(r.phase)),  NetValue(int64_t(r.tgt)), NetValue(int64_t(driver))};
}

NetArray ServerShips::row(int64_t sid) const {
    auto it = _w.ships.find(sid);
    return it == _w.ships.end() ? NetArray{} : row_of(it->second, driver_of(sid));
}

int ServerShips::driver_of(int64_t sid) const {
    auto it = _driver.find(sid);
    return it == _driver.end() ? 0 : it->second;
}

// Also carries the TEXT_BUILT notice at the end of build, so a message sent this way is not always
// a refusal.
void ServerShips::_deny(int peer, const std::string& text) const {
    if (_io.send) _io.send(peer, "claim_denied", {NetValue(text)});
}

// New ids must lie above every stored one, even if the saved counter lags: with counter 4 and
// ships 2 and 9, _next becomes 9 and the next ship gets 10.
void ServerShips::loaded() {
    _next = std::max(_next, _w.ship_counter);
    for (const auto& [id, r] : _w.ships) _next = std::max(_next, id);
}

// Every check comes before the first change, so a refused build leaves the pad's contents and the
// account's old ship as they were. A malformed request ends silently; one a player can put right
// gets a text.
void ServerShips::build(int peer, int planet, int64_t pad_id) {
    const int64_t acc = _io.account ? _io.account(peer) : 0;
    if (acc <= 0) return;
    auto pl = _w.props.find(planet);
    if (pl == _w.props.end()) return;
    auto pr = pl->second.find(pad_id);
    if (pr == pl->second.end()) return;
    const engine::Json& prow = pr->second;
    if (!prow.is_array() || prow.size() < 4 || !prow[0].is_number() || prow[0].get<double>() != ItemIds::LAUNCH_PAD)
        return;
    if (!prow[1].is_number() || !prow[2].is_number() || !prow[3].is_number()) return;
    const glm::dvec3 pos(prow[1].get<double>(), prow[2].get<double>(), prow[3].get<double>());
    // The place is normalized below as the up direction, so it may not be near zero.
    if (!finite3(pos) || glm::length(pos) < 1.0) return;
    const std::optional<glm::dvec3> at_peer = _io.position ? _io.position(peer) : std::nullopt;
    if (!at_peer || glm::length(*at_peer - pos) > BUILD_REACH) return _deny(peer, TEXT_COME_CLOSER);
    if (_io.touch_reason) {
        const std::string why = _io.touch_reason(peer, planet, pos);
        if (!why.empty()) return _deny(peer, why);
    }
    // Stored ids and counts are 64-bit: ids out of range are skipped and counts capped, since a
    // plain narrowing could turn them into other values.
    Inventory contents;
    if (auto b = _w.bio.find(planet); b != _w.bio.end())
        if (auto c = b->second.find(pad_id); c != b->second.end())
            for (const auto& [item, n] : c->second)
                if (n > 0 && item >= 0 && item <= INT32_MAX) contents[ItemId(item)] = int(std::min<int64_t>(n, INT32_MAX));
    if (ShipStages::pad_stage(contents) < ShipStages::STAGE_COUNT) return _deny(peer, TEXT_NOT_BUILT);
    const glm::dvec3 up = glm::normalize(pos);
    const glm::dvec3 at = pos + up * (SHIP_PAD_TOP + 0.1);
    // The builder's own ship counts here too: parked on this pad, it blocks the new one.
    for (const auto& [id, r] : _w.ships)
        if (r.planet == planet && glm::length(r.p - at) < PAD_BLOCK) return _deny(peer, TEXT_PAD_TAKEN);
    // An account keeps one ship. The ids are gathered first because remove() erases from the map
    // being walked.
    std::vector<int64_t> old;
    for (const auto& [id, r] : _w.ships)
        if (r.acc == acc) old.push_back(id);
    for (int64_t id : old) remove(id);
    _w.bio[planet][pad_id].clear();
    if (_io.send) _io.send(0, "chest_state", {NetValue(int64_t(planet)), NetValue(pad_id), NetValue(engine::NetDict{})});
    const int64_t id = ++_next;
    _w.ship_counter = std::max(_w.ship_counter, id);
    ShipRecord r;
    r.acc = acc;
    r.planet = planet;
    r.p = at;
    r.q = upright(up);
    r.phase = 0;
    r.tgt = -1;
    // Home is set from the start, so drop_driver has a place to return the ship to even if it
    // never lands elsewhere.
    r.home = {double(planet), at.x, at.y, at.z, r.q.x, r.q.y, r.q.z, r.q.w};
    _w.ships[id] = r;
    _dirty();
    if (_io.send) _io.send(0, "put_ship", {NetValue(id), NetValue(row_of(r, 0))});
    _deny(peer, TEXT_BUILT);
    if (_io.log_event) _io.log_event(engine::strf(EVENT_BUILT, _io.nick ? _io.nick(peer).c_str() : "?"));
}

void ServerShips::seat(int peer, int64_t sid) {
    auto it = _w.ships.find(sid);
    if (it == _w.ships.end() || !_io.in_peers || !_io.in_peers(peer)) return;
    const int d = driver_of(sid);
    // A driver who is no longer among the peers does not hold the seat, and the present driver may
    // ask again.
    if (d != 0 && d != peer && _io.in_peers(d)) {
        if (_io.send) _io.send(peer, "ship_seat", {NetValue(sid), NetValue(false)});
        return;
    }
    const std::optional<glm::dvec3> at = _io.position ? _io.position(peer) : std::nullopt;
    if (!at || glm::length(*at - it->second.p) > SEAT_REACH) {
        if (_io.send) _io.send(peer, "ship_seat", {NetValue(sid), NetValue(false)});
        return;
    }
    _driver[sid] = peer;
    if (_io.send) _io.send(peer, "ship_seat", {NetValue(sid), NetValue(true)});
}

void ServerShips::push(int peer, int64_t sid, int planet, const glm::dvec3& pos, const glm::dquat& q_in, int phase,
                       int tgt) {
    auto it = _w.ships.find(sid);
    // driver_of gives 0 for an empty ship, so without the last test peer 0 would pass as its
    // driver.
    if (it == _w.ships.end() || driver_of(sid) != peer || peer == 0) return;
    if (!finite3(pos)) return;
    glm::dquat q = q_in;
    const double ql = glm::length(q);
    // Written as a negated comparison so that a NaN length is refused as well as a zero one.
    if (!(ql > 1e-9) || !std::isfinite(ql)) return;
    q /= ql;
    ShipRecord& r = it->second;
    // The old planet and place are kept before the record is overwritten: the landing test and
    // _carry both compare against them.
    const int was_on = r.planet;
    const glm::dvec3 was_at = r.p;
    r.planet = std::clamp(planet, 0, PLANET_COUNT - 1);
    r.p = pos;
    r.q = q;
    // The phase is the server's reading of the ship: landed where it stands
    // still on ground the server knows (only then does it claim the land
    // and become the ship's home), flying anywhere else.
    const bool landed = r.planet == was_on && glm::distance(pos, was_at) <= LANDED_STILL && _io.stands_on_ground &&
                        _io.stands_on_ground(r.planet, pos);
    // A reported 0 is not believed by itself: without a landing it becomes 1, and with one any
    // reported phase becomes 0.
    r.phase = landed ? 0 : std::clamp(phase, 1, 3);
    r.tgt = std::clamp(tgt, -1, PLANET_COUNT - 1);
    if (r.phase == 0) r.home = {double(r.planet), pos.x, pos.y, pos.z, q.x, q.y, q.z, q.w};
    _moved.insert(sid);
    _dirty();
    // Comes last, because _carry reads the new place and phase from the record.
    if (r.planet != was_on) _carry(sid, was_on);
}

void ServerShips::release(int peer, int64_t sid) {
    if (!_w.ships.count(sid) || driver_of(sid) != peer || peer == 0) return;
    // Erased before row() is built, so the row names no driver.
    _driver.erase(sid);
    if (_io.send) _io.send(0, "put_ship", {NetValue(sid), NetValue(row(sid))});
}

bool ServerShips::ask_world(int peer, int planet, double now) {
    planet = std::clamp(planet, 0, PLANET_COUNT - 1);
    auto it = _world_asks.find(peer);
    // Only a repeat for the same planet is held back; another planet passes at once. A refused ask
    // does not restart the wait.
    if (it != _world_asks.end() && it->second.first == planet && now - it->second.second < WORLD_ASK_GAP) return false;
    _world_asks[peer] = {planet, now};
    return true;
}

// Frees every ship the peer drove. One in flight goes back to its last home, a parked one stays
// put, and both are announced without a driver.
void ServerShips::drop_driver(int peer) {
    std::vector<int64_t> driven;
    for (const auto& [sid, d] : _driver)
        if (d == peer) driven.push_back(sid);
    for (int64_t sid : driven) {
        _driver.erase(sid);
        auto it = _w.ships.find(sid);
        if (it == _w.ships.end()) continue;
        ShipRecord& r = it->second;
        const int was_on = r.planet;
        if (r.phase != 0) {
            const auto& h = r.home;
            r.planet = std::clamp(int(h[0]), 0, PLANET_COUNT - 1);
            r.p = {h[1], h[2], h[3]};
            // The quaternion constructor takes w first, while home stores x, y, z, w in slots 4 to
            // 7.
            r.q = glm::dquat(h[7], h[4], h[5], h[6]);
            r.phase = 0;
            r.tgt = -1;
            _dirty();
        }
        // The row sent next already holds the final state, so the pending sync entry is dropped.
        _moved.erase(sid);
        if (_io.send) _io.send(0, "put_ship", {NetValue(sid), NetValue(row(sid))});
        // Sent home from another planet: whoever rode along goes back with it.
        if (r.planet != was_on) _carry(sid, was_on);
    }
    forget_peer(peer);
}

// The view borrows the ship table and captures this, so it must not outlive either.
ShipRiders::Ships ServerShips::_ships_view() const {
    ShipRiders::Ships v;
    v.table = &_w.ships;
    v.step = [this](int64_t sid) { return _io.step ? _io.step(sid) : glm::dvec3(0.0); };
    v.driver = [this](int64_t sid) { return driver_of(sid); };
    return v;
}

void ServerShips::rider_seen(int peer, int planet, const glm::dvec3& feet) {
    _riders.seen(peer, planet, feet, _ships_view());
}

void ServerShips::rider_left(int peer, int planet) {
    const std::optional<int64_t> sid = _riders.ship_of(peer);
    if (!sid) return;
    auto it = _w.ships.find(*sid);
    // The ride goes on only if the ship still exists and is on the given planet.
    if (it == _w.ships.end() || it->second.planet != planet) _riders.leave(peer);
}

bool ServerShips::rides_within_reach(int peer, int planet, const glm::dvec3& feet) const {
    const std::optional<int64_t> sid = _riders.ship_of(peer);
    // The driver is no rider here, and a parked ship gives no extra reach.
    if (!sid || driver_of(*sid) == peer) return false;
    auto it = _w.ships.find(*sid);
    if (it == _w.ships.end() || it->second.planet != planet || it->second.phase == 0) return false;
    return ShipRiders::in_flight_reach(it->second, _io.step ? _io.step(*sid) : glm::dvec3(0.0), feet);
}

void ServerShips::_carry(int64_t sid, int from) {
    auto it = _w.ships.find(sid);
    if (it == _w.ships.end()) return;
    const NetArray r = row(sid);
    // Until its first push there the rider stands where it was put: on
    // the ship's lower deck.
    const ShipRecord& s = it->second;
    // The offset is in the ship's own axes, so it is turned by the ship's rotation before being
    // added.
    const glm::dvec3 deck = s.p + s.q * glm::dvec3(0.0, ShipFrame::DECK1, 0.3);
    for (int peer : _riders.riders(sid)) {
        // Only a rider the server still has where the ship came from: one
        // that already went elsewhere by itself is not dragged back.
        const std::optional<int> on = _io.planet_of ? _io.planet_of(peer) : std::nullopt;
        if (!on || *on != from) {
            _riders.leave(peer);
            continue;
        }
        if (_io.move_to_planet) _io.move_to_planet(peer, s.planet, deck);
        if (_io.send) _io.send(peer, MSG_CARRY, {NetValue(sid), NetValue(r)});
    }
}

// Clears the ship from every table that refers to it. It erases from _w.ships, so never call it
// while iterating over that map.
void ServerShips::remove(int64_t sid) {
    _w.ships.erase(sid);
    _riders.ship_gone(sid);
    _driver.erase(sid);
    _moved.erase(sid);
    _dirty();
    if (_io.send) _io.send(0, "ship_gone", {NetValue(sid)});
}

bool ServerShips::sync() {
    if (_moved.empty()) return false;
    engine::NetDict batch;
    // A ship pushed several times since the last sync goes out once, with its state as of now; one
    // removed meanwhile is passed over.
    for (int64_t sid : _moved)
        if (_w.ships.count(sid)) batch.set(NetValue(sid), NetValue(row(sid)));
    _moved.clear();
    if (batch.empty()) return false;
    if (_io.send) _io.send(0, "ship_sync", {NetValue(std::move(batch))});
    return true;
}

void ServerShips::send_ships(int peer) const {
    if (!_io.send) return;
    for (const auto& [sid, r] : _w.ships) _io.send(peer, "put_ship", {NetValue(sid), NetValue(row_of(r, driver_of(sid)))});
}

// _next is left alone, so ids given out before are not used again.
void ServerShips::clear() {
    _w.ships.clear();
    _riders.clear();
    _driver.clear();
    _moved.clear();
}
