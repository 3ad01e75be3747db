// The server's judge of one state push: 50 players walking about, each push
// judged against the last accepted one with a bed and two ships as arrival
// points. Goal: under 2 µs a push.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "net/push_judge.h"
#include "planet/geom.h"

namespace {

void BM_PushJudge(benchmark::State& state) {
    constexpr int PEERS = 50;
    PushJudge judge;
    const glm::dvec3 ground = Geom::block_center(Geom::FACE_PX, 1000, 1000, 64);
    const glm::dvec3 up = glm::normalize(ground);
    const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0.0, 1.0, 0.0), up));
    const glm::dvec3 north = glm::cross(up, east);
    for (int p = 0; p < PEERS; ++p) {
        judge.login(p + 2, 1000 + p, 0);
        judge.judge(p + 2, 0, ground + east * double(p), 0.0, {});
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
        const PushJudge::Verdict v = judge.judge(p + 2, 0, at, t, arrivals);
        refused += v != PushJudge::Verdict::ACCEPTED;
        benchmark::DoNotOptimize(v);
        ++n;
    }
    state.counters["refused"] = double(refused);
}

}  // namespace

BENCHMARK(BM_PushJudge);
