#pragma once
// Geom: the shape shared by every planet. A cube-sphere of radius 3000 m centred
// on the origin, six faces of 4352 x 4352 columns, 128 layers a column. Columns
// are spread over a cube face by the equiangular warp tan(u * pi / 4), so equal
// steps of i or j are equal steps of angle along a face's central lines.
//
// Only constant tables and pure functions: safe on any thread at once.
#include <array>

#include <glm/vec3.hpp>

#include "planet/block_cell.h"
#include "planet/chunk_key.h"

// Where a point lies: fractional column coordinates and a layer that is not
// clamped (negative under the planet, 128 or more above it).
struct GeomLocation {
    int face = 0;
    double i = 0.0;
    double j = 0.0;
    int y = 0;
    double height = 0.0;  // metres above the ground radius
};

// A column of one face (integers).
struct ColumnRef {
    int face = 0;
    int i = 0;
    int j = 0;

    friend auto operator<=>(const ColumnRef&, const ColumnRef&) = default;
};

class Geom {
public:
    static constexpr double RADIUS = 3000.0;
    static constexpr int COLS = 4352;
    static constexpr int CHUNK = 16;
    static constexpr int CHUNKS_PER_SIDE = COLS / CHUNK;  // 272
    static constexpr int LAYERS = 128;
    static constexpr int GROUND = 64;
    static constexpr int CHUNK_CELLS = CHUNK * CHUNK * LAYERS;  // 32768 bytes of chunk data

    static constexpr int FACE_PX = 0;
    static constexpr int FACE_NX = 1;
    static constexpr int FACE_PY = 2;
    static constexpr int FACE_NY = 3;
    static constexpr int FACE_PZ = 4;
    static constexpr int FACE_NZ = 5;
    static constexpr int FACES = 6;

    // Per face: the normal n (direction of the face centre), the axis ai along
    // which i grows and the axis aj along which j grows; ai x aj = n.
    static constexpr int FACE_AXES[FACES][3][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };

    static constexpr bool valid_face(int face) { return face >= 0 && face < FACES; }
    // [n, ai, aj] of a face; zero vectors for a face outside 0..5.
    static std::array<glm::dvec3, 3> face_axes(int face);

    // Index of a cell in chunk data: the 128 layers of a column are consecutive,
    // columns run along i first, then along j.
    static constexpr int cidx(int lx, int lj, int y) { return (lx + lj * CHUNK) * LAYERS + y; }
    // Radius of the bottom of layer y.
    static constexpr double layer_radius(int y) { return RADIUS - GROUND + y; }

    static constexpr double col_to_unit(double i) { return i / COLS * 2.0 - 1.0; }
    static constexpr double unit_to_col(double u) { return (u + 1.0) * 0.5 * COLS; }
    static double warp(double u);
    static double unwarp(double w);

    // Unit vector of column coordinates (i, j); coordinates outside 0..4352
    // point past the face's edge. The zero vector for a face outside 0..5.
    static glm::dvec3 direction(int face, double i, double j);
    // The same from the warped coordinates u = warp(col_to_unit(i)) and v of
    // j, for callers that warp each row and column of a chunk once.
    static glm::dvec3 warped_direction(int face, double u, double v);
    static glm::dvec3 node_position(int face, double i, double j, int y);
    static glm::dvec3 block_center(int face, int i, int j, int y);
    // [i axis, j axis, up]: orthonormal, the first two tangent to the sphere.
    static std::array<glm::dvec3, 3> grid_axes(int face, double i, double j);

    static int face_of(const glm::dvec3& dir);
    static GeomLocation locate(const glm::dvec3& pos);
    static BlockCell block_at(const glm::dvec3& pos);

    // The column itself, or its image across a seam. A face outside 0..5 comes
    // back unchanged.
    static ColumnRef wrap_column(int face, int i, int j);
    // The chunk itself, or the chunk that holds its carried centre column.
    static ChunkKey wrap_chunk(int face, int ci, int cj);

    static double block_size_at(int face, int i, int j);
    static double circumference();
    static double horizon_distance(double eye_height);

private:
    // Projection of a direction onto a face: fractional column coordinates.
    static void _project(const glm::dvec3& dir, int face, double& i, double& j);
};
