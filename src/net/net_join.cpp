// Net: the join stream on the server (what a joining client must learn of the
// shared world, streamed over its first seconds) and the client's side of
// the streamed block edits.
#include <algorithm>

#include "engine/net/net_transport.h"
#include "net/join_stream.h"
#include "net/net.h"
#include "planet/geom.h"
#include "world/world.h"

using engine::NetArgs;
using engine::NetValue;

namespace {

// A potato plant is ripe this long after planting.
constexpr double PLANT_GROW = 300.0;

// Copies the ids out, so the caller holds no iterator into the table and entries may be erased
// afterwards. A planet without entries gives an empty list, and looking it up does not create one.
template <class Table>
std::vector<int64_t> ids_of(const Table& table, int planet) {
    std::vector<int64_t> out;
    auto it = table.find(planet);
    if (it == table.end()) return out;
    out.reserve(it->second.size());
    for (const auto& [id, rec] : it->second) out.push_back(id);
    return out;
}

// Points at the record inside the table, or is null when the planet or the id is missing. The
// pointer is good only while that entry stays in place, so look it up again rather than keep it.
// The begin() calls in the return type are never evaluated, so an empty table is fine.
template <class Table>
auto find_in(const Table& table, int planet, int64_t id) -> decltype(&table.begin()->second.begin()->second) {
    auto it = table.find(planet);
    if (it == table.end()) return nullptr;
    auto r = it->second.find(id);
    return r == it->second.end() ? nullptr : &r->second;
}

// Reads three numbers starting at index `at`. A row too short for all three gives the zero vector:
// with 8 entries, at = 6 would need 9.
glm::vec3 v3(const std::vector<double>& row, size_t at) {
    return row.size() >= at + 3 ? glm::vec3(float(row[at]), float(row[at + 1]), float(row[at + 2])) : glm::vec3(0.0f);
}

}  // namespace

// Each kind bundles a name, a function that lists ids on a planet, one that finds an entry's
// position and one that sends it to a peer. The senders look the record up again by id and send
// nothing if it has gone since it was listed. Nearly all these functions that need Net capture
// `this`, so the stream must not outlive it; holding it in _join ties the two together.
void Net::make_join_stream() {
    auto send_fn = [this](int peer, std::string_view name, NetArgs args) { send(peer, name, std::move(args)); };
    auto peer_of = [this](int peer) -> std::optional<JoinStream::PeerPlace> {
        auto it = peers.find(peer);
        if (it == peers.end()) return std::nullopt;
        JoinStream::PeerPlace p;
        // A peer can be in the roster before it has an entry in states; `reported` tells the two
        // cases apart, since the position and planet are filled in either way.
        p.reported = states.count(peer) != 0;
        p.pos = glm::dvec3(it->second.pos);
        p.planet = int(it->second.planet.value_or(0));
        return p;
    };
    std::vector<JoinStream::LateKind> kinds;
    kinds.push_back({"plant", [](const ServerWorld& w, int planet) { return ids_of(w.plants, planet); },
                     [](const ServerWorld& w, int planet, int64_t id) -> std::optional<glm::dvec3> {
                         const auto* row = find_in(w.plants, planet, id);
                         // The position is the first three entries, so a shorter row has no place.
                         if (!row || row->size() < 3) return std::nullopt;
                         return glm::dvec3((*row)[0], (*row)[1], (*row)[2]);
                     },
                     [this](int peer, int planet, int64_t id) {
                         const auto* row = find_in(world.plants, planet, id);
                         if (!row) return;
                         // [position, x axis, y axis, planting time (Unix seconds)]
                         const double planted = row->size() >= 10 ? (*row)[9] : 0.0;
                         // Sends the seconds left, not the planting time, so the client need not
                         // share the server's clock. Planted at 1000 and sent at 1120 leaves 180;
                         // at 1400 the difference is negative and becomes 0. A row without a
                         // planting time also counts as ripe.
                         const double left =
                             row->size() >= 10 ? std::max(PLANT_GROW - (_config.unix_clock() - planted), 0.0) : 0.0;
                         send(peer, "put_plant", {NetValue(int64_t(planet)), NetValue(id), NetValue(v3(*row, 0)),
                                                  NetValue(v3(*row, 3)), NetValue(v3(*row, 6)), NetValue(left)});
                     }});
    kinds.push_back({"sapling", [](const ServerWorld& w, int planet) { return ids_of(w.saplings, planet); },
                     [](const ServerWorld& w, int planet, int64_t id) -> std::optional<glm::dvec3> {
                         const SaplingRow* s = find_in(w.saplings, planet, id);
                         // The face is checked before block_center turns the stored cell into a
                         // point; a bad face means no position.
                         if (!s || !Geom::valid_face(s->f)) return std::nullopt;
                         return Geom::block_center(s->f, s->i, s->j, s->y);
                     },
                     [this](int peer, int planet, int64_t id) {
                         const SaplingRow* s = find_in(world.saplings, planet, id);
                         if (!s) return;
                         // The cell itself goes out, not the point computed above.
                         send(peer, "put_sapling", {NetValue(int64_t(planet)), NetValue(id), NetValue(s->f),
                                                    NetValue(s->i), NetValue(s->j), NetValue(s->y)});
                     }});
    kinds.push_back({"corpse", [](const ServerWorld& w, int planet) { return ids_of(w.corpses, planet); },
                     [](const ServerWorld& w, int planet, int64_t id) -> std::optional<glm::dvec3> {
                         const CorpseRecord* c = find_in(w.corpses, planet, id);
                         return c ? std::optional<glm::dvec3>(c->p) : std::nullopt;
                     },
                     [this](int peer, int planet, int64_t id) {
                         const CorpseRecord* c = find_in(world.corpses, planet, id);
                         if (!c) return;
                         send(peer, "put_corpse", {NetValue(int64_t(planet)), NetValue(id), NetValue(glm::vec3(c->p)),
                                                   NetValue(glm::vec3(c->x)), NetValue(glm::vec3(c->y))});
                         // Follows put_corpse with the same planet and id, so the details arrive
                         // for a corpse already announced. The last value is elapsed seconds, held
                         // at 0 if the clock reads earlier than the stored time.
                         send(peer, "z2_corpse_info",
                              {NetValue(int64_t(planet)), NetValue(id), NetValue(c->n), NetValue(c->a),
                               NetValue(std::max(_config.unix_clock() - c->t, 0.0))});
                     }});
    // Drops live in memory only, beside the world file's tables.
    kinds.push_back({"drop", [this](const ServerWorld&, int planet) { return ids_of(world_drops, planet); },
                     [this](const ServerWorld&, int planet, int64_t id) -> std::optional<glm::dvec3> {
                         // world_drops belongs to Net, not to the ServerWorld passed in, hence the
                         // unnamed parameter and the captured `this`.
                         const DropRecord* d = find_in(world_drops, planet, id);
                         return d ? std::optional<glm::dvec3>(d->pos) : std::nullopt;
                     },
                     [this](int peer, int planet, int64_t id) {
                         const DropRecord* d = find_in(world_drops, planet, id);
                         if (d)
                             send(peer, "put_drop", {NetValue(int64_t(planet)), NetValue(id), NetValue(d->item),
                                                     NetValue(d->count), NetValue(glm::vec3(d->pos))});
                     }});
    kinds.push_back({"lamp", [](const ServerWorld& w, int planet) { return ids_of(w.lamps, planet); },
                     [](const ServerWorld& w, int planet, int64_t id) -> std::optional<glm::dvec3> {
                         const glm::dvec3* p = find_in(w.lamps, planet, id);
                         // A lamp's record is nothing but its position, so the value found is the
                         // answer.
                         return p ? std::optional<glm::dvec3>(*p) : std::nullopt;
                     },
                     [this](int peer, int planet, int64_t id) {
                         const glm::dvec3* p = find_in(world.lamps, planet, id);
                         if (p) send(peer, "put_lamp", {NetValue(int64_t(planet)), NetValue(id), NetValue(glm::vec3(*p))});
                     }});
    // Assigning here destroys any earlier stream along with its progress. The clock is passed as a
    // function so that the stream reads the current time whenever it asks.
    _join = std::make_unique<JoinStream>(world, send_fn, peer_of, std::move(kinds), [this] { return now(); });
}
