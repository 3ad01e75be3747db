/*
 * Keeps two tables per chunk: live objects with alive tokens, and the rows they became. Stashing
 * moves a chunk's entries from the first to the second; restoring empties the second through the
 * host, whose new objects register again through add.
 */
#include "world/decor_stash.h"

#include <glm/geometric.hpp>

#include "engine/core/int_math.h"
#include "planet/geom.h"

ChunkKey DecorStash::chunk_of(const glm::dvec3& pos) {
    const double r = glm::length(pos);
    // Steps towards the planet's centre; at the centre itself there is no direction, and dividing
    // by r would fail.
    const glm::dvec3 below = r > 0.0 ? pos - pos / r * 0.3 : pos;
    const BlockCell b = Geom::block_at(below);
    const ColumnRef w = Geom::wrap_column(b.face, b.i, b.j);
    return ChunkKey{w.face, int(engine::floor_div(w.i, Geom::CHUNK)), int(engine::floor_div(w.j, Geom::CHUNK))};
}

void DecorStash::add(const ChunkKey& key, engine::Node* node) {
    if (node) _by_chunk[key].push_back(Entry{node, node->alive_token()});
}

void DecorStash::stash(const ChunkKey& key, DecorHost& host) {
    auto it = _by_chunk.find(key);
    if (it == _by_chunk.end()) return;
    // The list leaves the map before the host is called, so a callback that changes the map cannot
    // invalidate the iterator.
    std::vector<Entry> list = std::move(it->second);
    _by_chunk.erase(it);
    for (const Entry& e : list) {
        // The token is tested first, because the pointer may dangle once it has expired.
        if (e.alive.expired() || e.node->is_queued_for_deletion()) continue;
        std::optional<DecorRow> row = host.save_row(*e.node);
        // An object without a row is not freed here, but its registration is already gone.
        if (!row) continue;
        _saved[key].push_back(std::move(*row));
        host.free_decor(*e.node);
    }
}

void DecorStash::restore(const ChunkKey& key, DecorHost& host) {
    auto it = _saved.find(key);
    if (it == _saved.end()) return;
    std::vector<DecorRow> rows = std::move(it->second);
    _saved.erase(it);
    for (const DecorRow& row : rows) host.restore_row(row);
}

void DecorStash::clear() {
    _by_chunk.clear();
    _saved.clear();
}

size_t DecorStash::registered(const ChunkKey& key) const {
    auto it = _by_chunk.find(key);
    return it == _by_chunk.end() ? 0 : it->second.size();
}

size_t DecorStash::saved(const ChunkKey& key) const {
    auto it = _saved.find(key);
    return it == _saved.end() ? 0 : it->second.size();
}
