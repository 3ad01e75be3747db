#include "net/join_stream.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/net/net_json.h"
#include "items/item_ids.h"
#include "planet/geom.h"

using engine::NetArray;
using engine::NetInt32s;
using engine::NetValue;

JoinStream::JoinStream(const ServerWorld& world, Send send, PeerOf peer_of, std::vector<LateKind> late_kinds,
                       std::function<double()> clock)
    : _world(world), _send(std::move(send)), _peer_of(std::move(peer_of)), _kinds(std::move(late_kinds)),
      _clock(std::move(clock)) {}

JoinStream::EditPackets JoinStream::edit_packets(const PlanetEdits& edits, const glm::dvec3& pos) {
    const BlockCell at = Geom::block_at(pos);
    EditPackets out;
    std::vector<std::vector<EditKey>> far;
    std::vector<EditKey> near_open, far_open;
    near_open.reserve(EDITS_NEAR_PACKET);
    far_open.reserve(EDITS_PER_PACKET);
    for (const auto& [key, blk] : edits) {
        const GridCell cell = key.cell();
        const bool near = cell.face == at.face && std::abs(cell.i - at.i) <= EDITS_NEAR &&
                          std::abs(cell.j - at.j) <= EDITS_NEAR;
        std::vector<EditKey>& open = near ? near_open : far_open;
        open.push_back(key);
        if (near && open.size() == EDITS_NEAR_PACKET) {
            out.packets.push_back(std::move(open));
            open.clear();
            open.reserve(EDITS_NEAR_PACKET);
        } else if (!near && open.size() == EDITS_PER_PACKET) {
            far.push_back(std::move(open));
            open.clear();
            open.reserve(EDITS_PER_PACKET);
        }
    }
    if (!near_open.empty()) out.packets.push_back(std::move(near_open));
    if (!far_open.empty()) far.push_back(std::move(far_open));
    out.near = out.packets.size();
    for (auto& p : far) out.packets.push_back(std::move(p));
    return out;
}

std::optional<glm::dvec3> JoinStream::prop_position(const engine::Json& row) {
    if (!row.is_array() || row.size() < 4) return std::nullopt;
    for (size_t k = 1; k < 4; ++k)
        if (!row[k].is_number()) return std::nullopt;
    return glm::dvec3(row[1].get<double>(), row[2].get<double>(), row[3].get<double>());
}

void JoinStream::start(int peer, int only) {
    // 1. The edits wait for the peer's first state row: the packets are cut
    // around where it stands.
    _edits[peer] = EditJob{only, std::nullopt, 0};

    // 2. Safes go at once (a locked safe must never look open); every other
    // prop waits until the player comes near it.
    std::vector<PropEntry> queue;
    for (const auto& [planet, rows] : _world.props) {
        if (only >= 0 && planet != only) continue;
        std::vector<int64_t> safes;
        for (const auto& [id, row] : rows) {
            const bool safe = row.is_array() && !row.empty() && row[0].is_number() &&
                              row[0].get<int64_t>() == int64_t(ItemIds::SAFE);
            if (safe)
                safes.push_back(id);
            else
                queue.push_back({planet, id});
        }
        if (!safes.empty()) send_props(peer, planet, safes);
    }
    if (queue.empty())
        _props.erase(peer);
    else
        _props[peer] = std::move(queue);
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
    for (auto it = _edits.begin(); it != _edits.end();) {
        const int peer = it->first;
        EditJob& job = it->second;
        const std::optional<PeerPlace> place = _peer_of(peer);
        if (!place) {
            it = _edits.erase(it);
            continue;
        }
        if (!place->reported) {
            ++it;
            continue;
        }
        const int planet = job.only >= 0 ? job.only : place->planet;
        if (!job.q) {
            static const PlanetEdits NONE;
            auto eit = _world.edits.find(planet);
            job.q = edit_packets(eit == _world.edits.end() ? NONE : eit->second, place->pos);
            job.next = 0;
        }
        if (job.next >= job.q->packets.size()) {
            it = _edits.erase(it);
            continue;
        }
        // Near packets every tick, the rest every second tick.
        if (job.next >= job.q->near && _edits_tick % EDITS_DRIP_TICKS != 0) {
            ++it;
            continue;
        }
        const std::vector<EditKey>& keys = job.q->packets[job.next++];
        // The block as it is now: an edit undone since the list was cut goes out as air.
        auto eit = _world.edits.find(planet);
        const PlanetEdits* table = eit == _world.edits.end() ? nullptr : &eit->second;
        NetInt32s flat, blocks;
        flat.reserve(keys.size() * 4);
        blocks.reserve(keys.size());
        for (const EditKey& k : keys) {
            const GridCell c = k.cell();
            flat.insert(flat.end(), {int32_t(c.face), int32_t(c.i), int32_t(c.j), int32_t(c.y)});
            int32_t blk = 0;
            if (table)
                if (auto f = table->find(k); f != table->end()) blk = f->second;
            blocks.push_back(blk);
        }
        _send(peer, "world_chunk_edits", {NetValue(int64_t(planet)), NetValue(std::move(flat)), NetValue(std::move(blocks))});
        if (job.next >= job.q->packets.size())
            it = _edits.erase(it);
        else
            ++it;
    }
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
        std::vector<PropEntry>& queue = it->second;
        const std::optional<PeerPlace> place = _peer_of(peer);
        if (!place || queue.empty()) {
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
        std::vector<PropEntry> kept;
        kept.reserve(queue.size());
        for (const PropEntry& e : queue) {
            auto pit = _world.props.find(e.planet);
            if (pit == _world.props.end()) continue;
            auto rit = pit->second.find(e.id);
            if (rit == pit->second.end()) continue;  // removed meanwhile
            const std::optional<glm::dvec3> p = prop_position(rit->second);
            if (taken.size() < PROPS_DRIP && e.planet == place->planet && p &&
                glm::distance(*p, place->pos) <= PROPS_NEAR)
                taken.push_back(e.id);
            else
                kept.push_back(e);
        }
        queue = std::move(kept);
        if (taken.empty())
            _drip_next[peer] = now + PROPS_PAUSE;
        else
            send_props(peer, place->planet, taken);
        ++it;
    }
}

void JoinStream::forget(int peer) {
    _edits.erase(peer);
    _late.erase(peer);
    _props.erase(peer);
    _drip_next.erase(peer);
}

size_t JoinStream::props_queued(int peer) const {
    auto it = _props.find(peer);
    return it == _props.end() ? 0 : it->second.size();
}
