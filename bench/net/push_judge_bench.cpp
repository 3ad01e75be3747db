// The server's judge of one state push. BM_PushJudge: 50 players walking
// about on flat ground, each push judged against the last accepted one with
// a bed and two ships as arrival points (goal: under 2 µs a push).
// BM_PushJudgeSwept: a 15 m run across the seed's own terrain through the
// server's block view, its chunks cached (goal: under 5 µs a push).
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include <glm/geometric.hpp>

#include "net/block_view.h"
#include "net/push_judge.h"
#include "net/server_block_view.h"
#include "planet/geom.h"
#include "planet/vox.h"

namespace {

// Stone under the ground layer, air above.
class FlatBlocks final : public BlockView {
public:
    uint8_t block(int, const GridCell& c) override { return c.y < Geom::GROUND ? uint8_t(Vox::STONE) : uint8_t(Vox::AIR); }
};

void BM_PushJudge(benchmark::State& state) {
    constexpr int PEERS = 50;
    PushJudge judge;
    FlatBlocks blocks;
    const glm::dvec3 ground = Geom::block_center(Geom::FACE_PX, 1000, 1000, 64);
    const glm::dvec3 up = glm::normalize(ground);
    const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0.0, 1.0, 0.0), up));
    const glm::dvec3 north = glm::cross(up, east);
    for (int p = 0; p < PEERS; ++p) {
        judge.login(p + 2, 1000 + p, 0);
        const glm::dvec3 at = ground + east * double(p);
        judge.judge(p + 2, 0, at, 0.0, std::vector<glm::dvec3>{at}, blocks);
    }
    const std::vector<glm::dvec3> arrivals = {ground + north * 300.0, ground + east * 500.0, ground - east * 400.0};
    double t = 0.0;
    int64_t n = 0;
    int64_t refused = 0;
    for (auto _ : state) {
        const int p = int(n % PEERS);
        if (p == 0) t += 1.0 / 15.0;
        const double a = t * 0.5 + p;
        // Walking in circles; every 97th push a hop that is refused.
        glm::dvec3 at = ground + east * (double(p) + std::cos(a) * 3.0) + north * (std::sin(a) * 3.0);
        if (n % 97 == 0) at += east * 800.0;
        const PushJudge::Verdict v = judge.judge(p + 2, 0, at, t, arrivals, blocks);
        refused += v != PushJudge::Verdict::ACCEPTED;
        benchmark::DoNotOptimize(v);
        ++n;
    }
    state.counters["refused"] = double(refused);
}
BENCHMARK(BM_PushJudge);

// The feet on the first solid cell from the top of a point's column.
std::optional<glm::dvec3> surface_feet(BlockView& blocks, const glm::dvec3& dir) {
    for (int y = Geom::LAYERS - 2; y > 0; --y)
        if (!block_passable(block_at_point(blocks, 0, dir * (Geom::layer_radius(y) + 0.5))))
            return dir * (Geom::layer_radius(y + 1) + 0.05);
    return std::nullopt;
}

void BM_PushJudgeSwept(benchmark::State& state) {
    const std::map<int, PlanetEdits> edits;
    ServerBlockView blocks(20270101, edits);
    // A run of 15 m over the seed's ground that a body may take: searched
    // for along a line of columns, with the judge's own tests.
    std::optional<std::pair<glm::dvec3, glm::dvec3>> run;
    for (int k = 0; k < 400 && !run; ++k) {
        const glm::dvec3 a_dir = glm::normalize(Geom::block_center(Geom::FACE_PX, 1000 + 3 * k, 1200, 64));
        const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0.0, 1.0, 0.0), a_dir));
        const glm::dvec3 b_dir = glm::normalize(a_dir * Geom::RADIUS + east * 15.0);
        const auto a = surface_feet(blocks, a_dir), b = surface_feet(blocks, b_dir);
        if (!a || !b || std::abs(glm::length(*a) - glm::length(*b)) > 0.5) continue;
        if (PushJudge::body_fits(blocks, 0, *a) && PushJudge::body_fits(blocks, 0, *b) &&
            PushJudge::path_clear(blocks, 0, *a, *b) && PushJudge::supported(blocks, 0, *b))
            run = std::make_pair(*a, *b);
    }
    if (!run) {
        state.SkipWithError("no clear 15 m run found on the seed's ground");
        return;
    }
    PushJudge judge;
    judge.login(2, 77, 0);
    judge.judge(2, 0, run->first, 0.0, std::vector<glm::dvec3>{run->first}, blocks);
    double t = 0.0;
    int64_t n = 0;
    int64_t refused = 0;
    for (auto _ : state) {
        // Back and forth at the running speed: every push a full 15 m step.
        t += 15.0 / PushJudge::RUN_SPEED + 0.01;
        const PushJudge::Verdict v = judge.judge(2, 0, n % 2 == 0 ? run->second : run->first, t, {}, blocks);
        refused += v != PushJudge::Verdict::ACCEPTED;
        benchmark::DoNotOptimize(v);
        ++n;
    }
    state.counters["refused"] = double(refused);
}
BENCHMARK(BM_PushJudgeSwept);

}  // namespace
