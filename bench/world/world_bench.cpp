// Streaming the default square: how long until nothing is pending, and what
// the pipeline costs the main thread per frame. Headless: no drawing.
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include <time.h>

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include "app/world_parts.h"
#include "engine/scene/scene_tree.h"
#include "planet/geom.h"
#include "sky/planet_table.h"
#include "world/chunk.h"
#include "world/chunk_border.h"
#include "world/chunk_pipeline.h"
#include "world/followed_body.h"
#include "world/world.h"

namespace {

using Clock = std::chrono::steady_clock;

class Body final : public engine::Node, public FollowedBody {
public:
    Body() : engine::Node("Player") {}
    glm::dvec3 pos{0.0};
    glm::dvec3 followed_position() const override { return pos; }
};

struct Scene {
    engine::SceneTree tree;
    World* world = nullptr;
    Body* body = nullptr;
    Scene() {
        auto root = std::make_unique<engine::Node>("Game");
        auto w = std::make_unique<World>();
        install_world_parts(*w);  // every part, as in the game
        world = static_cast<World*>(root->add_child(std::move(w)));
        body = root->make_child<Body>();
        tree.set_current_scene(std::move(root));
        world->load_planet(PlanetTable::profile_of(0));
        body->pos = world->get_spawn_position();
    }
};

double us(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The main thread's own CPU time: on a busy machine a frame's wall time also
// holds the time the thread sat preempted, which is not work of ours.
double thread_cpu_us() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

struct StepTimes {
    double total = 0, max = 0, check = 0, reap = 0, apply = 0, dispatch = 0;
    double max_check = 0, max_apply = 0, max_dispatch = 0;  // each step's worst frame
    double cpu_total = 0, cpu_max = 0;                        // the thread's CPU time of a frame
    int64_t frames = 0;
};

// One frame of the pipeline's four steps and the chunk life step that
// places what their meshes bring, timed.
void timed_pipeline_frame(World& w, StepTimes& t) {
    ChunkPipeline& p = w.pipeline();
    const double cpu0 = thread_cpu_us();
    const Clock::time_point t0 = Clock::now();
    p.update_player_chunk();
    const Clock::time_point t1 = Clock::now();
    p.reap();
    const Clock::time_point t2 = Clock::now();
    p.apply_some();
    w.run_frame_step(FrameStep::CHUNK_LIFE, 1.0 / 60.0);
    const Clock::time_point t3 = Clock::now();
    p.dispatch();
    const Clock::time_point t4 = Clock::now();
    const double cpu = thread_cpu_us() - cpu0;
    t.cpu_total += cpu;
    t.cpu_max = std::max(t.cpu_max, cpu);
    const double total = us(t4 - t0);
    t.total += total;
    t.max = std::max(t.max, total);
    t.check += us(t1 - t0);
    t.reap += us(t2 - t1);
    t.apply += us(t3 - t2);
    t.dispatch += us(t4 - t3);
    t.max_check = std::max(t.max_check, us(t1 - t0));
    t.max_apply = std::max(t.max_apply, us(t3 - t2));
    t.max_dispatch = std::max(t.max_dispatch, us(t4 - t3));
    ++t.frames;
}

void report(benchmark::State& state, const StepTimes& t, int64_t runs) {
    const double f = double(std::max<int64_t>(t.frames, 1));
    state.counters["frames"] = double(t.frames) / double(std::max<int64_t>(runs, 1));
    state.counters["us_per_frame"] = t.total / f;
    state.counters["us_max_frame"] = t.max;
    state.counters["us_cpu_per_frame"] = t.cpu_total / f;
    state.counters["us_cpu_max_frame"] = t.cpu_max;
    state.counters["us_check"] = t.check / f;  // player chunk; the first frame rebuilds the wanted set
    state.counters["us_reap"] = t.reap / f;
    state.counters["us_apply"] = t.apply / f;  // chunk life included
    state.counters["us_dispatch"] = t.dispatch / f;  // border copies included
    state.counters["us_max_check"] = t.max_check;
    state.counters["us_max_apply"] = t.max_apply;
    state.counters["us_max_dispatch"] = t.max_dispatch;
}

// Pipeline frames paced at 60 a second until nothing is pending.
void frames_at_60_until_settled(World& w, StepTimes& t) {
    ChunkPipeline& p = w.pipeline();
    Clock::time_point next = Clock::now();
    do {
        timed_pipeline_frame(w, t);
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    } while (w.pending_count() > 0 || p.pending_records() > 0);
}

// Time from the first frame with a player until pending_count() == 0 with
// frames paced at 60 a second (one mesh start a frame bounds it to about 289
// frames), and the main thread's time per frame in the pipeline steps.
void BM_StreamDefaultSquareAt60Fps(benchmark::State& state) {
    StepTimes t;
    int64_t runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        World& w = *scene->world;
        w.set_player(scene->body);
        state.ResumeTiming();
        frames_at_60_until_settled(w, t);
        ++runs;
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    report(state, t, runs);
}
BENCHMARK(BM_StreamDefaultSquareAt60Fps)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The same with frames back to back: the workers' time for the whole square.
void BM_StreamDefaultSquareUnpaced(benchmark::State& state) {
    StepTimes t;
    int64_t runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        World& w = *scene->world;
        w.set_player(scene->body);
        state.ResumeTiming();
        do timed_pipeline_frame(w, t);
        while (w.pending_count() > 0 || w.pipeline().pending_records() > 0);
        ++runs;
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["us_max_frame"] = t.max;
}
BENCHMARK(BM_StreamDefaultSquareUnpaced)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Walking over the ready square: each step moves the player one chunk along
// the face, so a row of chunks that are already meshed comes within the 48 m
// collision range in the same frame. Frames at 60 a second until the square
// is whole again; the worst frame shows what switching collision on costs
// the main thread.
void BM_WalkChunkStepsAt60Fps(benchmark::State& state) {
    StepTimes t;
    int64_t runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        World& w = *scene->world;
        ChunkPipeline& p = w.pipeline();
        w.set_player(scene->body);
        do {
            p.update_player_chunk();
            p.reap();
            p.apply_some();
            w.run_frame_step(FrameStep::CHUNK_LIFE, 1.0 / 60.0);
            p.dispatch();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        } while (w.pending_count() > 0 || p.pending_records() > 0);
        const BlockCell start = Geom::block_at(scene->body->pos);
        const double h = glm::length(scene->body->pos);
        state.ResumeTiming();
        for (int step = 1; step <= 4; ++step) {
            scene->body->pos = Geom::direction(start.face, start.i + 0.5 + 16.0 * step, start.j + 0.5) * h;
            frames_at_60_until_settled(w, t);
        }
        ++runs;
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    report(state, t, runs);
}
BENCHMARK(BM_WalkChunkStepsAt60Fps)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The border copy of one mesh start: 324 columns from nine chunks.
void BM_BuildBorder(benchmark::State& state) {
    std::vector<std::vector<uint8_t>> chunks(9, std::vector<uint8_t>(Geom::CHUNK_CELLS, 3));
    const ChunkKey centre{4, 100, 100};
    const ChunkBorder::DataOf data_of = [&](const ChunkKey& k) -> const uint8_t* {
        const int di = k.ci - centre.ci + 1, dj = k.cj - centre.cj + 1;
        return (di >= 0 && di < 3 && dj >= 0 && dj < 3) ? chunks[size_t(di + dj * 3)].data() : nullptr;
    };
    for (auto _ : state) benchmark::DoNotOptimize(ChunkBorder::build(centre, data_of));
}
BENCHMARK(BM_BuildBorder)->Unit(benchmark::kMicrosecond);

}  // namespace
