// The claim test of a neighbour's cells beside 2000 safes one player heaped
// on one spot: stacked in one column with one east (Arg 0), and turned a
// little each on a few metres' heap (Arg 1), the worst a client's rows can
// make. Goal: under 20 µs a test.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <vector>

#include <glm/geometric.hpp>

#include "world/item_ids.h"
#include "net/server_claims.h"
#include "net/server_world.h"
#include "planet/geom.h"

namespace {

constexpr int SAFES = 2000;
constexpr int64_t HEAPER = 7, NEIGHBOUR = 8;

engine::Json safe_row(const glm::dvec3& at, const glm::dvec3& east) {
    const glm::dvec3 up = glm::normalize(at);
    engine::Json r = engine::Json::array({ItemIds::SAFE, at.x, at.y, at.z, east.x, east.y, east.z, up.x, up.y, up.z});
    while (r.size() < 21) r.push_back(0);
    r.push_back(HEAPER);
    return r;
}

void BM_ClaimBesideStackedSafes(benchmark::State& state) {
    const bool turned = state.range(0) != 0;
    ServerClaims claims;
    const GridCell home{Geom::FACE_PX, 1000, 1000, 64};
    const glm::dvec3 up = glm::normalize(Geom::block_center(home.face, home.i, home.j, home.y));
    const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0.0, 1.0, 0.0), up));
    const glm::dvec3 north = glm::cross(up, east);
    for (int k = 0; k < SAFES; ++k) {
        glm::dvec3 at = Geom::block_center(home.face, home.i, home.j, home.y + 1 + k % 60);
        glm::dvec3 e = east;
        if (turned) {
            const double a = 0.0004 * k;
            at += east * std::cos(k * 0.7) * 2.0 + north * std::sin(k * 0.7) * 2.0;
            e = east * std::cos(a) + north * std::sin(a);
        }
        // Ids falling, as a client may choose them: each new one is the lowest.
        claims.prop_put(0, 1000000 + SAFES - k, safe_row(at, e));
    }
    // A neighbour's cells along the heap's east edge, a few metres out.
    std::vector<glm::dvec3> cells;
    for (int dj = -30; dj <= 30; ++dj)
        for (int di = 27; di <= 32; ++di) cells.push_back(Geom::block_center(home.face, home.i + di, home.j + dj, home.y));
    const std::map<int64_t, ShipRecord> ships;
    size_t n = 0;
    int64_t closed = 0;
    for (auto _ : state) {
        const int64_t o = claims.other_owner(0, cells[n++ % cells.size()], NEIGHBOUR, ships);
        closed += o != 0;
        benchmark::DoNotOptimize(o);
    }
    state.counters["closed"] = benchmark::Counter(double(closed) / double(n));
}
BENCHMARK(BM_ClaimBesideStackedSafes)->Arg(0)->Arg(1)->ArgName("turned")->Unit(benchmark::kMicrosecond);

}  // namespace
