// The direction grid of claiming safes must answer exactly as a walk of every
// safe in id order, wherever the safes stand and wherever the point lies.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include <glm/geometric.hpp>

#include "engine/core/rng.h"
#include "net/claim_grid.h"
#include "planet/geom.h"

namespace {

using Who = ClaimGrid::Who;

int64_t walk(const std::map<int64_t, ClaimAnchor>& all, const glm::dvec3& pos, Who who) {
    for (const auto& [id, a] : all)
        if (who.keeps(a.owner) && LandClaims::claims(a, pos, 0)) return a.owner;
    return 0;
}

glm::dvec3 ground(int face, double i, double j, double y) {
    return Geom::direction(face, i, j) * Geom::layer_radius(0) + Geom::direction(face, i, j) * y;
}

// Safes heaped on a few claims, some on face edges and corners where the
// cube's faces meet, with east hints of every kind (also none at all).
std::map<int64_t, ClaimAnchor> heaped_safes(engine::Rng& rng, int count) {
    const double spots[][2] = {{1000, 1000}, {0.5, 2000}, {Geom::COLS - 0.5, Geom::COLS - 0.5}, {2176, 2176}};
    std::map<int64_t, ClaimAnchor> all;
    for (int k = 0; k < count; ++k) {
        const int spot = int(rng.randi_range(0, 3));
        const int face = spot == 1 ? Geom::FACE_NY : int(rng.randi_range(0, 5));
        const glm::dvec3 at = ground(face, spots[spot][0] + rng.randf_range(-30, 30),
                                     spots[spot][1] + rng.randf_range(-30, 30), rng.randf_range(0, 200));
        glm::dvec3 hint{rng.randf_range(-1, 1), rng.randf_range(-1, 1), rng.randf_range(-1, 1)};
        if (k % 17 == 0) hint = glm::normalize(at);  // no tangent part: claims nothing
        all[rng.randi_range(1, 1000000)] = ClaimAnchor{at, hint, rng.randi_range(1, 5)};
    }
    return all;
}

// Points near the heaps, high above them, on the far side of the planet,
// below the lowest layer and at the centre.
std::vector<glm::dvec3> probes(engine::Rng& rng, const std::map<int64_t, ClaimAnchor>& all, int count) {
    std::vector<int64_t> ids;
    for (const auto& [id, a] : all) ids.push_back(id);
    std::vector<glm::dvec3> out;
    for (int k = 0; k < count; ++k) {
        const ClaimAnchor& a = all.at(ids[size_t(rng.randi_range(0, int64_t(ids.size()) - 1))]);
        const glm::dvec3 jitter{rng.randf_range(-40, 40), rng.randf_range(-40, 40), rng.randf_range(-40, 40)};
        glm::dvec3 p = a.at + jitter;
        switch (k % 6) {
            case 1: p = glm::normalize(p) * rng.randf_range(3000, 9000); break;
            case 2: p = -p; break;
            case 3: p = glm::normalize(p) * rng.randf_range(0, ClaimGrid::BASE_RADIUS); break;
            default: break;
        }
        out.push_back(p);
    }
    out.push_back(glm::dvec3(0.0));
    return out;
}

}  // namespace

TEST(ClaimGrid, answers_as_a_walk_of_every_safe_in_id_order) {
    engine::Rng rng(41);
    const std::map<int64_t, ClaimAnchor> all = heaped_safes(rng, 3000);
    ClaimGrid grid;
    for (const auto& [id, a] : all) grid.put(id, a);
    const Who whos[] = {{0, false}, {3, false}, {3, true}, {9, true}};
    int claimed = 0;
    for (const glm::dvec3& p : probes(rng, all, 6000))
        for (const Who& who : whos) {
            const int64_t want = walk(all, p, who);
            claimed += want != 0;
            ASSERT_EQ(grid.owner_at(p, who), want) << p.x << " " << p.y << " " << p.z << " who " << who.owner
                                                   << (who.except ? " except" : "");
        }
    // The probes must reach claimed land and free land both, or the
    // comparison proves nothing.
    EXPECT_GT(claimed, 1000);
    EXPECT_LT(claimed, 6000 * 4 - 1000);
}

TEST(ClaimGrid, follows_safes_moved_and_removed) {
    engine::Rng rng(5);
    std::map<int64_t, ClaimAnchor> all = heaped_safes(rng, 800);
    ClaimGrid grid;
    for (const auto& [id, a] : all) grid.put(id, a);
    // Half go away, a quarter move to another planet face under the same id.
    int k = 0;
    for (auto it = all.begin(); it != all.end(); ++k) {
        if (k % 2 == 0) {
            grid.remove(it->first);
            it = all.erase(it);
            continue;
        }
        if (k % 4 == 1) {
            it->second.at = ground(Geom::FACE_PZ, 500 + rng.randf_range(-30, 30), 500, 5);
            it->second.owner = 7;
            grid.put(it->first, it->second);
        }
        ++it;
    }
    grid.remove(-1);  // unknown: nothing happens
    EXPECT_EQ(grid.size(), all.size());
    for (const glm::dvec3& p : probes(rng, all, 3000))
        for (const Who& who : {Who{0, false}, Who{7, true}, Who{7, false}}) ASSERT_EQ(grid.owner_at(p, who), walk(all, p, who));
    for (const auto& [id, a] : std::map<int64_t, ClaimAnchor>(all)) grid.remove(id);
    EXPECT_TRUE(grid.empty());
    EXPECT_EQ(grid.owner_at(ground(Geom::FACE_PZ, 500, 500, 5), {}), 0);
}

TEST(ClaimGrid, square_edges_and_points_that_are_no_number) {
    const glm::dvec3 at = ground(Geom::FACE_PX, 1000, 1000, 64);
    const glm::dvec3 up = glm::normalize(at);
    const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
    ClaimGrid grid;
    grid.put(10, ClaimAnchor{at, east, 4});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        glm::dvec3 pos;
        int64_t want;
    } cases[] = {
        {"on the east edge", at + east * LandClaims::HALF_SIDE, 4},
        {"a hair beyond it", at + east * (LandClaims::HALF_SIDE + 1e-6), 0},
        {"far above", at + up * 4000.0, 4},
        {"the mirror point", -at, 4},
        {"no number", glm::dvec3(nan, at.y, at.z), 0},
        {"infinitely high", glm::dvec3(at.x, at.y, std::numeric_limits<double>::infinity()), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(grid.owner_at(c.pos, {}), c.want);
        EXPECT_EQ(grid.owner_at(c.pos, {}), LandClaims::claims(ClaimAnchor{at, east, 4}, c.pos, 0) ? 4 : 0);
    }
}

// A heap of one owner's safes stacked in columns with one east, ids given
// in falling order as a client may choose them, beside other owners' safes:
// the grid files each prism once and still answers as the walk, also with
// points on and a hair beyond the shared edges, while the heap's lowest ids
// are taken away.
TEST(ClaimGrid, safes_stacked_in_one_column_answer_as_a_walk_as_they_come_and_go) {
    const glm::dvec3 base = ground(Geom::FACE_PX, 1000, 1000, 64);
    const glm::dvec3 up = glm::normalize(base);
    const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
    const glm::dvec3 north = glm::cross(up, east);
    std::map<int64_t, ClaimAnchor> all;
    ClaimGrid grid;
    for (int k = 0; k < 400; ++k) {
        // Two columns of one owner, and every tenth safe another owner's in the same column.
        const glm::dvec3 column = k % 2 ? base : glm::normalize(base + east * 7.0) * glm::length(base);
        const ClaimAnchor a{column + glm::normalize(column) * double(k % 50), east, k % 10 == 0 ? 4 : 3};
        all[5000 - k] = a;
        grid.put(5000 - k, a);
    }
    std::vector<glm::dvec3> points;
    for (double along : {-40.0, -25.0, -24.999, 0.0, 24.999999, 25.0, 25.000001, 32.0, 40.0})
        for (double across : {-25.0, -10.0, 0.0, 25.0, 25.0000001, 31.99}) {
            points.push_back(base + east * along + north * across);
            points.push_back(base + east * along + north * across + up * 300.0);
        }
    const Who whos[] = {{0, false}, {3, false}, {3, true}, {4, true}};
    auto same_as_walk = [&] {
        for (const glm::dvec3& p : points)
            for (const Who& who : whos) ASSERT_EQ(grid.owner_at(p, who), walk(all, p, who)) << p.x << " " << p.y << " " << p.z;
    };
    same_as_walk();
    for (int64_t id = 4601; id <= 4700; ++id) {
        grid.remove(id);
        all.erase(id);
    }
    same_as_walk();
    for (const auto& [id, a] : std::map<int64_t, ClaimAnchor>(all)) grid.remove(id);
    EXPECT_TRUE(grid.empty());
    EXPECT_EQ(grid.owner_at(base, {}), 0);
}
