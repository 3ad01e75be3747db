// What a headless bot's process costs: the CPU of its frames at its 30
// frames a second (two physics steps and one process walk each, the bot's
// own work included) as a share of one core, with and without a frame
// collected for the null renderer (a bot draws nothing, so it collects none:
// goal at most 4 %); and its resident memory over ten minutes of its own
// play, which must stay flat and under 150 MB (rss_*_mb, rss_growth_mb;
// heap_*_mb is what it holds in malloc'd blocks).
#include <malloc.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include <benchmark/benchmark.h>

#include "process_memory.h"

#include "bot/bot.h"
#include "bot/offline_bot.h"
#include "engine/render/null_renderer.h"
#include "player/hero_scene.h"
#include "world/world.h"

namespace {

namespace fs = std::filesystem;

constexpr double BOT_FPS = 30.0;

double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Removed last, after the bot's own writer has put its last file there.
struct BenchDir {
    fs::path path;
    explicit BenchDir(int n)
        : path(fs::temp_directory_path() / ("lv_bench_headless_" + std::to_string(::getpid()) + "_" + std::to_string(n))) {}
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// A game scene with the HUD and a bot playing its hero offline, started.
struct BotRig {
    BenchDir dir;
    HeroScene scene{3};
    Bot* bot = nullptr;
    explicit BotRig(int n) : dir(n) {}

    bool start() {
        if (!scene.run_until_idle()) return false;
        const BlockCell base = scene.spawn_cell();
        scene.flatten(base, base.y - 3, 10);
        scene.stand(base, base.y - 3);
        bot = add_offline_bot(scene, "Замер", "builder", dir.path, 5);
        for (int n = 0; n < 600 && !bot->started(); ++n) scene.frame();
        return bot->started();
    }
};

// Arg 0: the frame as the bot's process runs it; 1: with the frame collected
// for the null renderer as well, as before bots stopped building one.
void BM_BotFrame(benchmark::State& state) {
    BotRig rig(int(state.range(0)));
    if (!rig.start()) {
        state.SkipWithError("the bot did not start");
        return;
    }
    const bool collect = state.range(0) != 0;
    engine::NullRenderer renderer;
    double cpu = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        const double c0 = cpu_seconds();
        rig.scene.now_ms += 1000.0 / BOT_FPS;
        rig.scene.tree.frame(1.0 / BOT_FPS);
        rig.scene.input.end_frame();
        if (collect) renderer.render(rig.scene.tree.root(), {1280, 720});
        cpu += cpu_seconds() - c0;
        ++frames;
    }
    const double ms = frames > 0 ? 1000.0 * cpu / double(frames) : 0.0;
    state.counters["cpu_ms_per_frame"] = ms;
    state.counters["core_pct_at_30fps"] = ms * BOT_FPS / 10.0;
}
BENCHMARK(BM_BotFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1800);

void BM_BotMemory(benchmark::State& state) {
    for (auto _ : state) {
        BotRig rig(9);
        if (!rig.start()) {
            state.SkipWithError("the bot did not start");
            return;
        }
        const int per_minute = int(60.0 / engine::SceneTree::PHYSICS_DT);
        double rss_2 = 0.0, heap_2 = 0.0;
        for (int f = 1; f <= 10 * per_minute; ++f) {
            rig.scene.now_ms += 1000.0 * engine::SceneTree::PHYSICS_DT;
            rig.scene.frame();
            if (f == 2 * per_minute) {
                rss_2 = rss_mb();
                heap_2 = heap_in_use_mb();
            }
        }
        const double rss_10 = rss_mb();
        state.counters["rss_2min_mb"] = rss_2;
        state.counters["rss_10min_mb"] = rss_10;
        state.counters["rss_growth_mb"] = rss_10 - rss_2;
        state.counters["heap_2min_mb"] = heap_2;
        state.counters["heap_10min_mb"] = heap_in_use_mb();
    }
}
BENCHMARK(BM_BotMemory)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
