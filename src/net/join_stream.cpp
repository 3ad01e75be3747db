#include "net/join_stream.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/net/net_json.h"
#include "world/item_ids.h"
#include "planet/geom.h"

using engine::NetArray;
using engine::NetInt32s;
using engine::NetValue;

JoinStream::JoinStream(const ServerWorld& world, Send send, PeerOf peer_of, std::vector<LateKind> late_kinds,
                       std::function<double()> clock)
    : _world(world), _send(std::move(send)), _peer_of(std::move(peer_of)), _kinds(std::move(late_kinds)),
      _clock(std::move(clock)) {
    _grid.sync(_world.props);
}

namespace {

bool is_near(const BlockCell& at, const GridCell& c) {
    return c.face == at.face && std::abs(c.i - at.i) <= JoinStream::EDITS_NEAR &&
           std::abs(c.j - at.j) <= JoinStream::EDITS_NEAR;
}

}  // namespace

void JoinStream::cut_packet(EditJob& job, const PlanetEdits& table, size_t cap, NetInt32s& flat, NetInt32s& blocks) {
    const std::vector<EditKey>& listed = table.listed();
    // Puts a listed key into the packet when it is on the pass's side of
    // the near square and the table still holds it.
    auto take = [&](const EditKey& k, bool near) {
        const GridCell c = k.cell();
        if (is_near(job.at, c) != near) return;
        auto f = table.find(k);
        if (f == table.end()) return;  // erased since it was listed
        flat.insert(flat.end(), {int32_t(c.face), int32_t(c.i), int32_t(c.j), int32_t(c.y)});
        blocks.push_back(int32_t(f->second));
    };
    if (job.near) {
        for (; job.near_next < job.near_chunks.size(); ++job.near_next, job.chain = EditTable::END) {
            if (job.chain == EditTable::END) job.chain = table.chunk_first(job.near_chunks[job.near_next]);
            // A place past the list's end is one kept from a journal since
            // replaced (a reload): the chain reads as done.
            for (; job.chain < listed.size(); job.chain = table.chunk_next(job.chain)) {
                if (blocks.size() >= cap) return;
                take(listed[job.chain], true);
            }
        }
        return;
    }
    // Front to back with the table's slots asked for a few keys ahead, so
    // that their cache misses overlap.
    constexpr size_t AHEAD = 48;
    for (size_t k = job.far; k < std::min(job.far + AHEAD, listed.size()); ++k) table.prefetch(listed[k]);
    for (; job.far < listed.size() && blocks.size() < cap; ++job.far) {
        if (job.far + AHEAD < listed.size()) table.prefetch(listed[job.far + AHEAD]);
        take(listed[job.far], false);
    }
}

const std::vector<glm::ivec3>& JoinStream::ring() {
    static const std::vector<glm::ivec3> offsets = [] {
        const int reach = int(std::ceil(PROPS_NEAR / PropGrid::CHUNK));
        std::vector<std::pair<int, glm::ivec3>> keyed;
        for (int x = -reach; x <= reach; ++x)
            for (int y = -reach; y <= reach; ++y)
                for (int z = -reach; z <= reach; ++z) {
                    // The gap between the two chunks, in whole chunks an axis.
                    auto gap = [](int d) { return std::max(std::abs(d) - 1, 0); };
                    const double g = PropGrid::CHUNK * std::sqrt(double(gap(x) * gap(x) + gap(y) * gap(y) + gap(z) * gap(z)));
                    if (g <= PROPS_NEAR) keyed.push_back({x * x + y * y + z * z, {x, y, z}});
                }
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<glm::ivec3> out;
        for (const auto& k : keyed) out.push_back(k.second);
        return out;
    }();
    return offsets;
}

void JoinStream::start(int peer, int only) {
    // 1. The edits wait for the peer's first state row: the packets are cut
    // around where it stands.
    EditJob edits;
    edits.only = only;
    _edits[peer] = std::move(edits);

    // 2. Safes go at once (a locked safe must never look open); every other
    // prop waits until the player comes near it.
    if (_grid.size() != _world.prop_count()) props_reloaded();
    PropJob job;
    job.only = only;
    job.start = _grid.next_seq();
    for (const auto& [planet, rows] : _world.props) {
        if (only >= 0 && planet != only) continue;
        const std::vector<int64_t> safes = _grid.safes(planet);
        if (!safes.empty()) send_props(peer, planet, safes);
        job.left += _grid.streamed(planet);
    }
    if (job.left == 0) {
        _props.erase(peer);
    } else {
        job.sent.assign(job.start, false);
        _props[peer] = std::move(job);
    }
    _drip_next.erase(peer);

    // 3. Stored prop states travel right after their prop (send_props): a
    // state that arrives before its prop has nothing to land on.

    // 4. The late list, kind by kind over every planet.
    LateList late;
    for (size_t k = 0; k < _kinds.size(); ++k)
        for (int planet = 0; planet < 6; ++planet)
            for (int64_t id : _kinds[k].ids(_world, planet)) late.entries.push_back({k, planet, id});
    if (late.entries.empty())
        _late.erase(peer);
    else
        _late[peer] = std::move(late);
}

void JoinStream::send_props(int peer, int planet, std::span<const int64_t> ids) {
    auto pit = _world.props.find(planet);
    if (pit == _world.props.end()) return;
    NetArray id_list, rows;
    std::vector<int64_t> sent;
    for (int64_t id : ids) {
        auto rit = pit->second.find(id);
        if (rit == pit->second.end()) continue;
        id_list.emplace_back(id);
        rows.push_back(engine::net_from_json(rit->second));
        sent.push_back(id);
    }
    if (sent.empty()) return;
    _send(peer, "world_chunk_props", {NetValue(int64_t(planet)), NetValue(std::move(id_list)), NetValue(std::move(rows))});
    auto sit = _world.pstate.find(planet);
    if (sit == _world.pstate.end()) return;
    for (int64_t id : sent) {
        auto st = sit->second.find(id);
        if (st == sit->second.end()) continue;
        for (const auto& [key, value] : st->second)
            _send(peer, "put_prop_state", {NetValue(int64_t(planet)), NetValue(id), NetValue(key), NetValue(value)});
    }
}

void JoinStream::tick() {
    ++_edits_tick;
    if (!_edits.empty()) drip_edits();
    if (!_late.empty()) drip_late();
    if (--_drip_t <= 0) {
        _drip_t = PROP_DRIP_CALLS;
        if (!_props.empty()) drip_props();
    }
}

void JoinStream::drip_edits() {
    // Peers in turn from where the budget last ran out on a tick of this
    // parity (whose peers send far packets on it), so that a crowd bigger
    // than one tick's budget is served all round the roster.
    int& from = _edits_from[size_t(_edits_tick % EDITS_DRIP_TICKS)];
    std::vector<int> order;
    order.reserve(_edits.size());
    for (auto it = _edits.lower_bound(from); it != _edits.end(); ++it) order.push_back(it->first);
    for (auto it = _edits.begin(); it != _edits.end() && it->first < from; ++it) order.push_back(it->first);
    size_t budget = EDITS_PER_TICK;
    // Near packets before far ones: what stands around a player who just
    // arrived comes before the rest of the planet for anyone.
    // A peer whose near part ends in the first pass sends its first far
    // packet in the second.
    for (const bool near : {true, false}) {
        for (int peer : order) {
            auto it = _edits.find(peer);
            if (it == _edits.end() || it->second.near != near || (!near && !it->second.placed)) continue;
            if (budget == 0) {
                from = peer;
                return;
            }
            const std::optional<size_t> cells = drip_edits_to(peer, it->second, budget);
            if (!cells)
                _edits.erase(it);
            else
                budget -= *cells;
        }
    }
}

std::optional<size_t> JoinStream::drip_edits_to(int peer, EditJob& job, size_t budget) {
    const std::optional<PeerPlace> place = _peer_of(peer);
    if (!place) return std::nullopt;
    if (!place->reported) return 0;
    if (!job.placed) {
        job.placed = true;
        job.planet = job.only >= 0 ? job.only : place->planet;
        job.at = Geom::block_at(place->pos);
        const int lo_i = std::max(job.at.i - EDITS_NEAR, 0) / Geom::CHUNK;
        const int hi_i = std::min(job.at.i + EDITS_NEAR, Geom::COLS - 1) / Geom::CHUNK;
        const int lo_j = std::max(job.at.j - EDITS_NEAR, 0) / Geom::CHUNK;
        const int hi_j = std::min(job.at.j + EDITS_NEAR, Geom::COLS - 1) / Geom::CHUNK;
        for (int ci = lo_i; ci <= hi_i; ++ci)
            for (int cj = lo_j; cj <= hi_j; ++cj) job.near_chunks.push_back(EditTable::chunk_key(job.at.face, ci, cj));
    }
    auto eit = _world.edits.find(job.planet);
    if (eit == _world.edits.end()) return std::nullopt;
    NetInt32s flat, blocks;
    if (job.near) {
        const size_t cap = std::min(EDITS_NEAR_PACKET, budget);
        flat.reserve(cap * 4);
        blocks.reserve(cap);
        cut_packet(job, eit->second, cap, flat, blocks);
        if (blocks.empty()) {
            job.near = false;
            return 0;
        }
    } else {
        // Near packets every tick, the rest every second tick: even
        // peers on even ticks, odd peers on odd ones, so that a crowd
        // joining at once splits its far packets over both ticks.
        if ((_edits_tick + peer) % EDITS_DRIP_TICKS != 0) return 0;
        const size_t cap = std::min(EDITS_PER_PACKET, budget);
        flat.reserve(cap * 4);
        blocks.reserve(cap);
        cut_packet(job, eit->second, cap, flat, blocks);
        if (blocks.empty()) return std::nullopt;
    }
    const size_t cells = blocks.size();
    _send(peer, "world_chunk_edits",
          {NetValue(int64_t(job.planet)), NetValue(std::move(flat)), NetValue(std::move(blocks))});
    return cells;
}

void JoinStream::drip_late() {
    for (auto it = _late.begin(); it != _late.end();) {
        const int peer = it->first;
        LateList& list = it->second;
        const std::optional<PeerPlace> place = _peer_of(peer);
        if (!place || list.next >= list.entries.size()) {
            it = _late.erase(it);
            continue;
        }
        if (!place->reported) {
            ++it;
            continue;
        }
        if (!list.sorted) {
            // Nearest first, from where the player stands at this moment;
            // objects of every planet are sorted by their coordinates alike.
            list.sorted = true;
            std::vector<std::pair<double, LateEntry>> keyed;
            keyed.reserve(list.entries.size());
            for (const LateEntry& e : list.entries) {
                const glm::dvec3 p =
                    _kinds[e.kind].where(_world, e.planet, e.id).value_or(glm::dvec3(GONE_FAR));
                const glm::dvec3 d = p - place->pos;
                keyed.push_back({glm::dot(d, d), e});
            }
            std::stable_sort(keyed.begin(), keyed.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (size_t k = 0; k < keyed.size(); ++k) list.entries[k] = keyed[k].second;
        }
        int sent = 0;
        while (sent < LATE_PER_TICK && list.next < list.entries.size()) {
            const LateEntry& e = list.entries[list.next++];
            const LateKind& kind = _kinds[e.kind];
            if (!kind.where(_world, e.planet, e.id)) continue;  // gone meanwhile: not counted
            kind.send(peer, e.planet, e.id);
            ++sent;
        }
        if (list.next >= list.entries.size())
            it = _late.erase(it);
        else
            ++it;
    }
}

void JoinStream::drip_props() {
    const double now = _clock();
    for (auto it = _props.begin(); it != _props.end();) {
        const int peer = it->first;
        PropJob& job = it->second;
        const std::optional<PeerPlace> place = _peer_of(peer);
        if (!place || job.left == 0) {
            _drip_next.erase(peer);
            it = _props.erase(it);
            continue;
        }
        auto pause = _drip_next.find(peer);
        if (!place->reported || (pause != _drip_next.end() && now < pause->second)) {
            ++it;
            continue;
        }
        std::vector<int64_t> taken;
        if (job.only < 0 || place->planet == job.only) {
            const glm::ivec3 at = PropGrid::chunk_of(place->pos);
            for (const glm::ivec3& off : ring()) {
                const uint64_t key = PropGrid::key(place->planet, at + off);
                const std::vector<PropGrid::Entry>* chunk = _grid.chunk(key);
                if (!chunk || job.done.count(key)) continue;
                bool owed = false;  // something of the chunk stays owed
                for (const PropGrid::Entry& e : *chunk) {
                    if (e.seq >= job.start || job.sent[e.seq]) continue;
                    if (taken.size() < PROPS_DRIP && glm::distance(e.pos, place->pos) <= PROPS_NEAR) {
                        taken.push_back(e.id);
                        job.sent[e.seq] = true;
                        --job.left;
                    } else {
                        owed = true;
                    }
                }
                if (!owed) job.done.insert(key);
                if (taken.size() >= PROPS_DRIP) break;
            }
        }
        if (taken.empty())
            _drip_next[peer] = now + PROPS_PAUSE;
        else
            send_props(peer, place->planet, taken);
        ++it;
    }
}

void JoinStream::unowe(int planet, const PropGrid::Filed& f) {
    if (f.safe || !f.placed) return;
    for (auto& [peer, job] : _props) {
        if (job.only >= 0 && job.only != planet) continue;
        if (f.seq >= job.start || job.sent[f.seq]) continue;
        job.sent[f.seq] = true;
        --job.left;
    }
}

void JoinStream::prop_put(int planet, int64_t id, const engine::Json& row) {
    if (std::optional<PropGrid::Filed> old = _grid.gone(planet, id)) unowe(planet, *old);
    _grid.put(planet, id, row);
}

void JoinStream::prop_gone(int planet, int64_t id) {
    if (std::optional<PropGrid::Filed> old = _grid.gone(planet, id)) unowe(planet, *old);
}

void JoinStream::props_reloaded() {
    for (const auto& [planet, f] : _grid.sync(_world.props)) unowe(planet, f);
}

std::vector<int64_t> JoinStream::props_near(int planet, const glm::dvec3& p, double reach) {
    if (_grid.size() != _world.prop_count()) props_reloaded();
    return _grid.near(planet, p, reach);
}

void JoinStream::forget(int peer) {
    _edits.erase(peer);
    _late.erase(peer);
    _props.erase(peer);
    _drip_next.erase(peer);
}

size_t JoinStream::props_queued(int peer) const {
    auto it = _props.find(peer);
    return it == _props.end() ? 0 : it->second.left;
}
