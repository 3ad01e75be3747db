#pragma once
// The training ground of the tutorial: a fenced grid of 5 x 3 cells around
// the centre of face 4, stamped into generated ground. Local column (x, z) is
// face column (C + x, C + z); layer offset a counts layers above the base
// (floor) layer. The grid is written once per build on the main thread, before
// generation starts, and only read afterwards (from worker threads too).
#include <array>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "planet/geom.h"
#include "planet/ground_stamp.h"

class TutorialBase final : public GroundStamp {
public:
    static constexpr int FACE = Geom::FACE_PZ;
    static constexpr int C = Geom::COLS / 2;
    static constexpr int CELL = 16;
    static constexpr int STEP = CELL + 1;
    static constexpr int NCOL = 5, NROW = 3;
    static constexpr int X0 = -9, Z0 = -9;
    static constexpr int X1 = X0 + NCOL * STEP, Z1 = Z0 + NROW * STEP;
    static constexpr int W = X1 - X0 + 1, D = Z1 - Z0 + 1;
    static constexpr int BLEND = 12;
    static constexpr int H = 9;
    static constexpr int WALL_H = 4;
    static constexpr int FENCE_H = 6;
    static constexpr int FENCE_TOP = 4;
    static constexpr glm::ivec2 OUT = GroundStamp::OUT;
    static constexpr int LOBBY = 0, HALL = 11, FINISH = 12;
    static constexpr int SEQ_LEN = 13;
    static constexpr int GATES = SEQ_LEN - 1;
    static constexpr int HALL_STANDS = 14;
    // The walk through the cells as (row, col); index zone + 1 is zone `zone`.
    static constexpr std::array<glm::ivec2, SEQ_LEN> SEQ{{
        {0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 4}, {1, 3}, {1, 2}, {1, 1}, {1, 0}, {2, 0}, {2, 1}, {2, 2},
    }};

    // The natural ground layer in a direction (the World's surface sampler).
    using Sampler = std::function<int(const glm::dvec3& dir)>;

    // Lays out the ground for `zone_done` finished zones (0..10); a second
    // build with the same value keeps the grid and the base layer.
    void build(const Sampler& natural, int sea_layer, int zone_done);
    bool built() const { return _built; }
    int layer() const { return _layer; }

    // GroundStamp: the overlay generation reads.
    int face() const override { return FACE; }
    int layers() const override { return H; }
    glm::ivec2 local_of(int face, int i, int j) const override;
    bool inside(int x, int z) const override;
    int height_at(int x, int z, int natural) const override;
    BlockId cell(int x, int z, int a) const override;
    static int edge(int x, int z);

    // Positions (metres, planet frame).
    static int cell_mid_x(int col) { return STEP * col; }
    static int cell_mid_z(int row) { return STEP * row; }
    glm::dvec3 floor_point(double x, double z, double lift = 0.0) const;
    glm::dvec3 seq_point(int k, double dx, double dz, double lift = 0.0) const;
    static glm::dvec2 seq_forward(int k);
    static glm::ivec2 zone_col(int zone, int f, int s);
    glm::dvec3 zone_point(int zone, double fwd, double side, double lift = 0.0) const;
    glm::dvec3 zone_start(int zone) const;
    static glm::ivec2 hall_col(int k);
    glm::dvec3 hall_point(int k, double lift = 0.0) const;

    // Queries on world positions.
    int seq_at(const glm::dvec3& p) const;
    bool on_wall_line(const glm::dvec3& p) const;
    double height_above_floor(const glm::dvec3& p) const;
    bool contains(const glm::dvec3& p) const;
    // Whether an edit of the block (face, i, j, layer y) is forbidden.
    bool locked(int face, int i, int j, int y, bool placing = false) const;
    static bool gate_open_at_start(int g, int zone_done);
    // The opening of gate g as [x, z, a] triples; empty for g outside 0..11.
    static std::vector<glm::ivec3> gate_blocks(int g);
    // Whether local (x, z) lies on a wall line (x or z).
    static bool wall_column(int x, int z);

private:
    // Local (x, z) of a world position, OUT off the face or the area.
    glm::ivec2 _local_at(const glm::dvec3& p) const;
    void _put(int x, int z, int a, BlockId b);
    void _fill(int x0, int x1, int z0, int z1, int a0, int a1, BlockId b);
    void _gate(int g, bool open);
    void _paths(int k);
    void _zone_blocks();
    void _tree(int zone, int f, int s);

    std::vector<uint8_t> _grid;
    bool _built = false;
    int _layer = -1;
    int _last_done = -1;
};
