// The bot's own work per frame on a real hero, outside the path searches
// (the ladder, the role steps, the states, the records), as a 99th
// percentile over many frames; and reading the shared records of 50 bots
// from their files, the cache expired before every read.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "bot/bot.h"
#include "bot/bot_path.h"
#include "bot/bot_shared.h"
#include "bot/bot_test_seam.h"
#include "bot/offline_bot.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/hero_scene.h"
#include "world/world.h"

namespace {

namespace fs = std::filesystem;

double ms_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_BotSharedAll50(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("lv_bench_board_" + std::to_string(::getpid()));
    double clock = 0.0;
    BotShared writer(dir, [] { return 1.8e9; }, [] { return 0.0; });
    for (int k = 0; k < 50; ++k) {
        engine::Json r = {{"name", "Бот " + std::to_string(k)}, {"role", "builder"}, {"server", "host"}, {"planet", 0}};
        r["rocket"] = {{"ship", BotShared::v3({1.0 * k, 2.0, 3000.0})}, {"seated", k % 2 == 0}};
        r["deaths"] = engine::Json::array();
        r["wants"] = {{"101", 3}, {"152", 5}};
        writer.publish(r);
    }
    BotShared reader(dir, [] { return 1.8e9 + 5.0; }, [&clock] { return clock; });
    for (auto _ : state) {
        clock += BotShared::CACHE + 1.0;
        benchmark::DoNotOptimize(reader.all().size());
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_BotSharedAll50)->Unit(benchmark::kMillisecond);

void BM_BotFrameP99(benchmark::State& state) {
    HeroScene scene(2);
    if (!scene.run_until_idle()) {
        state.SkipWithError("the scene did not settle");
        return;
    }
    const BlockCell base = scene.spawn_cell();
    scene.flatten(base, base.y - 3, 14);
    // Outside the tree: this loop alone ticks it, and times only its own work.
    const fs::path user_dir = fs::temp_directory_path() / ("lv_bench_bot_" + std::to_string(::getpid()));
    Bot bot(offline_options("Замер", "warrior"), offline_links(scene, user_dir), 5);
    scene.stand(base, base.y - 3);
    bot.home_centre = Geom::block_center(base.face, base.i + 6, base.j + 2, base.y - 2);
    std::vector<double> frames;
    for (auto _ : state) {
        frames.clear();
        for (int n = 0; n < 600; ++n) {
            scene.frame();
            const int searched = bot.path_finder().last_expanded();
            const size_t path_before = BotTestSeam::path(bot).size();
            const auto t0 = std::chrono::steady_clock::now();
            bot.tick(engine::SceneTree::PHYSICS_DT);
            const double ms = ms_since(t0);
            // A frame that planned a path belongs to the searches.
            if (bot.path_finder().last_expanded() == searched && BotTestSeam::path(bot).size() == path_before) frames.push_back(ms);
        }
    }
    std::sort(frames.begin(), frames.end());
    state.counters["p99_ms"] = frames.empty() ? 0.0 : frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["frames"] = double(frames.size());
    state.counters["walks"] = double(bot.stats["walks"] + bot.stats["arrived"]);
    state.counters["started"] = bot.started() ? 1.0 : 0.0;
    std::error_code ec;
    fs::remove_all(user_dir, ec);
}
BENCHMARK(BM_BotFrameP99)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

namespace {

// The worst path search on the game's own World (its chunks, read through
// the bot's block reader): the whole expansion budget spent on a goal
// walled in by stone 20 m off, over a flattened square of the spawn.
void BM_BotPathWorstInWorld(benchmark::State& state) {
    HeroScene scene(2);
    if (!scene.run_until_idle()) {
        state.SkipWithError("the scene did not settle");
        return;
    }
    const BlockCell base = scene.spawn_cell();
    const int top = base.y - 3;
    scene.flatten(base, top, 30);
    const BlockCell goal{base.face, base.i + 20, base.j, top + 1};
    for (int d = -2; d <= 2; ++d)
        for (int y = top + 1; y <= top + 6; ++y)
            for (const auto& [di, dj] : {std::pair{d, -2}, {d, 2}, {-2, d}, {2, d}})
                scene.world->set_block_ijy(goal.face, goal.i + di, goal.j + dj, y, Vox::STONE);
    World* world = scene.world;
    BotPath path([world](int f, int i, int j, int y) { return world->get_block_ijy(f, i, j, y); });
    const glm::dvec3 from = Geom::block_center(base.face, base.i, base.j, top + 1);
    const glm::dvec3 to = Geom::block_center(goal.face, goal.i, goal.j, goal.y);
    for (auto _ : state) benchmark::DoNotOptimize(path.find(from, to));
    state.counters["expanded"] = path.last_expanded();
}
BENCHMARK(BM_BotPathWorstInWorld)->Unit(benchmark::kMillisecond);

}  // namespace
