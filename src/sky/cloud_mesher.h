#pragma once
// The cloud shell's mesh for one viewer point: blocky columns on the grid of
// the planet's cube-face columns, 8-column cells within 600 m and 16-column
// cells out to 1450 m, tops of equal height and all bottoms merged into
// rectangles, walls only where a neighbour is lower. Runs on a worker: it
// reads only its arguments and the two noise generators, which never change
// after set-up.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/noise/noise.h"

struct CloudMeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<uint32_t> indices;
    int filled = 0;  // cells with a cloud, both levels
};

class CloudMesher {
public:
    static constexpr double ALTITUDE = 300.0;
    static constexpr double BASE_RADIUS = 3000.0 + ALTITUDE;
    static constexpr double MAX_THICK = 46.0;
    static constexpr double STEP = 3.0;
    static constexpr int CELL = 8;
    static constexpr int CELL_FAR = 16;
    static constexpr double QUAD_PAD = 0.45;
    static constexpr double NEAR_R = 600.0;
    static constexpr double FAR_R = 1450.0;
    static constexpr int MERGE_MAX = 12;

    explicit CloudMesher(int64_t seed);

    // Thickness of a cell in steps at column (i, j) of a face (beyond the
    // face's edges too): 0 for clear sky.
    int steps_at(int face, double i, double j, double cover, bool coarse) const;
    CloudMeshData build(const glm::dvec3& viewer, double cover) const;

    static double noise_threshold(double cover) { return 0.7 - 0.3 * cover; }
    static double shade(double y);

private:
    engine::Noise _noise;
    engine::Noise _detail;
};
