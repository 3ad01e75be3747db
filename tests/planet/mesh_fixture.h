#pragma once
// Small hand-made border arrays for the mesher tests, and the helpers that
// mesh them and read the result back in block terms.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "planet/mesher.h"
#include "planet/vox.h"

namespace mesh_fixture {

// A border array in local column coordinates: lx and lj from -1 (the ring
// before the chunk) to 16 (the ring after it).
struct Border {
    std::vector<uint8_t> cells = std::vector<uint8_t>(Mesher::BORDER_CELLS, uint8_t(Vox::AIR));

    void set(int lx, int lj, int y, int id) { cells[size_t(Mesher::border_index(lx + 1, lj + 1, y))] = uint8_t(id); }
    uint8_t get(int lx, int lj, int y) const {
        if (y < 0) return uint8_t(Vox::BEDROCK);
        if (y >= Mesher::LAYERS) return uint8_t(Vox::AIR);
        return cells[size_t(Mesher::border_index(lx + 1, lj + 1, y))];
    }
    // Every border column (ring included) filled from layer 0 to `top`.
    void fill_ground(int top, int id) {
        for (int lj = -1; lj <= 16; ++lj)
            for (int lx = -1; lx <= 16; ++lx)
                for (int y = 0; y <= top; ++y) set(lx, lj, y, id);
    }
};

// Where the chunk node of a key stands: the direction of its centre column at
// the ground radius.
inline glm::dvec3 chunk_origin(const ChunkKey& key) {
    return Geom::direction(key.face, key.ci * 16 + 8.0, key.cj * 16 + 8.0) * Geom::RADIUS;
}

inline const ChunkKey MIDDLE{Geom::FACE_PZ, 100, 120};

inline MeshResult mesh(const Border& border, const ChunkKey& key = MIDDLE, int min_y = 0, int max_y = 127) {
    Mesher mesher;
    return mesher.build(border.cells, key.face, key.ci, key.cj, min_y, max_y, chunk_origin(key));
}

// A cell of a chunk in local coordinates (lx, lj may step one past the chunk).
struct LocalCell {
    int lx, lj, y;
    friend bool operator==(const LocalCell&, const LocalCell&) = default;
};

// The cell that holds a point given relative to the chunk's origin.
inline LocalCell cell_at(const ChunkKey& key, const glm::dvec3& local_pos) {
    const BlockCell c = Geom::block_at(local_pos + chunk_origin(key));
    return {c.i - key.ci * 16, c.j - key.cj * 16, c.y};
}

// One quad of a surface: four corners (p0..p3 in emission order).
struct Quad {
    glm::dvec3 p[4];
    glm::dvec3 normal;
    glm::dvec3 centre() const { return (p[0] + p[1] + p[2] + p[3]) / 4.0; }
};

// The quads of one surface; every quad adds four consecutive vertices.
inline std::vector<Quad> quads(const std::vector<glm::vec3>& v, const std::vector<glm::vec3>& n) {
    std::vector<Quad> out;
    for (size_t k = 0; k + 3 < v.size(); k += 4) {
        Quad q;
        for (int c = 0; c < 4; ++c) q.p[c] = glm::dvec3(v[k + size_t(c)]);
        q.normal = glm::dvec3(n[k]);
        out.push_back(q);
    }
    return out;
}

// The block a quad belongs to: just behind its centre.
inline LocalCell owner_of(const ChunkKey& key, const Quad& q) { return cell_at(key, q.centre() - q.normal * 0.1); }
// The cell a quad looks into: just in front of its centre.
inline LocalCell front_of(const ChunkKey& key, const Quad& q) { return cell_at(key, q.centre() + q.normal * 0.1); }

}  // namespace mesh_fixture
