// Net (server): the server's own arrival points of a player — the landing
// column, the bed it recorded the player sleeping in, the ships — and the
// planet change it lets a player make.
#include <cmath>

#include <glm/geometric.hpp>

#include "world/item_ids.h"
#include "net/block_view.h"
#include "net/net.h"
#include "net/prop_grid.h"
#include "net/server_ships.h"
#include "planet/geom.h"

namespace {

// A record [planet, x, y, z] of an account; nullopt when missing or damaged.
std::optional<std::pair<int, glm::dvec3>> planet_point(const engine::Json& rec, const char* key) {
    const auto it = rec.find(key);
    if (it == rec.end() || !it->is_array() || it->size() != 4) return std::nullopt;
    for (const engine::Json& v : *it)
        if (!v.is_number() || !std::isfinite(v.get<double>())) return std::nullopt;
    const double planet = (*it)[0].get<double>();
    if (!(planet >= 0.0 && planet < Net::PLANET_COUNT) || planet != std::floor(planet)) return std::nullopt;
    return std::make_pair(int(planet), glm::dvec3((*it)[1].get<double>(), (*it)[2].get<double>(), (*it)[3].get<double>()));
}

}  // namespace

std::optional<std::pair<int, glm::dvec3>> Net::bed_of(int64_t acc) const {
    const engine::Json* rec = acc ? world.accounts.find(acc) : nullptr;
    return rec ? planet_point(*rec, BED_KEY) : std::nullopt;
}

void Net::_note_bed(int peer, const engine::Json& kit) {
    // The kit's home is the client's word. It becomes the server's record of
    // the bed only where the server has a bed standing and has the player
    // beside it as the kit comes (it sleeps there, or just set it down).
    const auto home = kit.find("home");
    const auto planet = kit.find("home_planet");
    if (home == kit.end() || !home->is_array() || home->size() != 3 || planet == kit.end() || !planet->is_number()) return;
    for (const engine::Json& v : *home)
        if (!v.is_number() || !std::isfinite(v.get<double>())) return;
    const glm::dvec3 h((*home)[0].get<double>(), (*home)[1].get<double>(), (*home)[2].get<double>());
    const double hp = planet->get<double>();
    const PushJudge::Place* at = peer_place(peer);
    if (!at || !at->placed || double(at->planet) != hp || !(glm::distance(at->pos, h) <= BED_NOTE_REACH)) return;
    if (const auto known = bed_of(account_of(peer)); known && known->first == at->planet && known->second == h) return;
    auto props = world.props.find(at->planet);
    if (props == world.props.end()) return;
    bool bed = false;
    for (const auto& [id, row] : props->second) {
        const engine::Json& r = row.json();
        if (!r.is_array() || r.empty() || !r[0].is_number() || r[0].get<double>() != double(ItemIds::BED)) continue;
        const std::optional<glm::dvec3> p = PropGrid::position(r);
        if (p && glm::distance(*p, h) <= BED_PROP_REACH) {
            bed = true;
            break;
        }
    }
    engine::Json* rec = world.accounts.find(account_of(peer));
    if (!bed || !rec) return;
    (*rec)[BED_KEY] = engine::Json::array({at->planet, h.x, h.y, h.z});
    _save.mark_dirty();
}

glm::dvec3 Net::_landing_feet(int planet) {
    // The landing point's column, from the top down to its first solid cell.
    BlockView& blocks = server_blocks();
    const glm::dvec3 u = SpawnGuard::dir();
    for (int y = Geom::LAYERS - 1; y > 0; --y)
        if (!block_passable(block_at_point(blocks, planet, u * (Geom::layer_radius(y) + 0.5))))
            return u * (Geom::layer_radius(y + 1) + 0.05);
    return u * (Geom::layer_radius(Geom::GROUND) + 0.05);
}

std::vector<glm::dvec3> Net::_arrivals(int peer, int planet, const glm::dvec3& pos) const {
    std::vector<glm::dvec3> out;
    // The landing point's column up to a little over the highest ground:
    // the landing beacon and the town's beds stand in it.
    if (SpawnGuard::contains(pos) && glm::length(pos) <= Geom::layer_radius(Geom::LAYERS) + PushJudge::MARGIN)
        out.push_back(pos);
    // The bed the server saw the player sleep in, not the kit's home.
    if (const auto bed = bed_of(account_of(peer)); bed && bed->first == planet) out.push_back(bed->second);
    // A player flies and wakes in ships: every ship on the planet is one,
    // where it stands and, in flight, a step ahead and behind (the pose of
    // a ship arrives after its riders' pushes of the same tick).
    for (const auto& [sid, ship] : world.ships) {
        if (ship.planet != planet) continue;
        auto step = _ship_step.find(sid);
        const glm::dvec3 d = step == _ship_step.end() ? glm::dvec3(0.0) : step->second;
        out.push_back(ship.p);
        if (d != glm::dvec3(0.0))
            for (double k : {1.0, 2.0, -1.0}) out.push_back(ship.p + d * k);
    }
    return out;
}

std::vector<glm::dvec3> Net::_rig_arrivals(int peer, int planet, const glm::dvec3& pos) const {
    std::vector<glm::dvec3> out = _arrivals(peer, planet, pos);
    if (_config.rig_placement && _push_judge.arriving(peer)) out.push_back(pos);
    return out;
}

bool Net::_may_change_planet(int peer, int planet) const {
    const PushJudge::Place* at = peer_place(peer);
    if (!at) return false;
    if (at->planet == planet) return true;
    // Waking in its bed on another planet is what a stock client's death
    // does: a modified client gains nothing by asking for it.
    if (const auto bed = bed_of(account_of(peer)); bed && bed->first == planet) return true;
    if (!_ships) return false;
    // Otherwise only a flight the server saw leave the old planet's air: the
    // player drives or rides a ship that is high above it, or already there.
    for (const auto& [sid, ship] : world.ships) {
        const bool aboard = _ships->driver_of(sid) == peer || _ships->riders().ship_of(peer) == sid;
        if (!aboard) continue;
        if (ship.planet == planet) return true;
        if (ship.planet == at->planet && ship.phase != 0 && glm::length(ship.p) >= Geom::RADIUS + SHIP_DEPARTURE_HEIGHT)
            return true;
    }
    return false;
}

void Net::place_peer_for_test(int peer, int planet, const glm::dvec3& feet) {
    if (auto it = peers.find(peer); it != peers.end()) {
        it->second.planet = planet;
        it->second.pos = glm::vec3(feet);
    }
    _push_judge.change_planet(peer, planet);
    _push_judge.vouch(peer, planet, feet, now());
    if (_ships) _ships->rider_seen(peer, planet, feet);
    const glm::dvec3 up = glm::length(feet) > 1.0 ? glm::normalize(feet) : glm::dvec3(0.0, 1.0, 0.0);
    states[peer] = {engine::NetValue(glm::vec3(feet)), engine::NetValue(glm::vec3(0.0f, 0.0f, -1.0f)),
                    engine::NetValue(glm::vec3(up)), engine::NetValue(int64_t(0)), engine::NetValue(int64_t(0)),
                    engine::NetValue(int64_t(planet))};
    state_t[peer] = now();
}

const engine::Json* Net::record_of(int peer) const {
    const int64_t acc = account_of(peer);
    const engine::Json* rec = acc ? world.accounts.find(acc) : nullptr;
    return rec && rec->is_object() ? rec : nullptr;
}

bool Net::recorded_place(int peer, int& planet, glm::dvec3& feet) const {
    const auto it = peers.find(peer);
    if (it == peers.end() || !it->second.planet) return false;
    planet = int(*it->second.planet);
    feet = glm::dvec3(it->second.pos);
    return true;
}
