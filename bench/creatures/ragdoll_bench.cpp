// The crash site's settling world: about 300 ground boxes, 8 pieces of
// debris and the guard's 10-part ragdoll tumbling among them. Goal: one step
// under a millisecond while everything still moves.
#include <benchmark/benchmark.h>

#include <memory>

#include <glm/geometric.hpp>

#include "creatures/robot_ragdoll.h"
#include "planet/geom.h"

namespace {

std::unique_ptr<RobotRagdoll> thrown_site(int64_t seed) {
    const glm::dvec3 c = Geom::direction(Geom::FACE_PX, 900.5, 900.5) * Geom::layer_radius(70);
    const glm::dvec3 up = glm::normalize(c);
    const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
    const glm::dvec3 north = glm::cross(up, east);
    const glm::dmat3 frame(east, up, glm::cross(east, up));
    auto doll = std::make_unique<RobotRagdoll>(c);
    for (int i = -8; i <= 8; ++i)
        for (int j = -8; j <= 8; ++j)
            doll->add_ground_box(c + east * double(i) + north * double(j) - up * 0.5, frame, glm::dvec3(0.5));
    for (int k = 0; k < 8; ++k)
        doll->add_debris(c + east * (k - 3.5) + up * 1.5, frame, glm::dvec3(0.3, 0.1, 0.4), 6.0,
                         north * 3.0 + up * 4.0 + east * (k - 3.5));
    doll->build(frame, c + east * 2.0 + up * 0.6, east * 5.5 + up * 5.5 + north * 2.0, frame[0] * 3.0, seed);
    return doll;
}

}  // namespace

static void BM_RagdollSettleStep(benchmark::State& state) {
    int64_t seed = 1;
    std::unique_ptr<RobotRagdoll> doll = thrown_site(seed);
    int steps = 0;
    for (auto _ : state) {
        doll->step(1.0 / 60.0);
        // A fresh throw once this one lies still, so every step timed is a settling one.
        if (++steps % 30 == 0 && doll->is_still()) {
            state.PauseTiming();
            doll = thrown_site(++seed);
            state.ResumeTiming();
        }
    }
    state.counters["bodies"] = double(doll->body_count());
}
BENCHMARK(BM_RagdollSettleStep)->Unit(benchmark::kMicrosecond);
