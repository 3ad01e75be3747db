/*
 * Packs a prop's fields into a flat row of doubles, and unpacks such a row only if its fields pass
 * their checks. make and read share fixed offsets, and put_cell and get_cell share a four-slot
 * layout, so a change on one side must be made on the other. read stops at the first bad field and
 * returns no partial result.
 */
#include "props/net_prop_row.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "props/prop_kinds.h"
#include "world/mirror_check.h"

namespace {

void put_cell(NetPropRow& r, int at, const std::optional<BlockCell>& c) {
    r[size_t(at)] = c ? c->face : -1;
    r[size_t(at + 1)] = c ? c->i : 0;
    r[size_t(at + 2)] = c ? c->j : 0;
    r[size_t(at + 3)] = c ? c->y : 0;
}

// A cell of the row: face -1 (and anything) for none, else whole numbers
// on the grid; false for a value no cell can have.
bool get_cell(const NetPropRow& r, int at, std::optional<BlockCell>& out) {
    const double face = r[size_t(at)];
    if (face == -1.0) {
        out.reset();
        return true;
    }
    // The range is checked before the casts below, because converting a double that does not fit
    // the integer type is undefined in C++.
    for (int k = 0; k < 4; ++k)
        if (!MirrorCheck::whole(r[size_t(at + k)], -1.0e9, 1.0e9)) return false;
    const int64_t f = int64_t(face), i = int64_t(r[size_t(at + 1)]), j = int64_t(r[size_t(at + 2)]),
                  y = int64_t(r[size_t(at + 3)]);
    if (!MirrorCheck::cell(f, i, j, y, false)) return false;
    out = BlockCell{int(f), int(i), int(j), int(y)};
    return true;
}

glm::dvec3 vec_at(const NetPropRow& r, int at) { return {r[size_t(at)], r[size_t(at + 1)], r[size_t(at + 2)]}; }

}  // namespace

NetPropRow PropRows::make(const PropRowFields& f) {
    NetPropRow r{};
    r[0] = f.item;
    for (int k = 0; k < 3; ++k) {
        r[size_t(1 + k)] = f.position[k];
        // Only the x and y axes are stored; read gets the full matrix back from them through
        // MirrorCheck::basis.
        r[size_t(4 + k)] = f.basis[0][k];
        r[size_t(7 + k)] = f.basis[1][k];
        r[size_t(10 + k)] = f.wire_mount[k];
    }
    put_cell(r, 13, f.cell);
    put_cell(r, 17, f.support);
    r[21] = double(f.built_by);
    return r;
}

std::optional<PropRowFields> PropRows::read(const NetPropRow& r) {
    // NaN has to go first, since it would slip through a test such as the wire mount's: NaN > 2.0
    // is false.
    for (double v : r)
        if (!std::isfinite(v)) return std::nullopt;
    PropRowFields f;
    if (!MirrorCheck::whole(r[0], 0.0, 1.0e9)) return std::nullopt;
    f.item = int(r[0]);
    if (!PropKinds::is_kind(f.item)) return std::nullopt;
    f.position = vec_at(r, 1);
    if (!MirrorCheck::point(f.position)) return std::nullopt;
    const std::optional<glm::dmat3> basis = MirrorCheck::basis(vec_at(r, 4), vec_at(r, 7));
    if (!basis) return std::nullopt;
    f.basis = *basis;
    f.wire_mount = vec_at(r, 10);
    if (glm::length(f.wire_mount) > 2.0) return std::nullopt;  // a face normal, or zero for none
    if (!get_cell(r, 13, f.cell) || !get_cell(r, 17, f.support)) return std::nullopt;
    // Accounts are whole numbers that a double still holds exactly.
    if (!MirrorCheck::whole(r[21], 0.0, 9.0e15)) return std::nullopt;
    f.built_by = int64_t(r[21]);
    return f;
}
