// Mirrored props from the server: one prop built from its row (boxes, no
// model files read), and the burst a join brings: 2000 props in one frame,
// whose wire networks are refreshed in slices of at most 8 ms a frame once
// the burst is over. BM_JoinBurst reports the frames the refresh took and
// the longest and mean frame, in milliseconds.
#include <algorithm>
#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include "app/world_parts.h"
#include "engine/scene/scene_tree.h"
#include "world/item_ids.h"
#include "machines/machines_part.h"
#include "machines/wire_looks.h"
#include "props/placed_prop.h"
#include "planet/geom.h"
#include "props/net_prop_row.h"
#include "props/props_part.h"
#include "world/world.h"

namespace {

using Clock = std::chrono::steady_clock;

struct MirrorScene {
    engine::SceneTree tree;
    World* world = nullptr;
    PropsPart* props = nullptr;
    MachinesPart* machines = nullptr;
    MirrorScene() {
        auto root = std::make_unique<engine::Node>("Game");
        auto w = std::make_unique<World>();
        w->render_distance = 1;
        w->worker_count = 1;
        WorldPartsSetup only;
        only.only = std::vector<WorldPart>{WorldPart::PROPS};
        install_world_parts(*w, only);
        world = static_cast<World*>(root->add_child(std::move(w)));
        tree.set_current_scene(std::move(root));
        props = world->part<PropsPart>();
        machines = world->part<MachinesPart>();
        props->services().resource_dir.clear();  // every prop is its box: no model file is read
    }
};

// A prop standing on the floor of a cell on face 4, upright.
NetPropRow row_at(int item, int di, int dj) {
    PropRowFields f;
    f.item = item;
    f.cell = BlockCell{4, 2176 + di, 2176 + dj, 64};
    const glm::dvec3 centre = Geom::block_center(4, 2176 + di, 2176 + dj, 64);
    const glm::dvec3 up = glm::normalize(centre);
    const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0.0, 1.0, 0.0), up));
    f.position = centre - up * 0.5;
    f.basis = glm::dmat3(east, up, glm::cross(east, up));
    f.built_by = 7;
    return PropRows::make(f);
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

static void BM_SpawnNetProp(benchmark::State& state) {
    const int item = int(state.range(0));
    const NetPropRow row = row_at(item, 0, 0);
    MirrorScene s;
    int64_t id = 1000000;
    constexpr int BATCH = 256;
    int in_batch = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.props->spawn_net_prop(*s.world, 0, ++id, row));
        if (++in_batch == BATCH) {
            // The server takes them away again, so the World does not grow without end.
            state.PauseTiming();
            for (int64_t k = id - BATCH + 1; k <= id; ++k) s.props->take_prop(k);
            s.machines->wires().clear();
            s.tree.frame(1.0 / 60.0);
            in_batch = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(item == int(ItemIds::CHEST) ? "chest" : item == int(ItemIds::COPPER_WIRE) ? "copper wire" : "solar panel");
}
BENCHMARK(BM_SpawnNetProp)
    ->Arg(int(ItemIds::CHEST))
    ->Arg(int(ItemIds::COPPER_WIRE))
    ->Arg(int(ItemIds::SOLAR_PANEL))
    ->Unit(benchmark::kMicrosecond);

static void BM_JoinBurst(benchmark::State& state) {
    // 60 lines of 30 floor wires, each line 45 m from the next (beyond the
    // 40 m that one refresh covers), a solar panel at both ends, and chests
    // between: 2000 props.
    std::vector<NetPropRow> rows;
    for (int line = 0; line < 60; ++line)
        for (int k = 0; k < 30; ++k) rows.push_back(row_at(ItemIds::COPPER_WIRE, line * 45 - 1350, k));
    for (int line = 0; line < 60; ++line) {
        rows.push_back(row_at(ItemIds::SOLAR_PANEL, line * 45 - 1350, -1));
        rows.push_back(row_at(ItemIds::SOLAR_PANEL, line * 45 - 1350, 30));
    }
    for (int k = 0; rows.size() < 2000; ++k) rows.push_back(row_at(ItemIds::CHEST, (k % 60) * 45 - 1350 + 2, k / 60));

    double frames = 0.0, worst = 0.0, total = 0.0, spawn = 0.0;
    bool finished = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<MirrorScene>();
        state.ResumeTiming();
        const Clock::time_point t0 = Clock::now();
        for (size_t k = 0; k < rows.size(); ++k) s->props->spawn_net_prop(*s->world, 0, int64_t(3000000 + k), rows[k]);
        spawn = ms(Clock::now() - t0);
        s->tree.frame(1.0 / 60.0);  // the frame the burst arrived in
        // The frames after it, the World's wire step alone, timed as it
        // runs each frame: quiet for 0.3 s, then the refresh in slices.
        WireQueue& wires = s->machines->wires();
        MachineContext& ctx = s->machines->context();
        const auto refresh = [&ctx](PlacedProp& p) { WireLooks::net_refresh(p, ctx); };
        const auto now_ms = [] { return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count(); };
        int n = 0;
        double longest = 0.0, sum = 0.0;
        for (int f = 0; f < 2000 && wires.pending() > 0; ++f) {
            const size_t before = wires.pending();
            const Clock::time_point a = Clock::now();
            wires.step(1.0 / 60.0, refresh, now_ms);
            const double d = ms(Clock::now() - a);
            if (wires.pending() < before) {
                ++n;
                longest = std::max(longest, d);
                sum += d;
            }
        }
        finished = finished && wires.pending() == 0;
        frames = n;
        worst = longest;
        total = sum;
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
    state.counters["props"] = double(rows.size());
    state.counters["spawn_ms"] = spawn;
    state.counters["wire_frames"] = frames;
    state.counters["wire_frame_max_ms"] = worst;
    state.counters["wire_frame_mean_ms"] = frames > 0 ? total / frames : 0.0;
    state.counters["finished"] = finished ? 1.0 : 0.0;
}
BENCHMARK(BM_JoinBurst)->Unit(benchmark::kMillisecond)->Iterations(3);
