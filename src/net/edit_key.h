#pragma once
// The key of the server's edit journal: one cell packed into 64 bits (face 3
// bits, i and j 13 bits each, layer 7 bits). A million edits then cost a
// table slot of two words each (see edit_table.h) instead of a tree node of
// four ints.
// Only cells that pass `valid` are packed; the handlers check first.
#include <cstdint>

#include "planet/block_cell.h"
#include "planet/geom.h"

struct EditKey {
    uint64_t bits = 0;

    EditKey() = default;
    EditKey(const GridCell& c)  // NOLINT: a cell is a key
        : bits(uint64_t(c.face & 7) << 33 | uint64_t(c.i & 0x1FFF) << 20 | uint64_t(c.j & 0x1FFF) << 7 |
               uint64_t(c.y & 0x7F)) {}
    GridCell cell() const {
        return GridCell{int(bits >> 33 & 7), int(bits >> 20 & 0x1FFF), int(bits >> 7 & 0x1FFF), int(bits & 0x7F)};
    }
    operator GridCell() const { return cell(); }  // NOLINT
    bool operator==(const EditKey&) const = default;

    // A cell of the planet: face 0..5, columns 0..4351, layer 0..127.
    static bool valid(const GridCell& c) {
        return Geom::valid_face(c.face) && c.i >= 0 && c.j >= 0 && c.i < Geom::COLS && c.j < Geom::COLS && c.y >= 0 &&
               c.y < Geom::LAYERS;
    }
};
