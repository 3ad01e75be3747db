#pragma once
// Mesher: one chunk's blocks, with a one-column ring of its neighbours, become
// the arrays of a solid surface, a water-and-glass surface and a collision
// triangle list. Not greedy: every visible block face is a quad of its own,
// carrying per-corner ambient occlusion and a light per face direction in its
// vertex colour, and a surface tag in its vertex alpha. Vertices lie on the
// sphere: node direction times layer radius, minus the chunk node's origin.
//
// A mesh task owns its Mesher and its copy of the border array and touches
// nothing shared but a result pool, so it runs on any worker. A Mesher keeps
// its working lists from chunk to chunk, and the pool hands it the arrays of
// results their chunks have let go of: a worker meshes into memory that is
// already there instead of taking fresh pages from the system each chunk.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>
#include <glm/vec3.hpp>

#include "planet/mesh_result.h"

class MeshResultPool;

class Mesher {
public:
    static constexpr int CHUNK = 16;
    static constexpr int B = 18;  // columns along a border side
    static constexpr int LAYERS = 128;
    static constexpr int NODES = CHUNK + 1;
    // Border column (bx, bj) holds its layers at (bx + bj * B) * LAYERS + y;
    // the chunk's local column (lx, lj) is border column (lx + 1, lj + 1).
    static constexpr size_t BORDER_CELLS = size_t(B) * B * LAYERS;
    static constexpr int border_index(int bx, int bj, int y) { return (bx + bj * B) * LAYERS + y; }

    // Face directions, in this order.
    static constexpr int F_PI = 0;
    static constexpr int F_NI = 1;
    static constexpr int F_UP = 2;
    static constexpr int F_DOWN = 3;
    static constexpr int F_PJ = 4;
    static constexpr int F_NJ = 5;

    // Step to the neighbour cell across each face, as (d lx, d lj, d y).
    static constexpr int NEIGH[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}};
    // Sides along i darkest, up full, down half.
    static constexpr double FACE_LIGHT[6] = {0.72, 0.72, 1.0, 0.5, 0.86, 0.86};
    // Brightness of occlusion levels 0 (most occluded) to 3 (open).
    static constexpr double AO_LEVELS[4] = {0.34, 0.58, 0.8, 1.0};
    // Vertex alpha of a leaf corner that touches a log: the wind leaves it still.
    static constexpr double LEAF_PIN = 0.46;
    // Node offset (d lx, d lj, d y) of the quad corners p0..p3 of each face;
    // seen from outside the block they run clockwise, and on side faces p0 and
    // p1 are the upper corners.
    static constexpr int CORNER_OFS[6][4][3] = {
        {{1, 0, 1}, {1, 1, 1}, {1, 1, 0}, {1, 0, 0}},
        {{0, 1, 1}, {0, 0, 1}, {0, 0, 0}, {0, 1, 0}},
        {{0, 1, 1}, {1, 1, 1}, {1, 0, 1}, {0, 0, 1}},
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
        {{1, 1, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0}},
        {{0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {0, 0, 0}},
    };

    // Meshes the chunk (face, ci, cj) from its border array (BORDER_CELLS
    // block ids). min_y and max_y are the chunk's layer bounds: the scan runs
    // from one layer below the first to one above the second. A border of the
    // wrong size or a face outside 0..5 gives an empty result.
    MeshResult build(std::span<const uint8_t> border, int face, int ci, int cj, int min_y, int max_y,
                     const glm::dvec3& origin);
    // The same, into a result from `pool` that goes back to it when its last
    // holder lets go. The arrays hold what build() gives, bit for bit.
    std::shared_ptr<const MeshResult> build(std::span<const uint8_t> border, int face, int ci, int cj, int min_y,
                                            int max_y, const glm::dvec3& origin, MeshResultPool& pool);

    // The unit directions of the chunk's 17 x 17 nodes, node (ni, nj) at
    // ni + nj * NODES: equal bit for bit to Geom::direction(face, ci * 16 + ni,
    // cj * 16 + nj), with one warp per node row and column instead of two per
    // node. Zero vectors for a face outside 0..5.
    static std::array<glm::dvec3, NODES * NODES> node_directions(int face, int ci, int cj);

private:
    // Per block id: the class flags the mesher reads and its tiles per face.
    struct Look {
        bool opaque;
        bool solid;
        bool log;
        bool leaves;
        uint8_t tile[6];
        bool turned[6];
    };
    static const std::array<Look, 256>& _looks();

    // A block with at least one visible face, found by the first pass.
    struct Visible {
        int32_t idx;  // border index of the block
        uint8_t lx, lj, y;
        uint8_t faces;  // bit f set: face f is visible
    };

    bool _solid_at(int idx, int delta, int y, int dy) const;
    // Bits of the 27 cells around a block (itself included) that hold a log.
    uint32_t _logs_around(int idx, int y) const;
    template <int F>
    int _ao_level(int idx, int y, int k) const;
    uint8_t _cell(int bx, int bj, int y) const;
    double _corner_h(int lx, int lj, int y, int ci, int cj) const;
    // One visible face F of a block, in the order +i, -i, up, down, +j, -j.
    template <int F>
    void _emit(const Visible& cell, bool lower_water, uint32_t logs_around);
    // First pass: the visible faces and their counts; false for a bad input.
    bool _scan(std::span<const uint8_t> border, int face, int ci, int cj, int min_y, int max_y,
               const glm::dvec3& origin);
    // Second pass: the faces found by _scan, emitted into `out`.
    void _fill(MeshResult& out);

    std::span<const uint8_t> _border;
    glm::dvec3 _origin{0.0};
    std::array<glm::dvec3, NODES * NODES> _dirs{};
    const std::array<Look, 256>* _look = nullptr;
    MeshResult* _out = nullptr;  // while _fill runs
    MeshCounts _counts;
    // Kept between calls, emptied at the start of each.
    std::vector<Visible> _visible;
    std::vector<glm::vec3> _glass_faces;
    // Per quad of each surface, in emission order: the cross product whose
    // direction gives the quad's normal.
    std::vector<glm::dvec3> _solid_cross;
    std::vector<glm::dvec3> _translucent_cross;
};
