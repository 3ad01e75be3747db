/*
 * Keeps blocks in a sparse map and answers the sky's block queries from it. Reads and writes share
 * one wrapped key, so a column past a face edge is the same cell from either face. Spawn, claim,
 * loading and leaf answers are plain members that a test sets beforehand. Cleared cells and the
 * number of block reads are recorded for the test to check.
 */
#pragma once
// A small block store for the sky's rules: cells set by hand, air elsewhere,
// columns wrapped across face edges as the planet does; records clears.
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "planet/geom.h"
#include "sky/sky_blocks.h"

class GridBlocks final : public SkyBlocks {
public:
    using Key = std::tuple<int, int, int, int>;
    std::map<Key, BlockId> cells;
    std::vector<SkyCell> cleared;
    bool spawn_everywhere = false;
    bool claim_everywhere = false;
    std::vector<SkyCell> leaves_to_orphan;

    // Only the column is wrapped; the layer y goes into the key as given.
    static Key key(int f, int i, int j, int y) {
        const ColumnRef c = Geom::wrap_column(f, i, j);
        return {c.face, c.i, c.j, y};
    }
    void put(int f, int i, int j, int y, BlockId b) { cells[key(f, i, j, y)] = b; }
    // A column of `b` from layer lo to hi.
    void column(int f, int i, int j, int lo, int hi, BlockId b) {
        for (int y = lo; y <= hi; ++y) put(f, i, j, y, b);
    }

    // Uses find and not operator[], so a read never adds a cell. Air counts as a read too, which
    // lets a test measure a lookup budget.
    BlockId block(int f, int i, int j, int y) const override {
        ++reads;
        const auto it = cells.find(key(f, i, j, y));
        return it == cells.end() ? Vox::AIR : it->second;
    }
    // Stores AIR instead of erasing the entry, which reads back the same. The log keeps call order
    // and repeats, even for a cell that was already air.
    void set_air(const SkyCell& c) override {
        cells[key(c.face, c.i, c.j, c.y)] = Vox::AIR;
        cleared.push_back(c);
    }
    bool in_safe_spawn(const glm::dvec3&) const override { return spawn_everywhere; }
    bool claimed(const glm::dvec3&) const override { return claim_everywhere; }
    bool loaded = true;
    double ground_radius_below(const glm::dvec3& pos) const override {
        // A negative radius means the ground is not loaded, so callers must check the sign before
        // using it as a height.
        if (!loaded) return -1.0;
        const BlockCell c = Geom::block_at(pos);
        for (int y = Geom::LAYERS - 1; y >= 0; --y)
            if (block(c.face, c.i, c.j, y) != Vox::AIR) return Geom::layer_radius(y + 1);
        // A column with no blocks has its ground at the bottom of layer 0. A highest block in
        // layer 64 gives layer_radius(65), its upper face.
        return Geom::layer_radius(0);
    }
    BlockId top_below(const glm::dvec3& pos) const {
        const BlockCell c = Geom::block_at(pos);
        for (int y = Geom::LAYERS - 1; y >= 0; --y)
            if (const BlockId b = block(c.face, c.i, c.j, y); b != Vox::AIR) return b;
        return Vox::AIR;
    }
    std::vector<SkyCell> orphan_leaves(const SkyCell&, const std::vector<SkyCell>&) const override {
        return leaves_to_orphan;
    }
    mutable long reads = 0;
};
