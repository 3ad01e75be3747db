/*
 * Maps between planet coordinates (face, column, layer) and points in space. Going out, a column
 * becomes a unit coordinate, is warped, placed on the cube face and normalised to a direction,
 * then scaled by a layer radius. Coming back, the largest component of the direction picks the
 * face and _project undoes the warp. The wrap functions chain both ways, so columns past an edge
 * land on the neighbouring face.
 */
#include "planet/geom.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/core/int_math.h"

namespace {

int clamp_col(double v) {
    if (!(v >= 0.0)) return 0;  // also catches NaN
    if (v >= Geom::COLS - 1) return Geom::COLS - 1;
    return int(v);
}

}  // namespace

std::array<glm::dvec3, 3> Geom::face_axes(int face) {
    if (!valid_face(face)) return {glm::dvec3(0.0), glm::dvec3(0.0), glm::dvec3(0.0)};
    std::array<glm::dvec3, 3> out;
    for (int k = 0; k < 3; ++k)
        out[size_t(k)] = glm::dvec3(FACE_AXES[face][k][0], FACE_AXES[face][k][1], FACE_AXES[face][k][2]);
    return out;
}

// Maps -1..1 onto itself with both ends and the middle fixed. Past the edge it keeps growing up to
// the tangent's pole at u = 2, half a face (2176 columns) further out.
double Geom::warp(double u) { return std::tan(u * std::numbers::pi / 4.0); }

double Geom::unwarp(double w) { return std::atan(w) * 4.0 / std::numbers::pi; }

glm::dvec3 Geom::direction(int face, double i, double j) {
    return warped_direction(face, warp(col_to_unit(i)), warp(col_to_unit(j)));
}

// The point n + ai * u + aj * v lies on the plane of the cube face, at least 1 from the origin, so
// the division cannot meet a zero length.
glm::dvec3 Geom::warped_direction(int face, double u, double v) {
    if (!valid_face(face)) return glm::dvec3(0.0);
    const int(&ax)[3][3] = FACE_AXES[face];
    const glm::dvec3 p(ax[0][0] + ax[1][0] * u + ax[2][0] * v, ax[0][1] + ax[1][1] * u + ax[2][1] * v,
                       ax[0][2] + ax[1][2] * u + ax[2][2] * v);
    return p / std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
}

glm::dvec3 Geom::node_position(int face, double i, double j, int y) { return direction(face, i, j) * layer_radius(y); }

glm::dvec3 Geom::block_center(int face, int i, int j, int y) {
    return direction(face, i + 0.5, j + 0.5) * (layer_radius(y) + 0.5);
}

std::array<glm::dvec3, 3> Geom::grid_axes(int face, double i, double j) {
    if (!valid_face(face)) return {glm::dvec3(0.0), glm::dvec3(0.0), glm::dvec3(0.0)};
    const std::array<glm::dvec3, 3> ax = face_axes(face);
    const glm::dvec3 up = direction(face, i, j);
    // Away from the face centre the two grid directions are not perpendicular on the sphere. The i
    // axis keeps its tangent direction and the j axis is bent to fit it.
    const glm::dvec3 ia = glm::normalize(ax[1] - up * glm::dot(ax[1], up));
    glm::dvec3 ja = ax[2] - up * glm::dot(ax[2], up);
    ja = glm::normalize(ja - ia * glm::dot(ja, ia));
    return {ia, ja, up};
}

// On a tie x wins over y and y over z, so a direction exactly on a seam or corner gets one fixed
// face.
int Geom::face_of(const glm::dvec3& dir) {
    const double ax = std::abs(dir.x), ay = std::abs(dir.y), az = std::abs(dir.z);
    if (ax >= ay && ax >= az) return dir.x > 0.0 ? FACE_PX : FACE_NX;
    if (ay >= az) return dir.y > 0.0 ? FACE_PY : FACE_NY;
    return dir.z > 0.0 ? FACE_PZ : FACE_NZ;
}

void Geom::_project(const glm::dvec3& dir, int face, double& i, double& j) {
    const std::array<glm::dvec3, 3> ax = face_axes(face);
    // With the face from face_of, d is the largest component, so both ratios stay within -1..1 and
    // the columns within 0..4352.
    const double d = glm::dot(dir, ax[0]);
    i = unit_to_col(unwarp(glm::dot(dir, ax[1]) / d));
    j = unit_to_col(unwarp(glm::dot(dir, ax[2]) / d));
}

GeomLocation Geom::locate(const glm::dvec3& pos) {
    GeomLocation out;
    const double r = glm::length(pos);
    // Written negated so NaN is caught too. The result keeps face 0 and column 0, 0.
    if (!(r >= 0.0001)) {
        out.height = -RADIUS;
        return out;
    }
    const glm::dvec3 dir = pos / r;
    out.face = face_of(dir);
    _project(dir, out.face, out.i, out.j);
    // Not clamped, but kept inside int: far-away points are still "above".
    const double layer = std::floor(std::min(r - layer_radius(0), 1.0e9));
    // A point at radius 3000 is 64 above the bottom of layer 0 (2936), hence layer GROUND.
    out.y = int(layer);
    out.height = r - RADIUS;
    return out;
}

BlockCell Geom::block_at(const glm::dvec3& pos) {
    const GeomLocation l = locate(pos);
    // A point on the far edge projects to exactly 4352, which the clamp turns into 4351; the layer
    // stays unclamped.
    return BlockCell{l.face, clamp_col(std::floor(l.i)), clamp_col(std::floor(l.j)), l.y};
}

ColumnRef Geom::wrap_column(int face, int i, int j) {
    if (!valid_face(face) || (i >= 0 && i < COLS && j >= 0 && j < COLS)) return ColumnRef{face, i, j};
    // The column's centre is carried, half a step from any cell boundary. Column (0, 4352, 2176)
    // lands on face 5 at (0, 2176).
    const glm::dvec3 dir = direction(face, i + 0.5, j + 0.5);
    const int nf = face_of(dir);
    double pi = 0.0, pj = 0.0;
    _project(dir, nf, pi, pj);
    return ColumnRef{nf, clamp_col(std::floor(pi)), clamp_col(std::floor(pj))};
}

ChunkKey Geom::wrap_chunk(int face, int ci, int cj) {
    if (!valid_face(face) || (ci >= 0 && ci < CHUNKS_PER_SIDE && cj >= 0 && cj < CHUNKS_PER_SIDE))
        return ChunkKey{face, ci, cj};
    // Carry in 64 bits: a far-away chunk index times 16 must not overflow.
    const int64_t ci_col = std::clamp<int64_t>(int64_t(ci) * CHUNK + CHUNK / 2, -(1 << 28), 1 << 28);
    const int64_t cj_col = std::clamp<int64_t>(int64_t(cj) * CHUNK + CHUNK / 2, -(1 << 28), 1 << 28);
    const ColumnRef c = wrap_column(face, int(ci_col), int(cj_col));
    return ChunkKey{c.face, int(engine::floor_div(c.i, CHUNK)), int(engine::floor_div(c.j, CHUNK))};
}

// Width of one step in i at radius 3000: about 1.08 m along j = 2176, about 0.77 m at the middle
// of the edge j = 0.
double Geom::block_size_at(int face, int i, int j) {
    return glm::length(node_position(face, i + 1.0, j, GROUND) - node_position(face, i, j, GROUND));
}

double Geom::circumference() { return 2.0 * std::numbers::pi * RADIUS; }

// Leaves out the squared eye height, which is negligible while the eye is low beside the radius.
double Geom::horizon_distance(double eye_height) { return std::sqrt(2.0 * RADIUS * eye_height); }
