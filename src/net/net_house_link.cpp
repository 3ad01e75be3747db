/*
 * Answers the questions the house code asks through HouseNetHost by reading or calling the Net it
 * was built on. It keeps no state of its own besides that reference, so each answer reflects Net
 * at the moment of the call. Props and peer rows are checked and reshaped on the way out, while
 * most other calls pass straight through.
 */
#include "net/net_house_link.h"

#include <cmath>

#include "engine/net/net_transport.h"
#include "world/item_ids.h"
#include "net/net.h"
#include "sky/sky_clock.h"
#include "structures/spawn_town.h"

engine::RemoteCalls& NetHouseLink::rpc() { return _net.rpc(); }

bool NetHouseLink::is_server() const { return _net.is_server(); }

bool NetHouseLink::is_online_client() const { return _net.mode == Net::Mode::CLIENT; }

bool NetHouseLink::connected() const {
    const engine::NetTransport* t = _net.rpc().transport();
    return t && t->is_connected();
}

bool NetHouseLink::admit(bool counted) { return _net.admit_request(counted); }

// Returns copies, so the list does not follow later changes to the roster. A peer whose planet is
// not known yet is listed on planet 0.
std::vector<HouseNetHost::Peer> NetHouseLink::peers() const {
    std::vector<Peer> out;
    for (const auto& [id, e] : _net.peers) {
        Peer p{id, e.acc, e.nick, glm::dvec3(e.pos), int(e.planet.value_or(0))};
        // The server's own record of the peer wins over its state rows.
        if (const PushJudge::Place* place = _net.peer_place(id)) {
            p.planet = place->planet;
            p.placed = place->placed;
            // An unplaced record still sets the planet, but the position then stays the one from
            // the roster.
            if (place->placed) p.pos = place->pos;
        }
        out.push_back(p);
    }
    return out;
}

std::optional<HouseNetHost::ChestRow> NetHouseLink::chest_row(int planet, int64_t id) const {
    auto pl = _net.world.props.find(planet);
    if (pl == _net.world.props.end()) return std::nullopt;
    auto it = pl->second.find(id);
    if (it == pl->second.end()) return std::nullopt;
    const engine::Json& r = it->second;
    if (!r.is_array() || r.size() < 4) return std::nullopt;
    // Item id and x, y, z must all be numbers, because get<double>() throws on any other JSON
    // type.
    for (size_t k = 0; k < 4; ++k)
        if (!r[k].is_number()) return std::nullopt;
    if (std::llround(r[0].get<double>()) != ItemIds::CHEST) return std::nullopt;
    ChestRow row{{r[1].get<double>(), r[2].get<double>(), r[3].get<double>()}, 0};
    // Rows of 21 entries or fewer leave built_by at 0.
    if (r.size() > 21 && r[21].is_number()) row.built_by = std::llround(r[21].get<double>());
    return row;
}

bool NetHouseLink::is_town_prop(int64_t id) const { return SpawnTown::is_town_id(id); }

bool NetHouseLink::may_open_chest(int peer, int planet, int64_t id) const { return !_net.chest_locked(peer, planet, id); }

std::map<int64_t, int64_t>& NetHouseLink::bio_of(int planet, int64_t id) { return _net.bio_of(planet, id); }

void NetHouseLink::chest_changed(int planet, int64_t id) { _net.send_contents(planet, id); }

void NetHouseLink::put_drop(int planet, int64_t id, int item, int count, const glm::dvec3& pos) {
    // Recorded before it is sent, so the join stream can hand the same drop to clients who arrive
    // later. A drop with the same id on that planet is overwritten.
    _net.world_drops[planet][id] = Net::DropRecord{item, count, pos, _net.now()};
    _net.send(0, "put_drop", {engine::NetValue(int64_t(planet)), engine::NetValue(id), engine::NetValue(int64_t(item)),
                              engine::NetValue(int64_t(count)), engine::NetValue(glm::vec3(pos))});
}

void NetHouseLink::mark_dirty() { _net.save().mark_dirty(); }

bool NetHouseLink::in_spawn_guard(const glm::dvec3& pos) const { return SpawnGuard::contains(pos); }

double NetHouseLink::game_days() const {
    if (const SkyClock* c = _net.sky_clock()) return double(c->day) + c->time_of_day;
    // Without a sky clock a day lasts 900 s: at 1350 s this gives 1.5.
    return _net.now() / 900.0;
}

double NetHouseLink::seconds() const { return _net.now(); }
