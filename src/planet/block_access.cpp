/*
 * Turns planet columns or world positions into chunk cells, reads them, and carries each write
 * through to whatever depends on it. Columns off a face are wrapped before the shared index is
 * asked for their chunk, and a missing chunk is an ordinary result. Both set_block_at and
 * apply_net_edit write through set_block_ijy, which keeps the cell, journal, serial, max_y and
 * sink notices in step.
 */
#include "planet/block_access.h"

#include <algorithm>

#include "engine/core/int_math.h"
#include "planet/geom.h"
#include "planet/vox.h"

namespace {

// Expects a wrapped column: i = -1 would give chunk -1, which is off the planet, while 4351 gives
// 271.
ChunkKey key_of_column(const ColumnRef& c) {
    return ChunkKey{c.face, int(engine::floor_div(c.i, Geom::CHUNK)), int(engine::floor_div(c.j, Geom::CHUNK))};
}

}  // namespace

DirtyKeys BlockAccess::dirty_keys(int face, int i, int j) {
    DirtyKeys out;
    const ColumnRef w = Geom::wrap_column(face, i, j);
    const int lx = int(engine::floor_mod(w.i, Geom::CHUNK));
    const int lj = int(engine::floor_mod(w.j, Geom::CHUNK));
    // Three slots are enough, because lx cannot be 0 and 15 at once, and neither can lj.
    auto add = [&out](const ChunkKey& k) {
        for (int n = 0; n < out.count; ++n)
            if (out.keys[size_t(n)] == k) return;
        out.keys[size_t(out.count++)] = k;
    };
    // Column i = 32, j = 47 has lx 0 and lj 15, so chunk (2, 2) is followed by (1, 2) and (2, 3).
    add(key_of_column(w));
    // Across i, then across j; each neighbour column is wrapped on its own,
    // so an edge column of a face dirties the chunk on the adjoining face.
    if (lx == 0) add(key_of_column(Geom::wrap_column(w.face, w.i - 1, w.j)));
    if (lx == Geom::CHUNK - 1) add(key_of_column(Geom::wrap_column(w.face, w.i + 1, w.j)));
    if (lj == 0) add(key_of_column(Geom::wrap_column(w.face, w.i, w.j - 1)));
    if (lj == Geom::CHUNK - 1) add(key_of_column(Geom::wrap_column(w.face, w.i, w.j + 1)));
    return out;
}

// The caller has already checked y; nothing here keeps a bad layer from indexing outside the
// cells.
int BlockAccess::_get_wrapped(int face, int i, int j, int y) const {
    const ColumnRef w = Geom::wrap_column(face, i, j);
    const ChunkCells* c = _index.find(key_of_column(w));
    if (!c) return Vox::AIR;
    return c->data[Geom::cidx(int(engine::floor_mod(w.i, Geom::CHUNK)), int(engine::floor_mod(w.j, Geom::CHUNK)), y)];
}

int BlockAccess::get_block_at(const glm::dvec3& pos) const {
    const BlockCell b = Geom::block_at(pos);
    return get_block_ijy(b.face, b.i, b.j, b.y);
}

bool BlockAccess::set_block_ijy(int face, int i, int j, int y, int blk) {
    if (y < 1 || y >= Geom::LAYERS || !Vox::is_valid(blk)) return false;
    const ColumnRef w = Geom::wrap_column(face, i, j);
    const ChunkKey ck = key_of_column(w);
    const ChunkCells* c = _index.find(ck);
    if (!c) return false;
    const int lx = int(engine::floor_mod(w.i, Geom::CHUNK));
    const int lj = int(engine::floor_mod(w.j, Geom::CHUNK));
    const int idx = Geom::cidx(lx, lj, y);
    uint8_t& cell = c->data[idx];
    // Must precede the store, while cell still holds the old id.
    if (cell == Vox::WATER && blk != Vox::WATER && !in_water_update) _sink.plants_dirty(ck);
    cell = uint8_t(blk);
    ++_edit_serial;
    // Journaled even when the value did not change: the last write wins.
    _journal.record(ck, idx, blk);
    // Only ever raised: clearing the highest block leaves it, so it is an upper bound and not an
    // exact height.
    if (y > *c->max_y) *c->max_y = y;
    const DirtyKeys d = dirty_keys(w.face, w.i, w.j);
    for (int n = 0; n < d.count; ++n)
        if (_index.find(d.keys[size_t(n)])) _sink.mark_dirty(d.keys[size_t(n)]);
    if (blk == Vox::AIR && !in_water_update) _sink.water_disturb(w.face, w.i, w.j, y);
    // Unlike the plant and water notices, this one is also sent during water updates.
    _sink.grass_spread_disturb(w.face, w.i, w.j, y);
    return true;
}

bool BlockAccess::set_block_at(const glm::dvec3& pos, int blk) {
    const BlockCell b = Geom::block_at(pos);
    return set_block_ijy(b.face, b.i, b.j, b.y, blk);
}

BlockAccess::NetEdit BlockAccess::apply_net_edit(int face, int i, int j, int y, int blk) {
    // What arrives from the network is checked before anything is touched.
    if (!Geom::valid_face(face) || unsigned(i) >= unsigned(Geom::COLS) || unsigned(j) >= unsigned(Geom::COLS) ||
        y < 1 || y >= Geom::LAYERS || !Vox::is_valid(blk))
        return NetEdit::REFUSED;
    // Layer and id have passed the same checks, so false here means the chunk is not loaded.
    if (set_block_ijy(face, i, j, y, blk)) return NetEdit::WRITTEN;
    const ChunkKey ck{face, i / Geom::CHUNK, j / Geom::CHUNK};
    _journal.record(ck, Geom::cidx(i % Geom::CHUNK, j % Geom::CHUNK, y), blk);
    return NetEdit::JOURNALED;
}

int BlockAccess::_ground_layer(const glm::dvec3& pos, int& id) const {
    const BlockCell b = Geom::block_at(pos);
    const ColumnRef w = Geom::wrap_column(b.face, b.i, b.j);
    const ChunkCells* c = _index.find(key_of_column(w));
    if (!c) {
        id = -1;
        return -1;
    }
    // Points at layer 0, so col[y] relies on Geom::cidx keeping a column's layers consecutive.
    const uint8_t* col = c->data + Geom::cidx(int(engine::floor_mod(w.i, Geom::CHUNK)),
                                              int(engine::floor_mod(w.j, Geom::CHUNK)), 0);
    // A position above the planet's layers starts at 127; one below layer 1 skips the loop and
    // ends as bedrock.
    for (int y = std::min(b.y, Geom::LAYERS - 1); y >= 1; --y) {
        if (col[y] != Vox::AIR) {
            id = col[y];
            return y;
        }
    }
    id = Vox::BEDROCK;
    return 0;
}

double BlockAccess::ground_radius_below(const glm::dvec3& pos) const {
    int id = 0;
    const int y = _ground_layer(pos, id);
    // The top of layer y is the bottom of the next: ground in layer 40 gives layer_radius(41).
    return y < 0 ? -1.0 : Geom::layer_radius(y + 1);
}

int BlockAccess::top_block_below(const glm::dvec3& pos) const {
    int id = 0;
    _ground_layer(pos, id);
    return id;
}
