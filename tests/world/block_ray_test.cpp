// The World's block ray finds the first solid cell along a ray exactly as
// stepping Geom::block_at every 0.12 m would: across column edges, face
// rims and layers, with air, water and a start cell that never count.
#include "world/block_ray.h"

#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/rng.h"
#include "planet/geom.h"
#include "planet/vox.h"

namespace {

// The ray's rule spelt out step by step with the full cell location.
std::optional<BlockRayHit> stepped(const glm::dvec3& origin, const glm::dvec3& dir, double max_dist,
                                   const BlockRay::BlockReader& read) {
    const glm::dvec3 d = glm::normalize(dir);
    const BlockCell start = Geom::block_at(origin);
    BlockCell prev = start;
    glm::dvec3 prev_pos = origin;
    const int steps = int(std::floor(max_dist / BlockRay::STEP + 1e-9));
    for (int k = 1; k <= steps; ++k) {
        const glm::dvec3 p = origin + d * (BlockRay::STEP * k);
        const BlockCell c = Geom::block_at(p);
        if (c == start) {
            prev_pos = p;
            continue;
        }
        if (c != prev) {
            const int id = read(c.face, c.i, c.j, c.y);
            if (id != Vox::AIR && id != Vox::WATER) return BlockRayHit{c, prev, prev_pos, id};
        }
        prev = c;
        prev_pos = p;
    }
    return std::nullopt;
}

// Ground up to layer 64, a sprinkle of stone pillars and water pools.
int ground(int f, int i, int j, int y) {
    if (y <= 64) return Vox::STONE;
    const uint64_t h = uint64_t(int64_t(f) * 7919 + int64_t(i) * 104729 + int64_t(j) * 1299709);
    if (h % 97 == 0 && y <= 67) return Vox::STONE;
    if (h % 89 == 0 && y <= 65) return Vox::WATER;
    return Vox::AIR;
}

}  // namespace

TEST(BlockRay, finds_the_same_cell_as_stepping_every_point_across_edges_rims_and_layers) {
    struct Case {
        const char* where;
        int face;
        double i, j;
    };
    const Case cases[] = {
        {"mid face", 4, 2000.5, 2000.5},
        {"by a face's rim", 0, 4351.2, 2100.7},
        {"a face's corner", 2, 0.3, 0.4},
        {"near the other rim", 5, 1.1, 3000.9},
    };
    engine::Rng rng(91);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        for (int n = 0; n < 200; ++n) {
            const glm::dvec3 up = Geom::direction(c.face, c.i + rng.randf_range(-3.0, 3.0), c.j + rng.randf_range(-3.0, 3.0));
            const glm::dvec3 eye = up * (Geom::layer_radius(65) + rng.randf_range(0.2, 6.0));
            const double a = rng.randf_range(0.0, 2.0 * std::numbers::pi);
            const glm::dvec3 ref = std::abs(up.y) > 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
            const glm::dvec3 e = glm::normalize(glm::cross(ref, up)), no = glm::cross(up, e);
            const glm::dvec3 dir = (e * std::cos(a) + no * std::sin(a)) + up * rng.randf_range(-0.3, 0.05);
            const double far = rng.randf_range(1.0, 90.0);
            const auto want = stepped(eye, dir, far, ground);
            const auto got = BlockRay::cast(eye, dir, far, ground);
            ASSERT_EQ(want.has_value(), got.has_value()) << n;
            if (!want) continue;
            EXPECT_EQ(got->block, want->block) << n;
            EXPECT_EQ(got->prev, want->prev) << n;
            EXPECT_EQ(got->id, want->id) << n;
            EXPECT_LT(glm::length(got->prev_pos - want->prev_pos), 1e-9) << n;
        }
    }
}
