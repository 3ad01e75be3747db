#include "props/net_prop_row.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "props/prop_kinds.h"

namespace {

void put_cell(NetPropRow& r, int at, const std::optional<BlockCell>& c) {
    r[size_t(at)] = c ? c->face : -1;
    r[size_t(at + 1)] = c ? c->i : 0;
    r[size_t(at + 2)] = c ? c->j : 0;
    r[size_t(at + 3)] = c ? c->y : 0;
}

std::optional<BlockCell> get_cell(const NetPropRow& r, int at) {
    const int face = int(r[size_t(at)]);
    if (face < 0 || face >= 6) return std::nullopt;
    return BlockCell{face, int(r[size_t(at + 1)]), int(r[size_t(at + 2)]), int(r[size_t(at + 3)])};
}

glm::dvec3 vec_at(const NetPropRow& r, int at) { return {r[size_t(at)], r[size_t(at + 1)], r[size_t(at + 2)]}; }

}  // namespace

NetPropRow PropRows::make(const PropRowFields& f) {
    NetPropRow r{};
    r[0] = f.item;
    for (int k = 0; k < 3; ++k) {
        r[size_t(1 + k)] = f.position[k];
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
    for (double v : r)
        if (!std::isfinite(v)) return std::nullopt;
    PropRowFields f;
    f.item = int(r[0]);
    if (double(f.item) != r[0] || !PropKinds::is_kind(f.item)) return std::nullopt;
    f.position = vec_at(r, 1);
    const glm::dvec3 x = vec_at(r, 4);
    const glm::dvec3 y = vec_at(r, 7);
    const double lx = glm::length(x), ly = glm::length(y);
    if (!(lx > 1e-9) || !(ly > 1e-9)) return std::nullopt;
    const glm::dvec3 xn = x / lx, yn = y / ly;
    glm::dvec3 z = glm::cross(xn, yn);
    if (glm::length(z) < 1e-6) return std::nullopt;
    z = glm::normalize(z);
    f.basis = glm::dmat3(xn, yn, z);
    f.wire_mount = vec_at(r, 10);
    f.cell = get_cell(r, 13);
    f.support = get_cell(r, 17);
    f.built_by = int64_t(r[21]);
    return f;
}
