#pragma once
// How open the sky is from an eye: 0 in a closed cave, 1 under the open sky.
// A fan of 21 short rays cast through the blocks (4 a frame) is backed by a
// breadth-first search for the nearest hole to the sky (20 cells a frame),
// so no frame does much work; the result is eased. Blocks that let light
// through: air, water, glass and every kind of leaves.
//
// Pure: it only reads the loaded chunks through the block access. Main thread.
#include <array>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "planet/block_access.h"
#include "planet/block_cell.h"

// What the openness k does to the sky's lights this frame: factors on the
// values the sky clock set.
struct SkyDimming {
    double open = 1.0;
    double sun = 1.0;         // 1 while the sun casts shadows
    double moon = 1.0;
    double ambient = 1.0;
    double background = 1.0;
    double fog = 1.0;         // on the fog's light colour
    bool reflections = true;  // reflections come from the sky background
};

class SkyOpenness {
public:
    static constexpr int CAVE_RAYS = 9;
    static constexpr int CAVE_LOW_RAYS = 12;
    static constexpr int RAY_COUNT = CAVE_RAYS + CAVE_LOW_RAYS;
    static constexpr double CAVE_LOW_WEIGHT = 2.0;
    static constexpr double CAVE_RAY_LEN = 32.0;
    static constexpr int SKY_RAYS_PER_FRAME = 4;
    static constexpr double CAVE_PERIOD = 0.2;
    static constexpr double CAVE_MIN_AMBIENT = 0.015;
    static constexpr double HOLE_LIGHT_MAX = 0.7;
    static constexpr int HOLE_REACH = 20;
    static constexpr int HOLE_MAX_CELLS = 600;
    static constexpr int HOLE_CELLS_PER_FRAME = 20;
    static constexpr int HOLE_SKY_CHECK = 40;
    static constexpr double RAY_START = 0.6;
    static constexpr double MARCH_STEP = 0.25;
    static constexpr double SWEEP_STILL_M2 = 0.04;  // eye moved less than 0.2 m
    static constexpr double SWEEP_MAX_AGE = 2.0;
    static constexpr double BRIGHTEN_RATE = 2.5;
    static constexpr double DARKEN_RATE = 1.4;
    static constexpr int NO_CEILING = 1048576;

    explicit SkyOpenness(const BlockAccess& blocks) : _blocks(blocks) {}

    // One frame from the eye (up: the player's up); returns the applied
    // openness. A non-finite eye or up leaves everything as it was.
    double update(double delta, const glm::dvec3& eye, const glm::dvec3& up, int64_t edit_serial);
    // In space or without a player: open, nothing pending.
    void reset();
    static SkyDimming dimming(double open, bool sun_shadows);

    double openness() const { return _open; }
    double target() const { return _want; }

    // Whether a 32 m ray from `from` along the unit `dir` reaches the sky,
    // with the ceiling of the last sweep.
    bool ray_to_sky(const glm::dvec3& from, const glm::dvec3& dir) const;
    bool ray_to_sky_steps(const glm::dvec3& from, const glm::dvec3& dir) const;
    static bool light_blocked(int block);
    int block_at_fast(const glm::dvec3& pos) const;
    int fast_block(int face, int i, int j, int y) const;
    // The unit direction of fan ray `index` (0..20) in the frame of up.
    static glm::dvec3 sky_dir(int index, const glm::dvec3& up);

    // The steps of a frame, for tests and benchmarks.
    void rays_step(double delta, const glm::dvec3& eye, const glm::dvec3& up, int64_t edit_serial);
    void measure(const glm::dvec3& eye);
    void hole_step();
    void compute_ceiling(const glm::dvec3& eye);
    bool column_to_sky(const BlockCell& cell);

    double last_rays() const { return _last_rays; }
    double hole_cached() const { return _hole_cached; }
    bool hole_running() const { return _hb_active; }
    bool hole_wanted() const { return _hole_wanted; }
    int ray_next() const { return _ray_next; }
    int sweeps_begun() const { return _sweeps; }
    int ceiling_layer() const { return _ceil_y; }
    // Block reads made so far (every ray, search and column read).
    uint64_t reads() const { return _reads; }

private:
    static int64_t cell_key(int face, int i, int j, int y);
    void _end_search(double light);

    const BlockAccess& _blocks;
    double _open = 1.0;
    double _want = 1.0;
    double _cave_left = 0.0;

    std::array<uint8_t, RAY_COUNT> _hits{};
    int _ray_next = 0;
    glm::dvec3 _up{0, 1, 0};
    glm::dvec3 _eye{0.0};
    glm::dvec3 _last_eye{std::numeric_limits<double>::infinity()};
    int64_t _last_serial = -1;
    double _last_age = 0.0;
    double _last_rays = 1.0;
    int _ceil_y = NO_CEILING;
    double _ceil_r2 = std::numeric_limits<double>::infinity();
    int _sweeps = 0;

    double _hole_cached = 0.0;
    glm::dvec3 _hole_eye{0.0};
    bool _hole_wanted = false;
    bool _hb_active = false;
    std::unordered_set<int64_t> _hb_seen;
    std::unordered_map<int64_t, std::pair<int, int>> _hb_cols;  // column -> [first layer tested, blocker]
    std::vector<std::pair<BlockCell, int>> _hb_queue;           // cell, steps
    size_t _hb_head = 0;

    mutable uint64_t _reads = 0;
};
